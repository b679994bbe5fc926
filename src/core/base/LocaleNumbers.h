#pragma once

#include <QString>

#include <optional>

namespace zarbin {

// Numbers kept as text (constants) follow the user's locale: a decimal comma under ru_RU.
// Group separators are never accepted, so "2,300" is not 2300 anywhere.
QString numberToLocaleText(double value);
std::optional<double> localeTextToNumber(const QString& text);

// The error text shown when a stored number cannot be read.
QString notANumberMessage(const QString& text);

} // namespace zarbin

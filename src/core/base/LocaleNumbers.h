#pragma once

#include <QString>

#include <optional>

namespace zarbin {

// Numbers kept as text (constants) are written in the user's locale: a decimal comma under ru_RU.
QString numberToLocaleText(double value);
// Reads such a number with either decimal separator, whatever the locale, so "2.3" and "2,3" are
// both 2.3. Group separators are never accepted ("2,300" is 2.3, "1 000" is not a number), nor are
// NaN and infinities.
std::optional<double> localeTextToNumber(const QString& text);

// The error text shown when a stored number cannot be read.
QString notANumberMessage(const QString& text);

} // namespace zarbin

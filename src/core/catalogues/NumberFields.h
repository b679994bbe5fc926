#pragma once

#include "core/base/Money.h"

#include <QString>

#include <optional>

namespace zarbin {

// What price and quantity fields accept: "12,5" and "12.5" alike whatever the locale; an empty
// field is 0. Anything else is not a number and is refused at the field (nothing).
std::optional<Money> parsePriceField(const QString& text);
std::optional<double> parseQuantityField(const QString& text);

// The warning shown for a refused field.
QString notANumberWarning(const QString& text);

} // namespace zarbin

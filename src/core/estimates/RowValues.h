#pragma once

#include "core/base/Money.h"

#include <QVariant>
#include <QVariantMap>

namespace zarbin {

// Reading the columns of a row held as a map; an empty (NULL) or absent value reads as 0 / false.
inline bool flagOf(const QVariantMap& row, const QString& column) {
    return row.value(column).toBool();
}
inline qint64 intOf(const QVariantMap& row, const QString& column) {
    return row.value(column).toLongLong();
}
inline double realOf(const QVariantMap& row, const QString& column) {
    return row.value(column).toDouble();
}
// A money column: four decimals, half to even.
inline Money moneyOf(const QVariantMap& row, const QString& column) {
    return Money::fromReal(row.value(column).toDouble());
}

} // namespace zarbin

#pragma once

#include "core/base/Error.h"

#include <QString>
#include <QtGlobal>
#include <compare>

namespace zarbin {

// Rounds to `decimals` places, ties to even. Values within a hair of a tie (the noise of binary
// fractions such as 0.3 * 1.15) count as the tie, so 0.345 rounds to 0.34 as on paper.
long double roundHalfEven(long double value, int decimals);

// "Сумма 1e+30 выходит за допустимые пределы": the text of a MoneyRangeError for `value`.
QString moneyOutOfRangeText(long double value);

// An amount that a money operation would take outside what Money holds (about ±922 трлн), or a
// value that is not a number. Whoever knows which line or total it was names it in its own text.
class MoneyRangeError : public Error {
public:
    using Error::Error;
};

// A money amount as a fixed-point number of ten-thousandths of a rouble. This module is the only
// place in the program that rounds money: arithmetic on amounts is exact, products and quotients
// go through long double and come back through `kopecks` (or `fromReal` for four decimals).
// Every operation checks its range and throws MoneyRangeError rather than wrap or saturate.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) {
        Money m;
        m.m_units = units;
        return m;
    }

    // Reading a REAL column: four decimals, half to even. NaN and infinity are not amounts.
    static Money fromReal(long double value);
    // The exact result of a computation rounded to kopecks, half to even.
    static Money kopecks(long double exactValue);
    // Is `value` an amount fromReal takes?
    static bool inRange(long double value);
    // A decimal text with "." or "," as separator ("1234.56", "-0,5", " 12 "); false when not a number.
    static Money parse(const QString& text, bool* ok = nullptr);

    constexpr qint64 units() const { return m_units; }
    long double toLongDouble() const { return static_cast<long double>(m_units) / Scale; }
    double toDouble() const { return static_cast<double>(toLongDouble()); }

    // Whole roubles, truncated toward zero, and what is left below one rouble.
    constexpr qint64 wholeRoubles() const { return m_units / Scale; }
    Money roundedToKopecks() const { return kopecks(toLongDouble()); }

    // "1234.56": two decimals (more when the amount has them), a point, no grouping. For files and logs.
    QString toPlainString() const;

    Money operator+(Money o) const { return fromUnits(checkedSum(m_units, o.m_units)); }
    Money operator-(Money o) const { return fromUnits(checkedDifference(m_units, o.m_units)); }
    Money operator-() const { return fromUnits(checkedDifference(0, m_units)); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Products and quotients with a plain number, rounded to kopecks (as every computed amount is).
    Money operator*(long double factor) const { return kopecks(toLongDouble() * factor); }
    Money operator/(long double divisor) const;
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return m_units == 0; }

private:
    static qint64 checkedSum(qint64 a, qint64 b);
    static qint64 checkedDifference(qint64 a, qint64 b);

    qint64 m_units = 0;
};

} // namespace zarbin

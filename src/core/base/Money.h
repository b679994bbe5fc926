#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>

namespace zarbin {

// Rounds to `decimals` places, ties to even. Values within a hair of a tie (the noise of binary
// fractions such as 0.3 * 1.15) count as the tie, so 0.345 rounds to 0.34 as on paper.
long double roundHalfEven(long double value, int decimals);

// A money amount as a fixed-point number of ten-thousandths of a rouble. This module is the only
// place in the program that rounds money: arithmetic on amounts is exact, products and quotients
// go through long double and come back through `kopecks` (or `fromReal` for four decimals).
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) {
        Money m;
        m.m_units = units;
        return m;
    }

    // Reading a REAL column: four decimals, half to even.
    static Money fromReal(long double value);
    // The exact result of a computation rounded to kopecks, half to even.
    static Money kopecks(long double exactValue);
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

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money& operator+=(Money o) {
        m_units += o.m_units;
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return m_units == 0; }

private:
    qint64 m_units = 0;
};

} // namespace zarbin

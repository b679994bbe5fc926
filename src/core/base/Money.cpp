#include "core/base/Money.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace zarbin {

namespace {

// Doubles carry about 1e-16 of relative error per operation, and an amount read from the database
// goes through a few products before it is rounded. A gap to the tie below this share of the value
// is that noise, not information; it is still far below anything four decimals can express.
constexpr long double TieTolerance = 32 * static_cast<long double>(DBL_EPSILON); // about 7e-15

long double powerOfTen(int n) {
    long double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

long double scaled(long double value, int decimals) {
    return decimals >= 0 ? value * powerOfTen(decimals) : value / powerOfTen(-decimals);
}

long double unscaled(long double value, int decimals) {
    return decimals >= 0 ? value / powerOfTen(decimals) : value * powerOfTen(-decimals);
}

// `x` rounded to a whole number, ties (and near-ties) to even.
long double roundWholeHalfEven(long double x) {
    if (!std::isfinite(x)) return x;
    const long double down = std::floor(x);
    const long double gap = x - down;
    if (std::fabs(gap - 0.5L) <= std::fabs(x) * TieTolerance)
        return std::fmod(down, 2.0L) == 0 ? down : down + 1;
    return gap < 0.5L ? down : down + 1;
}

// A whole number of units; NaN reads as nothing and what lies beyond the range stops at its ends.
qint64 toUnits(long double whole) {
    constexpr long double limit = 9223372036854775808.0L; // 2^63, exact in long double
    if (std::isnan(whole)) return 0;
    if (whole >= limit) return std::numeric_limits<qint64>::max();
    if (whole <= -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

quint64 magnitude(qint64 units) {
    return units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
}

} // namespace

long double roundHalfEven(long double value, int decimals) {
    return unscaled(roundWholeHalfEven(scaled(value, decimals)), decimals);
}

Money Money::fromReal(long double value) {
    return fromUnits(toUnits(roundWholeHalfEven(value * Scale)));
}

Money Money::kopecks(long double exactValue) {
    return fromUnits(toUnits(roundWholeHalfEven(exactValue * 100) * (Scale / 100)));
}

Money Money::parse(const QString& text, bool* ok) {
    const auto fail = [ok] {
        if (ok) *ok = false;
        return Money();
    };

    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }

    constexpr quint64 maxUnits = std::numeric_limits<qint64>::max();
    quint64 whole = 0;
    quint64 fraction = 0;    // the first four decimals
    int fractionDigits = -1; // -1 until the separator
    int fifthDigit = 0;
    bool nonZeroBeyond = false; // any nonzero digit after the fifth decimal
    int digits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.' || c == u',') {
            if (fractionDigits >= 0) return fail();
            fractionDigits = 0;
            continue;
        }
        if (c < u'0' || c > u'9') return fail();
        const int d = c.unicode() - u'0';
        ++digits;
        if (fractionDigits < 0) {
            if (whole > (maxUnits / Scale - d) / 10) return fail();
            whole = whole * 10 + d;
        } else if (fractionDigits < 4) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (fractionDigits == 4) {
            fifthDigit = d;
            ++fractionDigits;
        } else if (d != 0) {
            nonZeroBeyond = true;
        }
    }
    if (digits == 0) return fail();
    for (int n = qMax(fractionDigits, 0); n < 4; ++n)
        fraction *= 10;

    if (whole > (maxUnits - fraction) / Scale) return fail();
    quint64 units = whole * Scale + fraction;
    // Half to even on the exact decimal digits; the sign does not change the direction.
    if (fifthDigit > 5 || (fifthDigit == 5 && (nonZeroBeyond || units % 2 != 0))) {
        if (units == maxUnits) return fail();
        ++units;
    }

    if (ok) *ok = true;
    const auto signedUnits = static_cast<qint64>(units);
    return fromUnits(negative ? -signedUnits : signedUnits);
}

QString Money::toPlainString() const {
    const quint64 m = magnitude(m_units);
    QString decimals = QString::number(m % Scale).rightJustified(4, u'0');
    while (decimals.size() > 2 && decimals.endsWith(u'0'))
        decimals.chop(1);
    return (m_units < 0 ? QStringLiteral("-") : QString()) + QString::number(m / Scale) + u'.' + decimals;
}

} // namespace zarbin

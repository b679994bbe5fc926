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

constexpr long double unitsLimit = 9223372036854775808.0L; // 2^63, exact in long double

constexpr char OutOfRangeText[] = "Сумма %1 выходит за допустимые пределы.";
constexpr char NotANumberText[] = "Сумма не является числом.";

// A whole number of units; what is not a number or lies beyond the range is refused, naming the
// amount as it was (`value`, in roubles).
qint64 toUnits(long double whole, long double value) {
    if (!(whole > -unitsLimit && whole < unitsLimit)) throw MoneyRangeError(moneyOutOfRangeText(value));
    return static_cast<qint64>(whole);
}

quint64 magnitude(qint64 units) {
    return units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
}

} // namespace

long double roundHalfEven(long double value, int decimals) {
    return unscaled(roundWholeHalfEven(scaled(value, decimals)), decimals);
}

QString moneyOutOfRangeText(long double value) {
    if (!std::isfinite(value)) return QString::fromUtf8(NotANumberText);
    return QString::fromUtf8(OutOfRangeText).arg(QString::number(double(value), 'g', 17));
}

Money Money::fromReal(long double value) {
    return fromUnits(toUnits(roundWholeHalfEven(value * Scale), value));
}

Money Money::kopecks(long double exactValue) {
    return fromUnits(toUnits(roundWholeHalfEven(exactValue * 100) * (Scale / 100), exactValue));
}

bool Money::inRange(long double value) {
    const long double whole = roundWholeHalfEven(value * Scale);
    return whole > -unitsLimit && whole < unitsLimit;
}

Money Money::operator/(long double divisor) const {
    if (divisor == 0) throw MoneyRangeError(moneyOutOfRangeText(toLongDouble() / divisor));
    return kopecks(toLongDouble() / divisor);
}

qint64 Money::checkedSum(qint64 a, qint64 b) {
    qint64 sum = 0;
    // The range is symmetric: the lowest 64-bit value has no positive counterpart.
    if (__builtin_add_overflow(a, b, &sum) || sum == std::numeric_limits<qint64>::min())
        throw MoneyRangeError(
            moneyOutOfRangeText(static_cast<long double>(a) / Scale + static_cast<long double>(b) / Scale));
    return sum;
}

qint64 Money::checkedDifference(qint64 a, qint64 b) {
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference) || difference == std::numeric_limits<qint64>::min())
        throw MoneyRangeError(
            moneyOutOfRangeText(static_cast<long double>(a) / Scale - static_cast<long double>(b) / Scale));
    return difference;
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

/*
 * Tests Money, a fixed-point amount stored as a qint64 count of units at four decimals (0.1 is
 * 1000 units), along with roundHalfEven. The tests cover half-to-even rounding of noisy binary
 * products, conversion from real numbers and from text, and rounding to kopecks. They also check
 * that every operation leaving the unit range throws MoneyRangeError, and that toPlainString
 * output parses back to the same amount.
 */
#include "core/base/Money.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using zarbin::Money;
using zarbin::roundHalfEven;

namespace {

// The ends of the unit range. minUnits has no positive counterpart, which is why the range test
// uses minUnits + 1 as its lowest operand.
constexpr qint64 maxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 minUnits = std::numeric_limits<qint64>::min();

struct RoundCase {
    const char* what;
    // Held as long double, so both double and long double products keep their own rounding noise.
    long double value;
    // May be negative: -1 rounds to tens, so 125 becomes 120 (tie to even) and 126 becomes 130.
    int decimals;
    double expected;
};

// The products are written as the program computes them: double inputs (REAL columns, typed
// percentages) multiplied in double or in long double, so their binary noise is the real one.
const RoundCase roundCases[] = {
    {"VAT 18.5 -> 18", 18.5, 0, 18},
    {"VAT 19.5 -> 20", 19.5, 0, 20},
    {"2.5 -> 2", 2.5, 0, 2},
    {"negative tie -2.5 -> -2", -2.5, 0, -2},
    {"negative tie -3.5 -> -4", -3.5, 0, -4},
    {"not a tie 2.4999", 2.4999, 0, 2},
    {"not a tie 2.5001", 2.5001, 0, 3},
    {"2.295 at two decimals", 2.295, 2, 2.30},
    {"0.3 * 1.15 in double", 0.3 * 1.15, 2, 0.34},
    {"0.3 * 1.15 in long double", static_cast<long double>(0.3) * 1.15, 2, 0.34},
    {"87.5 * 0.3 is no tie at the kopeck", 87.5 * 0.3, 2, 26.25},
    {"26.245 is a tie, down to even", 26.245, 2, 26.24},
    {"100 * (1 - 12.5 / 100)", 100 * (1 - 12.5 / 100), 2, 87.50},
    {"1.005 stored as a double", 1.005, 2, 1.00},
    {"1.015 stored as a double", 1.015, 2, 1.02},
    {"0.355 is a tie, up to even", 0.355, 2, 0.36},
    {"0.354999999999 is no tie", 0.354999999999L, 2, 0.35},
    {"negative noise -0.3 * 1.15", -0.3 * 1.15, 2, -0.34},
    {"milliard with a tie", 1000000000.125, 2, 1000000000.12},
    {"to tens", 125, -1, 120},
    {"to tens, no tie", 126, -1, 130},
};

} // namespace

TEST(RoundHalfEven, RoundsTiesAndNoisyTiesToEven) {
    for (const RoundCase& c : roundCases) {
        SCOPED_TRACE(c.what);
        // The tolerance scales with the expected value but stays far below one step of 0.01. A
        // wrong rounding still fails, while the binary representation of the expected value
        // passes.
        const double tolerance = 1e-12 * std::max(1.0, std::fabs(c.expected)); // far below 0.01
        EXPECT_NEAR(static_cast<double>(roundHalfEven(c.value, c.decimals)), c.expected, tolerance);
    }
}

// Rounding to four decimals. 1.23455 becomes 12346 and 1.23445 becomes 12344 (ties to even), and
// 2.00005 becomes 20000.
TEST(MoneyFromReal, RoundsToFourDecimalsHalfToEven) {
    const struct {
        double value;
        qint64 units;
    } cases[] = {
        {0.1, 1000},
        {1.23455, 12346},
        {1.23445, 12344},
        {-1.23455, -12346},
        {2.00005, 20000},
        {12.34564, 123456},
        {123456789.1234, 1234567891234},
        {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Money::fromReal(c.value).units(), c.units);
    }
}

// Every way out of the range is refused with a message naming the amount, never wrapped or
// clamped into a plausible-looking sum.
TEST(MoneyRange, EveryOperationRefusesToLeaveIt) {
    // max is the top of the range. min stops one unit above minUnits so that negating it would
    // still fit.
    const Money max = Money::fromUnits(maxUnits);
    const Money min = Money::fromUnits(minUnits + 1);
    const Money one = Money::fromUnits(1);
    const struct {
        const char* what;
        // Each operation is wrapped in a lambda, so it throws inside the try below rather than
        // while the table is built.
        std::function<Money()> operation;
    } cases[] = {
        {"NaN", [] { return Money::fromReal(std::numeric_limits<double>::quiet_NaN()); }},
        {"infinity", [] { return Money::fromReal(-std::numeric_limits<double>::infinity()); }},
        {"1e300", [] { return Money::fromReal(1e300); }},
        {"2^63 units", [] { return Money::fromReal(922337203685477.5808L); }},
        {"kopecks of 1e30", [] { return Money::kopecks(1e30L); }},
        {"kopecks of NaN", [] { return Money::kopecks(std::numeric_limits<long double>::quiet_NaN()); }},
        {"max + one", [&] { return max + one; }},
        {"min - one", [&] { return min - one; }},
        {"-(most negative)", [] { return -Money::fromUnits(minUnits); }},
        {"+=",
         [&] {
             Money m = max;
             return m += one;
         }},
        {"-=",
         [&] {
             Money m = min;
             return m -= one;
         }},
        {"max * 2", [&] { return max * 2; }},
        {"6e11 * 1.5e4", [] { return Money::fromReal(15000) * 6e11L; }},
        {"one / 0", [&] { return one / 0; }},
        {"max / 0.5", [&] { return max / 0.5L; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const Money m = c.operation();
            // Reached only when nothing was thrown. The units reported show what value escaped.
            ADD_FAILURE() << "gave " << m.units();
        } catch (const zarbin::MoneyRangeError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Сумма "))) << e.text().toStdString();
        }
    }
    EXPECT_EQ(zarbin::moneyOutOfRangeText(1e30),
              QString::fromUtf8("Сумма 1e+30 выходит за допустимые пределы."));
    EXPECT_FALSE(Money::inRange(std::numeric_limits<double>::infinity()));
    // Whole roubles at the top of the range are still accepted.
    EXPECT_TRUE(Money::inRange(922337203685477.0L));

    // The ends themselves are amounts.
    EXPECT_EQ((max - one + one).units(), maxUnits);
    EXPECT_EQ(Money::fromReal(-922337203685477.0L).units(), -9223372036854770000LL);
    EXPECT_EQ((Money::fromReal(100) * 0.125L).units(), 125000);
    // 100 / 3 gives 333300 units, that is 33.33, so the quotient is held to kopecks rather than to
    // four decimals.
    EXPECT_EQ((Money::fromReal(100) / 3).units(), 333300);
}

// kopecks rounds an exact result to two decimals, half to even. 0.125 becomes 1200, 0.135 becomes
// 1400, and -0.345 becomes -3400.
TEST(MoneyKopecks, RoundsExactResultsToKopecksHalfToEven) {
    const struct {
        const char* what;
        long double value;
        qint64 units;
    } cases[] = {
        {"0.3 * 1.15", static_cast<long double>(0.3) * 1.15, 3400},
        {"87.5 * 0.3", static_cast<long double>(87.5) * 0.3, 262500},
        {"26.245", 26.245, 262400},
        {"100 * (1 - 12.5 / 100)", 100 * (1 - static_cast<long double>(12.5) / 100), 875000},
        {"-0.345", -0.345, -3400},
        {"0.125", 0.125, 1200},
        {"0.135", 0.135, 1400},
        {"1234.5649", 1234.5649, 12345600},
        {"a third", 1.0L / 3, 3300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Money::kopecks(c.value).units(), c.units);
    }
    // 12345 units (1.2345) become 1.23. 12350 is a tie and goes up to the even 1.24. 12250 is a
    // tie and goes down to the even 1.22.
    EXPECT_EQ(Money::fromUnits(12345).roundedToKopecks().units(), 12300);
    EXPECT_EQ(Money::fromUnits(12350).roundedToKopecks().units(), 12400);
    EXPECT_EQ(Money::fromUnits(12250).roundedToKopecks().units(), 12200);
}

// Parsing accepts a point or comma, surrounding blanks and a sign. Either side of the separator
// may be empty. Digits past four decimals are rounded half to even.
TEST(MoneyParse, ReadsPointOrCommaSignAndBlanks) {
    const struct {
        const char* text;
        qint64 units;
    } cases[] = {
        {"1234.56", 12345600},
        {"1234,56", 12345600},
        {" -0,5 ", -5000},
        {"+3", 30000},
        {"\t12\n", 120000},
        {"1.", 10000},
        {",5", 5000},
        {"0", 0},
        {"-0", 0},
        {"12.3456", 123456},
        {"0.00005", 0},     // a tie, down to even
        {"0.00015", 2},     // a tie, up to even
        {"0.000250", 2},    // a tie, down to even
        {"0.000250001", 3}, // past the tie
        {"0.00014999", 1},
        {"-0.00015", -2},
        {"922337203685477.5807", maxUnits},
        {"-922337203685477.5807", -maxUnits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        // ok starts false, so a parse that forgets to set it fails here.
        EXPECT_EQ(Money::parse(QString::fromUtf8(c.text), &ok).units(), c.units);
        EXPECT_TRUE(ok);
    }
}

TEST(MoneyParse, RejectsWhatIsNotANumber) {
    const char* const cases[] = {
        "",
        "   ",
        "abc",
        "-",
        "+",
        ".",
        "1.2.3",
        "1,2.3",
        "12a",
        "1 234",
        "- 5",
        "--1",
        "1e3",
        "0x10",
        "١٢", // Arabic-Indic digits are digits to Qt, not to us
        "922337203685477.5808",
        "99999999999999999999",
        "922337203685477.58075", // rounds up past the range
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // ok starts true, so the check below sees parse clear it.
        bool ok = true;
        EXPECT_TRUE(Money::parse(QString::fromUtf8(text), &ok).isZero());
        EXPECT_FALSE(ok);
    }
    // Without an ok pointer, a failed parse still gives zero.
    EXPECT_TRUE(Money::parse("garbage").isZero()); // no flag asked for
}

TEST(MoneyArithmetic, IsExactInDecimals) {
    // Exact in decimals: 0.1 + 0.2 equals 0.3, and ten fromReal(0.1) add up to exactly Scale
    // units, one rouble.
    EXPECT_EQ(Money::parse("0.1") + Money::parse("0.2"), Money::parse("0.3"));
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += Money::fromReal(0.1);
    EXPECT_EQ(sum, Money::fromUnits(Money::Scale));
    EXPECT_EQ(Money::parse("1") - Money::parse("0.9999"), Money::fromUnits(1));
    // wholeRoubles truncates toward zero: -1234.5678 gives -1234, not -1235.
    EXPECT_EQ(Money::parse("-1234.5678").wholeRoubles(), -1234);
}

// Always at least two decimals. A third and fourth appear only when nonzero, so 123450 shows as
// 12.345 and 123400 as 12.34.
TEST(MoneyToPlainString, ShowsKopecksAndNonzeroFurtherDecimals) {
    const struct {
        qint64 units;
        const char* text;
    } cases[] = {
        {12345600, "1234.56"},
        {-5000, "-0.50"},
        {0, "0.00"},
        {123456, "12.3456"},
        {123450, "12.345"},
        {123400, "12.34"},
        {-1, "-0.0001"},
        {10000000000000, "1000000000.00"},
        {minUnits, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Money m = Money::fromUnits(c.units);
        EXPECT_EQ(m.toPlainString(), QString::fromUtf8(c.text));
        // The lowest value is formatted but left out of the round trip through parse.
        if (c.units != minUnits) {
            EXPECT_EQ(Money::parse(m.toPlainString()), m);
        }
    }
}

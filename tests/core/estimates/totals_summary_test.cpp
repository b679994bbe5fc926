/*
 * Tests the text side of estimate totals: formatTotal's grouping and zero display, and
 * summariseTotals, which turns an estimate header map and a count of additional-calculation rows
 * into footer rows for two grids, labels and column flags. smeta() builds a header with every
 * amount zero and every flag off, overlaid by the values a case gives. Cases compare whole footer
 * row lists, so each caption, amount and empty cell matters.
 */
#include "core/base/Text.h"
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/TotalsSummary.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

using Rows = std::vector<TotalsFooterRow>;

// Given values override the defaults, and keys not among the defaults, such as TipPerescheta, are
// added.
QVariantMap smeta(QVariantMap values) {
    QVariantMap row{{"Itogo", 0.0},      {"RK", 0.0},       {"ProchRash", 0.0}, {"Skidka", 0.0},
                    {"NDS", 0.0},        {"Pay", 0.0},      {"BPay", 0.0},      {"RaschRK", false},
                    {"RaschNDS", false}, {"VklNDS", false}, {"TipStavkiNDS", 1}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

} // namespace

TEST(TotalsSummary, FormatsAmountsWithGroupingAndAZeroAsZero) {
    // Two decimals with locale grouping. An amount that rounds to zero, even -0.0049, prints as a
    // bare "0".
    EXPECT_EQ(formatTotal(Money::fromReal(1234567.891), QLocale::c()), "1,234,567.89");
    EXPECT_EQ(formatTotal(Money::fromReal(-0.5), QLocale::c()), "-0.50");
    EXPECT_EQ(formatTotal(Money(), QLocale::c()), "0");
    EXPECT_EQ(formatTotal(Money::fromReal(0.004), QLocale::c()), "0");
    EXPECT_EQ(formatTotal(Money::fromReal(-0.0049), QLocale::c()), "0");
    // The ru_RU locale groups with a no-break space and uses a decimal comma.
    EXPECT_EQ(formatTotal(Money::fromReal(1234.5), QLocale("ru_RU")), u("1\u00a0234,50"));
}

TEST(TotalsSummary, FooterRowsOfTheTypicalEstimates) {
    EstimateFixture f; // regional coefficient "15", VAT rate "20"
    struct Case {
        const char* name;
        QVariantMap smeta;
        // The number of additional-calculation rows changes which rows the second footer holds:
        // one row gives only the VAT row, and two or three give totals, discount and VAT.
        int dopRaschRows;
        Rows lines;
        Rows dopRasch;
        QString lbPay;
    };
    // Worked numbers: in the last case 1000 + 150 + 200 − 50 = 1300, and with NDS 260 the total is
    // 1560. In the third case 100 − 150 = −50. A coefficient or VAT that is to be calculated but
    // is zero shows the not-calculated text.
    const Case cases[] = {
        {"lines only",
         smeta({{"Itogo", 1000.0}, {"Pay", 1000.0}, {"BPay", 700.0}}),
         0,
         {{u("Итого прямые затраты по смете"), "1,000.00", "700.00"},
          {u("НДС"), u("<Без НДС>"), {}},
          {u("Всего"), "1,000.00", {}}},
         {{}},
         "1,000.00"},
        {"coefficient not calculated",
         smeta({{"Itogo", 1000.0}, {"Pay", 1000.0}, {"RaschRK", true}}),
         1,
         {{u("Итого прямые затраты по смете"), "1,000.00", "0"},
          {u("С учетом районного к-та 15%"), u("<не расчитан>"), {}},
          {u("Итого"), "1,000.00", {}},
          {u("НДС"), u("<Без НДС>"), {}},
          {u("Всего"), "1,000.00", {}}},
         {{u("НДС"), u("<Без НДС>"), {}}},
         "1,000.00"},
        {"discount above everything",
         smeta({{"Itogo", 100.0},
                {"Skidka", 150.0},
                {"RaschNDS", true},
                {"VklNDS", true},
                {"TipStavkiNDS", 2}}),
         2,
         {{u("Итого прямые затраты по смете"), "100.00", "0"},
          {u("Скидка"), "150.00", {}},
          {u("Итого"), "-50.00", {}},
          {u("в т.ч. НДС 20%"), "0", {}},
          {u("Всего"), "-50.00", {}}},
         {{u("Итого"), "0", {}}, {u("Скидка"), "150.00", {}}, {u("в т.ч. НДС 20%"), u("<не расчитан>"), {}}},
         u("<не расчитан>")},
        {"everything, VAT on top",
         smeta({{"Itogo", 1000.0},
                {"RK", 150.0},
                {"ProchRash", 200.0},
                {"Skidka", 50.0},
                {"NDS", 260.0},
                {"Pay", 1560.0},
                {"RaschRK", true},
                {"RaschNDS", true},
                {"TipStavkiNDS", 1}}),
         3,
         {{u("Итого прямые затраты по смете"), "1,000.00", "0"},
          {u("С учетом районного к-та 15%"), "150.00", {}},
          {u("Прочие расходы"), "200.00", {}},
          {u("Скидка"), "50.00", {}},
          {u("Итого"), "1,300.00", {}},
          {u("НДС"), "260.00", {}},
          {u("Всего"), "1,560.00", {}}},
         {{u("Итого"), "200.00", {}}, {u("Скидка"), "50.00", {}}, {u("НДС"), "30.00", {}}},
         "1,560.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        // Formatting uses the C locale, giving comma grouping and a decimal point.
        const TotalsSummary t = summariseTotals(*f.db, c.smeta, c.dopRaschRows, QLocale::c());
        EXPECT_EQ(t.linesFooter, c.lines) << c.name;
        EXPECT_EQ(t.dopRaschFooter, c.dopRasch) << c.name;
        EXPECT_EQ(t.lbPay, c.lbPay) << c.name;
    }
}

TEST(TotalsSummary, LabelsAndOptionalColumns) {
    EstimateFixture f;
    TotalsSummary t = summariseTotals(*f.db,
                                      smeta({{"RaschNDS", true},
                                             {"VklNDS", true},
                                             {"TipStavkiNDS", 1},
                                             {"NDS", 12.0},
                                             {"TipPerescheta", 2},
                                             {"ProcentPerescheta", 12.5},
                                             {"RaschBPay", true}}),
                                      0, QLocale::c());
    // With VAT calculated and included, the label reads "в т.ч. НДС", and the lines footer uses it
    // as the caption of its second row.
    EXPECT_EQ(t.lbRaschNDS, u("в т.ч. НДС"));
    EXPECT_EQ(t.linesFooter[1].caption, u("в т.ч. НДС"));
    EXPECT_EQ(t.lbNDS, "12.00");
    EXPECT_TRUE(t.vatColumnsVisible);
    EXPECT_TRUE(t.vatListsEnabled);
    EXPECT_TRUE(t.basePayColumnVisible);
    EXPECT_TRUE(t.reCalcColumnVisible);
    // TipPerescheta 2 shows the recalculation column, and the hint takes ProcentPerescheta, here
    // 12.5.
    EXPECT_EQ(t.reCalcColumnHint, u("При рассчете у помеченных уменьшить цену на 12.5%"));

    // With VAT off, zero Pay and TipPerescheta 1, the VAT and recalculation columns are hidden and
    // the labels show their placeholders.
    t = summariseTotals(*f.db, smeta({{"TipStavkiNDS", 1}, {"TipPerescheta", 1}}), 0, QLocale::c());
    EXPECT_EQ(t.lbNDS, u("<Без НДС>"));
    EXPECT_EQ(t.lbPay, u("<не расчитан>"));
    EXPECT_FALSE(t.vatColumnsVisible);
    EXPECT_FALSE(t.vatListsEnabled);
    EXPECT_FALSE(t.reCalcColumnVisible);
}

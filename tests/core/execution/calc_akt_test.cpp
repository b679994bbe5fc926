/*
 * Checks how an act's totals are computed. CalcAkt prices each act line from the estimate and sums
 * Itogo, then adds the regional coefficient RK and VAT according to the estimate's header flags.
 * summariseActTotals and formatActAmount turn an act row into footer rows, labels and printed
 * amounts. Tests change the estimate's settings or prices, call CalcAkt again and read the totals
 * from the session's act row; warnings about unusable constants arrive through the fixture's
 * prompts.
 */
#include "core/execution/ActFixture.h"
#include "support/CaseTrace.h"

#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/execution/CalcAkt.h"
#include "core/execution/ExecutionTexts.h"

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::ActFixture;

namespace {

// The four totals of an act row as doubles, so one case can state them together.
struct Totals {
    double itogo, rk, nds, pay;
};

Totals totalsOf(const QVariantMap& akt) {
    return {akt.value("Itogo").toDouble(), akt.value("RK").toDouble(), akt.value("NDS").toDouble(),
            akt.value("Pay").toDouble()};
}

} // namespace

TEST(CalcAkt, LinesTakeTheEstimatesCurrentPriceAndAZeroQuantityTheWholeLine) {
    ActFixture f;
    const qint64 priced = f.estimateLine(10, 100, 1000);
    const qint64 lump = f.estimateLine(0, 0, 250);
    auto act = f.newAct();
    ASSERT_EQ(act->lines().size(), 1u) << "a line without a remaining quantity is not filled";
    ASSERT_GT(act->addRemainder(lump), 0);
    // The estimate was repriced since; a typed cost does not survive either.
    updateRow(*f.db, "smetrab", priced, {{"PayInPrice", 12.345}});
    const qint64 kodAR = act->lines().at(0).kodAR;
    // Recalculation uses the current PayInPrice and ignores the typed cost of 1, giving 3 × 12.345
    // = 37.035. The zero-quantity line is paid its whole 250, so Itogo is 37.035 + 250 = 287.035.
    ASSERT_TRUE(act->postLine(kodAR, 3, Money::fromReal(1)));
    for (const ActLine& l : act->lines()) {
        if (l.kodSR == priced) {
            EXPECT_EQ(l.payInPrice, Money::fromReal(12.345));
            EXPECT_EQ(l.pay, Money::fromReal(37.035));
        } else {
            EXPECT_EQ(l.pay, Money::fromReal(250));
        }
    }
    EXPECT_EQ(act->act().value("Itogo").toDouble(), 287.035);
}

TEST(CalcAkt, RegionalCoefficientOnlyOnAPositiveTotal) {
    struct Case {
        double linePay;
        double rk;
    } cases[] = {{1000, 150}, {0, 0}, {-200, 0}, {0.05, 0.01}};
    // RK is 15% of the line total only when that total is positive: 1000 gives 150, zero and
    // negative totals give 0, and 0.05 gives 0.0075, rounded to 0.01. Pay is the total plus RK.
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        ActFixture f;
        f.setEstimate({{"RaschRK", true}});
        const qint64 line = f.estimateLine(1, 1, 1);
        auto act = f.newAct();
        ASSERT_TRUE(act);
        updateRow(*f.db, "smetrab", line, {{"PayInPrice", c.linePay}});
        act->CalcAkt();
        EXPECT_EQ(act->act().value("RK").toDouble(), c.rk) << c.linePay;
        EXPECT_DOUBLE_EQ(act->act().value("Pay").toDouble(), c.linePay + c.rk) << c.linePay;
    }
}

TEST(CalcAkt, VatInTheEstimatesThreeWays) {
    struct Case {
        int tipStavki;
        bool vkl;
        double prochRash;
        double itemRate;
        Totals expected;
    } cases[] = {
        {2, true, 0, 0, {500, 0, 83.33, 500}},
        {2, false, 0, 0, {500, 0, 100, 600}},
        {2, false, 100, 0, {500, 0, 120, 720}},
        {2, true, 100, 0, {500, 0, 100, 600}},
        // Item rates: each line at its rate, the additional calculations at the settings' rate.
        {1, false, 100, 10, {500, 0, 70, 670}},
        {1, true, 100, 10, {500, 0, 62.12, 600}},
        // Any other way: only the additional calculations carry VAT.
        {0, false, 100, 10, {500, 0, 20, 620}},
    };
    // In every case Itogo is the 500 of the lines alone, and the act ProchRash is added only to
    // the VAT base. Type 2 applies the settings' 20% to everything: when VAT is excluded, 600 ×
    // 20% = 120 and Pay is 720; when included, 600 × 20/120 = 100 is extracted and Pay stays 600.
    // Type 1 with VAT included gives 500 × 10/110 = 45.45 plus 100 × 20/120 = 16.67, which is
    // 62.12.
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        ActFixture f;
        f.setEstimate(
            {{"RaschNDS", true}, {"VklNDS", c.vkl}, {"TipStavkiNDS", c.tipStavki}, {"ProchRash", 1000.0}});
        // Gives the work item the case's VAT rate, which applies under item rates.
        updateRow(*f.db, "rab", f.kodRab, {{"KodNDS", f.vat(c.itemRate)}});
        f.estimateLine(5, 100, 500);
        auto act = f.newAct();
        ASSERT_TRUE(act->setProchRash(Money::fromReal(c.prochRash)));
        act->CalcAkt();
        const Totals t = totalsOf(act->act());
        const QString name = QString("tip %1 vkl %2 proch %3").arg(c.tipStavki).arg(c.vkl).arg(c.prochRash);
        EXPECT_EQ(t.itogo, c.expected.itogo) << name.toStdString();
        EXPECT_EQ(t.nds, c.expected.nds) << name.toStdString();
        EXPECT_EQ(t.pay, c.expected.pay) << name.toStdString();
        EXPECT_TRUE(f.prompts.asked().empty());
    }
}

TEST(CalcAkt, ConstantsThatAreNotNumbersWarnAndCountAsZero) {
    ActFixture f;
    f.setEstimate({{"RaschNDS", true}, {"RaschRK", true}, {"TipStavkiNDS", 2}});
    // A word and an empty text are stored as constants. Each one warns, RK first and then VAT, and
    // counts as 0, so Pay equals the 500 of the lines.
    SetConst(*f.db, ConstName::VatRate, "двадцать", 0);
    SetConst(*f.db, ConstName::RegionalCoefficient, "", 0);
    f.estimateLine(5, 100, 500);
    auto act = f.newAct();
    act->CalcAkt();
    const Totals t = totalsOf(act->act());
    EXPECT_EQ(t.rk, 0);
    EXPECT_EQ(t.nds, 0);
    EXPECT_EQ(t.pay, 500);
    ASSERT_EQ(f.prompts.asked().size(), 2u);
    EXPECT_EQ(f.prompts.asked()[0].text, ExecutionText::regionalCoefficientMissing);
    EXPECT_EQ(f.prompts.asked()[1].text, ExecutionText::vatRateMissing);
    EXPECT_EQ(f.prompts.asked()[1].kind, MessageKind::Warning);
}

TEST(CalcAkt, ConstantsWithACommaAreNumbers) {
    ActFixture f;
    f.setEstimate({{"RaschRK", true}});
    // Spaces are trimmed and the comma is read as a decimal point, so RK is 12.5% of 500 = 62.5,
    // with no warning.
    SetConst(*f.db, ConstName::RegionalCoefficient, " 12,5 ", 0);
    f.estimateLine(5, 100, 500);
    auto act = f.newAct();
    act->CalcAkt();
    EXPECT_EQ(act->act().value("RK").toDouble(), 62.5);
    EXPECT_TRUE(f.prompts.asked().empty());
}

TEST(ActTotals, FooterAndLabels) {
    struct Case {
        bool raschRK, raschNDS, vkl;
        int tipStavki;
        bool calculated;
        std::vector<TotalsFooterRow> footer;
        QString lbPay, lbRaschNDS, lbNDS;
        bool vatColumns;
    } cases[] = {
        {false,
         false,
         true,
         2,
         true,
         {{u("Итого прямые затраты по акту"), "1000.00", {}},
          {u("в т.ч. НДС"), u("<Без НДС>"), {}},
          {u("Всего"), "1100.00", {}}},
         "1100.00",
         u("в т.ч. НДС"),
         u("<Без НДС>"),
         false},
        {true,
         true,
         false,
         1,
         true,
         {{u("Итого прямые затраты по акту"), "1000.00", {}},
          {u("С учетом районного к-та 15%"), "150.00", {}},
          {u("Итого"), "1250.00", {}},
          {u("НДС"), "250.00", {}},
          {u("Всего"), "1500.00", {}}},
         "1500.00",
         u("НДС"),
         "250.00",
         true},
        {true,
         true,
         true,
         1,
         false,
         {{u("Итого прямые затраты по акту"), "0", {}},
          {u("С учетом районного к-та 15%"), u("<не расчитан>"), {}},
          {u("Итого"), "100.00", {}},
          {u("в т.ч. НДС"), "0", {}},
          {u("Всего"), "100.00", {}}},
         u("<не расчитан>"),
         u("в т.ч. НДС"),
         u("<не расчитан>"),
         true},
    };
    // In the second case Itogo 1250 = 1000 + 150 RK + 100 ProchRash. In the uncalculated case,
    // amounts missing from the row print as 0 or the not-calculated text, and the totals come to
    // the 100 ProchRash alone. VAT columns show in the two cases that have VAT and item rates.
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        ActFixture f;
        f.setEstimate({{"RaschRK", c.raschRK},
                       {"RaschNDS", c.raschNDS},
                       {"VklNDS", c.vkl},
                       {"TipStavkiNDS", c.tipStavki}});
        // The act row carries only ProchRash 100 unless the case is calculated. A calculated case
        // adds Itogo 1000, RK 150, NDS 250 and a Pay that includes RK only when RK is on.
        QVariantMap akt{{"ProchRash", 100.0}};
        if (c.calculated)
            akt.insert(
                {{"Itogo", 1000.0}, {"RK", 150.0}, {"NDS", 250.0}, {"Pay", c.raschRK ? 1500.0 : 1100.0}});
        const ActEditorTotals t = summariseActTotals(*f.db, akt, f.header(), QLocale::c());
        EXPECT_EQ(t.linesFooter, c.footer);
        EXPECT_EQ(t.lbPay, c.lbPay);
        EXPECT_EQ(t.lbRaschNDS, c.lbRaschNDS);
        EXPECT_EQ(t.lbNDS, c.lbNDS);
        EXPECT_EQ(t.vatColumnsVisible, c.vatColumns);
        EXPECT_FALSE(t.dopRaschPanelVisible);
    }
}

TEST(ActTotals, AmountsWithoutGroupingInTheUsersLocale) {
    // Amounts get two decimals, the locale's decimal separator and no group separators. -0.004
    // rounds to zero and prints as a bare 0 with no sign. vatRateText gives the no-VAT text for 0
    // and a percentage otherwise.
    EXPECT_EQ(formatActAmount(Money::fromReal(1234567.891), QLocale(QLocale::Russian)), u("1234567,89"));
    EXPECT_EQ(formatActAmount(Money::fromReal(-0.004), QLocale::c()), "0");
    EXPECT_EQ(vatRateText(0), u("<Без НДС>"));
    EXPECT_EQ(vatRateText(20), "20%");
}

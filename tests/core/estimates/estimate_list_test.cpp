/*
 * Tests the estimate list: readEstimates over a period with or without archived rows, the
 * contractor captions and done-share texts it fills in from joined contractors and acts, the
 * totals over the read rows, and reading the acts of one estimate or of a period. ListFixture
 * supplies a scratch database and helpers that insert contractors, estimates and acts. Its SetUp
 * empties akt and smeta first, so only each test's own rows are read.
 */
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateList.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

struct ListFixture : ::testing::Test {
    test::ScratchDatabase db;
    // All of 2026. Estimates dated 2025-12-31 and 2027-01-01 fall outside it in the tests below.
    const Period year{QDate(2026, 1, 1), QDate(2026, 12, 31)};

    qint64 contractor(const QString& name) {
        return insertRow(*db, "kontr", {{"NameKONTR", name}, {"FullNameKONTR", name + " полное"}});
    }
    // BPay is half of pay and NDS a tenth, so the totals of the read rows can be checked by hand.
    qint64 estimate(int nomer, QDate date, qint64 kontr, double pay, bool arh = false) {
        return insertRow(*db, "smeta",
                         {{"Nomer", nomer},
                          {"Data", date},
                          {"KodKONTR", kontr},
                          {"Pay", pay},
                          {"BPay", pay / 2},
                          {"NDS", pay / 10},
                          {"Arh", arh}});
    }
    qint64 act(qint64 smeta, int nomer, QDate date, double pay) {
        return insertRow(
            *db, "akt",
            {{"KodSMETA", smeta}, {"Nomer", nomer}, {"Data", date}, {"Pay", pay}, {"NDS", pay / 10}});
    }
    // Only acts and estimates are cleared; contractors inserted by earlier tests stay.
    void SetUp() override {
        SQLDelete(*db, "akt", Condition(""));
        SQLDelete(*db, "smeta", Condition(""));
    }
};

} // namespace

TEST(EstimateTexts, DoneShareAndContractorCaption) {
    struct Case {
        double pay, acts;
        const char* text;
    };
    // The text is acts as a percentage of pay, rounded half to even; a zero pay gives the no-data
    // text whatever the acts. Trace: 100 / 300 × 100 = 33.3, which gives "33%"; 1 / 200 gives 0.5,
    // which rounds to 0.
    const Case cases[] = {
        {0, 0, "<нет данных>"}, {0, 500, "<нет данных>"}, {1000, 0, "0%"}, {1000, 500, "50%"},
        {1000, 1500, "150%"},   {200, 1, "0%"},           {200, 3, "2%"}, // 1.5 -> 2
        {400, 10, "2%"},                                                  // 2.5 -> 2, ties to even
        {300, 100, "33%"},
    };
    for (const Case& c : cases) {
        // rowOf names the failing case in the trace.
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_EQ(doneShareText(Money::fromReal(c.pay), Money::fromReal(c.acts)).toStdString(), c.text)
            << c.pay << " " << c.acts;
    }

    // An empty or blank name gives the placeholder, and a real name comes back unchanged.
    EXPECT_EQ(contractorCaption("  "), QString::fromUtf8("<КОНТРАГЕНТ НЕ УКАЗАН>"));
    EXPECT_EQ(contractorCaption(""), QString::fromUtf8("<КОНТРАГЕНТ НЕ УКАЗАН>"));
    EXPECT_EQ(contractorCaption(QString::fromUtf8("ООО \"Ромашка\"")), QString::fromUtf8("ООО \"Ромашка\""));
}

TEST_F(ListFixture, PeriodArchiveOrderContractorAndDoneShare) {
    const qint64 romashka = contractor(QString::fromUtf8("Ромашка"));
    const qint64 nameless = contractor("   ");
    // Estimates 5 and 6 lie outside the year and are not read. The archived one appears only when
    // the archive flag is set.
    const qint64 late = estimate(2, QDate(2026, 5, 1), romashka, 1000);
    const qint64 early = estimate(1, QDate(2026, 2, 1), 0, 0);
    const qint64 sameDay = estimate(3, QDate(2026, 5, 1), nameless, 400);
    const qint64 archived = estimate(4, QDate(2026, 6, 1), romashka, 100, true);
    estimate(5, QDate(2025, 12, 31), romashka, 100);
    estimate(6, QDate(2027, 1, 1), romashka, 100);
    act(late, 1, QDate(2026, 5, 2), 250);
    act(late, 2, QDate(2027, 5, 2), 250); // acts count whatever their date
    act(sameDay, 3, QDate(2026, 5, 2), 10);

    // Order is by date, then number: early (February) first, then late and sameDay, both dated May
    // 1, numbered 2 and 3.
    const auto rows = readEstimates(*db, year, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].KodSMETA, early);
    EXPECT_EQ(rows[1].KodSMETA, late);
    EXPECT_EQ(rows[2].KodSMETA, sameDay);

    EXPECT_EQ(rows[0].NameKontrTabl, QString::fromUtf8("<КОНТРАГЕНТ НЕ УКАЗАН>"));
    EXPECT_EQ(rows[0].VsegoVipPoSmete, QString::fromUtf8("<нет данных>"));
    EXPECT_EQ(rows[1].NameKontrTabl, QString::fromUtf8("Ромашка"));
    EXPECT_EQ(rows[1].FullNameKONTR, QString::fromUtf8("Ромашка полное"));
    // Both acts of late count, 250 + 250 = 500 of 1000, including the one dated in 2027.
    EXPECT_EQ(rows[1].VsegoVipPoSmete, "50%");
    EXPECT_EQ(rows[2].NameKontrTabl, QString::fromUtf8("<КОНТРАГЕНТ НЕ УКАЗАН>"));
    EXPECT_EQ(rows[2].VsegoVipPoSmete, "2%"); // 2.5 -> 2

    // The archived estimate is not among the rows, so Pay = 1000 + 0 + 400 = 1400, with BPay and
    // NDS in the same proportions.
    const EstimateTotals totals = estimateTotals(rows);
    EXPECT_EQ(totals.Pay, Money::fromReal(1400));
    EXPECT_EQ(totals.BPay, Money::fromReal(700));
    EXPECT_EQ(totals.NDS, Money::fromReal(140));

    const auto withArchive = readEstimates(*db, year, true);
    ASSERT_EQ(withArchive.size(), 4u);
    EXPECT_EQ(withArchive[3].KodSMETA, archived);
    EXPECT_TRUE(withArchive[3].Arh);
}

// Acts are read per estimate regardless of dates, and per period only when both the act and its
// estimate fall inside the year and the estimate is not archived.
TEST_F(ListFixture, ActsOfAnEstimateAndOfThePeriod) {
    const qint64 kontr = contractor(QString::fromUtf8("Ромашка"));
    const qint64 inside = estimate(7, QDate(2026, 3, 1), kontr, 1000);
    const qint64 before = estimate(8, QDate(2025, 12, 1), kontr, 1000);
    const qint64 archived = estimate(9, QDate(2026, 3, 1), kontr, 1000, true);
    const qint64 a2 = act(inside, 2, QDate(2026, 4, 1), 300);
    const qint64 a1 = act(inside, 1, QDate(2026, 3, 10), 200);
    act(inside, 3, QDate(2027, 1, 5), 100);   // act outside the period
    act(before, 4, QDate(2026, 2, 1), 100);   // its estimate outside the period
    act(archived, 5, QDate(2026, 3, 2), 100); // its estimate archived

    const auto ofEstimate = readActsOfEstimate(*db, inside);
    // All three acts of inside are read, the 2027 one included. a1 comes first even though it was
    // inserted after a2.
    ASSERT_EQ(ofEstimate.size(), 3u);
    EXPECT_EQ(ofEstimate[0].KodAKT, a1);
    // The estimate text is its number followed by "от" and its date as dd.MM.yyyy.
    EXPECT_EQ(ofEstimate[0].Smeta, QString::fromUtf8("7 от 01.03.2026"));
    EXPECT_EQ(ofEstimate[0].NameKONTR, QString::fromUtf8("Ромашка"));

    const auto ofPeriod = readActsOfPeriod(*db, year);
    // Only a1 and a2 pass all three filters.
    ASSERT_EQ(ofPeriod.size(), 2u);
    EXPECT_EQ(ofPeriod[0].KodAKT, a1);
    EXPECT_EQ(ofPeriod[1].KodAKT, a2);
    const ActTotals totals = actTotals(ofPeriod);
    // 200 + 300 = 500, with NDS a tenth of that.
    EXPECT_EQ(totals.Pay, Money::fromReal(500));
    EXPECT_EQ(totals.NDS, Money::fromReal(50));
}

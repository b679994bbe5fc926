/*
 * Checks actStatement, which sums an estimate's acts into amounts from the start of works, from
 * the start of the act's year, and for the reporting period. Each amount is an ActAmounts of the
 * sum without VAT, the VAT and the total. It also checks the act variables a ReportHost gives
 * report expressions. The fixture uses the demo database, clears its acts, and sets estimate 1's
 * start of works and date. It then adds three acts out of date order, so the sums must follow
 * dates, not insertion order.
 */
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/ActStatement.h"
#include "core/printing/ReportHost.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;
using namespace zarbin::printing;

namespace {

// The demo firm's office estimate (VAT on top) with three acts of its own across two years.
struct ActStatementFixture : ::testing::Test {
    test::ScratchDatabase db{true};
    qint64 autumn = 0, february = 0, march = 0;

    void SetUp() override {
        db->exec("delete from aktrab");
        db->exec("delete from akt");
        // The start of works, 1 November 2025, and the estimate's date, 20 October 2025, both
        // serve as period starts below.
        db->exec("update smeta set NachVipRabot=?, Data=? where KodSMETA=1",
                 {QDate(2025, 11, 1), QDate(2025, 10, 20)});
        autumn = act(QDate(2025, 11, 20), 7, "1220", "220");
        march = act(QDate(2026, 3, 16), 3, "122", "22");
        february = act(QDate(2026, 2, 10), 1, "610", "110");
    }
    // Pay holds the total with VAT and NDS the VAT, as the cases show: 1220 with 220 VAT leaves
    // 1000.
    qint64 act(const QDate& date, int nomer, const char* pay, const char* nds) {
        return insertRow(*db, "akt",
                         {{"KodSMETA", 1},
                          {"Nomer", nomer},
                          {"Data", date},
                          {"Pay", Money::parse(pay).toDouble()},
                          {"NDS", Money::parse(nds).toDouble()}});
    }
    static ActAmounts amounts(const char* withoutVat, const char* vat, const char* total) {
        return {Money::parse(withoutVat), Money::parse(vat), Money::parse(total)};
    }
    // Evaluates an expression against the host's report and data, expects no faults, and returns
    // the value as text.
    QString eval(ReportHost& h, const QString& expression) {
        std::vector<Fault> faults;
        const Value v = evaluateExpression(h.report(), h.data(), &h, expression, &faults);
        EXPECT_TRUE(faults.empty()) << expression.toStdString();
        return v.toText();
    }
    // Opens the data for the given act, loads an empty template and sets the act variables, so
    // expressions can use them without any report objects.
    std::unique_ptr<ReportHost> actHost(qint64 kodAkt) {
        const PrintContext context{PrintContext::Place::Acts, 0, kodAkt};
        auto h = std::make_unique<ReportHost>(*db);
        h->openData(context);
        h->loadTemplate("<zarbin-report version=\"1\"/>");
        h->setVariables(KindAkt, context);
        return h;
    }
};

} // namespace

TEST_F(ActStatementFixture, AmountsFromTheStartOfWorksOfTheYearAndForThePeriod) {
    const struct {
        qint64 ActStatementFixture::*act;
        ActAmounts fromStart, fromYearStart, forPeriod;
    } cases[] = {
        {&ActStatementFixture::autumn, amounts("1000", "220", "1220"), amounts("1000", "220", "1220"),
         amounts("1000", "220", "1220")},
        {&ActStatementFixture::february, amounts("1500", "330", "1830"), amounts("500", "110", "610"),
         amounts("500", "110", "610")},
        {&ActStatementFixture::march, amounts("1600", "352", "1952"), amounts("600", "132", "732"),
         amounts("100", "22", "122")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const auto s = actStatement(*db, this->*c.act);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->fromStart, c.fromStart) << s->periodTo.toString().toStdString();
        EXPECT_EQ(s->fromYearStart, c.fromYearStart) << s->periodTo.toString().toStdString();
        EXPECT_EQ(s->forPeriod, c.forPeriod) << s->periodTo.toString().toStdString();
    }
    // An estimate without VAT: the totals are the amounts, the VAT nothing.
    db->exec("update smeta set RaschNDS=0 where KodSMETA=1");
    // With RaschNDS 0, the year's 610+122=732 is all amount and the VAT is 0.
    EXPECT_EQ(actStatement(*db, march)->fromYearStart, amounts("732", "0", "732"));
    // An unknown act key gives an empty result.
    EXPECT_FALSE(actStatement(*db, 999));
}

TEST_F(ActStatementFixture, TheReportingPeriodStartsTheDayAfterThePreviousAct) {
    const auto period = [&](qint64 kodAkt) {
        const auto s = actStatement(*db, kodAkt);
        return s->periodFrom.toString("dd.MM.yyyy") + "-" + s->periodTo.toString("dd.MM.yyyy");
    };
    // March follows the February act of 10 February, so its period starts on 11 February.
    EXPECT_EQ(period(march), "11.02.2026-16.03.2026");
    EXPECT_EQ(period(autumn), "01.11.2025-20.11.2025") << "the first act: from the start of works";
    db->exec("update smeta set NachVipRabot=NULL where KodSMETA=1");
    EXPECT_EQ(period(autumn), "20.10.2025-20.11.2025") << "no start of works: from the estimate's date";
    db->exec("update smeta set NachVipRabot=? where KodSMETA=1", {QDate(2025, 12, 1)});
    // Works starting on 1 December, after the 20 November act, give a period that starts on the
    // act's own date.
    EXPECT_EQ(period(autumn), "20.11.2025-20.11.2025") << "works that start after the act";
    const qint64 sameDay = act(QDate(2026, 3, 16), 4, "1", "0");
    // The day after the previous act, 17 March, would fall after this act, so the period is held
    // to 16 March alone.
    EXPECT_EQ(period(sameDay), "16.03.2026-16.03.2026") << "a second act of the same day";
}

TEST_F(ActStatementFixture, ActReportsCarryTheFiguresAndTheInvestor) {
    auto h = actHost(march);
    const QStringList names = h->report().variablesOfCategory(u("Акт"));
    for (const char* name : {"Инвестор", "ОтчетныйПериодС", "ОтчетныйПериодПо", "ВсегоСНачалаРабот",
                             "СуммаНДССНачалаГода", "ИтогоЗаОтчетныйПериод"})
        EXPECT_TRUE(names.contains(u(name))) << name;
    // 2052 is only reached as the from-start total with VAT, 1952, plus the period's amount
    // without VAT, 100. The decimal comma comes from the formatting.
    EXPECT_EQ(eval(*h, u("FORMATFLOAT('0.00', ВсегоСНачалаРабот + ИтогоЗаОтчетныйПериод)")), u("2052,00"));
    EXPECT_EQ(eval(*h, u("ОтчетныйПериодС + ' - ' + ОтчетныйПериодПо")), u("11.02.2026 - 16.03.2026"));
    EXPECT_EQ(eval(*h, u("Инвестор")), QString());

    // The investor is a kind 2 characteristic of the estimate, and its value is returned without
    // the surrounding spaces.
    const qint64 pok = insertRow(*db, "pokaz", {{"NamePOK", u("Инвестор")}, {"VidPOK", 2}});
    insertRow(*db, "smetpok",
              {{"KodSMETA", 1}, {"KodPOK", pok}, {"ValuePOK", u(" ПАО «Инвест» ")}, {"SortNom", 1}});
    EXPECT_EQ(eval(*actHost(march), u("Инвестор")), u("ПАО «Инвест»"));

    // Printed without an act, the figures are empty and zero rather than faults.
    EXPECT_EQ(eval(*actHost(0), u("STR(ВсегоСНачалаГода) + Инвестор + ОтчетныйПериодС")), "0");
}

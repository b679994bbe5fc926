/*
 * Tests repricing catalogue items by a percentage, up or down, with or without rounding to whole
 * units. reindexedPrice is tested as plain arithmetic, and runReindex against a database from
 * CatalogueFixture, scoped to a kind, a type or all items. runReindex returns how many items it
 * touched. A failing write, or a price Money cannot hold, leaves every price as it was and no
 * transaction open. reindexRefusal vets a request before reindexQuestion builds the confirmation
 * text.
 */
#include "CatalogueFixture.h"
#include "core/base/Money.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Reindex.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class ReindexTest : public ::testing::Test, protected test::CatalogueFixture {};

// direction is +1 for up and -1 for down, and round picks whole units over a kept fraction.
struct PriceCase {
    double pay;
    int direction;
    double percent;
    bool round;
    double expected;
};

} // namespace

TEST(ReindexArithmetic, NewPricesRoundHalfToEvenOrKeepTheirFraction) {
    // Traced: 99 up 10% is 108.9 and rounds to 109, while 105 down 10% is 94.5 and goes to 94
    // (even). 115 down 10% is 103.5 and goes to 104. The last case, 10.0101001, keeps four decimal
    // places.
    const PriceCase cases[] = {
        {99, +1, 10, true, 109},
        {105, -1, 10, true, 94},
        {115, -1, 10, true, 104},
        {99, +1, 10, false, 108.9},
        {100, -1, 100, true, 0},
        {100, +1, 10, true, 110},
        {110, -1, 10, true, 99},
        {0.5, +1, 2.5, true, 1},
        {1234.56, +1, 12.5, false, 1388.88},
        {10.0001, +1, 0.1, false, 10.0101},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_DOUBLE_EQ(reindexedPrice(c.pay, c.direction, c.percent, c.round), c.expected)
            << c.pay << " " << c.direction << " " << c.percent << " " << c.round;
    }
}

// The percentage applies to the current price: 110 less 10% is 99, not 100.
TEST_F(ReindexTest, UpThenDownDoesNotGiveTheFirstPriceBack) {
    const qint64 k = kind("K");
    const qint64 a = item(k, 100);
    runReindex(*db, {ReindexRequest::Kind, k, 0, +1, 10, true});
    EXPECT_EQ(pay(a), 110);
    runReindex(*db, {ReindexRequest::Kind, k, 0, -1, 10, true});
    EXPECT_EQ(pay(a), 99);
}

TEST_F(ReindexTest, ScopesTouchOnlyCurrentItemsOfTheirOwnKindOrType) {
    const qint64 k = kind("K"), sub = kind("Sub", k), other = kind("Other");
    // Only Arh true marks an item as archived. nullArh has no value there and counts as current.
    const qint64 inKind = item(k, 99, {{"BPay", 50.0}, {"TipRAB", 2}});
    const qint64 archived = item(k, 99, {{"Arh", true}, {"TipRAB", 2}});
    const qint64 nullArh = item(k, 105, {{"Arh", QVariant()}});
    const qint64 inSub = item(sub, 99, {{"TipRAB", 2}});
    const qint64 elsewhere = item(other, 115, {{"TipRAB", 1}});
    const qint64 unit =
        insertRow(*db, "rabdopei", {{"KodRAB", inKind}, {"KodEI", 2}, {"Cnt", 2.0}, {"Pay", 198.0}});

    // The Kind scope takes inKind and nullArh only: the archived item, the sub-kind and the other
    // kind stay. BPay and the unit price in rabdopei keep their values.
    EXPECT_EQ(runReindex(*db, {ReindexRequest::Kind, k, 0, +1, 10, true}), 2);
    EXPECT_EQ(pay(inKind), 109);
    EXPECT_EQ(pay(nullArh), 116); // 115.5, half to even
    EXPECT_EQ(pay(archived), 99);
    EXPECT_EQ(pay(inSub), 99);
    EXPECT_EQ(pay(elsewhere), 115);
    EXPECT_EQ(column("rab", inKind, "BPay").toDouble(), 50);
    EXPECT_EQ(column("rabdopei", unit, "Pay").toDouble(), 198);

    EXPECT_EQ(runReindex(*db, {ReindexRequest::Type, 0, 2, -1, 10, true}), 2); // inKind and inSub
    EXPECT_EQ(pay(inKind), 98);                                                // 98.1
    EXPECT_EQ(pay(inSub), 89);                                                 // 89.1
    EXPECT_EQ(pay(archived), 99);

    // All, down 100%, touches the four current items (inKind, nullArh, inSub, elsewhere) and sets
    // them to 0.
    EXPECT_EQ(runReindex(*db, {ReindexRequest::All, 0, 0, -1, 100, true}), 4);
    EXPECT_EQ(pay(elsewhere), 0);
    EXPECT_EQ(pay(archived), 99);

    // The count is of items touched, not changed: the one item of "other" is counted though 0
    // stays 0.
    EXPECT_EQ(runReindex(*db, {ReindexRequest::Kind, other, 0, +1, 5, true}), 1);
    EXPECT_EQ(reindexDoneMessage(0), u("Проиндексировано 0 записей."));
}

TEST_F(ReindexTest, AFailingLastWriteLeavesEveryPriceAsItWas) {
    const qint64 k = kind("K");
    const qint64 a = item(k, 100), b = item(k, 200), c = item(k, 300);
    // The trigger aborts only the update of c, so the run fails on its third write after the first
    // two went through.
    db->exec(QString("create trigger refuse before update of Pay on rab when new.KodRAB=%1 "
                     "begin select raise(abort, 'refused'); end")
                 .arg(c));
    EXPECT_ANY_THROW(runReindex(*db, {ReindexRequest::All, 0, 0, +1, 10, true}));
    EXPECT_EQ(pay(a), 100);
    EXPECT_EQ(pay(b), 200);
    EXPECT_EQ(pay(c), 300);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(ReindexTest, APriceMoneyCannotHoldRefusesTheWholeRunAndNamesItsItem) {
    const qint64 k = kind("K");
    const qint64 small = item(k, 100);
    // Up 33%, 9.0e14 becomes 1.197e15, beyond what Money holds, whether rounded or not. The error
    // must name the item and its code.
    const qint64 top = item(k, 9.0e14, {{"NameRAB", QString::fromUtf8("Котлован")}});
    for (const bool round : {true, false}) {
        SCOPED_TRACE(round ? "rounded" : "not rounded");
        try {
            runReindex(*db, {ReindexRequest::All, 0, 0, +1, 33, round});
            ADD_FAILURE() << "a price of 1.2e15 was stored";
        } catch (const MoneyRangeError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8("\"Котлован\" (код %1)").arg(top))) << e.what();
        }
        EXPECT_EQ(pay(small), 100);
        EXPECT_EQ(pay(top), 9.0e14);
        EXPECT_FALSE(db->inTransaction());
    }
    // Down from there is fine.
    EXPECT_EQ(runReindex(*db, {ReindexRequest::All, 0, 0, -1, 50, true}), 2);
    EXPECT_EQ(pay(top), 4.5e14);
}

TEST(ReindexRequestCheck, RefusesWhatCannotRun) {
    struct Case {
        ReindexRequest request;
        const char* warning;
    } const cases[] = {
        {{ReindexRequest::All, 0, 0, 1, 0, true}, texts::NoPercent},
        {{ReindexRequest::All, 0, 0, 1, -5, true}, texts::NoPercent},
        {{ReindexRequest::All, 0, 0, 1, 100.1, true}, texts::PercentAbove100},
        {{ReindexRequest::Kind, 0, 3, 1, 10, true}, texts::NoKindChosen},
        {{ReindexRequest::Type, 3, 0, 1, 10, true}, texts::NoTypeChosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const auto refusal = reindexRefusal(c.request);
        ASSERT_TRUE(refusal.has_value()) << c.warning;
        EXPECT_EQ(*refusal, u(c.warning));
    }
    EXPECT_FALSE(reindexRefusal({ReindexRequest::All, 0, 0, -1, 100, false}).has_value());
    EXPECT_FALSE(reindexRefusal({ReindexRequest::Kind, 4, 0, 1, 0.1, true}).has_value());
}

TEST(ReindexRequestCheck, QuestionNamesScopeDirectionAndPercent) {
    // The kind's name is used for Kind and the type's name for Type. The percent arrives already
    // formatted, and the question ends with \r\n and the prompt.
    EXPECT_EQ(
        reindexQuestion({ReindexRequest::Kind, 4, 0, 1, 10, true}, u("Окна"), {}, "10,0"),
        u("Для вида работ \"Окна\" при рассчёте увеличить стоимость на 10,0%\r\nВыполнить переиндексацию?"));
    EXPECT_EQ(reindexQuestion({ReindexRequest::Type, 0, 2, -1, 5, true}, {}, u("Материалы"), "5,0"),
              u("Для всех типов работ: \"Материалы\" при рассчёте уменьшить стоимость на 5,0%\r\n"
                "Выполнить переиндексацию?"));
    EXPECT_EQ(reindexQuestion({ReindexRequest::All, 0, 0, 1, 20, true}, {}, {}, "20,0"),
              u("Для всех записей при рассчёте увеличить стоимость на 20,0%\r\nВыполнить переиндексацию?"));
}

/*
 * Drives ActSession, the editor of a work-completion act for one estimate, through an ActFixture
 * database and its scripted prompts. Each test builds estimate lines and stored acts, then opens a
 * new or existing session. It checks what the session reports from its lines, its act row and its
 * notDone picker, and what it writes to the aktrab and akt tables. Dialogs go through f.prompts:
 * answers are queued with answerNext before the call that asks, and asked() records each
 * question's text and kind in order. Edits such as postLine and addRemainder reach the database at
 * once, so cancel and save decide what remains of them.
 */
#include "core/execution/ActFixture.h"
#include "support/CaseTrace.h"

#include "core/base/Text.h"
#include "core/estimates/EstimateCommands.h"
#include "core/execution/ExecutionTexts.h"

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::ActFixture;

namespace {

// Gathers each act line's quantity in the session's line order, so a test can compare all
// quantities with one vector.
std::vector<double> counts(const std::vector<ActLine>& lines) {
    std::vector<double> result;
    for (const ActLine& l : lines)
        result.push_back(l.count);
    return result;
}

} // namespace

TEST(ActNumbering, CountsActsOfAllEstimatesWithinTheStartYear) {
    ActFixture f;
    const qint64 other = insertRow(*f.db, "smeta", {{"Nomer", 2}, {"Data", QDate(2026, 1, 5)}});
    f.estimateLine(1, 100, 100);
    f.storedAct({}, QDate(2025, 12, 31), 9);
    f.storedAct({}, QDate(2026, 2, 1), 3);
    f.storedAct({}, QDate(2026, 3, 1), 4, 0, other);

    // The number is one more than the largest Nomer among acts dated in the start date's year,
    // whichever estimate they belong to. For 2026 the acts numbered 3 and 4 (the latter on the
    // other estimate) give 5, for 2025 the act numbered 9 gives 10, and 2027 has no acts, so
    // numbering starts at 1.
    struct Case {
        QDate startDate;
        qint64 nomer;
    } cases[] = {{QDate(2026, 6, 1), 5}, {QDate(2025, 1, 1), 10}, {QDate(2027, 1, 1), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        auto act = f.newAct(c.startDate);
        ASSERT_TRUE(act);
        EXPECT_EQ(act->act().value("Nomer").toLongLong(), c.nomer) << c.startDate.toString().toStdString();
        EXPECT_EQ(act->act().value("Data").toDate(), c.startDate);
        act->cancel();
    }
}

TEST(ActFill, TakesWhatTwoPartialActsLeft) {
    ActFixture f;
    const qint64 line = f.estimateLine(10, 100, 1000);
    f.storedAct({{line, 3, 300}});
    f.storedAct({{line, 2.2, 220}}, QDate(2026, 4, 15), 2);

    auto act = f.newAct();
    ASSERT_TRUE(act);
    const auto lines = act->lines();
    ASSERT_EQ(lines.size(), 1u);
    // The line had 10 units at 100 and the stored acts took 3 and 2.2, so 4.8 units remain and
    // their cost is 4.8 × 100 = 480.
    EXPECT_DOUBLE_EQ(lines[0].count, 4.8);
    EXPECT_EQ(lines[0].pay, Money::fromReal(480));
    // The act being drawn up counts too: nothing remains while it is open.
    EXPECT_TRUE(act->notDone().empty());
}

TEST(ActFill, TakesOnlyLinesWithBothRemaindersWhileThePickerOffersEveryNonZeroOne) {
    ActFixture f;
    const qint64 done = f.estimateLine(2, 100, 200);
    const qint64 costUsedUp = f.estimateLine(5, 100, 500);
    const qint64 overdone = f.estimateLine(5, 100, 500);
    const qint64 untouched = f.estimateLine(4, 100, 400);
    // Remainders after this act: done has 0 units and 0 cost left, costUsedUp has 2 units but no
    // cost (500 of 500 used), overdone has -1 unit and -100 cost, and untouched keeps 4 units and
    // 400.
    f.storedAct({{done, 2, 200}, {costUsedUp, 3, 500}, {overdone, 6, 600}});

    auto act = f.newAct();
    ASSERT_TRUE(act);
    // Filling needs a positive quantity and a positive cost remainder, so only untouched enters
    // the new act.
    ASSERT_EQ(act->lines().size(), 1u);
    EXPECT_EQ(act->lines()[0].kodSR, untouched);

    std::vector<std::pair<qint64, double>> offered;
    for (const NotDoneLine& l : act->notDone())
        offered.push_back({l.kodSR, l.countVsego});
    // The picker lists lines whose quantity remainder is non-zero, negative included; done is left
    // out at zero, and untouched is left out because the open act already holds it.
    EXPECT_EQ(offered, (std::vector<std::pair<qint64, double>>{{costUsedUp, 2}, {overdone, -1}}));

    // addRemainder returns the new act line's key, or 0 when the quantity remainder is not above
    // zero.
    EXPECT_EQ(act->addRemainder(overdone), 0) << "nothing above 0 to add";
    const qint64 added = act->addRemainder(costUsedUp);
    ASSERT_GT(added, 0);
    // The added line takes the whole 2-unit remainder even though its cost remainder is 0.
    EXPECT_DOUBLE_EQ(f.actLineCount(added), 2);
}

TEST(ActFill, NothingLeftSaysSoAndWritesNothing) {
    ActFixture f;
    const qint64 line = f.estimateLine(2, 100, 200);
    f.storedAct({{line, 2, 200}});
    const qint64 before = SQLCount(*f.db, "aktrab", "");

    // With every line fully acted, newAct returns nothing after one Information prompt; the counts
    // show no act line was written and only the fixture's stored act exists.
    EXPECT_FALSE(f.newAct());
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, ExecutionText::allWorkDone);
    EXPECT_EQ(f.prompts.asked()[0].kind, MessageKind::Information);
    EXPECT_EQ(SQLCount(*f.db, "aktrab", ""), before);
    EXPECT_EQ(SQLCount(*f.db, "akt", ""), 1);
}

TEST(ActLines, AddingALineTheActHasSumsIntoIt) {
    ActFixture f;
    const qint64 line = f.estimateLine(4, 100, 400);
    auto act = f.newAct();
    const qint64 kodAR = act->lines().at(0).kodAR;
    // Lowering the filled line from 4 to 1 leaves 3 units for the picker to offer.
    ASSERT_TRUE(act->postLine(kodAR, 1, Money()));

    // Picking a line the act already has returns that line's key and brings it back to the full 4
    // units rather than adding a second line; Itogo follows at 4 × 100.
    EXPECT_EQ(act->addLine([&](const std::vector<NotDoneLine>& list) {
        EXPECT_EQ(list.size(), 1u);
        return list.at(0).kodSR;
    }),
              kodAR);
    EXPECT_EQ(counts(act->lines()), std::vector<double>{4});
    EXPECT_EQ(act->lines()[0].kodSR, line);
    EXPECT_EQ(act->act().value("Itogo").toDouble(), 400.0);

    f.prompts.clear();
    // Once the line holds everything, addLine returns 0 and shows nothingMoreToAdd.
    EXPECT_EQ(act->addLine([](const std::vector<NotDoneLine>&) { return qint64(0); }), 0);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, ExecutionText::nothingMoreToAdd);
}

TEST(ActLines, QuantityIsLimitedToWhatTheEstimateLineHasLeft) {
    ActFixture f;
    const qint64 line = f.estimateLine(10, 100, 1000);
    f.storedAct({{line, 6, 600}});
    auto act = f.newAct();
    const qint64 kodAR = act->lines().at(0).kodAR;
    ASSERT_TRUE(act->postLine(kodAR, 1.5, Money()));
    // maxCount is the estimate's 10 units less the 6 units of other acts; this act's own 1.5 does
    // not shrink it.
    EXPECT_DOUBLE_EQ(act->maxCount(kodAR), 4);

    f.prompts.clear();
    // Just above the limit is refused with the maximum in the message, and the stored quantity
    // stays 1.5; exactly the limit is accepted.
    EXPECT_FALSE(act->postLine(kodAR, 4.00001, Money()));
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, ExecutionText::countAboveMaximum.arg("4"));
    EXPECT_DOUBLE_EQ(f.actLineCount(kodAR), 1.5);
    EXPECT_TRUE(act->postLine(kodAR, 4, Money()));
    EXPECT_DOUBLE_EQ(f.actLineCount(kodAR), 4);
}

TEST(ActLines, DeletingAsksFirstAndRecalculates) {
    ActFixture f;
    f.estimateLine(1, 100, 100);
    f.estimateLine(2, 50, 100);
    auto act = f.newAct();
    act->CalcAkt();
    const qint64 kodAR = act->lines().at(0).kodAR;
    // With no answer queued the confirmation is not a yes, so nothing is deleted.
    EXPECT_FALSE(act->deleteLine(kodAR));
    EXPECT_EQ(act->lines().size(), 2u);
    f.prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(act->deleteLine(kodAR));
    EXPECT_EQ(act->lines().size(), 1u);
    // After deleting, the totals are recalculated from the one remaining line (both lines cost
    // 100, as 1 × 100 and 2 × 50).
    EXPECT_EQ(act->act().value("Itogo").toDouble(), 100.0);
}

TEST(ActSave, ANewActIsCalculatedAndItsLinesTakeItsKey) {
    ActFixture f;
    f.estimateLine(5, 100, 500);
    auto act = f.newAct();
    // save recalculates before storing (Pay 500 for 5 units at 100) and gives the new key to every
    // act line that had KodAKT 0 or null, leaving none provisional.
    const qint64 key = act->save();
    ASSERT_GT(key, 0);
    EXPECT_EQ(readRow(*f.db, "akt", key).value("Pay").toDouble(), 500.0);
    EXPECT_EQ(SQLCount(*f.db, "aktrab", {"KodAKT=?", {key}}), 1);
    EXPECT_EQ(SQLCount(*f.db, "aktrab", "KodAKT is NULL or KodAKT=0"), 0);
}

TEST(ActSave, AFailingLastWriteLeavesEverythingAsItWas) {
    ActFixture f;
    f.estimateLine(5, 100, 500);
    auto act = f.newAct();
    // The trigger aborts any update of aktrab.KodAKT, the step that hands the act lines their new
    // key.
    f.db->exec("create trigger refuse before update of KodAKT on aktrab begin select raise(abort, 'disk "
               "full'); end");

    // The failed save leaves no akt row, the line still provisional with KodAKT 0, and the session
    // still new with key 0, so a retry once the trigger is gone stores exactly one act.
    EXPECT_ANY_THROW(act->save());
    EXPECT_EQ(SQLCount(*f.db, "akt", ""), 0);
    EXPECT_EQ(SQLCount(*f.db, "aktrab", "KodAKT=0"), 1);
    EXPECT_TRUE(act->isNew());
    EXPECT_EQ(act->kodAkt(), 0);

    f.db->exec("drop trigger refuse");
    EXPECT_GT(act->save(), 0);
    EXPECT_EQ(SQLCount(*f.db, "akt", ""), 1);
}

TEST(ActCancel, KeepsStoredLineEditsAndTotalsAndDropsAddedLinesOfThisEstimateOnly) {
    ActFixture f;
    const qint64 first = f.estimateLine(10, 100, 1000);
    const qint64 second = f.estimateLine(3, 100, 300);
    const qint64 stored = f.storedAct({{first, 5, 500}});
    // A provisional line of another estimate's act: not this editor's to remove.
    const qint64 other = insertRow(*f.db, "smeta", {{"Nomer", 2}, {"Data", QDate(2026, 1, 5)}});
    const qint64 foreign = insertRow(*f.db, "aktrab", {{"KodAKT", 0}, {"KodSMETA", other}, {"Count", 1.0}});

    auto act = ActSession::open(*f.db, f.prompts, ActSession::Existing, stored);
    ASSERT_TRUE(act);
    const qint64 own = act->lines().at(0).kodAR;
    // postLine writes the quantity straight to the stored line, and cancel leaves that edit in
    // place.
    ASSERT_TRUE(act->postLine(own, 2, Money()));
    ASSERT_GT(act->addRemainder(second), 0);
    EXPECT_EQ(act->lines().size(), 2u);
    // cancel removes only the line added in this session (the one for second), not the other
    // estimate's provisional line that also has KodAKT 0.
    act->cancel();

    EXPECT_DOUBLE_EQ(f.actLineCount(own), 2);
    EXPECT_EQ(SQLCount(*f.db, "aktrab", {"KodSR=?", {second}}), 0);
    // Itogo stays at the value stored before the session, both in the table and in the session,
    // though the line now holds 2 units: cancel does not recalculate.
    EXPECT_EQ(readRow(*f.db, "akt", stored).value("Itogo").toDouble(), 1.0);
    EXPECT_EQ(act->act().value("Itogo").toDouble(), 1.0);
    EXPECT_FALSE(readRow(*f.db, "aktrab", foreign).isEmpty());
}

TEST(ActClose, StaleTotalsAreOfferedForRecalculationAndAChangedActForSaving) {
    ActFixture f;
    f.estimateLine(1, 100, 100);
    f.setEstimate({{"ProchRash", 50.0}});
    const qint64 stored = f.storedAct({});
    auto act = ActSession::open(*f.db, f.prompts, ActSession::Existing, stored);
    // FillDopRasch takes the estimate's ProchRash of 50 into the act and marks its totals stale.
    act->FillDopRasch();
    ASSERT_TRUE(act->totalsStale());

    // With stale totals, closeQuery(true) asks about recalculating: Cancel keeps the editor open,
    // while Yes recalculates (an act with no lines pays just the 50) and answers Save.
    f.prompts.answerNext(Answer::Cancel);
    EXPECT_EQ(act->closeQuery(true), ActSession::CloseAction::StayOpen);
    f.prompts.answerNext(Answer::Yes);
    EXPECT_EQ(act->closeQuery(true), ActSession::CloseAction::Save);
    EXPECT_EQ(act->act().value("Pay").toDouble(), 50.0);

    // closeQuery(false) instead asks whether to save changes; Yes gives Save, and with no answer
    // queued the next call gives Discard.
    f.prompts.answerNext(Answer::Yes);
    EXPECT_EQ(act->closeQuery(false), ActSession::CloseAction::Save);
    EXPECT_EQ(f.prompts.asked().back().text, ExecutionText::saveChangesQuestion);
    EXPECT_EQ(act->closeQuery(false), ActSession::CloseAction::Discard);
}

TEST(ActDopRasch, RemainderOfTheEstimateLessOtherActs) {
    ActFixture f;
    f.estimateLine(1, 100, 100);
    f.setEstimate({{"ProchRash", 300.0}, {"Skidka", 50.0}});
    // The remainder is the estimate's ProchRash 300, less its Skidka 50, less the 100 another act
    // already took: 150.
    f.storedAct({}, QDate(2026, 4, 1), 1, 100);

    auto act = f.newAct();
    EXPECT_EQ(act->dopRaschRemainder(), Money::fromReal(150));
    EXPECT_TRUE(act->totals().dopRaschPanelVisible);
    // 150.01 exceeds that remainder, and the message shows the remainder with two decimals.
    EXPECT_FALSE(act->setProchRash(Money::fromReal(150.01)));
    EXPECT_EQ(f.prompts.asked().back().text, ExecutionText::dopRaschAboveRemainder.arg("150.00"));
    // FillDopRasch fills in the whole 150 remainder and leaves the totals stale until activated()
    // runs.
    act->FillDopRasch();
    EXPECT_EQ(act->act().value("ProchRash").toDouble(), 150.0);
    EXPECT_TRUE(act->totalsStale());
    act->activated();
    EXPECT_FALSE(act->totalsStale());
}

TEST(ActDopRasch, OtherActsBeyondTheEstimateWarnAndZeroThisAct) {
    ActFixture f;
    const qint64 line = f.estimateLine(1, 100, 100);
    f.setEstimate({{"ProchRash", 100.0}});
    f.storedAct({}, QDate(2026, 4, 1), 1, 120);
    const qint64 second = f.storedAct({{line, 1, 100}}, QDate(2026, 4, 2), 2, 70);

    // The first act's 120 already exceeds the estimate's 100, so opening the second act warns
    // once, sets its ProchRash to 0 and lifts the limit on setProchRash.
    auto act = ActSession::open(*f.db, f.prompts, ActSession::Existing, second);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, ExecutionText::dopRaschExceeded);
    EXPECT_EQ(act->act().value("ProchRash").toDouble(), 0.0);
    EXPECT_TRUE(act->setProchRash(Money::fromReal(500))) << "no limit once exceeded";
}

TEST(ActDelete, RemaindersComeBack) {
    ActFixture f;
    const qint64 line = f.estimateLine(3, 100, 300);
    auto act = f.newAct();
    const qint64 key = act->save();
    // Once the saved act takes all 3 units nothing remains; after deleting it with a Yes answer,
    // the full 3 units and 300 cost are offered again.
    EXPECT_TRUE(notDoneLines(*f.db, f.kodSmeta).empty());
    f.prompts.answerNext(Answer::Yes);
    ASSERT_TRUE(DeleteAkt(*f.db, f.prompts, DeleteMode::Delete, key));
    const auto back = notDoneLine(*f.db, f.kodSmeta, line);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->countVsego, 3);
    EXPECT_EQ(back->payVsego, Money::fromReal(300));
}

TEST(ActSession, CaptionAndEstimateLabel) {
    ActFixture f;
    f.estimateLine(1, 100, 100);
    auto act = f.newAct();
    // The caption is the add text while the act is new and the edit text after save; the label
    // carries the estimate's number and date.
    EXPECT_EQ(act->caption(), u("Добавить акт"));
    EXPECT_EQ(act->estimateLabel(), u(" к смете №1 от 16.03.2026"));
    act->save();
    EXPECT_EQ(act->caption(), u("Исправить акт"));
}

/*
 * Tests the work-schedule (grafrab) functions of an estimate. It covers numbering and editing
 * single rows through ScheduleRowEdit, building display rows with volume and performer texts,
 * swapping row order and deleting a row. It also checks how rows saved under estimate key 0 follow
 * the estimate session that saves or cancels. Rows are made directly in the database with the
 * stage helper and read back through scheduleRows or readRow.
 */
#include "core/estimates/EstimateFixture.h"
#include "support/CaseTrace.h"

#include "core/base/Text.h"
#include "core/db/LibSQL.h"
#include "core/estimates/EstimateSession.h"
#include "core/execution/ExecutionTexts.h"
#include "core/execution/Schedule.h"

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

// Inserts a grafrab row named "stage" for the fixture's estimate, or for smeta when it is 0 or
// more, so 0 makes a provisional row; extra fields override the defaults.
qint64 stage(EstimateFixture& f, qint64 nomer, QVariantMap extra = {}, qint64 smeta = -1) {
    QVariantMap row{{"KodSMETA", smeta < 0 ? f.kodSmeta : smeta}, {"Nomer", nomer}, {"NameGRAFRAB", "stage"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row[it.key()] = it.value();
    return insertRow(*f.db, "grafrab", row);
}

// Keys of the displayed schedule in scheduleRows order, which the move test shows follows Nomer.
std::vector<qint64> order(EstimateFixture& f) {
    std::vector<qint64> keys;
    for (const ScheduleRow& r : scheduleRows(*f.db, f.kodSmeta, {}))
        keys.push_back(r.kodGrafRab);
    return keys;
}

} // namespace

TEST(Schedule, ANewRowIsNumberedAfterTheLargestNumberOfItsSchedule) {
    EstimateFixture f;
    const auto first = ScheduleRowEdit::open(*f.db, ScheduleRowEdit::New, f.kodSmeta);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value("Nomer").toLongLong(), 1);
    EXPECT_EQ(first->caption(), u("Добавить этап работ"));

    for (qint64 n : {1, 2, 5})
        stage(f, n);
    stage(f, 40, {}, insertRow(*f.db, "smeta", {{"Nomer", 2}})); // another estimate's
    // A new number is the largest Nomer of the same estimate plus one, not a count: rows 1, 2 and
    // 5 give 6, and the other estimate's 40 is ignored.
    EXPECT_EQ(ScheduleRowEdit::open(*f.db, ScheduleRowEdit::New, f.kodSmeta)->value("Nomer").toLongLong(), 6);
    // An empty schedule of a stored estimate adds provisional rows, which count with it.
    stage(f, 7, {}, 0);
    EXPECT_EQ(ScheduleRowEdit::open(*f.db, ScheduleRowEdit::New, 0)->value("Nomer").toLongLong(), 8);
}

TEST(Schedule, VolumeAndPerformerTexts) {
    struct Case {
        std::optional<double> cnt;
        QString unit;
        QString volume;
    } volumes[] = {
        {12.5, u("м2"), u("12.5 м2")}, {std::nullopt, u("м2"), ""}, {3, "", ""}, {0, u("шт"), u("0 шт")}};
    // A volume needs both a count and a unit; a zero count still prints.
    for (const Case& c : volumes) {
        SCOPED_TRACE(zarbin::test::rowOf(volumes, c));
        EXPECT_EQ(scheduleVolume(c.cnt, c.unit), c.volume) << c.volume.toStdString();
    }

    EstimateFixture f;
    const qint64 unit = insertRow(*f.db, "edizm", {{"NameEI", u("м3")}});
    const qint64 kontr = insertRow(*f.db, "kontr", {{"NameKONTR", u("ООО \"Кровля\"")}});
    stage(f, 1, {{"Cnt", 4.0}, {"KodEI", unit}, {"KodKONTR", kontr}});
    stage(f, 2, {{"Cnt", 4.0}});
    stage(f, 3, {{"KodEI", unit}, {"KodKONTR", QVariant()}});
    // The given name stands in as performer when a row has no contractor, whether the field is
    // absent or null; a count of 4.0 prints as 4.
    const auto rows = scheduleRows(*f.db, f.kodSmeta, u("Своя фирма"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].obiem, u("4 м3"));
    EXPECT_EQ(rows[0].ispolnitRabot, u("ООО \"Кровля\""));
    EXPECT_EQ(rows[1].obiem, "");
    EXPECT_EQ(rows[1].ispolnitRabot, u("Своя фирма"));
    EXPECT_EQ(rows[2].obiem, "");
    EXPECT_EQ(rows[2].ispolnitRabot, u("Своя фирма"));
}

TEST(Schedule, RowEditorRefusesABlankNameAndAsksAboutChanges) {
    EstimateFixture f;
    auto edit = ScheduleRowEdit::open(*f.db, ScheduleRowEdit::New, f.kodSmeta);
    edit->setValue("NameGRAFRAB", "   ");
    // A name of spaces is refused by closeQuery(true); closeQuery(false) on the new row discards
    // it without questions.
    EXPECT_EQ(edit->closeQuery(f.prompts, true), ScheduleRowEdit::CloseAction::StayOpen);
    EXPECT_EQ(f.prompts.asked().back().text, ExecutionText::nameMissing);
    EXPECT_EQ(edit->closeQuery(f.prompts, false), ScheduleRowEdit::CloseAction::Discard);
    edit->setValue("NameGRAFRAB", u("Кладка"));
    EXPECT_EQ(edit->closeQuery(f.prompts, true), ScheduleRowEdit::CloseAction::Save);
    const qint64 key = edit->save(*f.db);
    EXPECT_EQ(readRow(*f.db, "grafrab", key).value("NameGRAFRAB").toString(), u("Кладка"));

    auto stored = ScheduleRowEdit::open(*f.db, ScheduleRowEdit::Existing, key);
    ASSERT_TRUE(stored);
    f.prompts.clear();
    // An unchanged stored row closes without asking. A changed one asks, and answering Yes still
    // keeps it open, because the cleared name cannot be saved.
    EXPECT_EQ(stored->closeQuery(f.prompts, false), ScheduleRowEdit::CloseAction::Discard);
    EXPECT_TRUE(f.prompts.asked().empty()) << "nothing changed, nothing asked";
    stored->setValue("NameGRAFRAB", "");
    f.prompts.answerNext(Answer::Yes);
    EXPECT_EQ(stored->closeQuery(f.prompts, false), ScheduleRowEdit::CloseAction::StayOpen);
    // A key with no row gives no editor.
    EXPECT_FALSE(ScheduleRowEdit::open(*f.db, ScheduleRowEdit::Existing, 999));
}

TEST(Schedule, MovesExchangeNumbers) {
    EstimateFixture f;
    const qint64 a = stage(f, 1), b = stage(f, 2), c = stage(f, 5);
    // Moving c up swaps its Nomer with b's, so b becomes 5. The first row cannot move up and the
    // last row cannot move down.
    EXPECT_TRUE(moveScheduleRow(*f.db, f.kodSmeta, c, MoveDirection::Up));
    EXPECT_EQ(order(f), (std::vector<qint64>{a, c, b}));
    EXPECT_EQ(readRow(*f.db, "grafrab", b).value("Nomer").toInt(), 5);
    EXPECT_FALSE(moveScheduleRow(*f.db, f.kodSmeta, a, MoveDirection::Up));
    EXPECT_FALSE(moveScheduleRow(*f.db, f.kodSmeta, b, MoveDirection::Down));
}

TEST(Schedule, DeleteAsksAndClearsTheLinesReferences) {
    EstimateFixture f;
    const qint64 row = stage(f, 1);
    const qint64 line = f.line(f.item(10), 1, {{"KodGRAFRAB", row}});
    // Without a queued Yes nothing is deleted; the question names the row.
    EXPECT_FALSE(deleteScheduleRow(*f.db, f.prompts, row));
    EXPECT_EQ(f.prompts.asked().back().text, ExecutionText::deleteScheduleRowQuestion.arg("stage"));
    f.prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(deleteScheduleRow(*f.db, f.prompts, row));
    EXPECT_TRUE(readRow(*f.db, "grafrab", row).isEmpty());
    // The estimate line that referenced the deleted row is left with KodGRAFRAB reading 0.
    EXPECT_EQ(readRow(*f.db, "smetrab", line).value("KodGRAFRAB").toInt(), 0);
}

TEST(Schedule, ProvisionalRowsGoWithTheEstimate) {
    EstimateFixture f;
    auto saved = EstimateSession::open(*f.db, f.prompts, EstimateSession::New, 0);
    auto edit = ScheduleRowEdit::open(*f.db, ScheduleRowEdit::New, 0);
    edit->setValue("NameGRAFRAB", "a");
    const qint64 kept = edit->save(*f.db);
    // Saving the new estimate gives its key to the schedule row saved under key 0.
    const qint64 key = saved->save();
    EXPECT_EQ(readRow(*f.db, "grafrab", kept).value("KodSMETA").toLongLong(), key);

    auto cancelled = EstimateSession::open(*f.db, f.prompts, EstimateSession::Existing, f.kodSmeta);
    auto other = ScheduleRowEdit::open(*f.db, ScheduleRowEdit::New, 0);
    other->setValue("NameGRAFRAB", "b");
    const qint64 dropped = other->save(*f.db);
    // Cancelling an estimate session deletes the provisional row saved under key 0 while it was
    // open, and the row already tied to the saved estimate stays.
    cancelled->cancel();
    EXPECT_TRUE(readRow(*f.db, "grafrab", dropped).isEmpty());
    EXPECT_FALSE(readRow(*f.db, "grafrab", kept).isEmpty());
}

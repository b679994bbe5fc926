/*
 * Exercises the schedule-of-works window TfmGrafRab, its stage editor TfmEditGRAFRAB and the Gantt
 * chart drawn beside the list. SetUp stores one estimate, one unit and one contractor; stage()
 * inserts grafrab rows straight into the database, with or without dates. The tests then call the
 * window's toolbar handlers and compare the grid, status text, chart layout and stored rows.
 * Dialogs are driven through whenModalOpens, registered before the call that opens them, and
 * questions are answered ahead of time with prompts.answerNext.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/common/DataGrid.h"
#include "ui/execution/GanttChart.h"
#include "ui/execution/TfmEditGRAFRAB.h"
#include "ui/execution/TfmGrafRab.h"
#include "ui/printing/PreviewProbe.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace zarbin;
using test::whenModalOpens;

namespace {

struct ScheduleWindowFixture : ::testing::Test, test::AppFixture {
    // Keys of the rows SetUp stores; stages belong to kodSmeta, and unit and kontr are chosen in
    // the editor.
    qint64 kodSmeta = 0, unit = 0, kontr = 0;

    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    // Today is pinned so date-driven values do not depend on the real date.
    void SetUp() override {
        values.today = [] { return QDate(2026, 5, 6); };
        // The organisation's own name is what a stage without a contractor shows as its performer.
        values.OrgName = u("Своя фирма");
        kodSmeta = insertRow(*db, "smeta", {{"Nomer", 1}, {"Data", QDate(2026, 5, 1)}});
        unit = insertRow(*db, "edizm", {{"NameEI", u("м3")}, {"Arh", false}});
        kontr = insertRow(*db, "kontr", {{"NameKONTR", u("Кровля")}, {"Arh", false}});
    }
    // An invalid date is stored as NULL, which gives a stage with no dates and no chart bar.
    qint64 stage(int nomer, const QString& name, QDate start = {}, QDate end = {}) {
        return insertRow(*db, "grafrab",
                         {{"KodSMETA", kodSmeta},
                          {"Nomer", nomer},
                          {"NameGRAFRAB", name},
                          {"DtNachRab", start.isValid() ? QVariant(start) : QVariant()},
                          {"DtOkonchRab", end.isValid() ? QVariant(end) : QVariant()}});
    }
};

TEST_F(ScheduleWindowFixture, AddingAStageChecksItsNameAndListsIt) {
    // A dated stage numbered 5; the new stage must be numbered after it.
    stage(5, u("Кладка"), QDate(2026, 5, 4), QDate(2026, 5, 8));
    ScheduleHooks hooks;
    hooks.selectKontr = [&](qint64) { return kontr; }; // the contractors window stands in here
    TfmGrafRab window(context, kodSmeta, hooks);
    // The title carries its band and column captions, separated by "|".
    EXPECT_EQ(window.grid()->columnTitle("DtNachRab"), u("Период проведения работ|Начало"));
    EXPECT_EQ(window.statusText(), u("Всего записей: 1"));

    whenModalOpens<TfmEditGRAFRAB>([&](TfmEditGRAFRAB& editor) {
        EXPECT_EQ(editor.windowTitle(), u("Добавить этап работ"));
        editor.openContractor(); // F2 without a contractor
        editor.accept();         // without a name
        EXPECT_TRUE(editor.isVisible());
        // Both refusals are recorded in the order they happened: the missing contractor first,
        // then the missing name.
        ASSERT_EQ(prompts.asked().size(), 2u);
        EXPECT_EQ(prompts.asked()[0].text, u("Контрагент не выбран!"));
        EXPECT_EQ(prompts.asked()[1].text, u("Не введено наименование работ!"));
        editor.edName->setText(u("Кровля"));
        // "12,5" with a comma is read as 12.5 and listed with the unit name as "12.5 м3".
        editor.edCnt->setText("12,5");
        // The unit combo holds keys as item data, so findData selects the row stored in SetUp.
        editor.cbUnit->setCurrentIndex(editor.cbUnit->findData(unit));
        // Picking calls hooks.selectKontr, which returns kontr here.
        editor.pickContractor(); // F4
        editor.accept();
    });
    window.tbtAddClick();

    DataGrid& grid = *window.grid();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(window.statusText(), u("Всего записей: 2"));
    EXPECT_EQ(grid.currentValue("Nomer").toInt(), 6); // after the largest number, 5
    EXPECT_EQ(grid.currentValue("Obiem").toString(), u("12.5 м3"));
    EXPECT_EQ(grid.currentValue("IspolnitRabot").toString(), u("Кровля"));
    // Row 0, the first stage, has no contractor, so its performer is OrgName.
    EXPECT_EQ(grid.value(0, "IspolnitRabot").toString(), u("Своя фирма"));
    // The chart has a bar for the dated stage and names the other as without dates.
    const GanttLayout& chart = window.chart()->layout();
    // One bar per grid row, in grid order.
    ASSERT_EQ(chart.bars.size(), 2u);
    EXPECT_TRUE(chart.bars[0].hasDates);
    EXPECT_FALSE(chart.bars[1].hasDates);
    // The chart's current row follows the grid, which stands on the stage just added.
    EXPECT_EQ(window.chart()->currentRow(), 1);
}

TEST_F(ScheduleWindowFixture, MoveDeleteAndCancelledEdits) {
    const qint64 a = stage(1, u("Фундамент"));
    const qint64 b = stage(2, u("Стены"));
    TfmGrafRab window(context, kodSmeta);
    DataGrid& grid = *window.grid();
    ASSERT_TRUE(grid.locate(b));
    // Moving b up swaps numbers with a, so b takes 1 and a takes 2, and the grid stays on b at the
    // top.
    window.tbtMoveUpClick();
    EXPECT_EQ(grid.currentKey(), b);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(readRow(*db, "grafrab", a).value("Nomer").toInt(), 2);

    // Cancelling an edited stored stage asks; No keeps it as stored.
    whenModalOpens<TfmEditGRAFRAB>([&](TfmEditGRAFRAB& editor) {
        editor.edName->setText(u("Стены и перегородки"));
        // The answer is queued before reject, which asks whether to save the changed name.
        prompts.answerNext(Answer::No);
        editor.reject();
    });
    window.tbtEditClick();
    EXPECT_EQ(readRow(*db, "grafrab", b).value("NameGRAFRAB").toString(), u("Стены"));
    // Unchanged, it closes without a question.
    whenModalOpens<TfmEditGRAFRAB>([](TfmEditGRAFRAB& editor) { editor.reject(); });
    window.tbtEditClick();

    // Yes to the deletion question queued ahead.
    prompts.answerNext(Answer::Yes);
    window.tbtDelClick();
    EXPECT_EQ(SQLCount(*db, "grafrab", Condition("KodGRAFRAB=?", {b})), 0);
    // With b gone the grid stands on the one stage left, a.
    EXPECT_EQ(grid.currentKey(), a);
    EXPECT_EQ(window.statusText(), u("Всего записей: 1"));
}

TEST_F(ScheduleWindowFixture, ContractorButtonsOpenTheContractorsWindow) {
    const qint64 key = stage(1, u("Кровля"));
    whenModalOpens<TfmEditGRAFRAB>([&](TfmEditGRAFRAB& editor) {
        // F4: the picker, standing on the row's contractor; its choice fills the field.
        whenModalOpens<TfmKontr>([&](TfmKontr& picker) {
            ASSERT_TRUE(picker.grid()->locate(kontr));
            // The OK action returns the located contractor to the editor.
            picker.tbtOk->trigger();
        });
        editor.pickContractor();
        EXPECT_EQ(editor.cbKontr->currentData().toLongLong(), kontr);
        // F2: the card of that contractor; a rename shows in the field.
        whenModalOpens<TfmEditKONTR>([&](TfmEditKONTR& card) {
            // The rename goes into the database while the card is open; on return the editor
            // re-reads the name, so the field shows it even though the card was cancelled.
            updateRow(*db, "kontr", kontr, {{"NameKONTR", u("Кровля и фасады")}});
            card.reject();
        });
        editor.openContractor();
        EXPECT_EQ(editor.cbKontr->currentText(), u("Кровля и фасады"));
        editor.accept();
    });
    // The callbacks above run inside this call; an accepted edit returns a positive key.
    EXPECT_GT(EditGrafRab(context, ScheduleRowEdit::Existing, key), 0);
    // The contractor chosen through the picker was stored with the stage.
    EXPECT_EQ(readRow(*db, "grafrab", key).value("KodKONTR").toLongLong(), kontr);
}

TEST_F(ScheduleWindowFixture, PrintWritesTheScheduleReportInThePreviewOrWarnsWithoutReports) {
    // A dated stage, so the schedule report has a row to print.
    stage(1, u("Фундамент"), QDate(2026, 5, 4), QDate(2026, 5, 8));
    TfmGrafRab window(context, kodSmeta);
    test::expectPrintPreviewsOrWarns(window, *db, prompts, 7);
}

} // namespace

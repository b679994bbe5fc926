/*
 * Drives the act editor, both through the main window and through EditAkt directly, and checks
 * what each dialog action leaves in the akt and aktrab tables. Each test starts from the two-line
 * estimate built in SetUp. whenModalOpens registers a callback that runs inside the next modal
 * dialog of that type, so the registration has to come before the click or call that opens it.
 * Lines whose KodAKT is 0 or NULL are provisional, and provisionalLines checks that saving or
 * cancelling leaves none of them behind. Dates are pinned to 1 May 2026 so the run does not depend
 * on the real date.
 */
#include "core/base/AppContext.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/execution/ActFixture.h"
#include "support/AppFixture.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/execution/EditAkt.h"
#include "ui/execution/NotDonePicker.h"
#include "ui/execution/TfmEditAKT.h"
#include "ui/execution/TfmEditAKTRAB.h"
#include "ui/mainwin/MainWindow.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace zarbin;
using test::whenModalOpens;

namespace {

// An estimate of two lines (3 × 100.00 and 2 × 50.00) and the main window over it.
struct ActEditorFixture : ::testing::Test, test::ActFixture, test::ContextParts {
    // Base classes are constructed in the order they are listed, so the bases before ContextParts
    // already exist when it is built over db, prompts and the temporary directory; ContextParts
    // must stay listed after them.
    ActEditorFixture() : ContextParts(*db, prompts, db.dir.path()) {}

    // Keys of the two estimate lines, set in SetUp; tests locate and pick lines by them.
    qint64 first = 0, second = 0;

    // Qt's test mode sends the standard writable locations to test folders, so settings written by
    // the windows do not touch the user's own.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override {
        // Start date and today are the same fixed day, so numbering and dates come out identically
        // on every run.
        values.StartDate = QDate(2026, 5, 1);
        values.today = [] { return QDate(2026, 5, 1); };
        // The trailing slash lets file names be appended to ProgPath directly.
        values.ProgPath = db.dir.path() + "/";
        // 3 × 100.00 = 300.00 for the first line and 2 × 50.00 = 100.00 for the second, 400.00 in
        // all.
        first = estimateLine(3, 100, 300);
        second = estimateLine(2, 50, 100);
    }

    std::unique_ptr<TfmMain> mainWindow() {
        MainWindowLaunchers launchers;
        // The real EditAkt is the launcher here, so New and Edit on the acts tab open a live
        // TfmEditAKT that the modal callbacks can drive.
        launchers.editAkt = [this](EditMode mode, qint64 key) { return EditAkt(context, mode, key); };
        auto w = std::make_unique<TfmMain>(context, std::move(launchers));
        w->activate();
        return w;
    }
    // Counts aktrab rows not yet bound to a saved act.
    qint64 provisionalLines() { return SQLCount(*db, "aktrab", Condition("KodAKT=0 or KodAKT is NULL")); }
};

TEST_F(ActEditorFixture, NewActFromTheActsTabIsSavedAndListed) {
    auto w = mainWindow();
    w->estimatesGrid()->locate(kodSmeta);
    w->showTab(TfmMain::ActsTab);
    // New on the acts tab needs a current estimate, which the locate above provides.
    ASSERT_TRUE(w->action(MainCommand::New)->isEnabled());

    whenModalOpens<TfmEditAKT>([&](TfmEditAKT& editor) {
        EXPECT_EQ(editor.windowTitle(), u("Добавить акт"));
        EXPECT_EQ(editor.grAktRab->rowCount(), 2); // everything not yet done
        // No act of this estimate exists yet, so the proposed number is 1.
        EXPECT_EQ(editor.edNomer->value(), 1);
        // Accept stores the act; the checks after addClick read what it wrote.
        editor.accept();
    });
    w->addClick();

    ASSERT_EQ(SQLCount(*db, "akt", Condition("")), 1);
    const qint64 act = db->scalar("select KodAKT from akt").toLongLong();
    // After saving, the acts grid stands on the new act.
    EXPECT_EQ(w->actsGrid()->currentKey(), act);
    // Saving binds both provisional lines to the act, so none stays at KodAKT 0.
    EXPECT_EQ(provisionalLines(), 0);
    EXPECT_EQ(SQLCount(*db, "aktrab", Condition("KodAKT=?", {act})), 2);
    // Never calculated by hand, the act was calculated before it was stored.
    EXPECT_DOUBLE_EQ(readRow(*db, "akt", act).value("Itogo").toDouble(), 400.0);

    // "Изменить" opens the stored act; Enter on its line opens the line dialog.
    whenModalOpens<TfmEditAKT>([&](TfmEditAKT& editor) {
        EXPECT_EQ(editor.windowTitle(), u("Исправить акт"));
        // The pay label shows the stored total, 300.00 + 100.00.
        EXPECT_EQ(editor.lbPay->text(), u("400.00"));
        // A number changed and changed back is no change: closing asks nothing.
        editor.edNomer->setValue(5);
        editor.edNomer->setValue(1);
        // Clearing the recorded prompts leaves reject as the only thing that could add one.
        prompts.clear();
        editor.reject();
        EXPECT_TRUE(prompts.asked().empty());
    });
    // Edit works on the act the acts grid stands on, the one stored above.
    w->editClick();
}

TEST_F(ActEditorFixture, CancelDropsAddedLinesAndKeepsStoredEdits) {
    // An act already stored with one line taken from the first estimate line; the editor below
    // opens it.
    const qint64 act = storedAct({{first, 1, 100}});
    whenModalOpens<TfmEditAKT>([&](TfmEditAKT& editor) {
        ASSERT_EQ(editor.grAktRab->rowCount(), 1);
        // A stored line edited in the line dialog is written at once.
        whenModalOpens<TfmEditAKTRAB>([](TfmEditAKTRAB& line) {
            line.ehneCount->setValue(2);
            line.accept();
        });
        // The line dialog's accept writes the count straight away; the reject further down does
        // not undo it.
        editor.sbtEditRABClick();
        // A line added from the not-done list is provisional until the act is saved.
        whenModalOpens<TfmNotDonePicker>([&](TfmNotDonePicker& picker) {
            ASSERT_TRUE(picker.grid()->locate(second));
            picker.accept();
        });
        // The picker's accept adds the chosen estimate line to the act as a provisional row.
        editor.sbtAddRABClick();
        EXPECT_EQ(editor.grAktRab->rowCount(), 2);
        EXPECT_EQ(provisionalLines(), 1);
        editor.reject();
    });
    // A cancelled editor returns 0 rather than a key.
    EXPECT_EQ(EditAkt(context, EditMode::Existing, act), 0);

    // Cancelling removed the line added from the picker.
    EXPECT_EQ(provisionalLines(), 0);
    const auto lines = readRows(*db, "select KodSR, \"Count\" from aktrab where KodAKT=?", {act});
    ASSERT_EQ(lines.size(), 1u);
    // The count set in the line dialog survives the cancel: 2 instead of the stored value.
    EXPECT_DOUBLE_EQ(lines[0].value("Count").toDouble(), 2.0);
}

TEST_F(ActEditorFixture, QuantityAboveTheMaximumIsRefusedAtTheField) {
    // One unit of the first line's three is already in a stored act, which leaves 2 for the new
    // act opened at the end of the test.
    storedAct({{first, 1, 100}});
    whenModalOpens<TfmEditAKT>([&](TfmEditAKT& editor) {
        ASSERT_TRUE(editor.grAktRab->locate(
            db->scalar("select KodAR from aktrab where KodSR=? and KodAKT=0", {first}).toLongLong()));
        whenModalOpens<TfmEditAKTRAB>([&](TfmEditAKTRAB& line) {
            line.ehneCount->setValue(3); // 2 are left of the estimate line
            line.accept();
            // A refused accept keeps the line dialog open for another value.
            EXPECT_TRUE(line.isVisible());
            ASSERT_FALSE(prompts.asked().empty());
            EXPECT_EQ(prompts.asked().back().text, u("Количество не может быть больше 2!"));
            // 1.5 lies within the 2 left, so this accept closes the dialog.
            line.ehneCount->setValue(1.5);
            line.accept();
        });
        editor.sbtEditRABClick();
        EXPECT_EQ(editor.grAktRab->currentValue("Count").toDouble(), 1.5);
        EXPECT_EQ(editor.lbPay->text(), u("250.00")); // 1.5 × 100.00 and the second line's 100.00
        editor.reject();
    });
    // The callbacks above run inside this call; cancelling a new act returns 0.
    EXPECT_EQ(EditAkt(context, EditMode::New, kodSmeta), 0);
    // Cancelling a new act deletes every provisional line it made.
    EXPECT_EQ(provisionalLines(), 0);
}

TEST_F(ActEditorFixture, AdditionalCalculationsTakeTheRemainderAndNoMore) {
    // The estimate carries 100.00 of other expenses, the remainder the act may take as additional
    // calculations.
    setEstimate({{"ProchRash", 100.0}});
    whenModalOpens<TfmEditAKT>([&](TfmEditAKT& editor) {
        // The second page holds the additional-calculation panel, which shows because ProchRash is
        // set.
        editor.pages->setCurrentIndex(1);
        EXPECT_TRUE(editor.pnProchRash->isVisible());
        editor.dopRaschButton->trigger(); // F5
        EXPECT_EQ(editor.ehnedDopRasch->text(), u("100.00"));

        // The comma is the decimal separator the field accepts.
        editor.ehnedDopRasch->setText("150,00");
        // setText alone does not emit editingFinished, so the signal is raised by hand to run the
        // check.
        emit editor.ehnedDopRasch->editingFinished();
        ASSERT_FALSE(prompts.asked().empty());
        EXPECT_EQ(prompts.asked().back().text,
                  u("Сумма доп. расчетов не может быть больше остатка по смете: 100.00!"));
        // A refused sum is put back to the allowed remainder.
        EXPECT_EQ(editor.ehnedDopRasch->text(), u("100.00"));

        // Accept asks whether to recalculate; Yes recalculates before the act is stored.
        prompts.answerNext(Answer::Yes); // recalculate before saving
        editor.accept();
    });
    const qint64 act = EditAkt(context, EditMode::New, kodSmeta);
    ASSERT_GT(act, 0);
    // 400.00 of work lines plus 100.00 of additional calculations gives 500.00.
    EXPECT_DOUBLE_EQ(readRow(*db, "akt", act).value("Pay").toDouble(), 500.0);
}

} // namespace

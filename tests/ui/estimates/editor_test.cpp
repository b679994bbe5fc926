/*
 * Drives the estimate editor through its widgets and checks what reaches the database. Every test
 * uses EditorFixture, which holds one stored estimate, two priced catalogue items, and hooks that
 * replace the line dialog, the pickers and the other windows. Tests that go through EditSmeta
 * register a handler with whenModalOpens first: the editor runs modally, so that call returns only
 * after the handler has closed it. The other tests open an EstimateSession directly, build
 * TfmEditSMETA on it, call its slots and read labels, grid keys and stored rows. Child rows with
 * no estimate key are counted across the child tables to show that save and cancel leave none
 * behind.
 */
#include "core/base/AppContext.h"
#include "core/base/Money.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/LibSQL.h"
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/TotalsSummary.h"
#include "support/AppFixture.h"
#include "support/UiWait.h"
#include "ui/catalogues/KindsTreeWidget.h"
#include "ui/common/DataGrid.h"
#include "ui/estimates/EditSmeta.h"
#include "ui/estimates/SelectionPanel.h"
#include "ui/estimates/TfmEditSMETA.h"
#include "ui/estimates/TfmEditSMETA_PercentBox.h"
#include "ui/estimates/TfmEditSMETRAB.h"
#include "ui/mainwin/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zarbin;
using test::whenModalOpens;

namespace {

// Tables whose rows point at an estimate through KodSMETA. provisionalRows scans each of them, so
// a child table left out here would escape the no-leftover checks.
const char* const childTables[] = {"smetrab", "doprash", "razd", "smetpok", "srindr", "grafrab"};

// The fixture's stored estimate, a catalogue of two items and the editor's stand-ins: the line
// dialog answers with `dialogCount` (or is cancelled), the picker chooses `picked`.
struct EditorFixture : ::testing::Test, test::EstimateFixture, test::ContextParts {
    // ContextParts is built on the fixture's database, prompt recorder and the database's
    // directory, so the editor's context sees the same rows and answers that the tests inspect.
    EditorFixture() : ContextParts(*db, prompts, db.dir.path()) {}

    // Catalogue items priced 100.0 and 25.5. Every total below is a sum of these prices times line
    // counts.
    qint64 brick = item(100.0), paint = item(25.5);
    // Key returned by the selectRab hook. Tests set it before each add to choose which item goes
    // in.
    qint64 picked = 0;
    // Count the editLine hook writes into a line. When this is empty, the hook returns false, as a
    // cancelled dialog would.
    std::optional<double> dialogCount = 2.0;
    // Caption of every line dialog opened, in order, so a test can check whether the editor asked
    // to add or to edit.
    std::vector<QString> captions;
    EditorHooks hooks;

    // Qt's test mode sends QStandardPaths to separate test locations, so saved window settings do
    // not mix with a real user's.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    // Pins the start date and today's date so estimate numbering and dates do not depend on the
    // clock the tests run on.
    void SetUp() override {
        values.StartDate = QDate(2026, 5, 1);
        values.today = [] { return QDate(2026, 5, 1); };
        hooks.selectRab = [this](qint64) { return picked; };
        // Records the caption, then either refuses or sets Count and hands the line to the
        // session's count-change handler so the line's sums follow the new count.
        hooks.editLine = [this](EstimateSession& s, QVariantMap& line, const LineDialogOptions& o) {
            captions.push_back(o.caption);
            if (!dialogCount) return false;
            line["Count"] = *dialogCount;
            s.qrSmetRabCountChange(line);
            return true;
        };
    }

    // Sums, over all child tables, the rows whose KodSMETA is NULL or 0, that is, rows not yet
    // bound to a saved estimate.
    qint64 provisionalRows() {
        qint64 n = 0;
        for (const char* table : childTables)
            n += SQLCount(*db, table, "KodSMETA is NULL or KodSMETA=0");
        return n;
    }
    // Number of smetrab lines stored under the given estimate key.
    qint64 linesOf(qint64 estimate) { return SQLCount(*db, "smetrab", Condition("KodSMETA=?", {estimate})); }
};

} // namespace

// Creates an estimate through the full modal path and checks the stored header. 302 is brick 2 ×
// 100 + paint 4 × 25.5 = 200 + 102.
TEST_F(EditorFixture, NewEstimateIsFilledAndSaved) {
    // Row count before the dialog, so the check after saving can require exactly one more.
    const qint64 before = SQLCount(*db, "smeta", Condition(""));
    qint64 saved = 0;
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        EXPECT_EQ(w.windowTitle(), u("Новая смета"));
        EXPECT_EQ(w.edNomer->value(), 2); // the fixture's estimate is number 1 of 2026
        EXPECT_EQ(w.pages->count(), 4);
        EXPECT_TRUE(w.bbtOk->isVisible());
        // With the grid empty the line goes into no section; the dialog says what it does.
        picked = brick;
        // dialogCount is still 2.0 here, so the first line stores a count of 2.
        w.sbtAddRABClick();
        ASSERT_EQ(w.grSmetRab->rowCount(), 1);
        EXPECT_EQ(captions.back(), u("Добавить работу/материал в смету"));
        EXPECT_EQ(db->scalar("select coalesce(KodRAZD,0) from smetrab").toLongLong(), 0);
        picked = paint;
        w.sbtAddRABClick();
        // Edit the current line (paint): the dialog answers 4.
        dialogCount = 4.0;
        w.sbtEditRABClick();
        EXPECT_EQ(captions.back(), u("Исправить работу/материал в смете"));
        EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(302.0)));
        w.edNameStroyki->setText(u("Дом"));
        emit w.edNameStroyki->textEdited(w.edNameStroyki->text());
        // BySection is stored as SmetRabViewMode 2, which is what the saved row is checked for
        // below.
        w.setViewMode(LinesViewMode::BySection);
        EXPECT_TRUE(
            w.action(EditorCommand::Save)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Return)));
        w.action(EditorCommand::Save)->trigger(); // Ctrl+Enter
    });
    // Blocks until the handler above triggers Save. It returns the new estimate's key, or 0 when
    // nothing was saved.
    saved = EditSmeta(context, EditMode::New, 0, hooks);

    ASSERT_GT(saved, 0);
    EXPECT_EQ(SQLCount(*db, "smeta", Condition("")), before + 1);
    EXPECT_EQ(provisionalRows(), 0);
    EXPECT_EQ(linesOf(saved), 2);
    const QVariantMap row = readRow(*db, "smeta", saved);
    EXPECT_EQ(row.value("Nomer").toInt(), 2);
    EXPECT_DOUBLE_EQ(row.value("Pay").toDouble(), 302.0);
    EXPECT_EQ(row.value("NameStroyki").toString(), u("Дом"));
    EXPECT_EQ(row.value("SmetRabViewMode").toInt(), 2);
    // 450 is the editor's minimum width, checked in the panel test, so any stored width is at
    // least that.
    EXPECT_GE(row.value("SmetWindowWidth").toInt(), 450);
    EXPECT_GT(row.value("PodborWidth").toInt(), 0);
}

// Cancelling a new estimate must remove every row created under key 0, whatever table it is in.
TEST_F(EditorFixture, CancellingANewEstimateLeavesNoProvisionalRows) {
    // The sections hook inserts a section row with KodSMETA 0, as the sections window would for an
    // unsaved estimate.
    hooks.editRazd = [this](qint64) {
        insertRow(*db, "razd", {{"KodSMETA", 0}, {"NomerRAZD", 1}, {"NameRAZD", "r"}});
    };
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        picked = brick;
        w.sbtAddRABClick();
        w.addSectionClick();
        // Rows added straight into two more child tables with key 0, so the cleanup is checked
        // beyond lines and sections.
        insertRow(*db, "doprash", {{"KodSMETA", 0}, {"NameDR", "dr"}, {"TipDR", 2}});
        insertRow(*db, "grafrab", {{"KodSMETA", 0}, {"Nomer", 1}});
        EXPECT_GT(provisionalRows(), 0);
        w.bbtCancel->click(); // a new estimate is dropped without a question
    });
    EXPECT_EQ(EditSmeta(context, EditMode::New, 0, hooks), 0);
    EXPECT_EQ(provisionalRows(), 0);
    // Only the fixture's own estimate remains.
    EXPECT_EQ(SQLCount(*db, "smeta", Condition("")), 1);
    EXPECT_TRUE(prompts.asked().empty());
}

// "Закрыть" on a stored estimate with an added line asks, even with the header unchanged.
TEST_F(EditorFixture, ClosingAStoredEstimateAfterAnAddedLineAsks) {
    // Runs twice against the same stored estimate. Each pass adds one line, and only a Yes answer
    // may keep it, so the expected count is measured afresh each time.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        const qint64 lines = linesOf(kodSmeta);
        // Clears earlier questions and queues this pass's answer for the save prompt.
        prompts.clear();
        prompts.answerNext(answer);
        whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
            EXPECT_EQ(w.windowTitle(), u("Редактирование сметы"));
            picked = paint;
            w.sbtAddRABClick();
            w.bbtCancel->click();
        });
        const qint64 result = EditSmeta(context, EditMode::Existing, kodSmeta, hooks);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, u("Данне были изменены. Сохранить изменения?"));
        // Yes saves and returns the estimate's key; No discards the line and returns 0.
        EXPECT_EQ(result, answer == Answer::Yes ? kodSmeta : 0);
        EXPECT_EQ(linesOf(kodSmeta), lines + (answer == Answer::Yes ? 1 : 0));
        EXPECT_EQ(provisionalRows(), 0);
    }
}

TEST_F(EditorFixture, ArchivedEstimateIsReadOnly) {
    // Marks the estimate archived before the session opens, so the editor starts read-only.
    db->exec("update smeta set Arh=1 where KodSMETA=?", {kodSmeta});
    const qint64 kodSR = line(brick, 1);
    // The editor is built directly on a session here, not through EditSmeta, so the test can
    // inspect it without a modal loop.
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    w.show();
    EXPECT_FALSE(w.bbtOk->isVisible());
    EXPECT_FALSE(w.bbtCalc->isVisible());
    EXPECT_FALSE(w.bbtRazd->isVisible());
    EXPECT_FALSE(w.pnSmetRabControl->isVisible());
    EXPECT_FALSE(w.pnSmetData->isEnabled());
    // Pages 1 to 3 are disabled. Page 0 is left out of this loop; its header panel is covered by
    // the pnSmetData check above.
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(w.pages->widget(i)->isEnabled());
    EXPECT_FALSE(w.action(EditorCommand::Add)->isEnabled());
    EXPECT_TRUE(w.bbtCancel->hasFocus() || QApplication::focusWidget() == nullptr);
    // The line dialog opens read-only and nothing it says is kept.
    dialogCount = 9.0;
    // The hook writes 9 into the line, but the stored count must stay at 1.
    w.sbtEditRABClick();
    EXPECT_DOUBLE_EQ(lineValue(kodSR, "Count"), 1);
    // Ctrl+Enter does not save it.
    EXPECT_FALSE(w.action(EditorCommand::Save)->isEnabled());
    w.bbtCancel->click();
    // Cancel on a read-only estimate closes with no save prompt.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(EditorFixture, ViewModesRegroupTheLines) {
    // Line a sits in section Стены with SortNom 2; line b has no section and SortNom 1, so the
    // plain view lists b first.
    const qint64 razd =
        insertRow(*db, "razd", {{"KodSMETA", kodSmeta}, {"NomerRAZD", 1}, {"NameRAZD", "Стены"}});
    const qint64 a = line(brick, 1, {{"SortNom", 2}, {"KodRAZD", razd}});
    const qint64 b = line(paint, 1, {{"SortNom", 1}});
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    EXPECT_FALSE(w.grSmetRab->isGrouped());
    EXPECT_EQ(w.grSmetRab->keyOf(0), b);

    // Makes line a current before regrouping, to check that the current line survives the view
    // change.
    w.grSmetRab->locate(a);
    w.setViewMode(LinesViewMode::BySection);
    EXPECT_TRUE(w.grSmetRab->isGrouped());
    EXPECT_EQ(w.grSmetRab->currentKey(), a); // the current line stays current
    EXPECT_EQ(session->value("SmetRabViewMode").toInt(), 2);
    // Lines without a section come first under their own caption, then each section with its
    // number and name.
    EXPECT_EQ(w.lines().sectionCaptions, (QStringList{u("<РАЗДЕЛ НЕ УКАЗАН>"), u("  1. Стены")}));

    // A panel item goes into the current line's section.
    w.pickRab(paint, false);
    // Finds the newly added paint line by excluding b's key. It must take a's section because a is
    // current.
    EXPECT_EQ(db->scalar("select KodRAZD from smetrab where KodRAB=? and KodSR<>?", {paint, b}).toLongLong(),
              razd);

    w.setViewMode(LinesViewMode::Plain);
    EXPECT_FALSE(w.grSmetRab->isGrouped());
}

TEST_F(EditorFixture, TotalsShownAgreeWithTheStoredRowAfterCalculating) {
    // Counts 3 and 2 give 300 + 51 = 351 to pay.
    line(brick, 3);
    line(paint, 2);
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    // Turning the checkbox on recalculates at once. 58.5 is one sixth of 351.
    w.ehchbRaschNDS->setChecked(true); // recalculates at once
    EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(351.0)));
    EXPECT_EQ(w.lbNDS->text(), formatTotal(Money::fromReal(58.5)));
    w.bbtCalc->click();
    // Finishing with Accepted stores the header, so the labels can be compared with the stored
    // row.
    w.done(QDialog::Accepted);
    EXPECT_EQ(w.resultKey(), kodSmeta);
    const QVariantMap row = header();
    EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(row.value("Pay").toDouble())));
    EXPECT_EQ(w.lbNDS->text(), formatTotal(Money::fromReal(row.value("NDS").toDouble())));
    // The grid footer shows the same total as the label.
    EXPECT_EQ(w.grSmetRab->footerText(0, "Pay"), formatTotal(Money::fromReal(351.0)));
}

// The percentage takes either decimal separator and recalculates.
TEST_F(EditorFixture, AdjustmentPercentageTakesEitherSeparator) {
    const qint64 kodSR = line(brick, 1);
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    // Both spellings must be read as 12.5. The field is reset to 0 first so the second pass really
    // changes the value.
    for (const char* typed : {"12.5", "12,5"}) {
        SCOPED_TRACE(typed);
        w.ehneProcentPerescheta->setValue(0);
        w.ehneProcentPerescheta->selectAll();
        QTest::keyClicks(w.ehneProcentPerescheta, typed);
        QTest::keyClick(w.ehneProcentPerescheta, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(w.ehneProcentPerescheta->value(), 12.5);
        EXPECT_DOUBLE_EQ(session->value("ProcentPerescheta").toDouble(), 12.5);
        // Brick's price 100 raised by 12.5% gives 112.5 in the stored line.
        EXPECT_DOUBLE_EQ(lineValue(kodSR, "PayInPrice"), 112.5);
    }
    // With a nonzero percentage the grid shows the adjustment marker column.
    EXPECT_TRUE(w.grSmetRab->isColumnVisible("ReCalc"));
}

TEST_F(EditorFixture, DeletingALineAsksAndRecalculates) {
    line(brick, 1);
    const qint64 second = line(paint, 2);
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    // Calculates first, so the drop in the total after the deletion comes from the delete itself.
    w.bbtCalc->click();
    w.grSmetRab->locate(second);
    // Queues Yes for the confirmation that sbtDelRABClick asks.
    prompts.answerNext(Answer::Yes);
    w.sbtDelRABClick();
    EXPECT_EQ(w.grSmetRab->rowCount(), 1);
    // Only brick × 1 remains: 100.
    EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(100.0)));
}

TEST_F(EditorFixture, ContractorCardWithoutAContractorWarns) {
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    // With no contractor on the estimate, the card command only warns and opens nothing.
    w.kontrEdit();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Контрагент не выбран!"));
    const qint64 kontr = insertRow(*db, "kontr", {{"NameKONTR", "ООО Ромашка"}});
    // A second editor is built after the hook changes, so it uses the contractor picker that
    // returns the new row.
    hooks.selectKontr = [kontr](qint64) { return kontr; };
    TfmEditSMETA again(context, *session, hooks);
    again.kontrSelect();
    // Picking writes the contractor key into the session and shows its name in the lookup.
    EXPECT_EQ(session->value("KodKONTR").toLongLong(), kontr);
    EXPECT_EQ(again.ehlcbKontr->currentText(), u("ООО Ромашка"));
}

// The main window opens the editor for "Новая" and stands on the saved estimate.
TEST_F(EditorFixture, MainWindowStandsOnTheSavedEstimate) {
    MainWindowLaunchers launchers;
    // The main window opens the editor through this launcher, so the modal handler below drives
    // it.
    launchers.editSmeta = [this](EditMode mode, qint64 key) { return EditSmeta(context, mode, key, hooks); };
    TfmMain main(context, std::move(launchers));
    main.activate();
    // Registered before addClick, because addClick blocks until the editor is closed.
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        picked = brick;
        w.sbtAddRABClick();
        w.bbtOk->click();
    });
    main.addClick();
    // The new estimate has the highest key, since the fixture's estimate already exists.
    const qint64 saved = db->scalar("select max(KodSMETA) from smeta").toLongLong();
    EXPECT_NE(saved, kodSmeta);
    EXPECT_EQ(main.estimatesGrid()->currentKey(), saved);
}

// The selection panel's pick and a drop on the lines both put the item in and recalculate; the
// panel's toggle resizes a window in normal state; moves follow the grid.
TEST_F(EditorFixture, PanelPicksDropsAndTheLinesCommands) {
    // One brick line, count 1, first in sort order.
    const qint64 first = line(brick, 1, {{"SortNom", 1}});
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    EXPECT_EQ(w.minimumSize(), QSize(450, 500));

    // A pick without the dialog adds paint × 1: 100 + 25.5 = 125.5.
    emit w.selectionPanel->pickRequested(paint, false);
    ASSERT_EQ(w.grSmetRab->rowCount(), 2);
    EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(125.5)));
    // The same item picked again through the dialog lands in the existing paint line, and the hook
    // sets its count to 2.
    emit w.selectionPanel->pickRequested(paint, true); // through the dialog, into the same line
    EXPECT_EQ(captions.back(), u("Добавить работу/материал в смету"));
    EXPECT_EQ(w.grSmetRab->rowCount(), 2);

    EXPECT_TRUE(w.grSmetRab->view()->viewport()->acceptDrops());
    // Dropping brick adds its count to the existing brick line: 2 × 100 + 2 × 25.5 = 251.
    w.dropRabs({brick});
    EXPECT_DOUBLE_EQ(lineValue(first, "Count"), 2); // summed into the section's line
    EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(251.0)));

    // The first line goes down below the paint.
    w.grSmetRab->locate(first);
    // After moving down, the line is second and stays current.
    w.moveLine(MoveDirection::Down);
    EXPECT_EQ(w.grSmetRab->keyOf(1), first);
    EXPECT_EQ(w.grSmetRab->currentKey(), first);

    qint64 scheduleOf = -1;
    // The hook records which estimate the schedule was asked for. A second editor is built so it
    // picks up this hook.
    hooks.showGrafRab = [&](qint64 k) { scheduleOf = k; };
    TfmEditSMETA again(context, *session, hooks);
    again.action(EditorCommand::Schedule)->trigger();
    EXPECT_EQ(scheduleOf, kodSmeta);
    EXPECT_EQ(again.action(EditorCommand::Schedule)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

    // Hidden, the panel gives its width back; shown again, the window grows by it.
    again.resize(900, 600);
    again.show();
    const int shownWidth = again.width();
    const bool panelWasShown = session->value("PodborShowing").toBool();
    // Each click flips the stored panel flag. Two clicks bring the panel back and the width must
    // come back as well.
    again.sbtPodborClick();
    EXPECT_NE(session->value("PodborShowing").toBool(), panelWasShown);
    again.sbtPodborClick();
    EXPECT_EQ(again.width(), shownWidth);
}

// A click on the view button asks for the view popup; a double click opens the sections instead.
TEST_F(EditorFixture, DoubleClickOnTheViewButtonOpensTheSections) {
    int sectionsOpened = 0;
    hooks.showRazd = [&](qint64) { ++sectionsOpened; };
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    w.show();
    // A double click goes to the sections window once and must not leave the popup open
    // afterwards.
    QTest::mouseDClick(w.sbtRazd, Qt::LeftButton);
    EXPECT_EQ(sectionsOpened, 1);
    // Waits past the double-click interval so a pending single-click popup, if one were due, would
    // have shown by now.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_FALSE(w.ppmRazd->isVisible());

    QTest::mouseClick(w.sbtRazd, Qt::LeftButton);
    // A single click opens the popup, possibly with a delay, so the test polls for it.
    test::waitUntil([&] { return w.ppmRazd->isVisible(); }, "the view popup");
    w.ppmRazd->close();
    EXPECT_EQ(sectionsOpened, 1);
}

// Back from another window, the lines show what the tables now hold, on the line the user stood on.
TEST_F(EditorFixture, ReturningFromAnotherWindowShowsTheTablesOnTheSameLine) {
    line(brick, 1);
    const qint64 second = line(paint, 2);
    // Gives the estimate a contractor so kontrEdit opens the card instead of warning.
    db->exec("update smeta set KodKONTR=? where KodSMETA=?",
             {insertRow(*db, "kontr", {{"NameKONTR", u("Стройка")}}), kodSmeta});
    QWidget* editor = nullptr;
    // The card runs a real modal loop parented to the editor. Its zero-delay timer fires once that
    // loop starts, renames paint in the table and accepts.
    hooks.editKontr = [&](qint64) {
        // The card stands for any window that changes what the editor shows.
        QDialog card(editor);
        QTimer::singleShot(0, &card, [&] {
            db->exec("update rab set NameRAB=? where KodRAB=?", {u("Краска белая"), paint});
            card.accept();
        });
        card.exec();
    };
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    editor = &w;
    w.show();
    // The editor must be the active window, so that the card's closing hands activation back to it
    // and makes it reread the tables.
    QApplication::setActiveWindow(&w);
    test::waitUntil([&] { return w.isActiveWindow(); }, "the editor active");
    w.grSmetRab->locate(second);
    w.kontrEdit();
    // Polls until the second line shows the new name, then checks that the cursor is still on it.
    test::waitUntil(
        [&] { return w.lines().rows.size() == 2 && w.lines().rows[1].nameRab == u("Краска белая"); },
        "the renamed item shown");
    EXPECT_EQ(w.grSmetRab->currentKey(), second);
}

// The panel's kinds tree takes a third of the panel's height as the window is resized, and again
// when the editor becomes active after the user has moved the splitter.
TEST_F(EditorFixture, KindsTreeTakesAThirdOfThePanelOnResizeAndActivation) {
    // Stores the panel as shown and the by-kind view, so the kinds tree is visible when the editor
    // opens.
    db->exec("update smeta set PodborShowing=1, ViewRabPoVRab=1 where KodSMETA=?", {kodSmeta});
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    w.show();
    QApplication::setActiveWindow(&w);
    test::waitUntil([&] { return w.isActiveWindow(); }, "the editor active");
    SelectionPanel* panel = w.selectionPanel;
    QWidget* kinds = panel->kindsTree();
    ASSERT_TRUE(kinds->isVisible());
    // The expected tree height is the panel's height divided by 3, rounded half to even; 641
    // checks the rounding of a height not divisible by 3.
    const auto third = [&] { return int(roundHalfEven(panel->height() / 3.0L, 0)); };
    for (const int height : {560, 700, 641}) {
        SCOPED_TRACE(height);
        w.resize(w.width(), height);
        QApplication::processEvents();
        EXPECT_EQ(kinds->height(), third());
    }

    auto* splitter = qobject_cast<QSplitter*>(kinds->parentWidget());
    ASSERT_TRUE(splitter);
    const QList<int> sizes = splitter->sizes();
    // Moves the splitter by 60 pixels so the tree is no longer a third.
    splitter->setSizes({sizes[0] + 60, sizes[1] - 60});
    ASSERT_NE(kinds->height(), third());
    // A child dialog that accepts as soon as its loop starts takes activation away and gives it
    // back to the editor, which should reset the splitter.
    QDialog other(&w);
    QTimer::singleShot(0, &other, [&] { other.accept(); });
    other.exec();
    test::waitUntil([&] { return kinds->height() == third(); }, "the tree a third of the panel again");
    // Discards the session's changes, including the stored panel flags.
    session->cancel();
}

// The title hint of the adjustment's icon column repeats the conditions as the page shows them.
TEST_F(EditorFixture, ReCalcColumnHintFollowsTheShownConditions) {
    const QLocale before;
    // A Russian default locale makes the percentage in the hint use a comma. It is restored after
    // the block, once the editor and session are gone.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    {
        auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
        TfmEditSMETA w(context, *session, hooks);
        const int column = w.grSmetRab->columnIndex("ReCalc");
        const struct {
            int direction;
            double percent;
            const char* hint;
        } cases[] = {
            {0, 12.5, "При рассчете у помеченных увеличить цену на 12,5%"},
            {1, 10, "При рассчете у помеченных уменьшить цену на 10,0%"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.hint);
            // Index 0 gives the increase wording and index 1 the decrease wording. Percentages are
            // shown with one decimal place.
            w.ehcbehneTipPerescheta->setCurrentIndex(c.direction);
            w.ehneProcentPerescheta->setValue(c.percent);
            EXPECT_EQ(
                w.grSmetRab->view()->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                u(c.hint));
        }
    }
    QLocale::setDefault(before);
}

// A new estimate opens beside the selection panel with its lines' columns whole, unscrolled.
TEST_F(EditorFixture, NewEstimateShowsItsLinesColumnsBesideThePanel) {
    // Keys 0 and 0 open a new, unsaved estimate, whose panel is shown by default.
    auto session = EstimateSession::open(*db, prompts, 0, 0);
    ASSERT_TRUE(session->value("PodborShowing").toBool());
    TfmEditSMETA w(context, *session, hooks);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.selectionPanel->isVisible());
    const QRect screenArea = w.screen()->availableGeometry();
    // The width limit is checked only when the screen leaves room beyond the window's minimum size
    // hint.
    if (screenArea.width() >= w.minimumSizeHint().width() + 40) {
        EXPECT_LE(w.frameGeometry().width(), screenArea.width()) << "never wider than the screen";
    }
    EXPECT_GE(w.frameGeometry().left(), screenArea.left());
    // Below 1200 pixels the columns may scroll, so only the screen bounds are checked and the
    // session is cancelled.
    if (w.width() < 1200) { // a small screen: the lines scroll sideways
        session->cancel();
        return;
    }
    QTreeView* view = w.grSmetRab->view();
    int shown = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) shown += view->columnWidth(c);
    // The visible columns fit the viewport, allowing the width of a vertical scroll bar.
    EXPECT_LE(shown, view->viewport()->width() + view->verticalScrollBar()->sizeHint().width());
    EXPECT_GE(w.grSmetRab->columnWidth("NameRAB"), 220);
    session->cancel();
}

// The contractor lookup (with its buttons) and the header's edits end 10 pixels before the window's
// right edge, whatever its width.
TEST_F(EditorFixture, HeaderEditsStretchToTheRightEdge) {
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    w.show();
    for (const int width : {900, 1200}) {
        // Checks two widths and both header pages. Edits hidden on the current page are skipped.
        w.resize(width, w.height());
        for (int page : {0, 1}) {
            w.pages->setCurrentIndex(page);
            QApplication::processEvents();
            for (const char* name :
                 {"sbtEditKontr", "edNameStroyki", "edNameRabot", "edOsnovanie", "edAdresStroyki"}) {
                const auto* edit = w.findChild<QWidget*>(name);
                if (!edit->isVisible()) continue;
                SCOPED_TRACE(QString("%1 at %2").arg(name).arg(width).toStdString());
                // The edit's top-right corner, mapped into the window, must lie 10 pixels from its
                // right edge.
                EXPECT_EQ(edit->mapTo(&w, QPoint(edit->width(), 0)).x(), w.width() - 10);
            }
        }
    }
}

// Which change of the calculation conditions recalculates at once: a switch turned on, VAT turned
// either way, a changed VAT mode or adjustment. Turning the coefficient or the base cost off waits
// for the next calculation.
TEST_F(EditorFixture, ConditionChangesRecalculateAsTheyAffectTheSums) {
    // Each case stores its conditions, sets the line's PayInPrice to 1, opens a fresh editor,
    // applies one change, and treats any value other than 1 as a sign that a recalculation
    // happened.
    const qint64 kodSR = line(brick, 1);
    const struct {
        const char* what;
        QVariantMap stored;
        std::function<void(TfmEditSMETA&)> change;
        bool recalculates;
    } cases[] = {
        {"coefficient on",
         {{"RaschRK", false}},
         [](TfmEditSMETA& w) { w.ehchbRaschRK->setChecked(true); },
         true},
        {"coefficient off",
         {{"RaschRK", true}},
         [](TfmEditSMETA& w) { w.ehchbRaschRK->setChecked(false); },
         false},
        {"base cost on",
         {{"RaschBPay", false}},
         [](TfmEditSMETA& w) { w.ehchbRaschBPay->setChecked(true); },
         true},
        {"base cost off",
         {{"RaschBPay", true}},
         [](TfmEditSMETA& w) { w.ehchbRaschBPay->setChecked(false); },
         false},
        {"VAT on", {{"RaschNDS", false}}, [](TfmEditSMETA& w) { w.ehchbRaschNDS->setChecked(true); }, true},
        {"VAT off", {{"RaschNDS", true}}, [](TfmEditSMETA& w) { w.ehchbRaschNDS->setChecked(false); }, true},
        {"VAT included",
         {{"RaschNDS", true}, {"VklNDS", true}},
         [](TfmEditSMETA& w) { w.ehcbVklNDS->setCurrentIndex(1); },
         true},
        {"VAT rate source",
         {{"RaschNDS", true}, {"TipStavkiNDS", 1}},
         [](TfmEditSMETA& w) { w.ehcbValueNDS->setCurrentIndex(1); },
         true},
        {"direction",
         {{"TipPerescheta", 1}},
         [](TfmEditSMETA& w) { w.ehcbehneTipPerescheta->setCurrentIndex(1); },
         true},
        {"percentage",
         {{"ProcentPerescheta", 0}},
         [](TfmEditSMETA& w) { w.ehneProcentPerescheta->setValue(10); },
         true},
        {"type",
         {{"TipRabPerescheta", 0}},
         [](TfmEditSMETA& w) { w.cbedTipRabPersch->setCurrentIndex(w.cbedTipRabPersch->count() - 1); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets all conditions to one baseline before applying the case's own stored values, so
        // each case starts from the same state.
        db->exec(
            "update smeta set RaschRK=0, RaschBPay=0, RaschNDS=0, VklNDS=1, TipStavkiNDS=1, TipPerescheta=1, "
            "ProcentPerescheta=0, TipRabPerescheta=0 where KodSMETA=?",
            {kodSmeta});
        updateRow(*db, "smeta", kodSmeta, c.stored);
        db->exec("update smetrab set PayInPrice=1 where KodSR=?", {kodSR}); // stale until calculated
        auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
        TfmEditSMETA w(context, *session, hooks);
        c.change(w);
        EXPECT_EQ(lineValue(kodSR, "PayInPrice") != 1, c.recalculates);
        session->cancel();
    }
}

// The totals in the lines' footer are never cut, however narrow the window.
TEST_F(EditorFixture, FooterTotalsAreNeverCut) {
    // Stores very large totals and hides the panel, so the footer figures are as wide as possible
    // in the narrowest window.
    db->exec("update smeta set PodborShowing=0, Itogo=?, BPay=? where KodSMETA=?",
             {15580261933.11, 12345678901.25, kodSmeta});
    line(brick, 1);
    auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    TfmEditSMETA w(context, *session, hooks);
    // Signals are blocked so turning the box on does not recalculate and overwrite the stored
    // totals. The session is given the flag by hand instead.
    w.ehchbRaschBPay->blockSignals(true);
    w.ehchbRaschBPay->setChecked(true);
    session->setValue("RaschBPay", true);
    // 450 × 500 is the editor's minimum size, checked in the panel test.
    w.resize(450, 500);
    w.show();
    w.ShowSmetaTotals(0, 0);
    QApplication::processEvents();
    // The footer text is measured in the grid's font made bold, and each column must be wider than
    // that text.
    QFont bold = w.grSmetRab->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const char* field : {"Pay", "BPay"}) {
        SCOPED_TRACE(field);
        EXPECT_GT(w.grSmetRab->columnWidth(field),
                  metrics.horizontalAdvance(w.grSmetRab->footerText(0, field)));
    }
}

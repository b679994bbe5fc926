/*
 * Covers editing an estimate's additional calculations. The dialog shows different inputs for each
 * calculation kind and writes its base choices straight to the database. Kinds of works are chosen
 * in a folding tree, and a panel lists, orders, adds, edits and deletes the calculations.
 * DopRaschTest stores an estimate with two lines and two work types and opens an EstimateSession
 * on it; each dialog edits a DopRaschEdit from the session, and the stored doprash and srindr rows
 * are read back to check what was written. DopRaschPanelTest adds three calculations of this
 * estimate, one provisional with KodSMETA 0, and one of another estimate.
 */
#include "core/base/AppContext.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/LibSQL.h"
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateSession.h"
#include "support/AppFixture.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/DopRaschPanel.h"
#include "ui/estimates/KindsLookupBox.h"
#include "ui/estimates/TfmEditDOPRASH.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zarbin;
using test::whenModalOpens;

namespace {

// Types a text, Cyrillic letters included, into a field as the keyboard would.
void typeText(QWidget* field, const QString& text) {
    // Sends one key event per character, carrying the character as its text with Qt::Key_unknown,
    // so Cyrillic letters arrive as typed input without a matching key code.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A stored estimate with two lines, two work types and a kind of works.
struct DopRaschTest : ::testing::Test, test::EstimateFixture, test::ContextParts {
    // ContextParts gets the fixture's database, prompts and temporary directory and supplies the
    // context handed to dialogs and panels.
    DopRaschTest() : ContextParts(*db, prompts, db.dir.path()) {}

    qint64 painting = 0, plastering = 0;
    std::unique_ptr<EstimateSession> session;

    void SetUp() override {
        // Emptying trab first leaves the two work types below as the only ones, so lists of work
        // types offer exactly two rows.
        db->exec("delete from trab");
        painting = insertRow(*db, "trab", {{"NameTR", u("Покраска")}, {"SortNom", 1}});
        plastering = insertRow(*db, "trab", {{"NameTR", u("Штукатурка")}, {"SortNom", 2}});
        line(item(100), 1);
        line(item(50), 2);
        // The session is opened after the lines are written so it sees them; the ASSERT stops the
        // test if the estimate cannot be opened.
        session = EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta);
        ASSERT_TRUE(session);
    }

    // Builds the dialog over an existing edit; readOnly opens it as the archived-estimate test
    // below needs.
    std::unique_ptr<TfmEditDOPRASH> dialog(DopRaschEdit& edit, bool readOnly = false) {
        return std::make_unique<TfmEditDOPRASH>(context, edit, u("x"), readOnly);
    }
    // Calls the dialog's kind handler with the combo index holding tipDR, as choosing that kind in
    // the box would; findData gives -1 when no item carries that kind.
    static void chooseKind(TfmEditDOPRASH& d, int tipDR) { d.kindChosen(d.ehcbTipDR->findData(tipDR)); }
    // Reads the tick of each base list row in order, e.g. {true, true} when both work types are in
    // the base.
    static std::vector<bool> ticks(const TfmEditDOPRASH& d) {
        std::vector<bool> checked;
        for (int r = 0; r < d.chblSpRaschTabl->count(); ++r)
            checked.push_back(d.chblSpRaschTabl->item(r)->checkState() == Qt::Checked);
        return checked;
    }
    // Counts the srindr rows of one calculation, which is where the base ticks are written.
    qint64 baseRows(qint64 kodDR) { return SQLCount(*db, "srindr", {"KodDR=?", {kodDR}}); }
};

TEST_F(DopRaschTest, TheDialogShowsWhatEachKindIsComputedFrom) {
    dopRasch(1, 10); // another calculation, a candidate for kinds 9 and 10
    // Each row states which inputs kind tipDR shows, the captions of its parameter and its list,
    // and, for kinds with a list, how many rows it offers and the list's maximum height.
    struct Case {
        int tipDR;
        bool percent, amount, list, kindOfWorks, followUp;
        const char* param;
        const char* table;
        int listRows, listHeight;
    };
    // Example: kind 3 offers the two work types in a list 130 high, kind 5 the estimate's two
    // lines with a height of 250, and kind 9 the single other calculation.
    const Case cases[] = {
        {1, true, false, false, false, true, "Процент", "", 0, 0},
        {2, false, true, false, false, false, "Сумма", "", 0, 0},
        {3, true, false, true, false, true, "Процент", "Типы работ", 2, 130},
        {4, false, false, true, false, true, "", "Типы работ", 2, 130},
        {5, true, false, true, false, true, "Процент", "Таблица сметы", 2, 250},
        {7, true, false, false, true, true, "Процент", "Вид работ", 0, 0},
        {9, true, false, true, false, true, "Процент", "Доп. расчеты", 1, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipDR);
        // editDopRasch(0, 0) begins a fresh edit on each pass, so a kind chosen for an earlier row
        // does not carry over.
        auto edit = session->editDopRasch(0, 0);
        ASSERT_TRUE(edit);
        auto d = dialog(*edit);
        chooseKind(*d, c.tipDR);
        // isVisibleTo(d) judges visibility relative to the dialog, which is never shown here;
        // isVisible() would be false for every widget.
        EXPECT_EQ(d->ehnedSpRaschProcent->isVisibleTo(d.get()), c.percent);
        EXPECT_EQ(d->sbtProcentMenu->isVisibleTo(d.get()), c.percent);
        EXPECT_EQ(d->ehedSpRaschPay->isVisibleTo(d.get()), c.amount);
        EXPECT_EQ(d->chblSpRaschTabl->isVisibleTo(d.get()), c.list);
        EXPECT_EQ(d->ehdblcbVidRAB->isVisibleTo(d.get()), c.kindOfWorks);
        EXPECT_EQ(d->gbFollowUp->isVisibleTo(d.get()), c.followUp);
        EXPECT_EQ(d->lbSpRaschParam->text(), u(c.param));
        EXPECT_EQ(d->lbSpRaschTabl->text(), u(c.table));
        if (c.list) {
            EXPECT_EQ(d->chblSpRaschTabl->count(), c.listRows);
            EXPECT_EQ(d->chblSpRaschTabl->maximumHeight(), c.listHeight);
        }
    }
}

TEST_F(DopRaschTest, ChangingTheKindEmptiesTheBaseAtOnceAndTicksAreWrittenAsMade) {
    // A kind 3 calculation with both work types ticked, so two srindr rows exist before the kind
    // changes.
    const qint64 dr = dopRasch(3, 10);
    base(dr, painting);
    base(dr, plastering);
    auto edit = session->editDopRasch(1, dr);
    ASSERT_TRUE(edit);
    auto d = dialog(*edit);
    EXPECT_EQ(ticks(*d), (std::vector<bool>{true, true}));

    // Switching to kind 5 deletes the base rows at once, before any save, and offers a fresh
    // unticked list.
    chooseKind(*d, 5);
    EXPECT_EQ(baseRows(dr), 0);
    EXPECT_EQ(ticks(*d), (std::vector<bool>{false, false}));
    // Ticking writes one srindr row whose KodRef is the item's UserRole key; unticking deletes it
    // again.
    d->chblSpRaschTabl->item(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(baseRows(dr), 1);
    EXPECT_EQ(db->scalar("select KodRef from srindr where KodDR=?", {dr}).toLongLong(),
              d->chblSpRaschTabl->item(1)->data(Qt::UserRole).toLongLong());
    d->chblSpRaschTabl->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(baseRows(dr), 0);

    // Back to the work types: offered again, nothing ticked.
    d->chblSpRaschTabl->item(0)->setCheckState(Qt::Checked);
    // The tick just made is dropped as well when the kind changes back to 3.
    chooseKind(*d, 3);
    EXPECT_EQ(baseRows(dr), 0);
    EXPECT_EQ(ticks(*d), (std::vector<bool>{false, false}));

    // Closing without saving a changed calculation asks; No leaves the stored row as it was.
    chooseKind(*d, 4);
    // The close question is answered No, so the stored row keeps kind 3; the change to kind 4 was
    // never saved.
    prompts.answerNext(Answer::No);
    d->reject();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Данне были изменены. Сохранить изменения?"));
    EXPECT_EQ(readRow(*db, "doprash", dr).value("TipDR").toInt(), 3);
}

TEST_F(DopRaschTest, AddingRefusesAnEmptyDescriptionAndMakesTheReportNameOneWord) {
    // The add dialog is opened by EditDopRasch below; all of this runs inside the callback while
    // it is modal.
    whenModalOpens<TfmEditDOPRASH>([&](TfmEditDOPRASH& d) {
        EXPECT_EQ(d.windowTitle(), u("Добавить доп. расчет"));
        // A new calculation starts as kind 2.
        EXPECT_EQ(d.ehcbTipDR->currentData().toInt(), 2);
        // OK with an empty description shows one error and leaves the dialog open.
        d.bbtOk->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, u("Не введено описание доп. расчета!"));
        EXPECT_TRUE(d.isVisible());

        typeText(d.edNameDR, u("Накладные расходы"));
        chooseKind(d, 1);
        // procentChosen handles a choice from the percent menu; choosing 10 puts 10 into the
        // percent field.
        d.procentChosen(10);
        EXPECT_EQ(d.ehnedSpRaschProcent->value(), 10.0);
        // The subtract-from-total box appears only once ShowProcent is ticked.
        EXPECT_FALSE(d.chbVichestIzItoga->isVisible());
        d.chbShowProcent->click();
        EXPECT_TRUE(d.chbVichestIzItoga->isVisible());
        d.activateWindow(); // focus moves only in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.edNameInREP->setFocus();
        // On leaving the field, the spaces are collapsed and each word is capitalised: "
        // накладные   расходы фирмы " becomes "НакладныеРасходыФирмы".
        typeText(d.edNameInREP, u("  накладные   расходы фирмы "));
        d.edNameDR->setFocus(); // leaving the field
        EXPECT_EQ(d.edNameInREP->text(), u("НакладныеРасходыФирмы"));
        d.bbtOk->click();
    });
    // EditDopRasch returns the new row's key when the dialog is accepted; the archived test below
    // shows 0 after cancelling.
    const qint64 key = EditDopRasch(context, *session, EditMode::New, 0, false);
    ASSERT_GT(key, 0);
    const QVariantMap row = readRow(*db, "doprash", key);
    EXPECT_EQ(row.value("KodSMETA").toLongLong(), 0); // provisional until the estimate is saved
    EXPECT_EQ(row.value("NameDR").toString(), u("Накладные расходы"));
    EXPECT_EQ(row.value("TipDR").toInt(), 1);
    EXPECT_DOUBLE_EQ(row.value("Procent").toDouble(), 10.0);
    EXPECT_TRUE(row.value("ShowProcent").toBool());
    EXPECT_EQ(row.value("NameInREP").toString(), u("НакладныеРасходыФирмы"));
}

// Kinds 7 and 8 choose their kind of works in a tree that folds by its branches; a kind deep in it
// is shown and chosen like a top one, with a click in the opened tree.
TEST_F(DopRaschTest, TheKindOfWorksIsChosenInAFoldingTree) {
    // Three levels: Отделка at the top, Стены under it and Плитка under Стены; only the top one
    // has ParentKodVR 0.
    const qint64 finishing =
        insertRow(*db, "vrab", {{"NameVR", u("Отделка")}, {"ParentKodVR", 0}, {"SortNom", 1}});
    const qint64 walls =
        insertRow(*db, "vrab", {{"NameVR", u("Стены")}, {"ParentKodVR", finishing}, {"SortNom", 2}});
    const qint64 tiles =
        insertRow(*db, "vrab", {{"NameVR", u("Плитка")}, {"ParentKodVR", walls}, {"SortNom", 3}});
    // A kind 8 calculation whose KodRef already points to the middle level, so the box must show a
    // nested kind as current.
    const qint64 dr = dopRasch(8, 0, {{"KodRef", walls}});
    auto edit = session->editDopRasch(1, dr);
    ASSERT_TRUE(edit);
    auto d = dialog(*edit);
    KindsLookupBox* box = d->ehdblcbVidRAB;
    EXPECT_EQ(box->currentKey(), walls);
    EXPECT_EQ(box->currentText(), u("Стены"));
    QAbstractItemModel* kinds = box->model();
    ASSERT_EQ(kinds->rowCount(), 2); // the blank row and the top kind
    const QModelIndex top = kinds->index(1, 0);
    ASSERT_EQ(kinds->rowCount(top), 1);
    const QModelIndex second = kinds->index(0, 0, top);
    EXPECT_EQ(second.data().toString(), u("Стены"));
    const QModelIndex deepest = kinds->index(0, 0, second);
    EXPECT_EQ(deepest.data().toString(), u("Плитка"));

    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    box->showPopup();
    QTreeView* tree = box->tree();
    // The popup shows after events are processed, so the test waits for it.
    test::waitUntil([&] { return tree->isVisible(); }, "the tree open");
    EXPECT_TRUE(tree->isExpanded(top)); // opened down to the current kind
    EXPECT_FALSE(tree->isExpanded(second));
    QTest::qWait(QApplication::doubleClickInterval() + 50); // a click at once counts as the opening's
    // A click on the branch opens it and leaves the drop-down open; a click on the kind chooses it.
    const QRect secondRow = tree->visualRect(second);
    // A click half an indentation left of the row lands on the branch indicator, which unfolds the
    // branch without choosing it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(secondRow.left() - tree->indentation() / 2, secondRow.center().y()));
    EXPECT_TRUE(tree->isExpanded(second));
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(box->currentKey(), walls);
    const QRect cell = tree->visualRect(deepest);
    EXPECT_TRUE(tree->viewport()->rect().contains(cell)); // room for the rows unfolded
    // A click on the cell chooses Плитка, closes the tree and writes its key into the edit's
    // KodRef.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    test::waitUntil([&] { return !tree->isVisible(); }, "the tree closed");
    EXPECT_EQ(box->currentKey(), tiles);
    EXPECT_EQ(box->currentText(), u("Плитка"));
    EXPECT_EQ(edit->value("KodRef").toLongLong(), tiles);

    // Row 0 at the top level is the blank row; choosing it sets KodRef to 0 and empties the text.
    box->chooseIndex(kinds->index(0, 0)); // the blank row: no kind
    EXPECT_EQ(edit->value("KodRef").toLongLong(), 0);
    EXPECT_EQ(box->currentText(), QString());
}

TEST_F(DopRaschTest, AnArchivedEstimatesCalculationIsOnlyShown) {
    const qint64 dr = dopRasch(5, 10);
    auto edit = session->editDopRasch(1, dr);
    ASSERT_TRUE(edit);
    // Passing true opens the dialog read-only, as for an archived estimate.
    auto d = dialog(*edit, true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{d->edNameDR, d->ehcbTipDR, d->chblSpRaschTabl, d->bbtOk})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(d->bbtCancel->isEnabled());
    // Opened through EditDopRasch, the read-only dialog keeps the edit title; cancelling returns 0
    // and no save question appears.
    whenModalOpens<TfmEditDOPRASH>([](TfmEditDOPRASH& w) {
        EXPECT_EQ(w.windowTitle(), u("Исправить доп. расчет"));
        w.reject();
    });
    EXPECT_EQ(EditDopRasch(context, *session, EditMode::Existing, dr, true), 0);
    EXPECT_EQ(prompts.asked().size(), 0u);
}

// The panel over three calculations of the estimate, one of them provisional, and another
// estimate's that it must not show.
struct DopRaschPanelTest : DopRaschTest {
    // Keys of the estimate's three calculations, compared with the panel's rows.
    qint64 discount = 0, overheads = 0, typed = 0;
    void SetUp() override {
        DopRaschTest::SetUp();
        // SortNom 3, 1 and 2 order the panel as overheads, typed, discount, whatever the order of
        // insertion.
        discount = dopRasch(1, 7.5, {{"SortNom", 3}, {"VichestIzItoga", true}, {"NameDR", u("Скидка")}});
        overheads = dopRasch(1, 10, {{"SortNom", 1}, {"NameDR", u("Накладные")}, {"Pay", 35.0}});
        // KodSMETA 0 makes this row provisional; the panel must still list it with the estimate's
        // own rows.
        typed = dopRasch(
            2, 0, {{"SortNom", 2}, {"KodSMETA", 0}, {"ShowProcent", false}, {"NameDR", u("Доставка")}});
        // Belongs to the next estimate key and must never appear in the panel.
        dopRasch(1, 1, {{"KodSMETA", kodSmeta + 1}, {"NameDR", u("Чужой")}});
    }
    // The panel's calculation keys in row order.
    static std::vector<qint64> keys(const DopRaschPanel& p) {
        std::vector<qint64> shown;
        for (int r = 0; r < p.rowCount(); ++r)
            shown.push_back(p.grid()->keyOf(r));
        return shown;
    }
};

TEST_F(DopRaschPanelTest, ListsOwnAndProvisionalRowsInOrderWithTheirWayAndIcon) {
    DopRaschPanel panel(context, *session);
    EXPECT_EQ(keys(panel), (std::vector<qint64>{overheads, typed, discount}));
    // The way column joins the percent and its base for kind 1 and reads as an amount for kind 2;
    // Pay shows two decimals.
    EXPECT_EQ(panel.grid()->displayText(0, "SpRasch"), u("10 % от итого"));
    EXPECT_EQ(panel.grid()->displayText(1, "SpRasch"), u("сумма"));
    EXPECT_EQ(panel.grid()->displayText(0, "Pay"), u("35.00"));
    // SumKod sets each row's icon: 1 for overheads, 0 for the typed amount, and 2 for the
    // discount, which subtracts from the total.
    EXPECT_EQ(panel.grid()->value(0, "SumKod").toInt(), 1);
    EXPECT_EQ(panel.grid()->value(1, "SumKod").toInt(), 0);
    EXPECT_EQ(panel.grid()->value(2, "SumKod").toInt(), 2);
    EXPECT_EQ(panel.grid()->columnTitle("NameDR"), u("   Описание"));

    // Two footer rows, each given the texts of its cells.
    panel.setFooter({{u("Итого"), u("35.00"), {}}, {u("Скидка"), u("0"), {}}});
    EXPECT_EQ(panel.grid()->footerText(0, "NameDR"), u("Итого"));
    EXPECT_EQ(panel.grid()->footerText(1, "Pay"), u("0"));

    // refresh(key) reloads and makes that calculation current; -1 falls back to the first row.
    panel.refresh(discount);
    EXPECT_EQ(panel.currentKodDR(), discount);
    panel.refresh(-1);
    EXPECT_EQ(panel.currentKodDR(), overheads);

    // Read-only hides the add and move buttons rather than disabling them.
    panel.setReadOnly(true);
    EXPECT_FALSE(panel.sbtAddPROCHRASH->isVisibleTo(&panel));
    EXPECT_FALSE(panel.sbMoveUpDR->isVisibleTo(&panel));
}

TEST_F(DopRaschPanelTest, MovesExchangePositionsWithTheNeighbourShown) {
    DopRaschPanel panel(context, *session);
    QSignalSpy moved(&panel, &DopRaschPanel::moved);
    panel.moveUpClick(); // the first row stays
    EXPECT_EQ(moved.count(), 0);
    // Moving down swaps the stored SortNom values of overheads and typed, 1 and 2, and emits moved
    // with the key that moved.
    panel.moveDownClick();
    EXPECT_EQ(keys(panel), (std::vector<qint64>{typed, overheads, discount}));
    EXPECT_EQ(panel.currentKodDR(), overheads);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toLongLong(), overheads);
    EXPECT_EQ(readRow(*db, "doprash", overheads).value("SortNom").toInt(), 2);
    EXPECT_EQ(readRow(*db, "doprash", typed).value("SortNom").toInt(), 1);
    // After one more move overheads is last; the next click at the bottom emits nothing, so moved
    // stays at 2.
    panel.moveDownClick();
    panel.moveDownClick(); // the last row stays
    EXPECT_EQ(keys(panel), (std::vector<qint64>{typed, discount, overheads}));
    EXPECT_EQ(moved.count(), 2);
}

// Rows with equal or empty positions (older data) are numbered as shown first, so a move is never lost.
TEST_F(DopRaschPanelTest, MovesRowsWhosePositionsAreEqualOrEmpty) {
    // Every row gets position 5 and the discount none, so the shown order cannot come from the
    // stored positions alone.
    db->exec("update doprash set SortNom=5");
    db->exec("update doprash set SortNom=NULL where KodDR=?", {discount});
    DopRaschPanel panel(context, *session);
    const std::vector<qint64> before = keys(panel);
    EXPECT_EQ(before.front(), discount); // no position: first
    // Makes the middle row current; moving it down must swap it with the last shown row even
    // though both stored positions are equal.
    panel.refresh(before[1]);
    panel.moveDownClick();
    EXPECT_EQ(keys(panel), (std::vector<qint64>{before[0], before[2], before[1]}));
    // Two moves up bring before[1] to the top: first back to row 1, then above before[0].
    panel.moveUpClick();
    panel.moveUpClick();
    EXPECT_EQ(keys(panel), (std::vector<qint64>{before[1], before[0], before[2]}));
}

TEST_F(DopRaschPanelTest, AddEditAndDeleteAskForARecalculation) {
    DopRaschPanel panel(context, *session);
    QSignalSpy recalc(&panel, &DopRaschPanel::recalculationNeeded);

    // The add dialog needs only a description to be accepted.
    whenModalOpens<TfmEditDOPRASH>([](TfmEditDOPRASH& d) {
        typeText(d.edNameDR, u("Прочие"));
        d.bbtOk->click();
    });
    // recalculationNeeded carries the added row's key; that row becomes current and goes after all
    // the others.
    panel.sbtAddPROCHRASH->click();
    ASSERT_EQ(recalc.count(), 1);
    const qint64 added = recalc[0][0].toLongLong();
    EXPECT_EQ(panel.currentKodDR(), added);
    EXPECT_EQ(keys(panel).back(), added); // after every other one
    EXPECT_EQ(panel.rowCount(), 4);

    // Double click edits; a cancelled dialog asks for nothing.
    panel.refresh(overheads);
    whenModalOpens<TfmEditDOPRASH>([](TfmEditDOPRASH& d) {
        EXPECT_EQ(d.edNameDR->text(), u("Накладные"));
        d.reject();
    });
    // Emitting rowActivated directly acts as the double click; the rejected dialog emits no
    // recalculation.
    emit panel.grid()->rowActivated(0);
    EXPECT_EQ(recalc.count(), 1);

    // Deleting asks first; with Yes the row leaves the database, and the next row, typed, becomes
    // current and is sent with the signal.
    prompts.answerNext(Answer::Yes);
    panel.sbtDelPROCHRASH->click();
    EXPECT_EQ(readRow(*db, "doprash", overheads).size(), 0);
    ASSERT_EQ(recalc.count(), 2);
    EXPECT_EQ(panel.currentKodDR(), typed); // the next row
    EXPECT_EQ(recalc[1][0].toLongLong(), typed);
    EXPECT_EQ(panel.rowCount(), 3);
}

} // namespace

// The base list of a long estimate opens at its first candidate, and again when another kind
// refills it after the user has scrolled down.
TEST_F(DopRaschTest, TheBaseListShowsItsFirstCandidateWhenFilled) {
    // Thirty more lines make the kind 5 base list taller than its visible area, so its scroll
    // position can be checked.
    for (int i = 0; i < 30; ++i)
        line(item(10 + i), 1);
    // The session is reopened so it sees the added lines.
    session = EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta);
    auto edit = session->editDopRasch(0, 0);
    ASSERT_TRUE(edit);
    // The kind is set on the edit before the dialog is built, so the list is already filled when
    // the dialog is constructed.
    edit->setKind(5);
    auto d = dialog(*edit);
    QListWidget* list = d->chblSpRaschTabl;
    d->show();
    // Lets the shown dialog lay out before the list's geometry is read.
    QApplication::processEvents();
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list must be longer than it shows";
    // The item at the list's top-left corner is row 0, so the list opened scrolled to the top, and
    // row 0 is current.
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 0);
    EXPECT_EQ(list->currentRow(), 0);

    list->scrollToBottom();
    QApplication::processEvents();
    // Kind 6 refills the list after it was scrolled to the bottom; it must again show and select
    // the first row.
    chooseKind(*d, 6);
    QApplication::processEvents();
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 0);
    EXPECT_EQ(list->currentRow(), 0);
    // Ends the edit without saving it.
    edit->cancel();
}

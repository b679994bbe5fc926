/*
 * Drives the reference window TfmRefs through ShowRefs. ShowRefs shows the window modally over a
 * RefsDataset with a filter and returns the chosen key, or 0. The mode string picks the role: the
 * tests pass W to edit, R to pick, RW for both, and RP for a picker with a print button. Each test
 * registers its steps with whenShown before the call, then checks the prompts that ScriptedPrompts
 * recorded and the rows left in a scratch database seeded with three units. press delivers keys to
 * the focused widget, as typing would.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/common/RowSetGridBinder.h"
#include "ui/common/TfmRefs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Runs `step` on the reference window once it is shown modally.
void whenShown(std::function<void(TfmRefs&)> step) {
    test::whenModalOpens<TfmRefs>(std::move(step));
}

class RefsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is emptied first, so the three units are its only rows and counts can be
        // checked.
        db->exec("delete from edizm");
        metre = insertRow(*db, "edizm", {{"NameEI", u("м")}, {"FullNameEI", u("метр")}, {"Arh", false}});
        piece = insertRow(*db, "edizm", {{"NameEI", u("шт")}, {"FullNameEI", u("штука")}, {"Arh", false}});
        litre = insertRow(*db, "edizm", {{"NameEI", u("л")}, {"FullNameEI", u("литр")}, {"Arh", false}});
        // Every prompt goes to the scripted object, which records it and gives back the answers
        // queued for it.
        extras.prompts = &prompts;
        extras.screenWidth = 1920;
    }

    test::ScratchDatabase db;
    ScriptedPrompts prompts;
    RefsExtras extras;
    qint64 metre = 0, piece = 0, litre = 0;
};

TEST_F(RefsWindowTest, DeleteArchivesFirstThenRemovesAndTheListShowsItAtOnce) {
    // The dataset starts closed.
    RefsDataset units(*db, refs::units());
    QString status;
    int rowsAfterArchive = -1;
    whenShown([&](TfmRefs& w) {
        EXPECT_TRUE(w.tbtAdd->isVisible());
        EXPECT_TRUE(w.tbtDel->isVisible());
        EXPECT_FALSE(w.tbtSelect->isVisible());
        ASSERT_NE(w.bbtClose, nullptr);
        w.grid()->locate(piece);
        // Only one answer is queued. The second delete prompt gets No.
        prompts.answerNext(Answer::Yes);
        w.tbtDelClick();
        // Under the filter Arh=False, archiving hides the row at once: two rows remain and the
        // status line counts them.
        rowsAfterArchive = w.grid()->rowCount();
        status = w.statusText();
        // Answering No leaves the row alone.
        w.grid()->locate(litre);
        w.tbtDelClick();
        w.bbtClose->click();
    });
    // The arguments are the title, the dataset, initial key 0, the filter and mode W. An editor
    // closed this way returns 0.
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, 0, "Arh=False", "W", extras), 0);
    EXPECT_EQ(rowsAfterArchive, 2);
    EXPECT_EQ(status, u("Всего записей: 2"));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, u("Удалить запись ?"));
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(prompts.asked()[0].buttons, Buttons::YesNo);
    // The first delete only sets Arh to 1.
    EXPECT_EQ(readRow(*db, "edizm", piece).value("Arh").toInt(), 1);
    EXPECT_EQ(readRow(*db, "edizm", litre).value("Arh").toInt(), 0);
    EXPECT_FALSE(units.isOpen()); // closed before the call, closed after it

    // Unfiltered, the archived unit is there and a second delete removes it.
    units.open();
    whenShown([&](TfmRefs& w) {
        ASSERT_TRUE(w.grid()->locate(piece));
        prompts.answerNext(Answer::Yes);
        w.tbtDelClick();
        EXPECT_EQ(w.grid()->rowCount(), 2);
        w.reject();
    });
    ShowRefs(u("Единицы измерения"), units, 0, "", "W", extras);
    EXPECT_TRUE(readRow(*db, "edizm", piece).isEmpty());
    EXPECT_TRUE(units.isOpen()); // open before the call, open after it
    // ShowRefs leaves no filter on the dataset.
    EXPECT_FALSE(units.isFiltered());
}

TEST_F(RefsWindowTest, PickerReturnsTheChosenKeyAndZeroWhenCancelled) {
    RefsDataset units(*db, refs::units());
    whenShown([&](TfmRefs& w) {
        // In R mode the pick buttons show, the add button doesn't and there is no close button.
        EXPECT_TRUE(w.tbtSelect->isVisible());
        EXPECT_TRUE(w.tbtCancel->isVisible());
        EXPECT_FALSE(w.tbtAdd->isVisible());
        EXPECT_EQ(w.bbtClose, nullptr);
        EXPECT_EQ(w.grid()->currentKey(), piece); // the initial key
        w.tbtCancelClick();
    });
    // Cancel returns 0 whatever row is current.
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, piece, "Arh=False", "R", extras), 0);

    whenShown([&](TfmRefs& w) { w.close(); }); // the window's close box
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, piece, "Arh=False", "R", extras), 0);

    whenShown([&](TfmRefs& w) {
        w.grid()->locate(litre);
        w.tbtSelectClick();
    });
    // Select returns the key of the current row, here litre.
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, piece, "Arh=False", "R", extras), litre);

    // Enter in the list chooses too; an initial key not in the list leaves the first row current.
    whenShown([&](TfmRefs& w) {
        EXPECT_EQ(w.grid()->currentKey(), metre);
        emit w.grid()->rowActivated(w.grid()->currentRow());
    });
    // 99999 isn't in the list, so metre, the first row, is current, and the activation returns it.
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, 99999, "Arh=False", "RW", extras), metre);
}

TEST_F(RefsWindowTest, UnsavedChangesAreAskedAboutOnClose) {
    RefsDataset units(*db, refs::units());
    whenShown([&](TfmRefs& w) {
        w.grid()->locate(metre);
        w.grid()->setCurrentField("FullNameEI");
        // The cell is written through the model. Closing while the change is pending asks whether
        // to save, and Yes writes it to the table.
        w.tbtEditClick();
        auto* model = w.grid()->view()->model();
        const QModelIndex cell = model->index(w.grid()->currentRow(), w.grid()->columnIndex("FullNameEI"));
        w.grid()->commitEdit();
        model->setData(cell, u("метр погонный"), Qt::EditRole);
        prompts.answerNext(Answer::Yes);
        w.bbtClose->click();
    });
    ShowRefs(u("Единицы измерения"), units, 0, "Arh=False", "W", extras);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Данне были изменены. Сохранить изменения?"));
    EXPECT_EQ(readRow(*db, "edizm", metre).value("FullNameEI").toString(), u("метр погонный"));

    // No: the change is dropped; a row added and left untouched is not kept either.
    prompts.clear();
    whenShown([&](TfmRefs& w) {
        w.tbtAddClick();
        w.grid()->commitEdit();
        auto* model = w.grid()->view()->model();
        model->setData(model->index(w.grid()->currentRow(), w.grid()->columnIndex("NameEI")), u("кг"),
                       Qt::EditRole);
        // No drops both the typed name and the added row, so the table keeps its three rows.
        prompts.answerNext(Answer::No);
        w.reject();
    });
    ShowRefs(u("Единицы измерения"), units, 0, "Arh=False", "W", extras);
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(db->scalar("select count(*) from edizm").toInt(), 3);
}

TEST_F(RefsWindowTest, RowsTypedInAreWrittenWhenTheUserMovesOn) {
    // pokaz is emptied so the counts below see only the rows typed here.
    db->exec("delete from pokaz");
    RefsDataset chars(*db, refs::characteristics());
    whenShown([&](TfmRefs& w) {
        w.tbtAddClick();
        w.grid()->commitEdit();
        auto* model = w.grid()->view()->model();
        model->setData(model->index(w.grid()->currentRow(), w.grid()->columnIndex("NamePOK")),
                       u("Срок гарантии"), Qt::EditRole);
        w.tbtAddClick(); // the first row is written before the second starts
        w.grid()->commitEdit();
        model->setData(model->index(w.grid()->currentRow(), w.grid()->columnIndex("NamePOK")), u("Аванс"),
                       Qt::EditRole);
        // Moving back to row 0 writes the second row, so the status line counts two.
        w.grid()->setCurrentRow(0);
        EXPECT_EQ(w.statusText(), u("Всего записей: 2"));
        w.reject();
    });
    // Under the filter VidPOK=2 both typed rows end up with VidPOK 2 in the table. No save
    // question is asked, since nothing is left pending.
    ShowRefs(u("Характеристики договоров"), chars, 0, "VidPOK=2", "W", extras);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(db->scalar("select count(*) from pokaz where VidPOK=2").toInt(), 2);
    EXPECT_EQ(db->scalar("select count(*) from pokaz where NamePOK=?", {u("Аванс")}).toInt(), 1);
}

TEST_F(RefsWindowTest, WidthFollowsTheColumnsAndPrintWarnsWithoutForms) {
    RefsDataset units(*db, refs::units());
    units.open();
    TfmRefs picker(u("Единицы измерения"), units, RefsOptions::parse("R"), extras);
    TfmRefs editor(u("Единицы измерения"), units, RefsOptions::parse("W"), extras);
    // The picker and the editor work out the same column width.
    EXPECT_EQ(picker.columnsWidth(), editor.columnsWidth());
    picker.fitWidth(1920);
    editor.fitWidth(1920);
    // A picker is as wide as its columns plus 30, at least 300. An editor is 23 wider.
    EXPECT_EQ(picker.width(), std::max(picker.columnsWidth() + 30, 300));
    EXPECT_EQ(editor.width(), picker.width() + 23);
    // A smaller limit caps the width: 200 gives 200.
    picker.fitWidth(200);
    EXPECT_EQ(picker.width(), 200);

    TfmRefs printing(u("Шаблоны"), units, RefsOptions::parse("RP"), extras);
    EXPECT_TRUE(printing.tbtPrint->isVisible());
    // With no printed forms, the print button only warns.
    printing.tbtPrintClick();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Не внесены печатные формы!"));
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
}

} // namespace

namespace {

TEST_F(RefsWindowTest, ANumberTypedWrongIsRefusedWithAMessage) {
    db->exec("delete from nds");
    // The only row is a VAT rate of 20.
    const qint64 vat = insertRow(*db, "nds", {{"NameNDS", u("НДС 20%")}, {"ValueNDS", 20.0}, {"Arh", false}});
    RefsDataset rates(*db, refs::vatRates());
    whenShown([&](TfmRefs& w) {
        auto* model = w.grid()->view()->model();
        const QModelIndex cell = model->index(0, w.grid()->columnIndex("ValueNDS"));
        // Text that isn't a number is refused with an error prompt, and the old 20 is shown again.
        model->setData(cell, u("много"), Qt::EditRole);
        EXPECT_EQ(w.grid()->value(0, "ValueNDS").toDouble(), 20.0); // the list shows the old value again
        // The comma decimal is taken as 22.5 and saved on close after the queued Yes.
        model->setData(cell, u("22,5"), Qt::EditRole);
        prompts.answerNext(Answer::Yes); // save the change when closing
        w.bbtClose->click();
    });
    ShowRefs(u("НДС"), rates, 0, "Arh=False", "W", extras);
    // There are two prompts: the error, then the save question.
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.asked()[0].text, u("\"много\" не является правильным числом."));
    EXPECT_DOUBLE_EQ(readRow(*db, "nds", vat).value("ValueNDS").toDouble(), 22.5);
}

} // namespace

namespace {

// Keys as the user presses them, to whatever has the keyboard focus in the window.
void press(TfmRefs& w, int key, const QString& text = {}) {
    // Keys go to the focused widget when it is inside this window, and to the grid's view
    // otherwise, so an open cell editor gets them.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &w) target = w.grid()->view();
    QTest::keyClick(target, Qt::Key(key), Qt::NoModifier);
    // Events are processed before typing, so a focus change such as an editor opening takes effect
    // first.
    QCoreApplication::processEvents();
    for (QChar c : text) { // Cyrillic too, which QTest's own typing does not know
        // Each character is sent as a KeyPress with key code 0 and only the text, to whatever has
        // focus at that moment.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
}

void showAndFocus(TfmRefs& w) {
    // The window is made active and the view focused, so press finds the focus inside the window.
    QApplication::setActiveWindow(&w);
    w.grid()->view()->setFocus();
}

TEST_F(RefsWindowTest, InsThenUpStoresNoBlankRowAndANamelessRowIsRefused) {
    db->exec("delete from nds");
    RefsDataset rates(*db, refs::vatRates());
    whenShown([&](TfmRefs& w) {
        showAndFocus(w);
        // Insert adds a row, and Up straight away leaves it blank, so nothing is stored and no row
        // remains.
        press(w, Qt::Key_Insert);
        // The cursor is in the first editable column, its editor open.
        EXPECT_EQ(w.grid()->currentField(), "NameNDS");
        EXPECT_TRUE(w.binder()->isEditingCell());
        press(w, Qt::Key_Up);
        EXPECT_EQ(w.grid()->rowCount(), 0);

        // A value without a name: the user is told and stays on the row; Escape drops it.
        press(w, Qt::Key_Insert);
        // Tab moves to ValueNDS, where 20 is typed.
        press(w, Qt::Key_Tab, "20");
        EXPECT_EQ(w.grid()->currentField(), "ValueNDS");
        // Up on a row with no name is refused with an error. The binder stays in the Insert state
        // and the row stays listed.
        press(w, Qt::Key_Up);
        EXPECT_EQ(w.binder()->rows().state(), EditableRowSet::State::Insert);
        EXPECT_EQ(w.grid()->rowCount(), 1);
        press(w, Qt::Key_Escape);
        EXPECT_EQ(w.grid()->rowCount(), 0);
        EXPECT_TRUE(w.isVisible());
        press(w, Qt::Key_Escape); // nothing pending: Escape closes as "Закрыть" does
    });
    ShowRefs(u("НДС"), rates, 0, "Arh=False", "W", extras);
    // Nothing was written, and the one error is the only prompt.
    EXPECT_EQ(db->scalar("select count(*) from nds").toInt(), 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.asked()[0].text, u("Поле \"Наименование\" должно быть заполнено."));
}

TEST_F(RefsWindowTest, TabMovesAlongTheNewRowAndUpWritesItAndStaysOnIt) {
    RefsDataset units(*db, refs::units());
    whenShown([&](TfmRefs& w) {
        showAndFocus(w);
        // Insert, then кг, fills NameEI; Tab, then килограмм, fills FullNameEI.
        press(w, Qt::Key_Insert, u("кг"));
        press(w, Qt::Key_Tab, u("килограмм"));
        EXPECT_EQ(w.grid()->currentField(), "FullNameEI");
        // Up writes the new row, making four, and moves to litre, the row above it. The grid and
        // the binder agree on the current key.
        press(w, Qt::Key_Up);
        EXPECT_EQ(w.grid()->rowCount(), 4);
        EXPECT_EQ(w.grid()->currentKey(), litre);
        EXPECT_EQ(w.grid()->currentKey(), w.binder()->rows().currentKey());
        w.reject();
    });
    ShowRefs(u("Единицы измерения"), units, 0, "Arh=False", "W", extras);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(db->scalar("select FullNameEI from edizm where NameEI=?", {u("кг")}).toString(),
              u("килограмм"));
}

TEST_F(RefsWindowTest, DeleteKeyRunsRemoveOutsideACellEditOnly) {
    RefsDataset units(*db, refs::units());
    whenShown([&](TfmRefs& w) {
        showAndFocus(w);
        ASSERT_TRUE(w.grid()->locate(piece));
        prompts.answerNext(Answer::Yes);
        // Outside a cell editor, Delete asks as the delete button does and archives piece, leaving
        // two rows.
        press(w, Qt::Key_Delete);
        EXPECT_EQ(w.grid()->rowCount(), 2);
        // Inside a cell editor Delete belongs to the text.
        w.grid()->setCurrentField("NameEI");
        w.tbtEditClick();
        ASSERT_TRUE(w.binder()->isEditingCell());
        press(w, Qt::Key_Delete);
        EXPECT_EQ(w.grid()->rowCount(), 2);
        press(w, Qt::Key_Escape); // closes the editor
        press(w, Qt::Key_Escape); // drops the row's change
        press(w, Qt::Key_Escape); // closes the window
    });
    // In RW mode, closing with Escape returns 0.
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, 0, "Arh=False", "RW", extras), 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Удалить запись ?"));
    EXPECT_EQ(readRow(*db, "edizm", piece).value("Arh").toInt(), 1);

    // A picker: Escape is "Отменить".
    whenShown([&](TfmRefs& w) {
        showAndFocus(w);
        press(w, Qt::Key_Escape);
    });
    // A picker closed with Escape returns 0, even with litre as the initial key.
    EXPECT_EQ(ShowRefs(u("Единицы измерения"), units, litre, "Arh=False", "R", extras), 0);
}

} // namespace

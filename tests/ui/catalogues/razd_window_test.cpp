/*
 * Tests of the section list TfmRazd in edit and pick modes and the section card TfmEditRAZD, over
 * the sections of one estimate seeded in SetUp. The list shows the estimate's sections together
 * with unattached ones (KodSMETA 0), by NomerRAZD. The card proposes the next number and offers
 * the free ones; moving a row swaps numbers with its neighbour; deleting a section detaches its
 * lines. The picker and card entry points return 0 when nothing is chosen.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/catalogues/Sections.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmRazd.h"
#include "ui/common/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class RazdWindowTest : public ::testing::Test, public test::AppFixture {
protected:
    void SetUp() override {
        db->exec("delete from razd");
        // A section of estimate smeta + 1 and the provisional one with KodSMETA 0 check which
        // sections the list takes. One line of 1500.5 in "Отделка" gives that row a SumPay.
        smeta = insertRow(*db, "smeta", {{"Nomer", 1}});
        first = addSection(*db, smeta, 1, u("Демонтаж"));
        second = addSection(*db, smeta, 2, u("Отделка"));
        fifth = addSection(*db, 0, 5, u("Черновой"));     // provisional: listed with them
        addSection(*db, smeta + 1, 3, u("Другой сметы")); // another estimate's: not listed
        insertRow(*db, "smetrab", {{"KodSMETA", smeta}, {"KodRAZD", second}, {"Pay", 1500.5}});
    }

    QStringList numbers(const TfmRazd& w) const {
        QStringList shown;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            shown << w.grid()->displayText(r, "NomerRAZD");
        return shown;
    }

    qint64 smeta = 0, first = 0, second = 0, fifth = 0;
};

// The largest number is 5, so a new section gets 6. The offer is the gaps 3 and 4 plus 6. Typing
// taken number 2 shows a note naming its owner, and 2 is stored anyway.
TEST_F(RazdWindowTest, NewSectionIsNumberedAfterTheLargestAndTheDropDownOffersTheGaps) {
    TfmRazd w(context, smeta, TfmRazd::Mode::Edit);
    EXPECT_EQ(numbers(w), QStringList({"1", "2", "5"}));
    EXPECT_EQ(w.statusText(), u("Всего записей: 3"));
    // "Демонтаж" has no lines, so its sum cell is blank rather than zero.
    EXPECT_EQ(w.grid()->displayText(0, "SumPay"), ""); // no lines
    EXPECT_FALSE(w.grid()->displayText(1, "SumPay").isEmpty());

    test::whenModalOpens<TfmEditRAZD>([&](TfmEditRAZD& card) {
        EXPECT_EQ(card.windowTitle(), u("Добавить раздел"));
        EXPECT_EQ(card.dbcbehNomerRazd->currentText(), "6");
        EXPECT_EQ(card.offeredNumbers(), QStringList({"3", "4", "6"}));
        EXPECT_TRUE(card.lbNumberTaken->isHidden());
        card.dbcbehNomerRazd->setEditText("2"); // taken: pointed out, stored all the same
        EXPECT_FALSE(card.lbNumberTaken->isHidden());
        EXPECT_EQ(card.lbNumberTaken->text(), u("Номер 2 уже есть у раздела \"Отделка\"."));
        card.dbedNameRAZD->setText(u("Кровля"));
        card.accept();
    });
    w.tbtAdd->trigger();
    const QVariantMap added = readRow(*db, "razd", w.grid()->currentKey());
    EXPECT_EQ(added.value("NameRAZD").toString(), u("Кровля"));
    EXPECT_EQ(added.value("NomerRAZD").toInt(), 2);
    EXPECT_EQ(added.value("KodSMETA").toLongLong(), smeta);
    EXPECT_EQ(w.statusText(), u("Всего записей: 4"));
}

TEST_F(RazdWindowTest, EditingOffersTheFreeNumbersAndMovingExchangesNumbers) {
    // Edit mode shows Close and hides OK and Cancel. The card for "Отделка" does not flag its own
    // number 2 and offers the same free numbers.
    TfmRazd w(context, smeta, TfmRazd::Mode::Edit);
    EXPECT_TRUE(w.tbtClose->isVisible());
    EXPECT_FALSE(w.tbtOk->isVisible());
    EXPECT_FALSE(w.tbtCancel->isVisible());
    w.grid()->locate(second);
    test::whenModalOpens<TfmEditRAZD>([&](TfmEditRAZD& card) {
        EXPECT_EQ(card.windowTitle(), u("Исправить раздел"));
        EXPECT_EQ(card.dbcbehNomerRazd->currentText(), "2");
        EXPECT_TRUE(card.lbNumberTaken->isHidden()); // its own number
        EXPECT_EQ(card.offeredNumbers(), QStringList({"3", "4", "6"}));
        card.dbedNameRAZD->setText(u("Отделка стен"));
        card.accept();
    });
    // In the edit window, activating a row opens the card and refreshes the grid row after saving.
    w.gridRowActivated(); // editing window: a double click edits
    EXPECT_EQ(readRow(*db, "razd", second).value("NameRAZD").toString(), u("Отделка стен"));
    EXPECT_EQ(w.grid()->currentValue("NameRAZD").toString(), u("Отделка стен"));

    w.grid()->locate(first);
    // Moving "Демонтаж" down swaps numbers 1 and 2 with "Отделка" and leaves 5 alone. The current
    // row follows the moved section to row 1.
    w.tbtMoveDown->trigger();
    EXPECT_EQ(readRow(*db, "razd", first).value("NomerRAZD").toInt(), 2);
    EXPECT_EQ(readRow(*db, "razd", second).value("NomerRAZD").toInt(), 1);
    EXPECT_EQ(readRow(*db, "razd", fifth).value("NomerRAZD").toInt(), 5);
    EXPECT_EQ(w.grid()->keyOf(0), second);
    EXPECT_EQ(w.grid()->currentKey(), first);
    w.grid()->locate(fifth);
    w.tbtMoveDown->trigger(); // the last row stays
    EXPECT_EQ(readRow(*db, "razd", fifth).value("NomerRAZD").toInt(), 5);
}

TEST_F(RazdWindowTest, DeletingASectionLeavesItsLinesWithoutOne) {
    TfmRazd w(context, smeta, TfmRazd::Mode::Edit);
    // The question includes "(1)", matching the one line seeded in the section. After deletion
    // that line keeps KodRAZD 0.
    w.grid()->locate(second);
    prompts.answerNext(Answer::Yes);
    w.tbtDel->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.contains("(1)"));
    EXPECT_TRUE(readRow(*db, "razd", second).isEmpty());
    EXPECT_EQ(numbers(w), QStringList({"1", "5"}));
    EXPECT_EQ(readRows(*db, "select KodRAZD from smetrab").at(0).value("KodRAZD").toInt(), 0);
}

TEST_F(RazdWindowTest, PickerChoosesOrGivesZero) {
    // The picker opens on the passed section. Activating a row chooses it, so SelectRazd returns
    // that key.
    test::whenModalOpens<TfmRazd>([&](TfmRazd& w) {
        EXPECT_EQ(w.windowTitle(), u("Выбор раздела"));
        EXPECT_TRUE(w.tbtOk->isVisible());
        EXPECT_FALSE(w.tbtClose->isVisible());
        EXPECT_EQ(w.grid()->currentKey(), second);
        w.gridRowActivated();
    });
    EXPECT_EQ(SelectRazd(context, smeta, second), second);
    test::whenModalOpens<TfmRazd>([&](TfmRazd& w) {
        // Opened with 0, the picker stands on row 0. Cancel returns 0.
        EXPECT_EQ(w.grid()->currentRow(), 0);
        w.tbtCancel->trigger();
    });
    EXPECT_EQ(SelectRazd(context, smeta, 0), 0);
    // An unknown section key returns 0 without showing a card.
    EXPECT_EQ(EditRazd(context, EditMode::Existing, 999999), 0); // no such section: nothing shown
}

} // namespace

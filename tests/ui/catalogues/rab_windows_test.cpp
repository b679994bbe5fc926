/*
 * Tests of the works catalogue TfmRab in browse and pick modes, plus the windows it opens. These
 * are the item card TfmEditRAB with its additional units and indicators page, the reindex dialog
 * TfmRab_Pereind, the work types window TfmTRab, and the TfmRefs pickers. All of them run on the
 * demo database, with a test kind holding one live and one archived item. Handlers for modal
 * windows are registered with whenModalOpens before the call that opens them, and prompt answers
 * are queued with answerNext before the question is asked.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Database.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/RabIndicatorsPage.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/catalogues/TfmRabDopEI.h"
#include "ui/catalogues/TfmRab_Pereind.h"
#include "ui/catalogues/TfmTRab.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// The demo catalogue, with one kind holding a live and an archived item of known prices.
class RabWindowsTest : public ::testing::Test, public test::DemoAppFixture {
protected:
    void SetUp() override {
        // The demo's additional units are removed so the rabdopei counts below start from zero.
        db->exec("delete from rabdopei"); // the demo's additional units are not this fixture's
        // The test kind sits at the top level (ParentKodVR 0) with SortNom 1000. Its key is read
        // from lastInsertId straight after the insert.
        db->exec("insert into vrab (NameVR, ParentKodVR, SortNom) values (?, 0, 1000)",
                 {u("Проверочный вид")});
        kind = db->lastInsertId();
        live = addItem(u("Грунтовка стен"), 100, false);
        archived = addItem(u("Побелка потолка"), 50, true);
    }

    // Adds an item to the test kind and returns its key. The item has unit 1, price pay, BPay 0,
    // no type (TipRAB 0), is shown in the price list, and carries the given archive flag.
    qint64 addItem(const QString& name, double pay, bool arh) {
        db->exec("insert into rab (KodVR, NameRAB, KodEI, Pay, BPay, TipRAB, ShowInPrice, KodNDS, Arh) "
                 "values (?, ?, 1, ?, 0, 0, 1, 0, ?)",
                 {kind, name, pay, arh});
        return db->lastInsertId();
    }
    qint64 count(const QString& sql) { return db->scalar(sql).toLongLong(); }

    qint64 kind = 0, live = 0, archived = 0;
};

TEST_F(RabWindowsTest, BrowsingAndPickingShowTheirOwnCommands) {
    // Browse mode hides OK and Cancel and shows reindex, print and kind-moving commands. It has a
    // close button and the type column.
    TfmRab browse(context, TfmRab::Mode::Browse);
    browse.show();
    EXPECT_EQ(browse.windowTitle(), u(texts::RabCaption));
    EXPECT_FALSE(browse.tbtOk->isVisible());
    EXPECT_FALSE(browse.tbtCancel->isVisible());
    EXPECT_TRUE(browse.tbtPereind->isVisible());
    EXPECT_TRUE(browse.tbtPrint->isVisible());
    EXPECT_TRUE(browse.tbtMoveUpVR->isVisible());
    ASSERT_NE(browse.bbtClose, nullptr);
    EXPECT_TRUE(browse.itemsGrid()->isColumnVisible("NameTipRAB"));
    EXPECT_EQ(browse.statusText(0), u(texts::FilterOff));

    // Pick mode, opened on the live item, inverts those commands. It has no bbtClose at all and
    // hides the type and ShowInPrice columns.
    TfmRab pick(context, TfmRab::Mode::Pick, live);
    pick.show();
    EXPECT_EQ(pick.windowTitle(), u(texts::SelectRabCaption));
    EXPECT_TRUE(pick.tbtOk->isVisible());
    EXPECT_TRUE(pick.tbtCancel->isVisible());
    EXPECT_FALSE(pick.tbtPereind->isVisible());
    EXPECT_FALSE(pick.tbtPrint->isVisible());
    EXPECT_FALSE(pick.tbtMoveDownVR->isVisible());
    EXPECT_EQ(pick.bbtClose, nullptr);
    EXPECT_FALSE(pick.itemsGrid()->isColumnVisible("NameTipRAB"));
    EXPECT_FALSE(pick.itemsGrid()->isColumnVisible("ShowInPrice"));
    // It opens on the item's kind and the item itself.
    EXPECT_EQ(pick.currentKind(), kind);
    EXPECT_EQ(pick.currentItem(), live);
}

TEST_F(RabWindowsTest, PickerReturnsTheChosenItemOrZeroWhenCancelled) {
    // SelectRab returns 0 when cancelled and the current item's key on OK. Here that is live, the
    // item it was opened on.
    test::whenModalOpens<TfmRab>([](TfmRab& w) { w.tbtCancel->trigger(); });
    EXPECT_EQ(SelectRab(context, live), 0);

    test::whenModalOpens<TfmRab>([](TfmRab& w) { w.tbtOk->trigger(); });
    EXPECT_EQ(SelectRab(context, live), live);
}

TEST_F(RabWindowsTest, PickerOnAnArchivedItemStandsOnTheFirstShownItemOfItsKind) {
    // The archived item is not listed outside the archive view, so the window falls back to the
    // first shown item of the same kind, which is live.
    TfmRab pick(context, TfmRab::Mode::Pick, archived);
    pick.show();
    EXPECT_EQ(pick.currentKind(), kind);
    EXPECT_EQ(pick.currentItem(), live);
}

TEST_F(RabWindowsTest, ArchiveViewShowsArchivedItemsWithTheirColumn) {
    TfmRab browse(context, TfmRab::Mode::Pick, live);
    browse.show();
    // Only live shows at first. The archive view adds the archived row and the Arh column, and
    // reports itself in status part 1.
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 1);
    EXPECT_FALSE(browse.itemsGrid()->isColumnVisible("Arh"));
    browse.setArchiveView(true);
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 2);
    EXPECT_TRUE(browse.itemsGrid()->isColumnVisible("Arh"));
    EXPECT_EQ(browse.statusText(1), archiveStatusText(true));
    browse.setArchiveView(false);
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 1);
    EXPECT_FALSE(browse.itemsGrid()->isColumnVisible("Arh"));
}

TEST_F(RabWindowsTest, CardRefusesAnEmptyNameAndANewItemCancelledAsksNothing) {
    const qint64 before = count("select count(*) from rab");
    // OK with an empty name warns once and keeps the card open. Cancelling a new, untouched card
    // then asks nothing more and returns 0 with no row written.
    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        w.accept();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, u(texts::EmptyItemName));
        EXPECT_TRUE(w.isVisible());
        w.reject();
    });
    EXPECT_EQ(EditRab(context, ItemCard::New, kind), 0);
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(count("select count(*) from rab"), before);
}

TEST_F(RabWindowsTest, CancelledCopyAsksWhetherToSave) {
    const qint64 before = count("select count(*) from rab");
    // A copy opens under the add caption. Cancelling it asks UnsavedChanges even though no field
    // was touched. No returns 0 and writes nothing; Yes writes the copy and returns its key.
    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        EXPECT_EQ(w.windowTitle(), u(texts::AddItemCaption));
        prompts.answerNext(Answer::No);
        w.reject();
    });
    EXPECT_EQ(EditRab(context, ItemCard::Copy, live), 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u(texts::UnsavedChanges));
    EXPECT_EQ(count("select count(*) from rab"), before);

    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        prompts.answerNext(Answer::Yes);
        w.reject();
    });
    const qint64 copy = EditRab(context, ItemCard::Copy, live);
    EXPECT_GT(copy, 0);
    EXPECT_EQ(count("select count(*) from rab"), before + 1);
}

// Either decimal separator is a price; a text that is not a number is refused at the field and
// never stored.
TEST_F(RabWindowsTest, PriceFieldsTakeEitherSeparatorAndRefuseText) {
    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        // editingFinished is emitted by hand to run the field check. "abc" warns and puts back the
        // stored 100 shown as "100,00".
        w.payEdit()->setText("abc");
        emit w.payEdit()->editingFinished();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
        EXPECT_EQ(w.payEdit()->text(), "100,00");
        // "12,5" and "7.25" are stored as 12.5 and 7.25, so either separator is accepted.
        w.payEdit()->setText("12,5");
        w.bpayEdit()->setText("7.25");
        w.accept();
    });
    EXPECT_EQ(EditRab(context, ItemCard::Edit, live), live);
    EXPECT_DOUBLE_EQ(db->scalar("select Pay from rab where KodRAB = ?", {live}).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(db->scalar("select BPay from rab where KodRAB = ?", {live}).toDouble(), 7.25);
}

// A unit added with 2,5 main units and no price of its own is priced 2.5 × 100; it stays
// provisional until the card is saved, and a cancelled card takes it away again.
TEST_F(RabWindowsTest, AdditionalUnitsArePricedFromTheItemAndBelongToItOnlyOnceSaved) {
    // The largest KodEI in edizm serves as the extra unit, chosen in the combo by its item data.
    const qint64 pack = db->scalar("select max(KodEI) from edizm").toLongLong();
    // Nested handlers: the card's additional-units click opens TfmRabDopEI, whose add click opens
    // TfmEditRabDopEI. Each handler is registered inside the outer one, before the click that
    // opens its window.
    auto addUnit = [&](TfmEditRAB& card) {
        test::whenModalOpens<TfmRabDopEI>([&](TfmRabDopEI& list) {
            test::whenModalOpens<TfmEditRabDopEI>([&](TfmEditRabDopEI& form) {
                form.unitBox()->setCurrentIndex(form.unitBox()->findData(pack));
                form.cntEdit()->setText("2,5");
                form.accept();
            });
            list.addClick();
            // The list already shows the new unit while the card is still unsaved.
            EXPECT_EQ(list.grid()->rowCount(), 1);
            list.reject();
        });
        card.additionalUnitsClick();
    };
    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        addUnit(w);
        // No answer is queued, so a question here would fail the test. The rabdopei count of 0
        // shows that cancelling removed the provisional unit.
        w.reject(); // nothing else changed: no question
    });
    EXPECT_EQ(EditRab(context, ItemCard::Edit, live), 0);
    EXPECT_EQ(count("select count(*) from rabdopei"), 0);

    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        addUnit(w);
        w.accept();
    });
    EXPECT_EQ(EditRab(context, ItemCard::Edit, live), live);
    // 2.5 main units at the item's price of 100 gives 2.5 × 100 = 250.
    EXPECT_DOUBLE_EQ(db->scalar("select Pay from rabdopei where KodRAB = ?", {live}).toDouble(), 250);
}

TEST_F(RabWindowsTest, ReindexDialogStaysOpenWithoutAKindAndNoCancelsTheRun) {
    // Opened with kind 0, the dialog has no kind chosen. OK warns NoKindChosen and stays open.
    TfmRab_Pereind dialog(context, 0);
    dialog.show();
    dialog.percent()->setValue(10);
    dialog.accept();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u(texts::NoKindChosen));
    EXPECT_TRUE(dialog.isVisible());

    dialog.kinds()->setCurrentIndex(dialog.kinds()->findData(kind));
    // With a kind chosen, answering No to the confirmation closes the dialog, and confirmed()
    // stays false.
    prompts.answerNext(Answer::No);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.confirmed());
}

TEST_F(RabWindowsTest, ReindexFromTheCatalogueRepricesTheKindAndReportsTheCount) {
    TfmRab browse(context, TfmRab::Mode::Browse, live);
    browse.show();
    // Opened from the catalogue standing on live, the dialog preselects live's kind.
    test::whenModalOpens<TfmRab_Pereind>([&](TfmRab_Pereind& d) {
        EXPECT_EQ(d.kinds()->currentData().toLongLong(), kind);
        d.percent()->setValue(10);
        prompts.answerNext(Answer::Yes);
        d.accept();
    });
    browse.reindexClick();
    // 10% on 100 gives 110. The archived item keeps 50, and the report counts the 1 repriced item.
    EXPECT_DOUBLE_EQ(db->scalar("select Pay from rab where KodRAB = ?", {live}).toDouble(), 110);
    EXPECT_DOUBLE_EQ(db->scalar("select Pay from rab where KodRAB = ?", {archived}).toDouble(), 50);
    EXPECT_EQ(prompts.asked().back().text, u("Проиндексировано 1 записей."));
}

TEST_F(RabWindowsTest, WorkTypesDrawTheirColourAndDeletingStandsOnTheNeighbour) {
    db->exec("delete from trab");
    // Three types seeded with SortNom 3, 3 and 7. Color 255 on the first row is drawn as red text
    // in its StColor cell.
    db->exec(
        "insert into trab (KodTR, NameTR, Color, SortNom) values (1, ?, 255, 3), (2, ?, 0, 3), (3, ?, 0, 7)",
        {u("Работы"), u("Материалы"), u("Механизмы")});
    TfmTRab window(context);
    window.show();
    DataGrid* grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    const int colour = grid->columnIndex("StColor");
    EXPECT_EQ(grid->row(0).cellTextColours.at(size_t(colour)), QColor(Qt::red));
    EXPECT_EQ(grid->displayText(0, "StColor"), u(texts::ColourText));

    window.renumberClick();
    // After renumbering, the third row's SortNom reads 3.
    EXPECT_EQ(grid->value(2, "SortNom").toLongLong(), 3);

    grid->locate(3);
    // Two Yes answers are queued because deleting a type asks twice.
    prompts.answerNext(Answer::Yes);
    prompts.answerNext(Answer::Yes);
    window.deleteClick();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentKey(), 2); // the last row left: the one before it
}

// A new item is written before its first indicator, when the user agrees; a group then comes
// in whole behind the item's indicators.
TEST_F(RabWindowsTest, IndicatorsOfANewItemWaitForItToBeWritten) {
    // Every kind-1 indicator, including any from the demo, goes into one group with SortNom equal
    // to its key. members is how many rows the group should bring.
    db->exec("insert into pokaz (NamePOK, VidPOK) values (?, 1), (?, 1)", {u("Площадь"), u("Высота")});
    db->exec("insert into grpok (NameGRPOK) values (?)", {u("Размеры")});
    const qint64 group = db->lastInsertId();
    db->exec("insert into pokingr (KodGRPOK, KodPOK, SortNom) select ?, KodPOK, KodPOK from pokaz where "
             "VidPOK = 1",
             {group});
    const qint64 members = count("select count(*) from pokaz where VidPOK = 1");

    test::whenModalOpens<TfmEditRAB>([&](TfmEditRAB& w) {
        RabIndicatorsPage* page = w.indicatorsPage();
        page->addGroup(); // no name yet: nothing can be written
        EXPECT_EQ(page->grid()->rowCount(), 0);
        w.nameEdit()->setText(u("Окраска окон"));
        // textEdited is emitted by hand because setText does not emit it, and the card reacts to
        // that signal.
        emit w.nameEdit()->textEdited(w.nameEdit()->text());
        // This Yes answers the question to write the new item first. The picker then chooses the
        // group, and all its members are added.
        prompts.answerNext(Answer::Yes);
        test::whenModalOpens<TfmRefs>([&](TfmRefs& list) {
            list.grid()->locate(group);
            list.tbtSelectClick();
        });
        page->addGroup();
        EXPECT_EQ(page->grid()->rowCount(), members);
        w.accept();
    });
    const qint64 key = EditRab(context, ItemCard::New, kind);
    EXPECT_GT(key, 0);
    // The saved item keeps exactly one rabpok row per group member.
    EXPECT_EQ(db->scalar("select count(*) from rabpok where KodRAB = ?", {key}).toLongLong(), members);
}

// Deleting the last kind of the tree leaves the tree re-read and standing on the row above it.
TEST_F(RabWindowsTest, DeletedKindLeavesTheTreeOnItsNeighbour) {
    db->exec("insert into vrab (NameVR, ParentKodVR, SortNom) values (?, 0, 1001)", {u("Пустой вид")});
    const qint64 empty = db->lastInsertId();
    TfmRab browse(context, TfmRab::Mode::Browse);
    browse.show();
    // reread stands the tree on the empty kind (SortNom 1001), just below the test kind (SortNom
    // 1000). Focusing the tree makes deleteClick act on kinds.
    browse.reread(empty, 0);
    ASSERT_EQ(browse.currentKind(), empty);
    browse.setKindsFocused(true);
    prompts.answerNext(Answer::Yes);
    browse.deleteClick();
    EXPECT_TRUE(db->scalar("select KodVR from vrab where KodVR = ?", {empty}).isNull());
    EXPECT_EQ(browse.kindsTree()->findItems(u("Пустой вид"), Qt::MatchRecursive).size(), 0);
    EXPECT_EQ(browse.currentKind(), kind);
}

// The type filter asks for the type; a cancelled pick leaves the filter as it was, a chosen one
// keeps applying while the user moves between kinds.
TEST_F(RabWindowsTest, TypeFilterKeepsItsTypeAcrossKinds) {
    // The smallest type key is given to live, and the new item has no type. Only live passes the
    // filter once it is set.
    const qint64 works = db->scalar("select min(KodTR) from trab").toLongLong();
    const QString worksName = db->scalar("select NameTR from trab where KodTR = ?", {works}).toString();
    db->exec("update rab set TipRAB = ? where KodRAB = ?", {works, live});
    addItem(u("Шпатлевка"), 70, false); // no type
    TfmRab browse(context, TfmRab::Mode::Browse, live);
    browse.show();
    ASSERT_EQ(browse.itemsGrid()->rowCount(), 2);

    // A cancelled type pick leaves the filter off and both items listed.
    test::whenModalOpens<TfmRefs>([](TfmRefs& list) { list.tbtCancelClick(); });
    browse.filterByTypeClick();
    EXPECT_EQ(browse.statusText(0), u(texts::FilterOff));
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 2);

    test::whenModalOpens<TfmRefs>([&](TfmRefs& list) {
        list.grid()->locate(works);
        list.tbtSelectClick();
    });
    browse.filterByTypeClick();
    EXPECT_EQ(browse.statusText(0), filterStatusText(worksName, true));
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 1);
    // Moving to kind -1 and back to the test kind keeps the filter and its status text.
    browse.reread(-1, 0);
    browse.reread(kind, 0);
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 1);
    EXPECT_EQ(browse.statusText(0), filterStatusText(worksName, true));

    // filterAllClick clears the type filter and lists both items again.
    browse.filterAllClick();
    EXPECT_EQ(browse.itemsGrid()->rowCount(), 2);
}

} // namespace

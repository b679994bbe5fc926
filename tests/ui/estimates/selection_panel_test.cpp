/*
 * Exercises the catalogue selection panel placed in a dialog next to a default OK button, over a
 * catalogue of kinds and items written straight into the database. Tests drive it as a user does:
 * the search bar, the type filter, the by-kind switch on the settings page, keys, mouse, the popup
 * menu and drags. They then check which item keys the grid shows, which item and kind are current,
 * and what pickRequested carries. The fixture's SetUp must run openData only after the rows exist,
 * since the panel reads the catalogue then. Prompts record warnings and notices for the search
 * tests.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "support/AppFixture.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/KindsTreeWidget.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/common/DataGrid.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/RabDrag.h"
#include "ui/estimates/SelectionPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zarbin;
namespace t = estimate_window_texts::podbor;

namespace {

// A small catalogue: two top kinds and a sub-kind of the first, two work types, one archived item.
// The search list runs: Отделка's items, Электрика's, then Стены' (top kinds first, then sub-kinds).
class SelectionPanelTest : public ::testing::Test, public test::AppFixture {
protected:
    // Work types are taken from the database's existing trab rows: the lowest and highest keys
    // give two types without knowing them in advance.
    void SetUp() override {
        typeA = db->scalar("select min(KodTR) from trab").toLongLong();
        typeB = db->scalar("select max(KodTR) from trab").toLongLong();
        // The sort numbers set the kinds' order; Стены is a sub-kind of Отделка.
        finishing = addKind(u("Отделка"), 0, 1);
        electrics = addKind(u("Электрика"), 0, 2);
        walls = addKind(u("Стены"), finishing, 3);
        floorPrimer = addItem(finishing, u("Грунтовка пола"), typeA);
        paint = addItem(finishing, u("Покраска стен"), typeB);
        // An archived item, kept out of every list the panel shows.
        addItem(finishing, u("Грунтовка старая"), typeA, true);
        cable = addItem(electrics, u("Прокладка кабеля"), typeA);
        socket = addItem(electrics, u("Установка розетки"), typeB);
        wallPrimer = addItem(walls, u("Грунтовка стен"), typeA);
        putty = addItem(walls, u("Шпаклёвка стен"), typeB);

        // The panel sits in a shown dialog with a default OK button, so the tests can check that
        // Enter in the panel never presses it.
        host.resize(320, 520);
        auto* layout = new QVBoxLayout(&host);
        panel = new SelectionPanel(context, &host);
        layout->addWidget(panel);
        okButton = new QPushButton("OK", &host);
        okButton->setDefault(true);
        layout->addWidget(okButton);
        host.show();
        // Reads the catalogue; it comes after the rows above so they are in the panel.
        panel->openData();
    }

    qint64 addKind(const QString& name, qint64 parent, int sortNom) {
        db->exec("insert into vrab (NameVR, ParentKodVR, SortNom) values (?, ?, ?)", {name, parent, sortNom});
        return db->lastInsertId();
    }
    // Every item gets unit 1 and price 100, the price the column-width test relies on.
    qint64 addItem(qint64 kind, const QString& name, qint64 type, bool arh = false) {
        db->exec("insert into rab (KodVR, NameRAB, KodEI, Pay, BPay, TipRAB, ShowInPrice, KodNDS, Arh) "
                 "values (?, ?, 1, 100, 0, ?, 1, 0, ?)",
                 {kind, name, type, arh});
        return db->lastInsertId();
    }
    // The shown keys are sorted so comparisons do not depend on the grid's row order.
    std::vector<qint64> shownItems() const {
        std::vector<qint64> keys;
        for (int row = 0; row < panel->itemsGrid()->rowCount(); ++row)
            keys.push_back(panel->itemsGrid()->keyOf(row));
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    void search(const QString& typed) {
        // Opens the search bar only when it is hidden, since clicking the button again would close
        // it.
        if (!panel->isSearchShown()) panel->sbtSearch->click();
        panel->searchEdit()->clear();
        // Typed key by key, as the user types (Cyrillic letters have no key codes of their own).
        for (const QChar letter : typed)
            QTest::sendKeyEvent(QTest::Click, panel->searchEdit(), Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
    }
    // Returns the text of the latest prompt, or an empty string when none was raised.
    QString lastMessage() const { return prompts.asked().empty() ? QString() : prompts.asked().back().text; }
    // Chooses "Отобрать по типу" as the user does.
    void chooseType(qint64 kodTR) {
        const int index = panel->cbTypeFilter->findData(kodTR);
        ASSERT_GE(index, 0);
        panel->cbTypeFilter->setCurrentIndex(index);
        // Setting the index alone is not enough: the panel filters on the activated signal, as a
        // user's choice emits it.
        emit panel->cbTypeFilter->activated(index);
    }
    // Switches "by kind" as the user does: the box on the settings page, then back to the list.
    void switchByKind(bool on) {
        // The check box lives on the second page; going back to the first page shows the list
        // again.
        panel->pages()->setCurrentIndex(1);
        panel->chbViewByKind->setChecked(on);
        panel->pages()->setCurrentIndex(0);
    }

    QDialog host;
    SelectionPanel* panel = nullptr;
    QPushButton* okButton = nullptr;
    qint64 typeA = 0, typeB = 0, finishing = 0, electrics = 0, walls = 0;
    qint64 floorPrimer = 0, paint = 0, cable = 0, socket = 0, wallPrimer = 0, putty = 0;
};

// All six live items are shown and the archived one is not.
TEST_F(SelectionPanelTest, OpensOnEveryLiveItemGroupedByKindWithItsSettingsAtTheirDefaults) {
    EXPECT_EQ(shownItems(), (std::vector<qint64>{floorPrimer, paint, cable, socket, wallPrimer, putty}));
    EXPECT_TRUE(panel->itemsGrid()->isGrouped());
    EXPECT_FALSE(panel->kindsTree()->isVisible());
    EXPECT_FALSE(panel->openDialogOnPick());
    EXPECT_DOUBLE_EQ(panel->quantity(), 1);
    EXPECT_TRUE(panel->sumRepeats());
    EXPECT_FALSE(panel->viewByKind());
    EXPECT_EQ(panel->cbTypeFilter->currentText(), u(t::AllTypes));
    // One entry for all types, then one for each row of trab.
    EXPECT_EQ(panel->cbTypeFilter->count(), 1 + db->scalar("select count(*) from trab").toInt());
}

TEST_F(SelectionPanelTest, SwitchingToByKindShowsTheTreeAndTheCurrentKindsItemsOnly) {
    // The spy checks that the switch is announced once per change, with the new state as its
    // argument.
    QSignalSpy switched(panel, &SelectionPanel::viewByKindChanged);
    switchByKind(true);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_TRUE(panel->kindsTree()->isVisible());
    EXPECT_EQ(panel->currentKind(), finishing);
    EXPECT_EQ(shownItems(), (std::vector<qint64>{floorPrimer, paint}));

    // Choosing a kind shows its own items only, not those of its sub-kinds or its parent.
    panel->kindsTree()->setCurrentItem(panel->kindsTree()->kindItem(walls));
    EXPECT_EQ(shownItems(), (std::vector<qint64>{wallPrimer, putty}));

    switchByKind(false);
    EXPECT_FALSE(panel->kindsTree()->isVisible());
    EXPECT_EQ(shownItems().size(), 6u);
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(SelectionPanelTest, TypeFilterLimitsTheItemsAndAllTypesLiftsIt) {
    // Type B items are paint, socket and putty.
    chooseType(typeB);
    EXPECT_EQ(shownItems(), (std::vector<qint64>{paint, socket, putty}));
    switchByKind(true);
    panel->kindsTree()->setCurrentItem(panel->kindsTree()->kindItem(electrics));
    EXPECT_EQ(shownItems(), (std::vector<qint64>{socket}));
    // Choosing 0 (all types) lifts the filter; within Электрика both items are shown again.
    chooseType(0);
    EXPECT_EQ(shownItems(), (std::vector<qint64>{cable, socket}));
    // setTypeFilter applies a filter from code without the user's choice.
    panel->setTypeFilter(typeA);
    EXPECT_EQ(shownItems(), (std::vector<qint64>{cable}));
}

// A long work type name is cut to a capped column rather than taking the room of the item names;
// the price keeps the width its dearest amount needs.
TEST_F(SelectionPanelTest, LongTypeNamesAreCutNotTheItemNames) {
    const QString longType = u("Специальные монтажные и пусконаладочные работы");
    db->exec("update trab set NameTR=? where KodTR=?", {longType, typeA});
    // The rename happens after the panel read the catalogue, so a refresh is needed before the
    // widths reflect it.
    panel->refreshCatalogue();
    DataGrid* grid = panel->itemsGrid();
    const QFontMetrics metrics(grid->view()->font());
    // The type column stays narrower than half the long name's width, while the item name column
    // is at least as wide.
    EXPECT_LT(grid->columnWidth("NameTipRAB"), metrics.horizontalAdvance(longType) / 2);
    EXPECT_GE(grid->columnWidth("NameRAB"), grid->columnWidth("NameTipRAB"));
    // Every item costs 100, so the price column must fit "100.00".
    EXPECT_GE(grid->columnWidth("Pay"), metrics.horizontalAdvance(u("100.00")));
}

TEST_F(SelectionPanelTest, QuantityTakesEitherDecimalSeparatorAndRefusesText) {
    for (const QString& typed : {QString("2,5"), QString("2.5")}) {
        panel->ehdbnedCount->selectAll();
        QTest::keyClicks(panel->ehdbnedCount, typed);
        // interpretText commits the typed text to the value, as leaving the field would.
        panel->ehdbnedCount->interpretText();
        EXPECT_DOUBLE_EQ(panel->quantity(), 2.5) << typed.toStdString();
    }
    // validate is called directly to show that letters are refused outright.
    int pos = 0;
    QString text = "abc";
    EXPECT_EQ(panel->ehdbnedCount->validate(text, pos), QValidator::Invalid);
}

TEST_F(SelectionPanelTest, SearchLowerCasesTheTextAndWalksTheListWithoutWrapping) {
    // An empty or blank text is not searched for.
    for (const QString& blank : {QString(), QString("   ")}) {
        // Both an empty text and one of spaces only give a warning.
        search(blank);
        panel->findNext();
        EXPECT_EQ(lastMessage(), u(t::NoSearchText));
        EXPECT_EQ(prompts.asked().back().kind, MessageKind::Warning);
    }
    // The prompts are cleared so the later checks see only the search's own messages.
    prompts.clear();

    QSignalSpy okClicked(okButton, &QPushButton::clicked);
    // Typed in capitals, the text is lower-cased in the box.
    search(u("ГРУНТ"));
    EXPECT_EQ(panel->searchEdit()->text(), u("грунт"));
    // After a change of the text the search starts below the first row of the list, which is
    // Грунтовка пола itself.
    QTest::keyClick(panel->searchEdit(), Qt::Key_Return);
    // In list order the next match after Грунтовка пола is Грунтовка стен in Стены, past
    // Электрика's items.
    EXPECT_EQ(panel->currentKodRab(), wallPrimer);
    EXPECT_EQ(okClicked.count(), 0); // Enter in the search box searches, and only that
    panel->findNext();               // nothing further (the archived item is not in the list): no wrapping
    EXPECT_EQ(lastMessage(), u(t::NoMatch));
    EXPECT_EQ(prompts.asked().back().kind, MessageKind::Information);
    EXPECT_EQ(panel->currentKodRab(), wallPrimer);
    // Searching back from Грунтовка стен reaches Грунтовка пола; a second step back finds nothing
    // and the current item stays.
    panel->findPrevious();
    EXPECT_EQ(panel->currentKodRab(), floorPrimer);
    prompts.clear();
    panel->findPrevious();
    EXPECT_EQ(lastMessage(), u(t::NoMatch));
    EXPECT_EQ(panel->currentKodRab(), floorPrimer);
}

TEST_F(SelectionPanelTest, SearchByKindPositionsTheTreeOnTheFoundKindAndOpensIt) {
    switchByKind(true);
    // Collapsing the tree makes the check below show that finding an item in a sub-kind expands
    // its parent.
    panel->kindsTree()->collapseAll();
    search(u("розетк"));
    panel->findNext();
    EXPECT_EQ(panel->currentKind(), electrics);
    EXPECT_EQ(panel->currentKodRab(), socket);
    search(u("шпакл"));
    panel->findNext();
    EXPECT_EQ(panel->currentKind(), walls);
    EXPECT_EQ(panel->currentKodRab(), putty);
    // Стены is under Отделка, so finding putty opens Отделка in the tree.
    EXPECT_TRUE(panel->kindsTree()->kindItem(finishing)->isExpanded());
    EXPECT_TRUE(prompts.asked().empty());

    // Hiding the bar closes the list; showing it again starts from its first row.
    panel->sbtSearch->click();
    EXPECT_FALSE(panel->isSearchShown());
    // The text "шпакл" is still in the box, so the walk from the first row finds putty again
    // without a notice.
    panel->sbtSearch->click();
    panel->findNext();
    EXPECT_EQ(panel->currentKodRab(), putty);
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(SelectionPanelTest, EnterAndDoubleClickPickThroughTheDialogWhenAskedOrShiftIsHeld) {
    struct Case {
        bool setting;
        Qt::KeyboardModifiers modifiers;
        bool withDialog;
    };
    // A pick goes through the dialog when the setting is on or Shift is held; only both off picks
    // directly.
    const Case cases[] = {{false, Qt::NoModifier, false},
                          {false, Qt::ShiftModifier, true},
                          {true, Qt::NoModifier, true},
                          {true, Qt::ShiftModifier, true}};
    QSignalSpy picked(panel, &SelectionPanel::pickRequested);
    QSignalSpy okClicked(okButton, &QPushButton::clicked);
    QTreeView* view = panel->itemsGrid()->view();
    // Cable is made current so Enter and the double-click both act on it.
    ASSERT_TRUE(panel->itemsGrid()->locate(cable));
    for (const Case& c : cases) {
        // The trace names the case's position in the table.
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        panel->chbOpenInsForm->setChecked(c.setting);
        picked.clear();
        QTest::keyClick(view, Qt::Key_Return, c.modifiers);
        const QRect cell = view->visualRect(view->currentIndex());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, c.modifiers, cell.center());
        // Enter and the double-click each emit one pick, so every case expects exactly two.
        ASSERT_EQ(picked.count(), 2);
        for (const auto& signal : picked) {
            EXPECT_EQ(signal.at(0).toLongLong(), cable);
            EXPECT_EQ(signal.at(1).toBool(), c.withDialog) << c.setting << " " << int(c.modifiers);
        }
    }
    // Enter in the lists never reaches the window's default button.
    switchByKind(true);
    // Enter in the kinds tree must not press the dialog's default button or close the dialog.
    QTest::keyClick(panel->kindsTree(), Qt::Key_Return);
    EXPECT_EQ(okClicked.count(), 0);
    EXPECT_TRUE(host.isVisible());

    // A read-only estimate takes nothing from the panel.
    panel->setReadOnly(true);
    // In read-only mode Enter on the list emits no pick.
    picked.clear();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(SelectionPanelTest, PopupAddsWithOrWithoutTheDialogAndEditsTheItemKeepingThePlace) {
    ASSERT_TRUE(panel->itemsGrid()->locate(socket));
    QMenu menu;
    // The popup is filled from the current item; separators are left out of the comparison.
    panel->fillPopup(menu);
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{u(t::AddToEstimate), u(t::AddWithCount), u(t::EditItem)}));

    QSignalSpy picked(panel, &SelectionPanel::pickRequested);
    // The plain add picks without the dialog, the add with count through it.
    panel->miAddToEstimate->trigger();
    panel->miAddWithCount->trigger();
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0), (QList<QVariant>{socket, false}));
    EXPECT_EQ(picked.at(1), (QList<QVariant>{socket, true}));

    // The item editor renames the item; textEdited is emitted by hand because setText does not
    // emit it.
    test::whenModalOpens<TfmEditRAB>([](TfmEditRAB& w) {
        w.nameEdit()->setText(u("Установка розетки двойной"));
        emit w.nameEdit()->textEdited(w.nameEdit()->text());
        w.accept();
    });
    panel->miEditItem->trigger();
    // After the edit the panel stays on the same item and shows its new name.
    EXPECT_EQ(panel->currentKodRab(), socket);
    EXPECT_EQ(panel->itemsGrid()->currentValue("NameRAB").toString(), u("Установка розетки двойной"));

    // The popup is refilled in read-only mode: adding is disabled, but the item can still be
    // edited.
    panel->setReadOnly(true);
    panel->fillPopup(menu);
    EXPECT_FALSE(panel->miAddToEstimate->isEnabled());
    EXPECT_FALSE(panel->miAddWithCount->isEnabled());
    EXPECT_TRUE(panel->miEditItem->isEnabled());
}

TEST_F(SelectionPanelTest, RefreshRereadsTheCatalogueKeepingKindAndItem) {
    switchByKind(true);
    panel->kindsTree()->setCurrentItem(panel->kindsTree()->kindItem(walls));
    ASSERT_TRUE(panel->itemsGrid()->locate(putty));
    // An item and a kind name change made in the database after the panel read it.
    const qint64 added = addItem(walls, u("Армирование стен"), typeA);
    db->exec("update vrab set NameVR=? where KodVR=?", {u("Стены и перегородки"), walls});

    // Refresh rereads both the tree and the list, keeping the current kind and item.
    panel->sbtRefresh->click();
    EXPECT_EQ(panel->currentKind(), walls);
    EXPECT_EQ(panel->kindsTree()->currentItem()->text(0), u("Стены и перегородки"));
    EXPECT_EQ(panel->currentKodRab(), putty);
    EXPECT_EQ(shownItems(), (std::vector<qint64>{wallPrimer, putty, added}));
}

TEST_F(SelectionPanelTest, DragCarriesTheSelectedItems) {
    DataGrid* grid = panel->itemsGrid();
    QTreeView* view = grid->view();
    ASSERT_TRUE(grid->locate(cable));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier); // Прокладка кабеля and Установка розетки
    EXPECT_EQ(panel->selectedKodRabs(), (QList<qint64>{cable, socket}));

    // The grid model's own drag data and the panel's dragData must both decode to the same two
    // item keys.
    std::unique_ptr<QMimeData> dragged(view->model()->mimeData(view->selectionModel()->selectedIndexes()));
    EXPECT_EQ(rabsFromDrag(dragged.get()), (QList<qint64>{cable, socket}));
    std::unique_ptr<QMimeData> own(panel->dragData());
    EXPECT_EQ(rabsFromDrag(own.get()), (QList<qint64>{cable, socket}));
    EXPECT_TRUE(view->dragEnabled());
    // Read-only turns dragging off in the list.
    panel->setReadOnly(true);
    EXPECT_FALSE(view->dragEnabled());
}

} // namespace

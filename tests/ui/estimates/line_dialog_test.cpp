/*
 * Exercises the estimate-line dialog against a stored estimate opened in an EstimateSession, with
 * a small catalogue written straight into the database. Each test builds a line with the session's
 * newLine, opens the dialog on it, and acts through widgets, actions, keys or the handlers the
 * widgets call. It then checks the dialog's working copy of the line and what its fields show.
 * Modal editors and pickers opened by the dialog are answered through whenModalOpens, registered
 * before the action that opens them. Warnings are read back from the fixture's prompts.
 */
#include "core/base/AppContext.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/LibSQL.h"
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateSession.h"
#include "support/AppFixture.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/ItemLookupBox.h"
#include "ui/estimates/LineDialogFields.h"
#include "ui/estimates/TfmEditSMETRAB.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zarbin;
using test::whenModalOpens;

namespace {

// A stored estimate and a catalogue of three items: bricks (100.00 a piece, 950.00 a pack of ten),
// cement (40.00 a bag) and an archived one.
struct LineDialogTest : ::testing::Test, test::EstimateFixture, test::ContextParts {
    // Bases are built in the order they are listed, so ContextParts is built after the
    // EstimateFixture whose database and directory it is given.
    LineDialogTest() : ContextParts(*db, prompts, db.dir.path()) {}

    // Keys of the rows SetUp writes; they stay 0 until SetUp runs.
    qint64 piece = 0, pack = 0, bag = 0;
    qint64 bricks = 0, cement = 0, archived = 0;
    std::unique_ptr<EstimateSession> session;

    void SetUp() override {
        piece = insertRow(*db, "edizm", {{"NameEI", u("шт")}});
        pack = insertRow(*db, "edizm", {{"NameEI", u("уп")}});
        bag = insertRow(*db, "edizm", {{"NameEI", u("мешок")}});
        const qint64 kind = insertRow(*db, "vrab", {{"NameVR", u("Материалы")}, {"SortNom", 1}});
        bricks = namedItem(u("Кирпич"), 100, piece, kind);
        cement = namedItem(u("Цемент"), 40, bag, kind);
        archived = namedItem(u("Кирпич старый"), 10, piece, kind, true);
        // A second unit for bricks, a pack of ten at 950.00; it is why the bricks' unit list holds
        // two entries.
        insertRow(*db, "rabdopei", {{"KodRAB", bricks}, {"KodEI", pack}, {"Cnt", 10.0}, {"Pay", 950.0}});
        // Opens the fixture's stored estimate; the ASSERT ends the test at once if the session
        // cannot be opened, since every dialog needs it.
        session = EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta);
        ASSERT_TRUE(session);
    }

    // An archived item (arh true) stays in the table but is left out of the item list offered by
    // the dialog.
    qint64 namedItem(const QString& name, double pay, qint64 unit, qint64 kind, bool arh = false) {
        return insertRow(*db, "rab",
                         {{"NameRAB", name}, {"Pay", pay}, {"KodEI", unit}, {"KodVR", kind}, {"Arh", arh}});
    }

    // adding decides where the focus starts (quantity or item); readOnly disables editing. Only
    // the launcher test checks the window title.
    std::unique_ptr<TfmEditSMETRAB> dialog(const QVariantMap& line, bool adding = true,
                                           bool readOnly = false) {
        return std::make_unique<TfmEditSMETRAB>(context, *session, line,
                                                LineDialogOptions{u("x"), adding, readOnly});
    }
    // Reads a column of the dialog's working line; a column the line lacks reads as 0.
    static double value(const TfmEditSMETRAB& d, const char* column) {
        return d.line().value(column).toDouble();
    }
    // Calls the dialog's handler with the combo index of the unit, as a choice in the unit list
    // would; findData gives -1 for a unit not in the list.
    static void chooseUnit(TfmEditSMETRAB& d, qint64 kodEI) { d.unitChosen(d.ehlcbEdIzm->findData(kodEI)); }
};

// A new line on bricks with no section (0) starts with quantity 1, so price and cost are both the
// main unit's 100.00.
TEST_F(LineDialogTest, AddingStartsOnTheItemWithItsMainUnitAndPriceAndTheFocusOnTheQuantity) {
    auto d = dialog(session->newLine(bricks, 0));
    EXPECT_EQ(d->dblcbNameRAB->currentKey(), bricks);
    EXPECT_EQ(d->dblcbNameRAB->currentText(), u("Кирпич"));
    EXPECT_FALSE(d->dblcbNameRAB->isLoaded()); // the catalogue is read when the item is entered
    EXPECT_EQ(d->ehneCount->value(), 1.0);
    EXPECT_EQ(d->ehlcbEdIzm->currentText(), u("шт"));
    EXPECT_EQ(d->ehlcbEdIzm->count(), 2); // the main unit, then the pack
    EXPECT_EQ(d->ehedPayInPrice->text(), "100.00");
    EXPECT_EQ(d->ehdbedPay->text(), "100.00");
    d->show();
    test::waitUntil([&] { return d->focusWidget() == d->ehneCount; }, "the focus on the quantity");

    // Editing, the focus is on the item.
    auto edit = dialog(session->newLine(bricks, 0), false);
    // Opened for editing, the dialog puts the focus on the item and reads the catalogue
    // afterwards, so the check waits for the load.
    edit->show();
    test::waitUntil([&] { return edit->focusWidget() == edit->dblcbNameRAB; }, "the focus on the item");
    test::waitUntil([&] { return edit->dblcbNameRAB->isLoaded(); }, "the items read");
    EXPECT_EQ(edit->dblcbNameRAB->currentIndex(), 0);
    EXPECT_EQ(edit->dblcbNameRAB->currentText(), u("Кирпич"));
}

TEST_F(LineDialogTest, TheItemListHoldsTheLiveCatalogueAndTypingNarrowsIt) {
    auto d = dialog(session->newLine(bricks, 0));
    EXPECT_EQ(d->dblcbNameRAB->itemCountInList(), 2); // the archived item is not offered
    EXPECT_EQ(d->dblcbNameRAB->choice(0)->kind, u("Материалы"));
    EXPECT_EQ(d->dblcbNameRAB->narrowedNames(u("мент")), QStringList{u("Цемент")});
    EXPECT_EQ(d->dblcbNameRAB->model()->headerData(0, Qt::Horizontal).toString(),
              u("Нименовние работ/материалов"));

    // A line on an archived item still shows it.
    QVariantMap old = session->newLine(archived, 0);
    // The archived item is not in the list, yet the line's own name is still shown.
    EXPECT_EQ(dialog(old)->dblcbNameRAB->currentText(), u("Кирпич старый"));

    // Choosing another item takes its unit and price; the cost follows the quantity.
    d->ehneCount->setValue(3);
    // Index 1 is cement, since the list holds only bricks and cement; with quantity 3 the cost
    // becomes 3 × 40.00 = 120.00, and cement has only its bag unit.
    emit d->dblcbNameRAB->activated(1);
    EXPECT_EQ(d->line().value("KodRAB").toLongLong(), cement);
    EXPECT_EQ(d->line().value("KodEI").toLongLong(), bag);
    EXPECT_DOUBLE_EQ(value(*d, "Pay"), 120.0);
    EXPECT_EQ(d->ehlcbEdIzm->count(), 1);
    EXPECT_EQ(d->ehdbedPay->text(), "120.00");
}

// The fields' rules as the user acts, each from a line of 2 bricks at 100.00 costing 200.00.
TEST_F(LineDialogTest, UnitPriceQuantityAndManualRules) {
    // Each case names its step, whether the line starts manual, the user's action, and the price,
    // cost and unit expected afterwards.
    struct Case {
        const char* what;
        bool manual;
        std::function<void(TfmEditSMETRAB&)> act;
        double payInPrice, pay;
        qint64 unit; // 0: the piece
    };
    // Worked numbers: the pack gives 2 × 950 = 1900; a manual line keeps 100 and 200; a typed 12.5
    // gives 2 × 12.5 = 25; 0.33333 pieces at 100 give 33.333.
    const std::vector<Case> cases = {
        {"an additional unit takes its price", false, [&](auto& d) { chooseUnit(d, pack); }, 950, 1900, 0},
        {"a manual line keeps its price for another unit", true, [&](auto& d) { chooseUnit(d, pack); }, 100,
         200, 0},
        {"F3 takes the unit's price, manual or not", true,
         [&](auto& d) {
             // A typed price of 120 is replaced by the unit's 100 when F3 is triggered, so the
             // cost returns to 2 × 100 = 200.
             d.payInPriceEdited(120);
             d.actRefreshPrice->trigger();
         },
         100, 200, 0},
        {"a typed price gives the cost", false, [](auto& d) { d.payInPriceEdited(12.5); }, 12.5, 25, 0},
        {"a typed cost with quantity 0 stays", false,
         [](auto& d) {
             // With the quantity at 0, a typed cost of 777.77 is not recomputed to 0 × 5 when the
             // price then changes.
             d.countChanged(0);
             d.payEdited(777.77);
             d.payInPriceEdited(5);
         },
         5, 777.77, 0},
        {"a fractional quantity", false, [](auto& d) { d.countChanged(0.33333); }, 100, 33.333, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh line and dialog, so no case sees another's changes.
        QVariantMap line = session->newLine(bricks, 0);
        line["Count"] = 2.0;
        line["Pay"] = 200.0;
        line["RuchEdit"] = c.manual;
        auto d = dialog(line, false);
        c.act(*d);
        EXPECT_DOUBLE_EQ(value(*d, "PayInPrice"), c.payInPrice);
        // The cost is compared with a tolerance because the fractional case yields 33.333, which
        // is not exact in binary.
        EXPECT_NEAR(value(*d, "Pay"), c.pay, 1e-9);
        if (c.unit) {
            EXPECT_EQ(d->line().value("KodEI").toLongLong(), c.unit);
        }
    }
    // None of the actions above may raise a prompt.
    EXPECT_EQ(prompts.asked().size(), 0u);
}

// The units list names each unit with its price; the price and the cost are shown grouped like the
// totals while they are not being typed in, and bare once the field is entered.
TEST_F(LineDialogTest, UnitsShowTheirPricesAndAmountsAreGrouped) {
    // Under the Russian locale the decimal separator is a comma; the group separator is read from
    // QLocale() rather than written out.
    const test::LocaleGuard russian("ru_RU");
    QVariantMap line = session->newLine(bricks, 0);
    auto d = dialog(line, false);
    ASSERT_EQ(d->ehlcbEdIzm->count(), 2);
    EXPECT_EQ(d->ehlcbEdIzm->itemText(1), u("уп"));
    // The unit list carries each unit's price as text under its own role, formatted for the
    // locale.
    EXPECT_EQ(d->ehlcbEdIzm->itemData(0, UnitPriceDelegate::UnitPriceRole).toString(), u("100,00"));
    EXPECT_EQ(d->ehlcbEdIzm->itemData(1, UnitPriceDelegate::UnitPriceRole).toString(), u("950,00"));

    // 16.39 pieces at 100.00 cost 1639.00, shown grouped while the cost field has no focus.
    d->countChanged(16.39);
    const QString group = QLocale().groupSeparator();
    EXPECT_EQ(d->ehdbedPay->text(), u("1") + group + u("639,00"));
    d->show();
    d->ehdbedPay->setFocus();
    test::waitUntil([&] { return d->ehdbedPay->hasFocus(); }, "the cost entered");
    // Once entered, the field drops the grouping so the number can be typed over.
    EXPECT_EQ(d->ehdbedPay->text(), u("1639,00"));
    QTest::keyClicks(d->ehdbedPay, u("12345,5"));
    // The typed cost reaches the line as the keys arrive, before the field is left.
    EXPECT_DOUBLE_EQ(value(*d, "Pay"), 12345.5);
    d->ehneCount->setFocus();
    test::waitUntil([&] { return !d->ehdbedPay->hasFocus(); }, "the cost left");
    // Leaving the field groups the value again and pads it to two decimals: 12345.5 becomes 12
    // 345,50.
    EXPECT_EQ(d->ehdbedPay->text(), u("12") + group + u("345,50"));
    // groupedAmount keeps a third decimal when the amount has one and puts the sign before the
    // first group.
    EXPECT_EQ(groupedAmount(Money::fromReal(-1234567.125)),
              u("-1") + group + u("234") + group + u("567,125"));
}

TEST_F(LineDialogTest, SwitchingManualOffTakesTheMainUnitWhenTheLineHasNone) {
    QVariantMap line = session->newLine(bricks, 0);
    line["RuchEdit"] = true;
    // KodEI 0 means the line has no unit, which is the case this test is about.
    line["KodEI"] = 0;
    line["PayInPrice"] = 7.0;
    line["Count"] = 3.0;
    line["Pay"] = 1.0;
    auto d = dialog(line, false);
    EXPECT_TRUE(d->ehchbRuchEdit->isChecked());
    // Unchecking manual gives the line the item's main unit; the line's own price 7 is kept and
    // the cost is recomputed as 3 × 7 = 21, replacing the 1.0 stored.
    d->ehchbRuchEdit->click();
    EXPECT_FALSE(d->line().value("RuchEdit").toBool());
    EXPECT_EQ(d->line().value("KodEI").toLongLong(), piece);
    EXPECT_EQ(d->ehlcbEdIzm->currentText(), u("шт"));
    EXPECT_DOUBLE_EQ(value(*d, "PayInPrice"), 7.0); // the next calculation takes the catalogue's
    EXPECT_DOUBLE_EQ(value(*d, "Pay"), 21.0);
}

TEST_F(LineDialogTest, NumbersTakeEitherDecimalSeparatorAndRefuseText) {
    const test::LocaleGuard russian("ru_RU");
    // Both separators are accepted under the Russian locale; each run uses a fresh dialog on
    // bricks at 100.00.
    for (const char* typed : {"2.5", "2,5"}) {
        auto d = dialog(session->newLine(bricks, 0));
        d->ehneCount->selectAll();
        QTest::keyClicks(d->ehneCount, QString::fromLatin1(typed));
        EXPECT_DOUBLE_EQ(value(*d, "Count"), 2.5) << typed;
        // 2.5 pieces at 100.00 cost 250.00.
        EXPECT_DOUBLE_EQ(value(*d, "Pay"), 250.0) << typed;

        d->ehedPayInPrice->selectAll();
        QTest::keyClicks(d->ehedPayInPrice, QString::fromLatin1(typed));
        // The price field shows what was typed with the locale's comma; the cost becomes 2.5 × 2.5
        // = 6.25.
        EXPECT_EQ(d->ehedPayInPrice->text(), u("2,5")) << typed;
        EXPECT_DOUBLE_EQ(value(*d, "PayInPrice"), 2.5) << typed;
        EXPECT_DOUBLE_EQ(value(*d, "Pay"), 6.25) << typed;
    }
    auto d = dialog(session->newLine(bricks, 0));
    d->countChanged(2.5);
    d->ehdbedPay->selectAll();
    QTest::keyClicks(d->ehdbedPay, u("abc"));
    // Letters are refused and so is a second separator, so "abc" then "1.2.3" leave 1,23.
    QTest::keyClicks(d->ehdbedPay, u("1.2.3"));
    EXPECT_EQ(d->ehdbedPay->text(), u("1,23"));
    EXPECT_DOUBLE_EQ(value(*d, "Pay"), 1.23);
    d->ehneCount->selectAll();
    // A letter in the quantity is refused, leaving the 2.5 set before.
    QTest::keyClicks(d->ehneCount, u("x"));
    EXPECT_DOUBLE_EQ(value(*d, "Count"), 2.5);
}

TEST_F(LineDialogTest, SectionButtons) {
    const qint64 own =
        insertRow(*db, "razd", {{"KodSMETA", kodSmeta}, {"NomerRAZD", 2}, {"NameRAZD", u("Стены")}});
    // A section of another estimate, which the dialog must not offer.
    insertRow(*db, "razd", {{"KodSMETA", kodSmeta + 1}, {"NomerRAZD", 1}, {"NameRAZD", u("Чужой")}});
    QVariantMap line = session->newLine(bricks, own);
    auto d = dialog(line, false);
    // The list holds an empty entry and the estimate's own section; the section is shown with its
    // number and name.
    EXPECT_EQ(d->dblcbehKodRAZD->count(), 2); // none, and the estimate's own section
    EXPECT_EQ(d->dblcbehKodRAZD->currentText(), u("Раздел 2. Стены"));

    d->actClearRazd->trigger();
    EXPECT_EQ(d->line().value("KodRAZD").toLongLong(), 0);
    EXPECT_EQ(d->dblcbehKodRAZD->currentText(), QString());
    // With no section left, opening one only warns.
    d->actOpenRazd->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Раздел не выбран!"));

    // A section made for a new line is provisional, like the line.
    whenModalOpens<TfmEditRAZD>([](TfmEditRAZD& editor) {
        editor.dbedNameRAZD->setText(u("Пол"));
        editor.accept();
    });
    // The editor answers as registered above; the new section belongs to no estimate yet (KodSMETA
    // 0) and is listed as number 1.
    d->actCreateRazd->trigger();
    const qint64 made = d->line().value("KodRAZD").toLongLong();
    ASSERT_GT(made, 0);
    EXPECT_EQ(readRow(*db, "razd", made).value("KodSMETA").toLongLong(), 0);
    EXPECT_EQ(d->dblcbehKodRAZD->count(), 3);
    EXPECT_EQ(d->dblcbehKodRAZD->currentText(), u("Раздел 1. Пол"));
}

TEST_F(LineDialogTest, ItemButtons) {
    // A line with no item and no section.
    QVariantMap line = session->newLine(0, 0);
    auto d = dialog(line, false);
    d->actOpenRab->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Работа/материал не указаны!"));

    // F4 opens the catalogue; the item chosen there becomes the line's, with its unit and price.
    whenModalOpens<TfmRab>([&](TfmRab& picker) {
        // The picker is moved onto cement and its choice confirmed; with quantity 1 the line's
        // cost is cement's 40.00.
        picker.reread(0, cement);
        picker.chooseClick();
    });
    d->actSelectRab->trigger();
    EXPECT_EQ(d->line().value("KodRAB").toLongLong(), cement);
    EXPECT_EQ(d->line().value("KodEI").toLongLong(), bag);
    EXPECT_DOUBLE_EQ(value(*d, "Pay"), 40.0);
    EXPECT_EQ(d->dblcbNameRAB->currentText(), u("Цемент"));
}

// Typing into the item box narrows the list; the item picked there becomes the line's.
TEST_F(LineDialogTest, TypingNarrowsTheItemsAndPicksOne) {
    auto d = dialog(session->newLine(bricks, 0), false);
    d->show();
    // The window must be active for the typed keys and the completer's popup to behave as under a
    // user.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    // Opened for editing, the catalogue is read only after the dialog is shown.
    test::waitUntil([&] { return d->dblcbNameRAB->isLoaded(); }, "the items read");
    QLineEdit* typed = d->dblcbNameRAB->lineEdit();
    typed->selectAll();
    // Only Цемент contains "мен", so the popup narrows to one row.
    for (const QChar c : u("мен"))
        QTest::sendKeyEvent(QTest::Click, typed, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QAbstractItemView* narrowed = d->dblcbNameRAB->completer()->popup();
    test::waitUntil([&] { return narrowed->isVisible(); }, "the narrowed list");
    EXPECT_EQ(narrowed->model()->rowCount(), 1);
    // Down moves onto that row and Return picks it, taking cement's unit with it.
    QTest::keyClick(narrowed, Qt::Key_Down);
    QTest::keyClick(narrowed, Qt::Key_Return);
    EXPECT_EQ(d->line().value("KodRAB").toLongLong(), cement);
    EXPECT_EQ(d->line().value("KodEI").toLongLong(), bag);
    EXPECT_EQ(d->dblcbNameRAB->currentText(), u("Цемент"));
    EXPECT_TRUE(d->isVisible()); // Enter picked the item, it did not close the dialog
}

// F2 and F4 mean the item on the item and the section on the section; F3 and Ctrl+Delete act where
// they belong.
TEST_F(LineDialogTest, KeysActOnTheFieldThatHasTheFocus) {
    // A line with no item, a section of this estimate and a price of 5.
    QVariantMap line = session->newLine(0, 0);
    line["KodRAZD"] =
        insertRow(*db, "razd", {{"KodSMETA", kodSmeta}, {"NomerRAZD", 1}, {"NameRAZD", u("Пол")}});
    line["PayInPrice"] = 5.0;
    auto d = dialog(line, false);
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));

    // The same keys are sent to the item box and then to the section box; what each does depends
    // on the box that has the focus.
    d->dblcbNameRAB->setFocus();
    QTest::keyClick(d->dblcbNameRAB, Qt::Key_F2);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Работа/материал не указаны!"));

    // The catalogue picker is dismissed; afterwards the dialog is reactivated so later keys reach
    // it.
    whenModalOpens<TfmRab>([](TfmRab& picker) { picker.reject(); });
    QTest::keyClick(d->dblcbNameRAB, Qt::Key_F4);
    EXPECT_FALSE(d->dblcbNameRAB->view()->isVisible()); // the catalogue, not the drop-down
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));

    d->dblcbehKodRAZD->setFocus();
    // Ctrl+Delete on the section box clears the section, so F2 there then warns that no section is
    // chosen.
    QTest::keyClick(d->dblcbehKodRAZD, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(d->line().value("KodRAZD").toLongLong(), 0);
    QTest::keyClick(d->dblcbehKodRAZD, Qt::Key_F2);
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].text, u("Раздел не выбран!"));
}

TEST_F(LineDialogTest, TheLauncherHandsBackTheLineOnlyOnSave) {
    QVariantMap line = session->newLine(bricks, 0);
    const QVariantMap before = line;
    // The quantity is changed and the dialog cancelled; the caller's line must come back
    // unchanged.
    whenModalOpens<TfmEditSMETRAB>([](TfmEditSMETRAB& d) {
        d.countChanged(4);
        d.reject();
    });
    EXPECT_FALSE(EditSmetRabDialog(context, *session, line, {u("Исправить"), false, false}));
    EXPECT_EQ(line, before);

    whenModalOpens<TfmEditSMETRAB>([](TfmEditSMETRAB& d) {
        EXPECT_EQ(d.windowTitle(), u("Добавить"));
        d.countChanged(4);
        d.bbtOk->click();
    });
    // Saved with quantity 4 at 100.00, the line comes back costing 400.00, and the title comes
    // from the options.
    EXPECT_TRUE(EditSmetRabDialog(context, *session, line, {u("Добавить"), true, false}));
    EXPECT_DOUBLE_EQ(line.value("Pay").toDouble(), 400.0);

    // An archived estimate: looked at, not changed.
    auto d = dialog(line, false, true);
    // Read-only disables saving, editing and making sections, while Cancel stays enabled to close
    // the dialog.
    EXPECT_FALSE(d->bbtOk->isEnabled());
    EXPECT_FALSE(d->ehneCount->isEnabled());
    EXPECT_FALSE(d->actCreateRazd->isEnabled());
    EXPECT_TRUE(d->bbtCancel->isEnabled());
}

} // namespace

// The estimator's whole flow in the real windows over the demo firm: from the main window a new
// estimate is drawn up through the selection panel, the line dialog, sections, the calculation
// conditions, additional calculations and the contract page, saved, reopened, cancelled and saved
// again; the totals the editor showed agree with a recalculation of what was stored.
#include "core/base/AppContext.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/TotalsSummary.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/catalogues/TfmRazd.h"
#include "ui/common/DataGrid.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/ContractPage.h"
#include "ui/estimates/DopRaschPanel.h"
#include "ui/estimates/EditSmeta.h"
#include "ui/estimates/ItemLookupBox.h"
#include "ui/estimates/SelectionPanel.h"
#include "ui/estimates/TfmEditDOPRASH.h"
#include "ui/estimates/TfmEditSMETA.h"
#include "ui/estimates/TfmEditSMETA_PercentBox.h"
#include "ui/estimates/TfmEditSMETRAB.h"
#include "ui/mainwin/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zarbin;
using test::whenModalOpens;

namespace {

struct EstimatorFlow : ::testing::Test, test::DemoAppFixture {

    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    // Fixes the start date and the today function so that dates the editor fills in do not depend
    // on when the test runs. ProgPath points into the fixture's temporary database directory and
    // ends with a slash.
    void SetUp() override {
        values.StartDate = QDate(2026, 3, 16);
        values.today = [] { return QDate(2026, 3, 16); };
        values.ProgPath = db.dir.path() + "/";
    }

    // Looks up a catalogue item's key by its exact name. A missing name reads as 0, which fails
    // the expectation with the name attached, so a change in the demo catalogue shows up by name.
    qint64 itemNamed(const char* name) {
        const qint64 key = db->scalar("select KodRAB from rab where NameRAB=?", {u(name)}).toLongLong();
        EXPECT_GT(key, 0) << name;
        return key;
    }
    // Finds a line of estimate `kodSmeta` for item `kodRab`. Lines with KodSMETA 0 or NULL also
    // match, so `lineOf(0, …)` reads the lines of an estimate that has not been saved yet. Among
    // several matches it takes the one with the highest KodSR, and an empty map means there is
    // none.
    QVariantMap lineOf(qint64 kodSmeta, qint64 kodRab) {
        const auto rows = readRows(*db,
                                   "select * from smetrab where KodRAB=? and (KodSMETA=? or KodSMETA=0 or "
                                   "KodSMETA is NULL) order by KodSR",
                                   {kodRab, kodSmeta});
        return rows.empty() ? QVariantMap() : rows.back();
    }
    // Counts the lines of the estimate together with any unsaved lines still stored under 0 or
    // NULL. After a save, `linesOf(kodSmeta)` therefore also catches lines that were left behind
    // under 0.
    qint64 linesOf(qint64 kodSmeta) {
        return SQLCount(*db, "smetrab",
                        Condition("KodSMETA=? or KodSMETA=0 or KodSMETA is NULL", {kodSmeta}));
    }
};

// Key events go to the focused widget of the active window, so the window is activated first and
// then the widget takes focus. Without this, QTest key clicks could reach the wrong control.
void activate(QWidget* w) {
    QApplication::setActiveWindow(w->window());
    w->setFocus();
}

// The panel's row of `kodRab` made current and double-clicked, as the user does with the mouse.
void doubleClickItem(SelectionPanel* panel, qint64 kodRab, Qt::KeyboardModifiers modifiers = {}) {
    // `locate` makes the row current. The view is then scrolled to it so that its visual rectangle
    // lies inside the viewport, and the double click lands on that row.
    ASSERT_TRUE(panel->itemsGrid()->locate(kodRab));
    QTreeView* view = panel->itemsGrid()->view();
    view->scrollTo(view->currentIndex());
    const QRect cell = view->visualRect(view->currentIndex());
    ASSERT_TRUE(cell.isValid());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The row is located first so that the key acts on `kodRab`, and the grid is activated so that the
// key event reaches it rather than whatever held focus before.
void pressOnItem(SelectionPanel* panel, qint64 kodRab, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_TRUE(panel->itemsGrid()->locate(kodRab));
    activate(panel->itemsGrid()->view());
    QTest::keyClick(panel->itemsGrid()->view(), key, modifiers);
}

// Selecting everything first makes the typed text replace the old content, so "6,5" becomes the
// whole value instead of being added to an old one.
void typeInto(QWidget* edit, const QString& text) {
    activate(edit);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit))
        spin->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    // Key by key, as typed; Cyrillic letters have no key code of their own.
    for (const QChar ch : text) {
        // The key code is 0 and the character travels only in the event text. Editors that insert
        // the event text therefore accept any letter.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

// `setCurrentIndex` does not emit `activated`, which Qt sends only on user choice. The signal is
// emitted by hand so that the editor reacts as if the user had picked the entry. A value missing
// from the combo fails with that value printed.
void choose(QComboBox* box, const QVariant& data) {
    const int index = box->findData(data);
    ASSERT_GE(index, 0) << data.toString().toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// What the editor shows at its bottom and in its footers.
struct ShownTotals {
    QString lbPay, lbNDS;
    QStringList linesFooter, dopRaschFooter;
};

// Each footer row is kept as caption plus value. A later comparison then catches a changed caption
// as well as a changed amount, row by row and in order.
ShownTotals shownTotals(TfmEditSMETA& w) {
    ShownTotals s{w.lbPay->text(), w.lbNDS->text(), {}, {}};
    for (int r = 0; r < w.grSmetRab->footerRowCount(); ++r)
        s.linesFooter << w.grSmetRab->footerText(r, "NameRAB") + " " + w.grSmetRab->footerText(r, "Pay");
    DataGrid* dr = w.dopRaschPanel->grid();
    for (int r = 0; r < dr->footerRowCount(); ++r)
        s.dopRaschFooter << dr->footerText(r, "NameDR") + " " + dr->footerText(r, "Pay");
    return s;
}

// The totals a fresh summary of the stored estimate gives.
ShownTotals storedTotals(Database& db, qint64 kodSmeta, int dopRaschRows) {
    const TotalsSummary t = summariseTotals(db, readRow(db, "smeta", kodSmeta), dopRaschRows);
    ShownTotals s{t.lbPay, t.lbNDS, {}, {}};
    for (const TotalsFooterRow& r : t.linesFooter)
        s.linesFooter << r.caption + " " + r.value;
    for (const TotalsFooterRow& r : t.dopRaschFooter)
        s.dopRaschFooter << r.caption + " " + r.value;
    return s;
}

} // namespace

TEST_F(EstimatorFlow, NewEstimateDrawnUpSavedReopenedAndRecalculatedAlike) {
    const qint64 primer = itemNamed("Грунтование стен");
    const qint64 plaster = itemNamed("Смесь штукатурная гипсовая");
    const qint64 bag = db->scalar("select KodEI from edizm where NameEI=?", {u("меш")}).toLongLong();
    // The lowest-keyed contractor that is not archived, chosen later in the header's contractor
    // combo.
    const qint64 kontr = db->scalar("select min(KodKONTR) from kontr where coalesce(Arh,0)=0").toLongLong();
    // The lowest report key with TipREP 6, chosen later as the contract template on the contract
    // page.
    const qint64 contract = db->scalar("select min(KodREP) from reports where TipREP=6").toLongLong();
    ASSERT_GT(bag, 0);
    ASSERT_GT(contract, 0);

    MainWindowLaunchers launchers;
    // The main window's add and edit commands run `EditSmeta` over the test context, so the editor
    // opens modally from the real buttons.
    launchers.editSmeta = [this](EditMode mode, qint64 key) { return EditSmeta(context, mode, key); };
    TfmMain main(context, std::move(launchers));
    main.show();
    main.activate();

    // Until the save, the new estimate's lines are stored with KodSMETA 0, which is why the checks
    // below read them through `lineOf(0, …)`.
    qint64 kodSmeta = 0; // known once saved
    ShownTotals shown;
    // The handler is set up before `main.addClick()` below opens the editor. The whole drawing-up
    // happens inside it, and the handler ends with the Ctrl+Enter save that closes the window.
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        EXPECT_EQ(w.windowTitle(), u("Новая смета"));
        EXPECT_EQ(w.focusWidget(), w.edNomer);
        // The header.
        typeInto(w.edNameStroyki, u("Квартира на Лесной"));
        choose(w.ehlcbKontr, kontr);
        SelectionPanel* panel = w.selectionPanel;
        ASSERT_TRUE(panel->isVisible());

        // A double click puts the item in with the panel's quantity; Enter sums into that line and
        // does not save the estimate.
        panel->ehdbnedCount->setValue(2.5);
        doubleClickItem(panel, primer);
        ASSERT_EQ(w.grSmetRab->rowCount(), 1);
        // The line is already in the table before any save. With the panel's quantity at 2.5, one
        // double click gives a count of 2.5.
        EXPECT_DOUBLE_EQ(lineOf(0, primer).value("Count").toDouble(), 2.5);
        pressOnItem(panel, primer, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.grSmetRab->rowCount(), 1);
        // Enter with the same panel quantity sums into the existing line: 2.5 + 2.5 = 5. The
        // item's price comes out as 300 / 5 = 60 per unit.
        EXPECT_DOUBLE_EQ(lineOf(0, primer).value("Count").toDouble(), 5);
        EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(300)));

        // Shift opens the line dialog; the quantity is typed with a comma.
        whenModalOpens<TfmEditSMETRAB>([&](TfmEditSMETRAB& d) {
            EXPECT_EQ(d.windowTitle(), u("Добавить работу/материал в смету"));
            EXPECT_EQ(d.focusWidget(), d.ehneCount);
            typeInto(d.ehneCount, "6,5");
            d.bbtOk->click();
        });
        pressOnItem(panel, primer, Qt::Key_Return, Qt::ShiftModifier);
        // The count ends at 6.5, not 5 + 6.5, so the quantity typed in the dialog replaces the
        // line's count.
        EXPECT_DOUBLE_EQ(lineOf(0, primer).value("Count").toDouble(), 6.5);
        // The setting sends a double click through the dialog too; cancelled, nothing changes.
        panel->chbOpenInsForm->setChecked(true);
        whenModalOpens<TfmEditSMETRAB>([](TfmEditSMETRAB& d) { d.bbtCancel->click(); });
        doubleClickItem(panel, plaster);
        // Still one row: cancelling the dialog leaves the plaster item out.
        EXPECT_EQ(w.grSmetRab->rowCount(), 1);
        panel->chbOpenInsForm->setChecked(false);

        // "Добавить" (Insert on the lines): the catalogue picker, then the dialog with another unit.
        whenModalOpens<TfmRab>([&](TfmRab& r) {
            // Re-reads the picker at the plaster's group with plaster current, so that choosing
            // takes that item.
            r.reread(db->scalar("select KodVR from rab where KodRAB=?", {plaster}).toLongLong(), plaster);
            EXPECT_EQ(r.currentItem(), plaster);
            whenModalOpens<TfmEditSMETRAB>([&](TfmEditSMETRAB& d) {
                choose(d.ehlcbEdIzm, bag);
                typeInto(d.ehneCount, "2,5");
                // 2.5 bags show as 1300, so one bag costs 520 in the unit chosen here.
                EXPECT_EQ(d.ehdbedPay->text(), formatTotal(Money::fromReal(1300.0)));
                d.bbtOk->click();
            });
            // Choosing in the picker opens the line dialog, whose handler was registered just
            // above.
            r.chooseClick();
        });
        activate(w.grSmetRab->view());
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Insert);
        ASSERT_EQ(w.grSmetRab->rowCount(), 2);
        QVariantMap plasterLine = lineOf(0, plaster);
        EXPECT_EQ(plasterLine.value("KodEI").toLongLong(), bag);
        EXPECT_DOUBLE_EQ(plasterLine.value("Count").toDouble(), 2.5);
        EXPECT_EQ(w.grSmetRab->currentKey(), plasterLine.value("KodSR").toLongLong());
        // Worked total: primer 6.5 × 60 = 390, plus plaster 1300, gives 1690.
        EXPECT_EQ(w.lbPay->text(), formatTotal(Money::fromReal(6.5 * 60 + 1300)));

        // Ctrl+Insert makes a section; the line dialog puts the plaster line into it (F4, the picker).
        whenModalOpens<TfmEditRAZD>([&](TfmEditRAZD& r) {
            typeInto(r.dbedNameRAZD, u("Стены"));
            r.accept();
        });
        activate(w.grSmetRab->view());
        // Ctrl+Insert on the lines only creates the section. No line is moved into it until the
        // line dialog below.
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Insert, Qt::ControlModifier);
        const qint64 walls =
            db->scalar("select KodRAZD from razd where NameRAZD=?", {u("Стены")}).toLongLong();
        ASSERT_GT(walls, 0);
        // This handler serves the Enter on the plaster line further down, which opens the dialog
        // for an existing line. Inside it, F4 on the section combo opens the section picker and
        // takes the section made above.
        whenModalOpens<TfmEditSMETRAB>([&](TfmEditSMETRAB& d) {
            EXPECT_EQ(d.windowTitle(), u("Исправить работу/материал в смете"));
            whenModalOpens<TfmRazd>([&](TfmRazd& r) {
                ASSERT_TRUE(r.grid()->locate(walls));
                r.gridRowActivated();
            });
            activate(d.dblcbehKodRAZD);
            QTest::keyClick(d.dblcbehKodRAZD, Qt::Key_F4);
            EXPECT_EQ(d.dblcbehKodRAZD->currentData().toLongLong(), walls);
            d.bbtOk->click();
        });
        ASSERT_TRUE(w.grSmetRab->locate(plasterLine.value("KodSR").toLongLong()));
        activate(w.grSmetRab->view());
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Return);
        EXPECT_EQ(lineOf(0, plaster).value("KodRAZD").toLongLong(), walls);
        // By sections the line stands under its section's caption.
        w.setViewMode(LinesViewMode::BySection);
        // The caption is matched exactly, including its two leading spaces and the section number.
        EXPECT_TRUE(w.lines().sectionCaptions.contains(u("  1. Стены")));
        // A line added on it goes into its section; Ctrl+Insert in the line dialog makes another.
        whenModalOpens<TfmEditSMETRAB>([&](TfmEditSMETRAB& d) {
            whenModalOpens<TfmEditRAZD>([&](TfmEditRAZD& r) {
                typeInto(r.dbedNameRAZD, u("Потолки"));
                r.accept();
            });
            activate(d.dblcbehKodRAZD);
            QTest::keyClick(d.dblcbehKodRAZD, Qt::Key_Insert, Qt::ControlModifier);
            EXPECT_EQ(d.dblcbehKodRAZD->currentText(), u("Раздел 2. Потолки"));
            d.bbtOk->click();
        });
        ASSERT_TRUE(w.grSmetRab->locate(lineOf(0, plaster).value("KodSR").toLongLong()));
        pressOnItem(panel, primer, Qt::Key_Return, Qt::ShiftModifier);
        const qint64 ceilings =
            db->scalar("select KodRAZD from razd where NameRAZD=?", {u("Потолки")}).toLongLong();
        EXPECT_EQ(lineOf(0, primer).value("KodRAZD").toLongLong(), ceilings);
        // A third row appears rather than a sum into the first primer line, and the newest primer
        // line is the one in the new section.
        EXPECT_EQ(w.grSmetRab->rowCount(), 3);
        EXPECT_EQ(w.lines().sectionCaptions.size(), 3);

        // Page "Условия расчета": the regional coefficient, overheads and a discount.
        w.pages->setCurrentIndex(2);
        // The direct total is read before the coefficient and the calculations are switched on.
        // The check after the additions shows that they leave footer row 0 unchanged.
        const QString direct = w.grSmetRab->footerText(0, "Pay");
        w.ehchbRaschRK->click();
        EXPECT_EQ(w.grSmetRab->footerText(1, "NameRAB"), u("С учетом районного к-та 15%"));
        EXPECT_NE(w.grSmetRab->footerText(1, "Pay"), u("<не расчитан>"));
        // Registers the dialog handler before the add button is clicked. The percentage is written
        // with the current locale, so its decimal separator matches what the percent edit parses.
        // `deduct` sets the "subtract from total" box.
        const auto addCalculation = [&](const char* name, double percent, bool deduct) {
            whenModalOpens<TfmEditDOPRASH>([&](TfmEditDOPRASH& d) {
                typeInto(d.edNameDR, u(name));
                choose(d.ehcbTipDR, 1);
                typeInto(d.ehnedSpRaschProcent, QLocale().toString(percent));
                d.chbShowProcent->setChecked(true);
                d.chbVichestIzItoga->setChecked(deduct);
                d.bbtOk->click();
            });
            w.dopRaschPanel->sbtAddPROCHRASH->click();
        };
        addCalculation("Накладные расходы", 12, false);
        EXPECT_EQ(w.dopRaschPanel->rowCount(), 1);
        EXPECT_NE(w.dopRaschPanel->grid()->value(0, "Pay").toDouble(), 0.0);
        addCalculation("Скидка постоянному клиенту", 5, true);
        EXPECT_EQ(w.dopRaschPanel->rowCount(), 2);
        // The additional calculations change other footer rows, never footer row 0.
        EXPECT_EQ(w.grSmetRab->footerText(0, "Pay"), direct);
        const QStringList captions = [&] {
            QStringList c;
            for (int r = 0; r < w.grSmetRab->footerRowCount(); ++r)
                c << w.grSmetRab->footerText(r, "NameRAB");
            return c;
        }();
        // A calculation that is not deducted shows under one footer caption, and the deducted one
        // under the other.
        EXPECT_TRUE(captions.contains(u("Прочие расходы")));
        EXPECT_TRUE(captions.contains(u("Скидка")));

        // VAT: included, then on top; at the items' rates, then at the settings' rate.
        w.ehchbRaschNDS->click();
        EXPECT_TRUE(w.ehcbVklNDS->isEnabled());
        EXPECT_TRUE(w.grSmetRab->isColumnVisible("NDS"));
        // The payable total is kept while VAT is included, so switching VAT to "on top" can be
        // seen to change it.
        const QString payIncluded = w.lbPay->text();
        EXPECT_EQ(w.lbRaschNDS->text(), u("в т.ч. НДС"));
        choose(w.ehcbVklNDS, false);
        EXPECT_EQ(w.lbRaschNDS->text(), u("НДС"));
        EXPECT_NE(w.lbPay->text(), payIncluded);
        // With one rate for the whole estimate, the per-line VAT column is hidden, and the VAT
        // footer row, second from the bottom, names the rate.
        choose(w.ehcbValueNDS, 2);
        EXPECT_FALSE(w.grSmetRab->isColumnVisible("NDS"));
        EXPECT_EQ(w.lbRaschNDS->text(), u("НДС"));
        EXPECT_EQ(w.grSmetRab->footerText(w.grSmetRab->footerRowCount() - 2, "NameRAB"), u("НДС 22%"));

        // Page "Договор": the number, the template, then the characteristics filled by "Рассчитать".
        w.pages->setCurrentIndex(3);
        ContractPage* page = w.contractPage;
        typeInto(page->ehedDogPodrNomer, u("7/26"));
        choose(page->ehlcbShablonDog, contract);
        const DataGrid* pok = page->grid();
        ASSERT_GT(pok->rowCount(), 0);
        const auto valueOf = [&](const char* name) {
            for (int r = 0; r < pok->rowCount(); ++r)
                if (pok->value(r, "NamePOK").toString() == u(name))
                    return pok->value(r, "ValuePOK").toString();
            ADD_FAILURE() << "no characteristic " << name;
            return QString();
        };
        // "Рассчитать" fills the characteristics from the estimate, including the contract number
        // typed above.
        w.bbtCalc->click();
        EXPECT_EQ(valueOf("НомерДоговора"), u("7/26"));
        const QString sumBefore = valueOf("СуммаДоговора");
        EXPECT_FALSE(sumBefore.isEmpty());
        // A further calculation changes the total: the page shows the sum the calculation filled.
        w.pages->setCurrentIndex(2);
        addCalculation("Транспортные расходы", 3, false);
        // The added calculation changed the total, and the shown sum equals the one stored for the
        // unsaved estimate (KodSMETA 0). So the page shows stored values, not ones kept apart from
        // the table.
        EXPECT_NE(valueOf("СуммаДоговора"), sumBefore);
        EXPECT_EQ(valueOf("СуммаДоговора"),
                  db->scalar("select S.ValuePOK from smetpok S join pokaz P on P.KodPOK=S.KodPOK "
                             "where S.KodSMETA=0 and P.NamePOK=?",
                             {u("СуммаДоговора")})
                      .toString());
        // Back to the first page, where the header field and the panel are used next.
        w.pages->setCurrentIndex(0);

        // Enter in a header field neither saves nor closes.
        activate(w.edNameStroyki);
        QTest::keyClick(w.edNameStroyki, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());

        // Without summing repeats the panel's item gets a line of its own; Delete removes it.
        panel->chbSumEcvivalents->setChecked(false);
        panel->ehdbnedCount->setValue(1);
        pressOnItem(panel, primer, Qt::Key_Return);
        EXPECT_EQ(w.grSmetRab->rowCount(), 4);
        const qint64 ownLine = lineOf(0, primer).value("KodSR").toLongLong();
        EXPECT_EQ(w.grSmetRab->currentKey(), ownLine);
        // The Yes answer is queued before Delete asks for confirmation. `clear()` then drops the
        // prompt history, so the later check of exactly one prompt counts only the close question.
        prompts.answerNext(Answer::Yes);
        activate(w.grSmetRab->view());
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Delete);
        EXPECT_EQ(w.grSmetRab->rowCount(), 3);
        EXPECT_TRUE(readRow(*db, "smetrab", ownLine).isEmpty());
        prompts.clear();

        // Ctrl+Enter in the panel saves.
        shown = shownTotals(w);
        pressOnItem(panel, primer, Qt::Key_Return, Qt::ControlModifier);
    });
    main.addClick();

    // The new estimate has the highest key, and the main window's grid is left on it.
    kodSmeta = db->scalar("select max(KodSMETA) from smeta").toLongLong();
    ASSERT_EQ(main.estimatesGrid()->currentKey(), kodSmeta);
    // After the save, no line is left under KodSMETA 0 or NULL: all three have moved to the new
    // estimate.
    EXPECT_EQ(SQLCount(*db, "smetrab", Condition("KodSMETA=0 or KodSMETA is NULL")), 0);
    EXPECT_EQ(linesOf(kodSmeta), 3);
    const QVariantMap saved = readRow(*db, "smeta", kodSmeta);
    EXPECT_EQ(saved.value("NameStroyki").toString(), u("Квартира на Лесной"));
    EXPECT_EQ(saved.value("KodKONTR").toLongLong(), kontr);
    EXPECT_EQ(saved.value("DogovorKodREP").toLongLong(), contract);
    EXPECT_EQ(shown.lbPay, formatTotal(Money::fromReal(saved.value("Pay").toDouble())));
    const QString contractSum =
        db->scalar("select S.ValuePOK from smetpok S join pokaz P on P.KodPOK=S.KodPOK "
                   "where S.KodSMETA=? and P.NamePOK=?",
                   {kodSmeta, u("СуммаДоговора")})
            .toString();
    // The contract-sum characteristic equals the stored payable total rounded to kopecks, so the
    // sum filled while editing was refreshed up to the save.
    EXPECT_EQ(Money::parse(contractSum), Money::fromReal(saved.value("Pay").toDouble()).roundedToKopecks());

    // Reopened and changed, "Закрыть" answered No: nothing changes.
    const QVariantMap primerLine = lineOf(kodSmeta, primer);
    // The No is queued for the save question that "Закрыть" asks after the changes below.
    prompts.answerNext(Answer::No);
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        EXPECT_EQ(w.windowTitle(), u("Редактирование сметы"));
        // A stored estimate opens with focus on its lines grid, while a new one opens on the
        // number field.
        EXPECT_EQ(w.focusWidget(), w.grSmetRab->view());
        EXPECT_EQ(shownTotals(w).lbPay, shown.lbPay);
        typeInto(w.edNameStroyki, u("Дача"));
        pressOnItem(w.selectionPanel, plaster, Qt::Key_Return);
        // A stored line moved into a section made in the line dialog.
        whenModalOpens<TfmEditSMETRAB>([&](TfmEditSMETRAB& d) {
            whenModalOpens<TfmEditRAZD>([&](TfmEditRAZD& r) {
                typeInto(r.dbedNameRAZD, u("Откосы"));
                r.accept();
            });
            activate(d.dblcbehKodRAZD);
            QTest::keyClick(d.dblcbehKodRAZD, Qt::Key_Insert, Qt::ControlModifier);
            d.bbtOk->click();
        });
        ASSERT_TRUE(w.grSmetRab->locate(primerLine.value("KodSR").toLongLong()));
        activate(w.grSmetRab->view());
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Return);
        w.pages->setCurrentIndex(2);
        // This click switches the regional coefficient off, another unsaved change before closing.
        w.ehchbRaschRK->click(); // off
        w.bbtCancel->click();
    });
    main.editClick();
    ASSERT_EQ(prompts.asked().size(), 1u);
    // The exact prompt text is compared, and only one question was asked.
    EXPECT_EQ(prompts.asked()[0].text, u("Данне были изменены. Сохранить изменения?"));
    // The estimate row is unchanged after the No, including its totals and the coefficient flag.
    EXPECT_EQ(readRow(*db, "smeta", kodSmeta), saved);
    EXPECT_EQ(linesOf(kodSmeta), 3);
    // The line edit was stored at once and stays; so does the section it was moved into.
    const QVariantMap movedLine = readRow(*db, "smetrab", primerLine.value("KodSR").toLongLong());
    const QVariantMap slopes = readRow(*db, "razd", movedLine.value("KodRAZD").toLongLong());
    EXPECT_EQ(slopes.value("NameRAZD").toString(), u("Откосы"));
    EXPECT_EQ(slopes.value("KodSMETA").toLongLong(), kodSmeta);

    // Reopened and saved with "Записать".
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        w.pages->setCurrentIndex(0);
        typeInto(w.edNameStroyki, u("Квартира на Лесной, 5"));
        // The totals are read before "Записать" closes the window.
        shown = shownTotals(w);
        w.bbtOk->click();
    });
    main.editClick();
    EXPECT_EQ(main.estimatesGrid()->currentKey(), kodSmeta);

    // What the editor showed is what the tool's "recalc" computes from the stored data.
    const QVariantMap stored = readRow(*db, "smeta", kodSmeta);
    // Summary of the stored row before the session recalculates it, used below to show that the
    // recalculation leaves the line footers as they were.
    const ShownTotals fromStore = storedTotals(*db, kodSmeta, 3);
    {
        // The session is scoped so that it is closed before the recalculated row is read.
        // `recalculateAndSave` writes the recomputed totals back to the estimate row.
        auto session = EstimateSession::open(*db, prompts, 1, kodSmeta);
        ASSERT_TRUE(session);
        ASSERT_TRUE(session->recalculateAndSave());
    }
    const QVariantMap recalculated = readRow(*db, "smeta", kodSmeta);
    // Each total column is compared after rounding to kopecks, so differences below a kopeck
    // between the editor and the recalculation do not fail the test.
    for (const char* column : {"Itogo", "RK", "ProchRash", "Skidka", "NDS", "Pay"})
        EXPECT_EQ(Money::fromReal(stored.value(column).toDouble()).roundedToKopecks(),
                  Money::fromReal(recalculated.value(column).toDouble()).roundedToKopecks())
            << column;
    const ShownTotals afterRecalc = storedTotals(*db, kodSmeta, 3);
    EXPECT_EQ(shown.lbPay, afterRecalc.lbPay);
    EXPECT_EQ(shown.lbNDS, afterRecalc.lbNDS);
    EXPECT_EQ(shown.linesFooter, afterRecalc.linesFooter);
    EXPECT_EQ(shown.dopRaschFooter, afterRecalc.dopRaschFooter);
    EXPECT_EQ(fromStore.linesFooter, afterRecalc.linesFooter);
    // The sum of the stored line amounts, rounded to kopecks, must equal the recalculated Itogo.
    // So Itogo is the plain sum of the lines.
    Money lines;
    for (const QVariantMap& l : readRows(*db, "select Pay from smetrab where KodSMETA=?", {kodSmeta}))
        lines += Money::fromReal(l.value("Pay").toDouble());
    EXPECT_EQ(lines.roundedToKopecks(),
              Money::fromReal(recalculated.value("Itogo").toDouble()).roundedToKopecks());
}

// An archived estimate opens for looking only: the panel, the line dialog, the additional
// calculations and the contract page change nothing, and neither Ctrl+Enter nor "Закрыть" saves.
TEST_F(EstimatorFlow, ArchivedEstimateIsReadOnlyEverywhere) {
    // Takes the lowest-keyed estimate that has lines, additional calculations and characteristics,
    // so that every read-only page has something to refuse changing.
    const qint64 kodSmeta =
        db->scalar("select R.KodSMETA from smetrab R join doprash D on D.KodSMETA=R.KodSMETA "
                   "join smetpok P on P.KodSMETA=R.KodSMETA order by R.KodSMETA")
            .toLongLong();
    ASSERT_GT(kodSmeta, 0);
    // Marks the estimate archived before opening it. The row is read afterwards, so the Arh flag
    // is part of the state that must stay.
    db->exec("update smeta set Arh=1 where KodSMETA=?", {kodSmeta});
    const QVariantMap before = readRow(*db, "smeta", kodSmeta);
    const qint64 lines = linesOf(kodSmeta);
    const qint64 primer = itemNamed("Грунтование стен");

    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        EXPECT_TRUE(w.isReadOnly());
        SelectionPanel* panel = w.selectionPanel;
        // The panel is shown through its own button when hidden, so the panel actions below run on
        // a visible grid.
        if (!panel->isVisible()) w.sbtPodborClick();
        doubleClickItem(panel, primer);
        pressOnItem(panel, primer, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(linesOf(kodSmeta), lines);
        // The line dialog shows the line, disabled.
        whenModalOpens<TfmEditSMETRAB>([](TfmEditSMETRAB& d) {
            EXPECT_FALSE(d.bbtOk->isEnabled());
            EXPECT_FALSE(d.ehneCount->isEnabled());
            EXPECT_FALSE(d.actCreateRazd->isEnabled());
            d.bbtCancel->click();
        });
        activate(w.grSmetRab->view());
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Return);
        // Insert, Delete and Ctrl+Insert on the lines do nothing.
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Insert);
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Delete);
        QTest::keyClick(w.grSmetRab->view(), Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(linesOf(kodSmeta), lines);
        // The other pages: the calculations and the characteristics cannot be changed.
        EXPECT_FALSE(w.dopRaschPanel->isEnabled());
        EXPECT_FALSE(w.dopRaschPanel->sbtAddPROCHRASH->isVisible());
        EXPECT_FALSE(w.contractPage->isEnabled());
        EXPECT_FALSE(w.contractPage->sbtAddPOK->isEnabled());
        // The actions are also called directly, past the disabled controls, to check that the code
        // behind them refuses changes too.
        w.dopRaschPanel->addClick();
        w.contractPage->clearTemplate();
        w.contractPage->deleteCharacteristic();
        // Ctrl+Enter does not save; the window stays until "Закрыть".
        pressOnItem(panel, primer, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(w.isVisible());
        w.bbtCancel->click();
    });
    // `EditSmeta` returns 0 when the editor closes without saving, and a positive value after a
    // save, as the Ctrl+Enter test shows.
    EXPECT_EQ(EditSmeta(context, EditMode::Existing, kodSmeta), 0);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(readRow(*db, "smeta", kodSmeta), before);
    EXPECT_EQ(linesOf(kodSmeta), lines);
    // The characteristics and the additional calculations are still there, so neither the template
    // clearing nor the deletions reached the table.
    EXPECT_GT(SQLCount(*db, "smetpok", Condition("KodSMETA=?", {kodSmeta})), 0);
    EXPECT_GT(SQLCount(*db, "doprash", Condition("KodSMETA=?", {kodSmeta})), 0);
}

// A new estimate opens at its stored 650 pixels with the panel shown: the window grows until the
// lines and the panel fit, no title of the lines is cut, and the panel shows the prices whole with
// the names taking the rest.
TEST_F(EstimatorFlow, NewEstimateShowsTheLinesAndThePanelWhole) {
    // A session for a new estimate, with the window built directly over it rather than through
    // `EditSmeta`, so its sizes can be measured while it stays open.
    auto session = EstimateSession::open(*db, prompts, 0, 0);
    TfmEditSMETA w(context, *session);
    w.show();
    // Lets the pending layout and resize events run, so the widths below are the ones the user
    // would see.
    QApplication::processEvents();
    EXPECT_GE(w.width(), w.layout()->totalMinimumSize().width());
    EXPECT_GE(w.grSmetRab->width(), w.grSmetRab->minimumWidth());
    const QFontMetrics titles = w.grSmetRab->view()->header()->fontMetrics();
    // Each column must be strictly wider than its header title as measured in the header's font,
    // so no title is cut.
    for (const char* field : {"Count", "NameEI", "PayInPrice", "Pay", "StValueNDS", "NDS"})
        EXPECT_GT(w.grSmetRab->columnWidth(field),
                  titles.horizontalAdvance(w.grSmetRab->view()
                                               ->model()
                                               ->headerData(w.grSmetRab->columnIndex(field), Qt::Horizontal)
                                               .toString()))
            << field;
    DataGrid* items = w.selectionPanel->itemsGrid();
    int shown = 0;
    for (const char* field : {"NameRAB", "NameTipRAB", "NameEI", "Pay"})
        shown += items->columnWidth(field);
    // The four panel columns together must fit inside the viewport, with at least 150 pixels left
    // for the names.
    EXPECT_LE(shown, items->view()->viewport()->width());
    EXPECT_GE(items->columnWidth("NameRAB"), 150);
    // Cancelling the session keeps the new estimate from staying stored after the window is
    // destroyed.
    session->cancel();
}

// Ctrl+Enter saves from any control of the editor; Enter alone saves from none.
TEST_F(EstimatorFlow, CtrlEnterSavesFromEveryControlAndEnterFromNone) {
    using Pick = std::function<QWidget*(TfmEditSMETA&)>;
    const std::vector<std::pair<const char*, Pick>> controls{
        {"header", [](TfmEditSMETA& w) { return static_cast<QWidget*>(w.edNameStroyki); }},
        {"note", [](TfmEditSMETA& w) { return static_cast<QWidget*>(w.edPrimech); }},
        {"panel's quantity",
         [](TfmEditSMETA& w) { return static_cast<QWidget*>(w.selectionPanel->ehdbnedCount); }},
        {"conditions", [](TfmEditSMETA& w) { return static_cast<QWidget*>(w.ehneProcentPerescheta); }},
        {"calculations",
         [](TfmEditSMETA& w) { return static_cast<QWidget*>(w.dopRaschPanel->grid()->view()); }},
        {"contract number",
         [](TfmEditSMETA& w) { return static_cast<QWidget*>(w.contractPage->ehedDogPodrNomer); }},
    };
    // The page of each control, by index in `controls`: header 0, note 1, panel 0, conditions 2,
    // calculations 2, contract 3.
    const int pageOf[] = {0, 1, 0, 2, 2, 3};
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].first);
        whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
            w.pages->setCurrentIndex(pageOf[i]);
            // On page 0 the panel's second inner page is shown, so the panel's quantity edit is
            // visible and can take focus.
            if (pageOf[i] == 0) w.selectionPanel->pages()->setCurrentIndex(1);
            QWidget* control = controls[i].second(w);
            activate(control);
            // Enter alone must leave the editor open. Ctrl+Enter must then save and close it.
            QTest::keyClick(control, Qt::Key_Return);
            EXPECT_TRUE(w.isVisible());
            QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
            // If the window is still open, "Закрыть" ends the modal loop so that the remaining
            // controls can still run, and the failure is recorded.
            if (w.isVisible()) {
                ADD_FAILURE() << "Ctrl+Enter did not save";
                w.bbtCancel->click();
            }
        });
        // A positive return confirms that each iteration saved a new estimate.
        EXPECT_GT(EditSmeta(context, EditMode::New, 0), 0);
    }
}

// Inside the editor the line dialog's item keys open the catalogue: F4 the picker, F2 the card.
TEST_F(EstimatorFlow, LineDialogItemKeysInsideTheEditor) {
    const qint64 primer = itemNamed("Грунтование стен");
    const qint64 plaster = itemNamed("Смесь штукатурная гипсовая");
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        // The handlers nest in the order the windows open: the line dialog from Shift+Enter, then
        // the picker from F4 inside it, and the item card from F2.
        whenModalOpens<TfmEditSMETRAB>([&](TfmEditSMETRAB& d) {
            whenModalOpens<TfmRab>([&](TfmRab& r) {
                // The picker opens on the dialog's current item, primer, and is re-read at plaster
                // before choosing.
                EXPECT_EQ(r.currentItem(), primer);
                r.reread(db->scalar("select KodVR from rab where KodRAB=?", {plaster}).toLongLong(), plaster);
                r.chooseClick();
            });
            activate(d.dblcbNameRAB);
            QTest::keyClick(d.dblcbNameRAB, Qt::Key_F4);
            // After choosing, the dialog's line holds the new item.
            EXPECT_EQ(d.line().value("KodRAB").toLongLong(), plaster);
            whenModalOpens<TfmEditRAB>([](TfmEditRAB& card) { card.reject(); });
            activate(d.dblcbNameRAB);
            QTest::keyClick(d.dblcbNameRAB, Qt::Key_F2);
            // The card was rejected, so OK saves the line with the plaster item.
            d.bbtOk->click();
        });
        pressOnItem(w.selectionPanel, primer, Qt::Key_Return, Qt::ShiftModifier);
        // The primer item from the panel was replaced by plaster, leaving no primer line at all.
        EXPECT_EQ(lineOf(0, plaster).value("KodRAB").toLongLong(), plaster);
        EXPECT_TRUE(lineOf(0, primer).isEmpty());
        w.bbtCancel->click();
    });
    // The editor was closed without saving, so 0 is returned.
    EXPECT_EQ(EditSmeta(context, EditMode::New, 0), 0);
}

// Looking at a stored estimate page by page and closing it asks nothing and changes nothing.
TEST_F(EstimatorFlow, LookingAtAStoredEstimateChangesNothing) {
    // Takes the non-archived estimate with the most lines, so that every page has data to display.
    const qint64 kodSmeta =
        db->scalar("select R.KodSMETA from smetrab R join smeta S on S.KodSMETA=R.KodSMETA "
                   "where coalesce(S.Arh,0)=0 group by R.KodSMETA order by count(*) desc")
            .toLongLong();
    const QVariantMap before = readRow(*db, "smeta", kodSmeta);
    const auto lines = readRows(*db, "select * from smetrab where KodSMETA=? order by KodSR", {kodSmeta});
    whenModalOpens<TfmEditSMETA>([&](TfmEditSMETA& w) {
        // Each page is shown once, so any code that runs on a page switch runs before the close.
        for (int page = 0; page < w.pages->count(); ++page)
            w.pages->setCurrentIndex(page);
        w.pages->setCurrentIndex(0);
        w.bbtCancel->click();
    });
    EXPECT_EQ(EditSmeta(context, EditMode::Existing, kodSmeta), 0);
    // With no changes, closing asks nothing. The estimate row and all its lines, in key order, are
    // unchanged.
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(readRow(*db, "smeta", kodSmeta), before);
    EXPECT_EQ(readRows(*db, "select * from smetrab where KodSMETA=? order by KodSR", {kodSmeta}), lines);
}

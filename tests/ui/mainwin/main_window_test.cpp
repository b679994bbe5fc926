/*
 * Tests for the main window: the working period and its stored constants, estimate archiving and
 * restoring, the contractor view with its groups, the column chooser and the shcolumn store behind
 * it, the acts tab, copying, edit launchers, keyboard commands and the reports menu. Two
 * standalone groups check the column chooser dialog by itself and the About box. The fixture
 * empties the tables and period constants before each test, so the first activation computes the
 * period afresh and lists only what the test inserts. open() builds and activates a new TfmMain
 * each time; tests that need launchers construct the window themselves.
 */
#include "core/app/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/lists/GridColumns.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/mainwin/SelectDatePeriod.h"
#include "ui/mainwin/SelectGridColumns.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace zarbin;

namespace {

using test::whenModalOpens;

// Ticks or unticks the chooser's row with this title as a click on its box does: the row becomes
// current, then its box changes.
void tick(TfmSelectGridColumns* chooser, const QString& title, bool on) {
    DataGrid* grid = chooser->grid();
    // Rows are found by their shown title, so a title missing from the chooser records a failure
    // instead of ticking anything.
    for (int i = 0; i < grid->rowCount(); ++i)
        if (grid->value(i, "FieldTitleName").toString() == title) {
            grid->setCurrentRow(i);
            QAbstractItemModel* model = grid->view()->model();
            // The check state goes through the view's model in CheckStateRole, the same path a
            // click on the box takes, so the chooser's own rules on ticking run.
            model->setData(model->index(i, grid->columnIndex("Visible")), on ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
            return;
        }
    // ADD_FAILURE is not fatal: the test goes on, and its later checks show the effect of the
    // missing tick.
    ADD_FAILURE() << "no chooser row " << title.toStdString();
}

struct MainWindowFixture : ::testing::Test, test::AppFixture {
    // Assigning a new window in open() destroys the previous one, so a reference returned by an
    // earlier open() must not be used after a later call.
    std::unique_ptr<TfmMain> window;
    qint64 romashka = 0;

    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override {
        values.StartDate = QDate(2026, 3, 16);
        values.today = [] { return QDate(2026, 3, 16); };
        values.ProgPath = db.dir.path() + "/";
        // Every test starts with these tables empty, whatever the database held.
        for (const char* t : {"smeta", "akt", "aktrab", "smetrab", "kontr", "shcolumn"})
            SQLDelete(*db, t, Condition(""));
        // values is quoted as it is an SQL keyword; removing NachPer and KonPer makes the first
        // activation set the period from today.
        SQLDelete(*db, "\"values\"", Condition("NAME in ('NachPer','KonPer')"));
        romashka = insertRow(*db, "kontr", {{"NameKONTR", u("Ромашка")}});
    }

    // NDS is a fifth of pay, so a 1000 estimate carries 200; the object name "Объект N" shows up
    // in the acts caption.
    qint64 estimate(int nomer, QDate date, qint64 kontr, double pay, bool arh = false) {
        return insertRow(*db, "smeta",
                         {{"Nomer", nomer},
                          {"Data", date},
                          {"KodKONTR", kontr},
                          {"Pay", pay},
                          {"NDS", pay / 5},
                          {"NameStroyki", u("Объект %1").arg(nomer)},
                          {"Arh", arh}});
    }
    qint64 act(qint64 smeta, int nomer, QDate date, double pay) {
        return insertRow(*db, "akt", {{"KodSMETA", smeta}, {"Nomer", nomer}, {"Data", date}, {"Pay", pay}});
    }

    // Each call gives a new window that runs its first activation with the current data.
    TfmMain& open() {
        window = std::make_unique<TfmMain>(context);
        window->activate();
        return *window;
    }
    DataGrid& estimates() { return *window->estimatesGrid(); }
    // Keys in displayed row order, as strings, so a failed comparison prints readable lists.
    QStringList listedKeys(DataGrid& grid) {
        QStringList keys;
        for (int i = 0; i < grid.rowCount(); ++i)
            keys << QString::number(grid.keyOf(i));
        return keys;
    }
};

} // namespace

TEST_F(MainWindowFixture, FirstActivationSetsTheYearPeriodAndListsItsEstimates) {
    estimate(1, QDate(2026, 2, 1), romashka, 1000);
    // Dated in the previous year, so it falls outside the 2026 period and is not listed.
    estimate(2, QDate(2025, 12, 31), romashka, 1000);
    TfmMain& w = open();

    EXPECT_EQ(w.windowTitle(), u("Зарбин"));
    EXPECT_EQ(w.period(), (Period{QDate(2026, 1, 1), QDate(2026, 12, 31)}));
    // The constants are stored as dd.MM.yyyy text.
    EXPECT_EQ(GetConst(*db, "NachPer"), "01.01.2026");
    EXPECT_EQ(GetConst(*db, "KonPer"), "31.12.2026");
    EXPECT_EQ(estimates().rowCount(), 1);
    EXPECT_EQ(w.statusText(1), u("Сметы за период с 01.01.2026 по 31.12.2026"));
    EXPECT_EQ(w.statusText(2), u("Всего смет: 1"));
    EXPECT_FALSE(estimates().isColumnVisible("Arh"));
    // No remembered columns: the contractor shows only in the contractor view.
    EXPECT_FALSE(estimates().isColumnVisible("NameKontrTabl"));
    EXPECT_TRUE(estimates().isColumnVisible("VsegoVipPoSmete"));
    EXPECT_FALSE(w.action(MainCommand::New)->isEnabled()); // the estimate editor is not there yet
    EXPECT_TRUE(w.action(MainCommand::Copy)->isEnabled());
    // Hidden while no manual file lies in ProgPath.
    EXPECT_FALSE(w.action(MainCommand::Manual)->isVisible());

    // The user manual is offered when its file lies beside the program.
    QFile manual(values.ProgPath + u("Руководство пользователя.pdf"));
    // An empty file is enough; the window only looks for it to exist.
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    // The new window checks for the file, so Manual is offered now.
    TfmMain& withManual = open();
    EXPECT_TRUE(withManual.action(MainCommand::Manual)->isVisible());
}

TEST_F(MainWindowFixture, BadPeriodConstantIsShownAndTriedAgainAtTheNextActivation) {
    // Day 32 is not a valid date, so reading the period fails.
    SetConst(*db, "NachPer", "32.01.2026", 1);
    TfmMain& w = open();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, notADateMessage("32.01.2026"));
    // The failed first activation stays pending, so the next activate tries again.
    EXPECT_TRUE(w.firstActivationPending());

    SetConst(*db, "NachPer", "01.03.2026", 1);
    // With a valid constant the retried activation completes and takes 1 March as the period
    // start.
    w.activate();
    EXPECT_FALSE(w.firstActivationPending());
    EXPECT_EQ(w.period().first, QDate(2026, 3, 1));
}

TEST_F(MainWindowFixture, PeriodDialogChangesTheListAndStoresTheConstants) {
    estimate(1, QDate(2026, 2, 1), romashka, 1000);
    const qint64 may = estimate(2, QDate(2026, 5, 10), romashka, 1000);
    TfmMain& w = open();
    ASSERT_EQ(estimates().rowCount(), 2);

    whenModalOpens<TfmSelectDatePeriod>([](TfmSelectDatePeriod* d) {
        EXPECT_EQ(d->windowTitle(), u("Выбрать период"));
        // The dialog opens on the current period.
        EXPECT_EQ(d->firstEdit()->date(), QDate(2026, 1, 1));
        d->firstEdit()->setDate(QDate(2026, 4, 1));
        d->lastEdit()->setDate(QDate(2026, 6, 30));
        d->accept();
    });
    w.selectPeriodClick();

    EXPECT_EQ(w.period(), (Period{QDate(2026, 4, 1), QDate(2026, 6, 30)}));
    // Only the May estimate lies between 1 April and 30 June.
    EXPECT_EQ(listedKeys(estimates()), QStringList{QString::number(may)});
    EXPECT_EQ(GetConst(*db, "NachPer"), "01.04.2026");
    EXPECT_EQ(GetConst(*db, "KonPer"), "30.06.2026");
    EXPECT_EQ(w.statusText(1), u("Сметы за период с 01.04.2026 по 30.06.2026"));

    // Cancelled: nothing changes.
    whenModalOpens<TfmSelectDatePeriod>([](TfmSelectDatePeriod* d) {
        d->firstEdit()->setDate(QDate(2020, 1, 1));
        // The date changed above is dropped with the reject.
        d->reject();
    });
    w.selectPeriodClick();
    EXPECT_EQ(GetConst(*db, "NachPer"), "01.04.2026");
    EXPECT_EQ(w.period().first, QDate(2026, 4, 1));
}

TEST_F(MainWindowFixture, ArchiveViewDeleteAndRestore) {
    const qint64 first = estimate(1, QDate(2026, 2, 1), romashka, 1000);
    const qint64 second = estimate(2, QDate(2026, 3, 1), romashka, 1000);
    const qint64 archived = estimate(3, QDate(2026, 4, 1), romashka, 1000, true);
    TfmMain& w = open();
    // The archived estimate is not listed in the normal view.
    EXPECT_EQ(listedKeys(estimates()), (QStringList{QString::number(first), QString::number(second)}));

    // Deleting a current estimate archives it; the list moves to its neighbour.
    estimates().locate(first);
    prompts.answerNext(Answer::Yes);
    // With the current estimate not archived, Yes archives it (Arh 1) and keeps the row.
    w.deleteClick();
    EXPECT_EQ(readRow(*db, "smeta", first).value("Arh").toInt(), 1);
    EXPECT_EQ(listedKeys(estimates()), QStringList{QString::number(second)});
    EXPECT_EQ(estimates().currentKey(), second);

    // Archiving the last row moves to the one above it; declining changes nothing.
    const qint64 third = estimate(4, QDate(2026, 3, 5), romashka, 1000);
    w.RefreshLists(third);
    prompts.answerNext(Answer::No);
    // No leaves everything as it was, current row included.
    w.deleteClick();
    EXPECT_EQ(estimates().currentKey(), third);
    prompts.answerNext(Answer::Yes);
    w.deleteClick();
    // With the last row gone, the list stands on the row that was above it.
    EXPECT_EQ(estimates().currentKey(), second);
    EXPECT_EQ(estimates().rowCount(), 1);

    // The archive view lists archived and current estimates with the Arh column.
    w.action(MainCommand::Archive)->trigger();
    EXPECT_TRUE(w.archiveView());
    // The archive view shows all four: first, second, third and archived.
    EXPECT_EQ(estimates().rowCount(), 4);
    EXPECT_TRUE(estimates().isColumnVisible("Arh"));
    EXPECT_EQ(estimates().currentKey(), second);

    // "Восстановить из архива" is offered only on an archived row.
    w.popupMenuFor(&estimates());
    EXPECT_FALSE(w.action(MainCommand::Restore)->isVisible());
    estimates().locate(archived);
    w.popupMenuFor(&estimates());
    EXPECT_TRUE(w.action(MainCommand::Restore)->isVisible());
    // The acts grid does not offer Restore.
    w.popupMenuFor(w.actsGrid());
    EXPECT_FALSE(w.action(MainCommand::Restore)->isVisible());

    w.restoreClick();
    // Restoring clears Arh and the list stays on the restored estimate.
    EXPECT_EQ(readRow(*db, "smeta", archived).value("Arh").toInt(), 0);
    EXPECT_EQ(estimates().currentKey(), archived);
    w.popupMenuFor(&estimates());
    EXPECT_FALSE(w.action(MainCommand::Restore)->isVisible());

    // Deleting an archived estimate removes it for good.
    estimates().locate(first);
    prompts.answerNext(Answer::Yes);
    // first is archived by now, so Yes removes it from the table.
    w.deleteClick();
    EXPECT_TRUE(readRow(*db, "smeta", first).isEmpty());
    EXPECT_EQ(estimates().rowCount(), 3);
    // By date the rows were first, second, third, archived; removing first leaves second below it.
    EXPECT_EQ(estimates().currentKey(), second); // the row below the removed one

    w.action(MainCommand::Archive)->trigger();
    // Leaving the archive view hides the Arh column again.
    EXPECT_FALSE(estimates().isColumnVisible("Arh"));
}

TEST_F(MainWindowFixture, AfterArchivingTheListStandsOnTheNeighbourAsShownInItsGroup) {
    const qint64 alfa = insertRow(*db, "kontr", {{"NameKONTR", u("Альфа")}});
    const qint64 beta = insertRow(*db, "kontr", {{"NameKONTR", u("Бета")}});
    // By date: Бета 1, Альфа, Бета 2; shown by contractor: Альфа; Бета 1, Бета 2.
    const qint64 beta1 = estimate(1, QDate(2026, 2, 1), beta, 1000);
    const qint64 alfa1 = estimate(2, QDate(2026, 2, 2), alfa, 1000);
    const qint64 beta2 = estimate(3, QDate(2026, 2, 3), beta, 1000);
    TfmMain& w = open();
    w.setContractorView(true);

    estimates().locate(beta1);
    prompts.answerNext(Answer::Yes);
    w.deleteClick();
    EXPECT_EQ(readRow(*db, "smeta", beta1).value("Arh").toInt(), 1);
    // Stands on the next row in the same group, "Бета", rather than the next estimate by date.
    EXPECT_EQ(estimates().currentKey(), beta2); // the next one in "Бета", not "Альфа"

    // The last row shown goes back to the one shown above it.
    prompts.answerNext(Answer::Yes);
    // beta2 is now the last row shown, so the list goes back to alfa1, the row shown above it.
    w.deleteClick();
    EXPECT_EQ(estimates().currentKey(), alfa1);
}

TEST_F(MainWindowFixture, ContractorViewGroupsWithTheUnnamedGroup) {
    estimate(1, QDate(2026, 2, 1), romashka, 1000);
    // Contractor key 0 and pay 0 give an estimate without a contractor.
    const qint64 nobody = estimate(2, QDate(2026, 3, 1), 0, 0);
    // An act for that estimate, dated inside the period.
    act(nobody, 1, QDate(2026, 3, 2), 0);
    TfmMain& w = open();
    // The list starts ungrouped.
    EXPECT_FALSE(estimates().isGrouped());

    w.action(MainCommand::ContractorView)->trigger();
    EXPECT_TRUE(w.contractorView());
    EXPECT_TRUE(estimates().isGrouped());
    EXPECT_TRUE(estimates().isColumnVisible("NameKontrTabl"));
    QStringList groups;
    const QAbstractItemModel* model = estimates().view()->model();
    // In the grouped view the top-level rows of the model are the group headers, whose column 0
    // holds the group name.
    for (int i = 0; i < model->rowCount(); ++i)
        groups << model->index(i, 0).data().toString();
    EXPECT_TRUE(groups.contains(u("<КОНТРАГЕНТ НЕ УКАЗАН>"))) << groups.join("; ").toStdString();
    EXPECT_TRUE(groups.contains(u("Ромашка")));
    estimates().locate(nobody);
    // The estimate without a contractor has this placeholder in the VsegoVipPoSmete column.
    EXPECT_EQ(estimates().currentValue("VsegoVipPoSmete").toString(), u("<нет данных>"));

    w.action(MainCommand::ListView)->trigger();
    EXPECT_FALSE(estimates().isGrouped());
    // Back in the list view the grouping and the contractor column go away.
    EXPECT_FALSE(estimates().isColumnVisible("NameKontrTabl"));
}

TEST_F(MainWindowFixture, ColumnChooserRoundTripThroughTheColumnStore) {
    estimate(1, QDate(2026, 2, 1), romashka, 1000);
    TfmMain& w = open();
    // Nothing is in the store before the chooser has been used.
    ASSERT_TRUE(readStoredColumns(*db).empty());

    whenModalOpens<TfmSelectGridColumns>([](TfmSelectGridColumns* d) {
        EXPECT_EQ(d->windowTitle(), u("Выбор колонок"));
        tick(d, u("Контрагент"), true);
        tick(d, u("Наименование работ"), true);
        tick(d, u("НДС"), false); // still on its row: OK posts it
        // OK is pressed by its object name, as a click on the button would.
        d->findChild<QPushButton*>("bbtOk")->click();
    });
    w.selectGridColumnsClick();

    const auto stored = readStoredColumns(*db);
    EXPECT_EQ(stored.size(), estimates().columns().size() - 2); // all but the key and Arh
    EXPECT_EQ(findStoredColumn(stored, "Arh"), nullptr);
    EXPECT_EQ(findStoredColumn(stored, "NDS")->visible, 0);
    EXPECT_EQ(findStoredColumn(stored, "NameRabot")->visible, 1);
    // The stored title keeps its band and column parts joined by "|".
    EXPECT_EQ(findStoredColumn(stored, "DogPodrNomer")->title, u("Договор подряда|Номер"));
    // The window applies the chosen columns as soon as the chooser closes with OK.
    EXPECT_TRUE(estimates().isColumnVisible("NameKontrTabl"));
    EXPECT_TRUE(estimates().isColumnVisible("NameRabot"));
    EXPECT_FALSE(estimates().isColumnVisible("NDS"));

    // Cancelled: the rows left before stay stored and show when the window is active again; only
    // the change of the row the user was on is dropped. The ticks leave `DefaultVal` alone.
    whenModalOpens<TfmSelectGridColumns>([](TfmSelectGridColumns* d) {
        tick(d, u("Номер"), false);
        tick(d, u("Стоимость"), false);
        d->findChild<QPushButton*>("bbtCancel")->click();
    });
    w.selectGridColumnsClick();
    // Nomer was posted when the tick moved on to the Стоимость row; the Pay change was still
    // pending on its row and the cancel dropped it.
    EXPECT_EQ(findStoredColumn(readStoredColumns(*db), "Nomer")->visible, 0);
    EXPECT_EQ(findStoredColumn(readStoredColumns(*db), "Pay")->visible, 1);
    EXPECT_FALSE(estimates().isColumnVisible("Nomer"));
    EXPECT_TRUE(estimates().isColumnVisible("Pay"));
    const auto defaults =
        readRows(*db, "select FieldName, DefaultVal from shcolumn where FieldName in ('Nomer','NDS')"
                      " order by FieldName");
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0].value("DefaultVal").toInt(), 1); // NDS: shown when its row was appended
    EXPECT_EQ(defaults[1].value("DefaultVal").toInt(), 1); // Nomer

    // Closing stores widths; the next window applies them.
    estimates().setColumnWidth("NameStroyki", 333);
    // Closing the window writes the column widths to the store.
    w.close();
    EXPECT_EQ(findStoredColumn(readStoredColumns(*db), "NameStroyki")->width, 333);
    // The close updates the stored rows and adds none.
    EXPECT_EQ(readStoredColumns(*db).size(), stored.size());

    TfmMain& again = open();
    // The new window applies the stored visibility and width.
    EXPECT_FALSE(estimates().isColumnVisible("NDS"));
    EXPECT_TRUE(estimates().isColumnVisible("NameKontrTabl"));
    EXPECT_EQ(estimates().columnWidth("NameStroyki"), 333);
    EXPECT_TRUE(again.action(MainCommand::SelectColumns)->isEnabled());
}

TEST_F(MainWindowFixture, ActsOfTheEstimateOrOfThePeriod) {
    const qint64 inside = estimate(7, QDate(2026, 3, 1), romashka, 1000);
    // Dated before the 2026 period; its act, though dated inside the period, is listed only with
    // its estimate.
    const qint64 before = estimate(8, QDate(2025, 12, 1), romashka, 1000);
    const qint64 a1 = act(inside, 1, QDate(2026, 3, 10), 200);
    act(before, 2, QDate(2026, 2, 1), 100);
    TfmMain& w = open();
    estimates().locate(inside);

    w.showTab(TfmMain::ActsTab);
    // The column chooser is not offered on the acts tab.
    EXPECT_FALSE(w.action(MainCommand::SelectColumns)->isEnabled());
    EXPECT_EQ(listedKeys(*w.actsGrid()), QStringList{QString::number(a1)});
    EXPECT_TRUE(w.actsCaptionShown());
    // The caption starts with a space and names the estimate by number, date and object.
    EXPECT_EQ(w.actsCaption(), u(" Акты по смете №7 от 01.03.2026 - Объект 7"));
    EXPECT_EQ(w.statusText(1), u("Все акты по смете №7 от 01.03.2026"));
    // The estimate column is hidden while the acts of one estimate are shown.
    EXPECT_FALSE(w.actsGrid()->isColumnVisible("Smeta"));

    w.setActsOfCurrentEstimate(false);
    EXPECT_FALSE(w.actsCaptionShown());
    // Listing the acts of the period shows which estimate each act belongs to.
    EXPECT_TRUE(w.actsGrid()->isColumnVisible("Smeta"));
    EXPECT_EQ(listedKeys(*w.actsGrid()),
              QStringList{QString::number(a1)}); // estimate 8 lies before the period
    EXPECT_EQ(w.statusText(1), u("Акты за период с 01.01.2026 по 31.12.2026"));
    // With one act listed, the footer sum equals that act's pay.
    EXPECT_EQ(w.actsGrid()->footerText(0, "Pay"), w.actsGrid()->displayText(0, "Pay"));

    // The acts tab's delete removes the act after the question.
    prompts.answerNext(Answer::Yes);
    // On the acts tab, delete works on the current act and removes the row.
    w.deleteClick();
    EXPECT_EQ(w.actsGrid()->rowCount(), 0);
    EXPECT_EQ(SQLCount(*db, "akt", Condition("KodAKT=?", {a1})), 0);
}

TEST_F(MainWindowFixture, CopyPositionsOnTheNewEstimate) {
    const qint64 src = estimate(1, QDate(2026, 2, 1), romashka, 1000);
    TfmMain& w = open();
    estimates().locate(src);
    // The copy takes the next free number, 2, and becomes the current row.
    w.action(MainCommand::Copy)->trigger();
    ASSERT_EQ(estimates().rowCount(), 2);
    const qint64 copy = estimates().currentKey();
    EXPECT_NE(copy, src);
    EXPECT_EQ(readRow(*db, "smeta", copy).value("Nomer").toInt(), 2);

    // On the tab "Акты" the copy is made of the current estimate and the tab stays, on the same acts.
    estimates().locate(src);
    // The act is added after the locate; showing the acts tab reads it.
    const qint64 srcAct = act(src, 1, QDate(2026, 2, 10), 100);
    w.showTab(TfmMain::ActsTab);
    ASSERT_EQ(listedKeys(*w.actsGrid()), QStringList{QString::number(srcAct)});
    w.action(MainCommand::Copy)->trigger();
    // The copy command does not switch the tab.
    EXPECT_EQ(w.currentTab(), TfmMain::ActsTab);
    EXPECT_EQ(SQLCount(*db, "smeta", Condition("")), 3);
    // The acts grid stays on the acts of src, not on those of the copy.
    EXPECT_EQ(listedKeys(*w.actsGrid()), QStringList{QString::number(srcAct)});
    EXPECT_EQ(w.actsCaption(), u(" Акты по смете №1 от 01.02.2026 - Объект 1"));
    w.showTab(TfmMain::EstimatesTab);
    EXPECT_EQ(estimates().rowCount(), 3);
    // Back on the estimates tab, the list stands on the source and not on the copy.
    EXPECT_EQ(estimates().currentKey(), src);
}

TEST_F(MainWindowFixture, AGroupRowStandsForTheFirstEstimateOfItsGroup) {
    const qint64 astra = insertRow(*db, "kontr", {{"NameKONTR", u("Астра")}});
    const qint64 first = estimate(1, QDate(2026, 2, 1), astra, 1000);
    const qint64 second = estimate(2, QDate(2026, 3, 1), romashka, 1000);
    estimate(3, QDate(2026, 4, 1), romashka, 1000);
    const qint64 a = act(second, 1, QDate(2026, 3, 10), 100);
    TfmMain& w = open();
    w.setContractorView(true);
    // "Астра" groups before "Ромашка", so the first current row is Астра's estimate.
    ASSERT_EQ(estimates().currentKey(), first);

    QTreeView* view = estimates().view();
    QModelIndex group;
    for (int i = 0; i < view->model()->rowCount(); ++i)
        if (view->model()->index(i, 0).data().toString() == u("Ромашка")) group = view->model()->index(i, 0);
    ASSERT_TRUE(group.isValid());
    view->setCurrentIndex(group);
    // A group header row is not an estimate row, so currentRow is -1.
    ASSERT_EQ(estimates().currentRow(), -1);

    // The group row stands for the first estimate of its group: second, dated before estimate 3.
    EXPECT_EQ(estimates().recordKey(), second);
    EXPECT_EQ(w.currentEstimateKey(), second);
    EXPECT_TRUE(w.action(MainCommand::Copy)->isEnabled());

    // The acts of that estimate, and back on the estimates the re-read keeps it.
    w.showTab(TfmMain::ActsTab);
    // Showing the acts tab lists the acts of that estimate.
    EXPECT_EQ(listedKeys(*w.actsGrid()), QStringList{QString::number(a)});
    EXPECT_EQ(w.actsCaption(), u(" Акты по смете №2 от 01.03.2026 - Объект 2"));
    w.showTab(TfmMain::EstimatesTab);
    // Re-reading the list on return puts the cursor on the estimate itself instead of the group
    // row.
    EXPECT_EQ(estimates().currentKey(), second);

    // A command on a group row works on that estimate too.
    view->setCurrentIndex(group);
    w.action(MainCommand::Copy)->trigger();
    const qint64 copy = estimates().currentKey();
    EXPECT_NE(copy, second);
    // The copy made from the group row keeps second's contractor.
    EXPECT_EQ(readRow(*db, "smeta", copy).value("KodKONTR").toLongLong(), romashka);
}

TEST_F(MainWindowFixture, ViewChecksAndTotalsAreKeptForTheNextRun) {
    estimate(1, QDate(2026, 2, 1), romashka, 1000);
    estimate(2, QDate(2026, 2, 2), romashka, 500.5);
    TfmMain& w = open();
    w.action(MainCommand::Totals)->trigger();
    EXPECT_TRUE(estimates().isFooterVisible());
    EXPECT_EQ(estimates().footerText(0, "Nomer"), u("Итого:"));
    QString sum = estimates().footerText(0, "Pay");
    // Only the digits are kept so that grouping and decimal separators cannot break the check:
    // 1000 + 500.5 = 1500.50 gives "150050".
    sum.remove(QRegularExpression("[^0-9]"));
    EXPECT_EQ(sum, "150050");
    w.action(MainCommand::ContractorView)->trigger();
    // Closing stores the view choices for the next window.
    w.close();

    TfmMain& again = open();
    EXPECT_TRUE(again.totalsShown());
    EXPECT_TRUE(estimates().isFooterVisible());
    EXPECT_FALSE(again.contractorView()); // the first activation sets the list view again
}

TEST_F(MainWindowFixture, ReferenceItemsOpenTheEditableListsOverTheirFilters) {
    TfmMain& w = open();
    struct Case {
        MainCommand action;
        const char* caption;
    };
    // Each reference command opens a TfmRefs whose caption names its list.
    for (const Case& c : {Case{MainCommand::Vat, "НДС"}, Case{MainCommand::Units, "Единицы измерения"},
                          Case{MainCommand::Characteristics, "Характеристики договоров"}}) {
        ASSERT_TRUE(w.action(c.action)->isEnabled()) << c.caption;
        QString caption;
        int rows = -1;
        whenModalOpens<TfmRefs>([&](TfmRefs* refs) {
            caption = refs->windowTitle();
            rows = refs->grid()->rowCount();
            // Rejecting closes the list; the loop only checks the caption and that the grid could
            // be read.
            refs->reject();
        });
        w.action(c.action)->trigger();
        EXPECT_EQ(caption, u(c.caption));
        EXPECT_GE(rows, 0);
    }
    EXPECT_FALSE(w.action(MainCommand::Contractors)->isEnabled()); // the contractors window comes later
}

TEST_F(MainWindowFixture, LaunchersFollowTheTabShownAndPositionOnTheirResult) {
    estimate(1, QDate(2026, 2, 1), romashka, 1000);
    const qint64 second = estimate(2, QDate(2026, 3, 1), romashka, 1000);
    std::vector<std::pair<EditMode, qint64>> smetaCalls, aktCalls;
    MainWindowLaunchers launchers;
    // A New call inserts an estimate dated inside the period, so the window can list and find it.
    launchers.editSmeta = [&](EditMode mode, qint64 key) -> qint64 {
        smetaCalls.push_back({mode, key});
        if (mode == EditMode::New)
            return insertRow(*db, "smeta", {{"Nomer", 3}, {"Data", QDate(2026, 1, 15)}});
        return key;
    };
    // For a new act the key passed in is the estimate, and the inserted act is tied to it.
    launchers.editAkt = [&](EditMode mode, qint64 key) -> qint64 {
        aktCalls.push_back({mode, key});
        if (mode == EditMode::New)
            return insertRow(*db, "akt", {{"KodSMETA", key}, {"Nomer", 9}, {"Data", QDate(2026, 3, 5)}});
        return key;
    };
    window = std::make_unique<TfmMain>(context, launchers);
    TfmMain& w = *window;
    w.activate();
    ASSERT_TRUE(w.action(MainCommand::New)->isEnabled());

    // A new estimate is listed and current.
    w.action(MainCommand::New)->trigger();
    ASSERT_EQ(smetaCalls.size(), 1u);
    // New passes key 0, as there is nothing existing to edit.
    EXPECT_EQ(smetaCalls[0], (std::pair<EditMode, qint64>{EditMode::New, 0}));
    EXPECT_EQ(estimates().rowCount(), 3);
    EXPECT_EQ(readRow(*db, "smeta", estimates().currentKey()).value("Nomer").toInt(), 3);

    // Enter or a double click opens the current estimate.
    estimates().locate(second);
    // rowActivated is what Enter and a double click emit.
    emit estimates().rowActivated(estimates().currentRow());
    EXPECT_EQ(smetaCalls.back(), (std::pair<EditMode, qint64>{EditMode::Existing, second}));
    EXPECT_EQ(estimates().currentKey(), second);

    // "Новая" on the tab "Акты" makes an act of the current estimate, also when the acts of the
    // period are listed and there is none yet.
    w.showTab(TfmMain::ActsTab);
    // Acts of the period are listed; none exist yet, yet New stays enabled because it works on the
    // current estimate.
    w.setActsOfCurrentEstimate(false);
    ASSERT_EQ(w.actsGrid()->rowCount(), 0);
    ASSERT_TRUE(w.action(MainCommand::New)->isEnabled());
    EXPECT_TRUE(w.action(MainCommand::Copy)->isEnabled());
    w.action(MainCommand::New)->trigger();
    ASSERT_EQ(aktCalls.size(), 1u);
    // The new act belongs to the current estimate, second.
    EXPECT_EQ(aktCalls[0], (std::pair<EditMode, qint64>{EditMode::New, second}));
    ASSERT_EQ(w.actsGrid()->rowCount(), 1);
    const qint64 newAct = w.actsGrid()->currentKey();
    // Edit passes the new act's key with EditMode::Existing.
    w.editClick();
    EXPECT_EQ(aktCalls.back(), (std::pair<EditMode, qint64>{EditMode::Existing, newAct}));
}

TEST_F(MainWindowFixture, InsAndDelInTheGridsRunTheirCommands) {
    const qint64 only = estimate(1, QDate(2026, 2, 1), romashka, 1000);
    std::optional<EditMode> added;
    MainWindowLaunchers launchers;
    launchers.editSmeta = [&](EditMode mode, qint64) -> qint64 {
        added = mode;
        // Returning 0 reports that nothing was created.
        return 0;
    };
    window = std::make_unique<TfmMain>(context, launchers);
    // Key events reach the view only when the window is shown and active and the view has focus.
    window->show();
    window->activate();
    QApplication::setActiveWindow(window.get());
    QTreeView* view = estimates().view();
    view->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return window->isActiveWindow(); }, "the main window to be active"));

    QTest::keyClick(view, Qt::Key_Insert);
    // Insert runs New, which reaches the launcher.
    EXPECT_EQ(added, EditMode::New);
    QTest::keyClick(view, Qt::Key_Delete); // answered No by the script
    ASSERT_EQ(prompts.asked().size(), 1u);
    // Delete on the grid asks a confirmation, and the No answer leaves the estimate unarchived.
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(readRow(*db, "smeta", only).value("Arh").toInt(), 0);
    // Ctrl+Insert runs Copy, adding a second estimate.
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(SQLCount(*db, "smeta", ""), 2);
}

TEST_F(MainWindowFixture, ReportsMenuShowsOnlyWithGeneralReports) {
    SQLDelete(*db, "reports", Condition(""));
    TfmMain& w = open();
    auto* reports = w.findChild<QMenu*>("mnReports");
    ASSERT_NE(reports, nullptr);
    // Without reports the whole menu is hidden.
    EXPECT_FALSE(reports->menuAction()->isVisible());

    insertRow(*db, "reports",
              {{"NameREP", u("Сводка по сметам")}, {"TipREP", 4}, {"SortREP", 1}, {"HideRep", 0}});
    // A second report with a different TipREP; the menu built below leaves it out.
    insertRow(*db, "reports", {{"NameREP", u("Смета")}, {"TipREP", 1}, {"SortREP", 1}});
    // The menu is built when the window is made, so a new window is needed to see the inserted
    // rows.
    TfmMain& again = open();
    reports = again.findChild<QMenu*>("mnReports");
    EXPECT_TRUE(reports->menuAction()->isVisible());
    ASSERT_EQ(reports->actions().size(), 1);
    // Only the first inserted report appears in the menu.
    EXPECT_EQ(reports->actions()[0]->text(), u("Сводка по сметам"));
}

TEST(ColumnChooser, ClicksTickTheBoxesAndLeavingARowPostsIt) {
    std::vector<StoredColumn> rows{{11, "Nomer", u("Номер"), 1, 60, 0},
                                   {12, "NameRabot", u("Наименование работ"), 0, 200, 1}};
    std::vector<std::pair<qint64, int>> posted;
    // The callback records each row the chooser posts as a (key, visible) pair, in posting order.
    TfmSelectGridColumns chooser(rows, nullptr, [&posted](const StoredColumn& row) {
        posted.push_back({row.key, row.visible});
    });
    chooser.show();
    // Mouse clicks land only once the window is exposed on screen.
    ASSERT_TRUE(test::waitUntil([&] { return chooser.windowHandle() && chooser.windowHandle()->isExposed(); },
                                "the chooser to be shown"));
    QTreeView* view = chooser.grid()->view();
    // Clicks the middle of the Visible box in the given row, as a user would.
    auto clickBox = [&](int row) {
        const QModelIndex box = view->model()->index(row, chooser.grid()->columnIndex("Visible"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(box).center());
    };
    // Ticks NameRabot, which was unticked.
    clickBox(1);
    auto chosen = chooser.chosen();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].visible, 1);
    EXPECT_EQ(chosen[1].visible, 1);
    EXPECT_EQ(chosen[1].key, 12);
    EXPECT_EQ(chooser.grid()->displayText(1, "FieldTitleName"), u("Наименование работ"));
    // A change is posted only when its row is left.
    EXPECT_TRUE(posted.empty()); // still on the row

    // Moving up leaves row 1, which posts {12, 1}.
    QTest::keyClick(view, Qt::Key_Up); // leaving row 1 posts it
    EXPECT_EQ(posted, (std::vector<std::pair<qint64, int>>{{12, 1}}));
    // Nomer may be unticked now that NameRabot is ticked; the change waits on row 0.
    clickBox(0); // row 0 is unticked and waits
    EXPECT_EQ(chooser.chosen()[0].visible, 0);
    EXPECT_EQ(posted.size(), 1u);

    // Escape rejects the dialog and drops the pending change of row 0; what was already posted
    // stays.
    QTest::keyClick(&chooser, Qt::Key_Escape); // drops row 0's change only
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_EQ(posted.size(), 1u);
    chosen = chooser.chosen();
    EXPECT_EQ(chosen[0].visible, 1);
    EXPECT_EQ(chosen[1].visible, 1);
}

TEST(ColumnChooser, TheLastTickedColumnStaysTicked) {
    std::vector<StoredColumn> rows{{11, "Nomer", u("Номер"), 1, 60, 0},
                                   {12, "NameRabot", u("Наименование работ"), 0, 200, 1}};
    std::vector<std::pair<qint64, int>> posted;
    TfmSelectGridColumns chooser(rows, nullptr, [&posted](const StoredColumn& row) {
        posted.push_back({row.key, row.visible});
    });
    // Nomer is the only ticked column, so unticking it is refused.
    tick(&chooser, u("Номер"), false);
    EXPECT_EQ(chooser.chosen()[0].visible, 1);

    // With another column ticked, this one may go.
    tick(&chooser, u("Наименование работ"), true);
    tick(&chooser, u("Номер"), false);
    EXPECT_EQ(chooser.chosen()[0].visible, 0);
    EXPECT_EQ(chooser.chosen()[1].visible, 1);
    // NameRabot is now the only ticked column, so it stays ticked.
    tick(&chooser, u("Наименование работ"), false);
    EXPECT_EQ(chooser.chosen()[1].visible, 1);
    // Each move to another row posted the one left behind: NameRabot first, then Nomer.
    EXPECT_EQ(posted, (std::vector<std::pair<qint64, int>>{{12, 1}, {11, 0}})); // rows left behind
}

TEST(About, VersionsAsTheBoxShowsThem) {
    RunValues values;
    values.VerBD = 2.3;
    values.DataPath = "/home/smetchik/.local/share/zarbin/DATA";
    EXPECT_EQ(programVersionText(values), "1.8.5");
    EXPECT_EQ(versionText(2.3), "2.3");
    // A version of 0 is shown as "?".
    EXPECT_EQ(versionText(0), "?");
    TfmAbout box(values);
    EXPECT_EQ(box.windowTitle(), u("О программе"));
    // Where the data is: an installed program keeps it in the user's folder.
    EXPECT_EQ(box.findChild<QLabel*>("lbDataPath")->text(), values.DataPath);

    // The desktop names the program "Зарбин 1.8"; captions are not touched.
    const QString name = QCoreApplication::applicationName();
    setApplicationTitle(values);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Зарбин 1.8"));
    EXPECT_EQ(box.windowTitle(), u("О программе"));
    // The application name is put back so later tests in the same process see the one they started
    // with.
    QCoreApplication::setApplicationName(name);
}

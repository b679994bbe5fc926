// Pictures of the main window and its dialogs over the demo firm, for looking at them by eye.
// Runs only when ZARBIN_SCREENSHOT_DIR names a folder (under Xvfb or a desktop session).
#include "core/app/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/Settings.h"
#include "core/db/Database.h"
#include "core/lists/GridColumns.h"
#include "support/TempDir.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/EstimateGrids.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/mainwin/SelectDatePeriod.h"
#include "ui/mainwin/SelectGridColumns.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Shows the widget and pumps the event loop five times so layout, resizing and painting settle
// before the grab. The picture goes to dir/name.png.
void snap(QWidget& w, const QString& dir, const char* name) {
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
}

} // namespace

TEST(Screenshots, MainWindowAndDialogsOverTheDemoFirm) {
    const QString dir = qEnvironmentVariable("ZARBIN_SCREENSHOT_DIR");
    // Without the variable the whole test is skipped before any window is made.
    if (dir.isEmpty()) GTEST_SKIP() << "ZARBIN_SCREENSHOT_DIR not set";
    // Test mode points QStandardPaths at test locations, so the run does not touch the user's own
    // configuration and data.
    QStandardPaths::setTestModeEnabled(true);
    QIcon::setThemeName("Adwaita");
    // A Russian default locale formats dates and numbers in the pictures the same way whatever the
    // machine's locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    test::ScratchDatabase db(true);
    ScriptedPrompts prompts;
    RunValues values;
    // A fixed start date keeps date-dependent content the same from run to run.
    values.StartDate = QDate(2026, 3, 16);
    values.ProgPath = db.dir.path() + "/";
    values.VerBD = 2.3;

    // The settings live in an ini file inside the scratch database folder.
    Settings settings(db.dir.path() + "/zarbin.ini");
    TfmMain window(AppContext{*db, prompts, values, settings});
    window.resize(1100, 640);
    window.show();
    window.activate();
    // Totals first, then the contractor view, then back to the list view before the acts tab is
    // shown.
    window.action(MainCommand::Totals)->trigger();
    snap(window, dir, "main-estimates");
    window.action(MainCommand::ContractorView)->trigger();
    snap(window, dir, "main-estimates-by-contractor");
    window.action(MainCommand::ListView)->trigger();
    window.showTab(TfmMain::ActsTab);
    snap(window, dir, "main-acts");
    // A narrower size shows the acts tab squeezed; the size is restored before the next picture.
    window.resize(760, 420);
    snap(window, dir, "main-acts-narrow");
    window.resize(1100, 640);
    window.setActsOfCurrentEstimate(false);
    snap(window, dir, "main-acts-period");
    window.showTab(TfmMain::EstimatesTab);
    window.estimatesGrid()->setCurrentRow(0);
    // The Yes answer is queued before deleteClick, so the question it asks is answered without
    // waiting for a person.
    prompts.answerNext(Answer::Yes);
    window.deleteClick(); // archive the first estimate
    window.action(MainCommand::Archive)->trigger();
    // In the archive view the first row's key is located, so that row is current for the picture
    // and the popup.
    window.estimatesGrid()->locate(window.estimatesGrid()->keyOf(0));
    snap(window, dir, "main-archive-view");
    // The popup menu is its own top-level window, which a grab of the main window would not
    // include. So it is shown, given five event rounds, grabbed on its own and hidden.
    window.popupMenuFor(window.estimatesGrid())->popup(window.mapToGlobal(QPoint(200, 150)));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window.popupMenuFor(window.estimatesGrid())->grab().save(QDir(dir).filePath("popup-archived.png"));
    window.popupMenuFor(window.estimatesGrid())->hide();
    window.action(MainCommand::Archive)->trigger();

    // The period dialog starts from the window's current period, and the column chooser below from
    // the estimates grid's column states.
    TfmSelectDatePeriod period(window.period(), &window);
    snap(period, dir, "period-dialog");

    TfmSelectGridColumns chooser(
        prepareColumnChoice(*db, gridColumnStates(*window.estimatesGrid(), EstimateKeyField)), &window);
    snap(chooser, dir, "column-chooser");

    TfmAbout about(values, &window);
    snap(about, dir, "about");

    struct List {
        const char* caption;
        RefsSource source;
        const char* filter;
        const char* file;
    };
    const List lists[] = {
        {"НДС", refs::vatRates(), "Arh=False", "refs-vat"},
        {"Единицы измерения", refs::units(), "Arh=False", "refs-units"},
        {"Характеристики договоров", refs::characteristics(), "VidPOK=2", "refs-characteristics"}};
    // Each reference list is opened as a dataset and shown in a TfmRefs window fitted to the
    // extras' screen width. It is then filtered and put on its first row before the picture.
    for (const List& l : lists) {
        RefsDataset dataset(*db, l.source);
        RefsExtras extras;
        extras.parent = &window;
        extras.prompts = &prompts;
        dataset.open();
        TfmRefs refsWindow(QString::fromUtf8(l.caption), dataset, RefsOptions::parse("W"), extras);
        refsWindow.fitWidth(extras.screenWidth);
        dataset.setFilter(QString::fromUtf8(l.filter));
        dataset.setCurrent(0);
        refsWindow.showRows();
        snap(refsWindow, dir, l.file);
    }
    window.close();
}

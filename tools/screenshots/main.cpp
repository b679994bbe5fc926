// zarbin_screenshots FOLDER: pictures of the main window and its dialogs over the demo firm, for
// looking at them by eye (`make screenshots`). Runs on a desktop, under Xvfb, or without a screen.
#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Settings.h"
#include "core/catalogues/Sections.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/GridColumns.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmEditVAL.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/catalogues/TfmRazd.h"
#include "ui/catalogues/TfmValues.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/EstimateGrids.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/mainwin/SelectDatePeriod.h"
#include "ui/mainwin/SelectGridColumns.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace zarbin;

namespace {

// The demo firm is dated from this day, so that the pictures do not change with the calendar.
const QDate PictureDay(2026, 3, 16);

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void snap(QWidget& w, const QDir& dir, const char* name) {
    w.show();
    settle();
    const QString file = dir.filePath(QString::fromLatin1(name) + ".png");
    if (!w.grab().save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

void snapMainWindow(TfmMain& window, ScriptedPrompts& prompts, const QDir& dir) {
    window.resize(1100, 640);
    window.show();
    window.activate();
    window.action(MainCommand::Totals)->trigger();
    snap(window, dir, "main-estimates");
    window.action(MainCommand::ContractorView)->trigger();
    snap(window, dir, "main-estimates-by-contractor");
    window.action(MainCommand::ListView)->trigger();
    window.showTab(TfmMain::ActsTab);
    snap(window, dir, "main-acts");
    window.resize(760, 420);
    snap(window, dir, "main-acts-narrow");
    window.resize(1100, 640);
    window.setActsOfCurrentEstimate(false);
    snap(window, dir, "main-acts-period");
    window.showTab(TfmMain::EstimatesTab);
    window.estimatesGrid()->setCurrentRow(0);
    prompts.answerNext(Answer::Yes);
    window.deleteClick(); // archive the first estimate
    window.action(MainCommand::Archive)->trigger();
    window.estimatesGrid()->locate(window.estimatesGrid()->keyOf(0));
    snap(window, dir, "main-archive-view");
    QMenu* popup = window.popupMenuFor(window.estimatesGrid());
    popup->popup(window.mapToGlobal(QPoint(200, 150)));
    settle();
    popup->grab().save(dir.filePath("popup-archived.png"));
    popup->hide();
    window.action(MainCommand::Archive)->trigger();
}

void snapReferenceLists(Database& db, TfmMain& window, Prompts& prompts, const QDir& dir) {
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
    for (const List& l : lists) {
        RefsDataset dataset(db, l.source);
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
}

// The contractors, sections and constants windows with their cards.
void snapContractorsSectionsConstants(const AppContext& context, TfmMain& window, const QDir& dir) {
    TfmValues valuesWindow(context, &window);
    snap(valuesWindow, dir, "values");
    valuesWindow.grid()->setCurrentRow(valuesWindow.grid()->rowCount() - 1);
    const ConstantRow* last = valuesWindow.current();
    if (last) {
        TfmEditVAL card(context, *last, false, &window);
        snap(card, dir, "values-card");
    }

    TfmKontr kontr(context, TfmKontr::Mode::Browse, &window);
    snap(kontr, dir, "kontr");
    kontr.actArchive->trigger();
    snap(kontr, dir, "kontr-archive-view");
    TfmKontr picker(context, TfmKontr::Mode::Pick, &window);
    snap(picker, dir, "kontr-picker");
    TfmEditKONTR organisation(context, readRows(context.db, "select * from kontr where VidKONTR=1").front(),
                              false, &window);
    snap(organisation, dir, "kontr-card");
    organisation.pages->setCurrentIndex(TfmEditKONTR::OtherPage);
    snap(organisation, dir, "kontr-card-other");
    organisation.pages->setCurrentIndex(TfmEditKONTR::BankPage);
    snap(organisation, dir, "kontr-card-bank");
    organisation.ehcbVidKONTR->setCurrentIndex(1); // relabelled as a person
    organisation.pages->setCurrentIndex(TfmEditKONTR::PassportPage);
    snap(organisation, dir, "kontr-card-passport");

    const auto estimates = readRows(context.db, "select KodSMETA from smeta order by KodSMETA");
    const qint64 kodSmeta = estimates.empty() ? 0 : estimates.front().value("KodSMETA").toLongLong();
    TfmRazd sections(context, kodSmeta, TfmRazd::Mode::Edit, &window);
    snap(sections, dir, "razd");
    TfmRazd sectionPicker(context, kodSmeta, TfmRazd::Mode::Pick, &window);
    snap(sectionPicker, dir, "razd-picker");
    TfmEditRAZD section(context, readRow(context.db, "razd", sections.grid()->currentKey()), kodSmeta,
                        nextSectionNumber(context.db, kodSmeta), false, &window);
    snap(section, dir, "razd-card");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarbin_screenshots FOLDER\n");
        return 2;
    }
    // The window keeps its view options in the user's settings: these runs use their own.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QIcon::setThemeName("Adwaita");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    const QString data = scratch.filePath("DATA");
    try {
        createFirstDatabase(data, true, PictureDay);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    Database db(databaseFile(data));
    ScriptedPrompts prompts;
    RunValues values;
    values.StartDate = PictureDay;
    values.today = [] { return PictureDay; };
    values.ProgPath = scratch.path() + "/";
    values.DataPath = data;
    values.VerBD = RequiredDatabaseVersion;

    Settings settings(scratch.filePath("zarbin.ini"));
    TfmMain window(AppContext{db, prompts, values, settings});
    snapMainWindow(window, prompts, dir);

    TfmSelectDatePeriod period(window.period(), &window);
    snap(period, dir, "period-dialog");
    TfmSelectGridColumns chooser(
        prepareColumnChoice(db, gridColumnStates(*window.estimatesGrid(), EstimateKeyField)), &window);
    snap(chooser, dir, "column-chooser");
    TfmAbout about(values, &window);
    snap(about, dir, "about");
    snapReferenceLists(db, window, prompts, dir);
    snapContractorsSectionsConstants(AppContext{db, prompts, values, settings}, window, dir);
    window.close();
    std::printf("pictures written to %s\n", qPrintable(dir.absolutePath()));
    return 0;
}

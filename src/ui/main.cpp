// Zarbin as the user starts it: the data folder (beside the program, or the user's own when
// installed), the version check, then the main window over the data until it closes.
#include "core/app/DataService.h"
#include "core/app/ProgramInfo.h"
#include "core/app/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/Error.h"
#include "core/base/Settings.h"
#include "core/base/Translations.h"
#include "core/db/Database.h"
#include "core/db/DatabaseTexts.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/catalogues/TfmPokaz.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/catalogues/TfmTRab.h"
#include "ui/catalogues/TfmValues.h"
#include "ui/common/Icons.h"
#include "ui/common/WidgetPrompts.h"
#include "ui/estimates/EditSmeta.h"
#include "ui/execution/EditAkt.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/mainwin/MainWindowPrinting.h"
#include "ui/printing/TfmRepConfig.h"
#include "ui/service/DataServiceCommands.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <exception>

namespace {

// An error that no command caught is shown with its own text; the command's transaction has
// already been rolled back, so the data is as it was before the failing statement.
class ZarbinApplication : public QApplication {
public:
    using QApplication::QApplication;
    void setPrompts(zarbin::Prompts* prompts) { m_prompts = prompts; }

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const zarbin::Error& e) {
            report(e.text());
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

private:
    void report(const QString& text) {
        if (m_prompts) m_prompts->error(text);
    }

    zarbin::Prompts* m_prompts = nullptr;
};

// The main window over `db` until it closes; returns the program's exit code. A backup the user
// chose to restore is left in `restoreFolder`, for the caller to restore with the database closed.
int runMainWindow(ZarbinApplication& app, zarbin::WidgetPrompts& prompts, zarbin::Database& db,
                  zarbin::RunValues& values, zarbin::Settings& settings, QString& restoreFolder);

} // namespace

int main(int argc, char* argv[]) {
    if (zarbin::asksForProgramInformation(argc, argv)) {
        // `--help` and `--version` need no display: answered before the window system is touched.
        QCoreApplication info(argc, argv);
        zarbin::installRussianTranslations(info);
        return zarbin::answerProgramCommandLine(info.arguments());
    }
    ZarbinApplication app(argc, argv);
    QApplication::setApplicationVersion(zarbin::version::Text);
    zarbin::installRussianTranslations(app);
    zarbin::useIconTheme();

    zarbin::WidgetPrompts prompts;
    app.setPrompts(&prompts);

    zarbin::RunValues values;
    zarbin::setApplicationTitle(values); // task bar text; window captions stay as each window sets them
    const zarbin::ProgramPlaces places =
        zarbin::programPlaces(QApplication::applicationDirPath(),
                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    std::unique_ptr<zarbin::Database> db = zarbin::startUp(places, prompts, values);
    if (!db) return 1;

    zarbin::Settings settings; // the user's own
    // A restore replaces the database under the main window: the window closes, the connection
    // goes, the copy is put in place, and start-up opens the data and the window again.
    for (;;) {
        QString restoreFolder;
        const int code = runMainWindow(app, prompts, *db, values, settings, restoreFolder);
        if (restoreFolder.isEmpty()) return code;
        db.reset();
        zarbin::restoreChosenBackup(values.DataPath, restoreFolder, values.StartDate, prompts);
        db = zarbin::startUp(places, prompts, values);
        if (!db) return 1;
    }
}

namespace {

int runMainWindow(ZarbinApplication& app, zarbin::WidgetPrompts& prompts, zarbin::Database& db,
                  zarbin::RunValues& values, zarbin::Settings& settings, QString& restoreFolder) {
    const zarbin::AppContext context{db, prompts, values, settings};
    // A window that cannot be built over this database (a table it reads is gone) is a start-up
    // failure like the others: its text in a warning, and the program ends.
    try {
        zarbin::MainWindowLaunchers launchers;
        launchers.editSmeta = [&context](zarbin::EditMode mode, qint64 key) {
            return zarbin::EditSmeta(context, mode, key);
        };
        launchers.editAkt = [&context](zarbin::EditMode mode, qint64 key) {
            return zarbin::EditAkt(context, mode, key);
        };
        launchers.showRab = [&context] { zarbin::ShowRab(context); };
        launchers.showTRab = [&context] { zarbin::ShowTRab(context); };
        launchers.showPokaz = [&context] { zarbin::ShowPokaz(context); };
        launchers.showValues = [&context] { zarbin::ShowValues(context); };
        launchers.showKontr = [&context] { zarbin::ShowKontr(context); };
        launchers.showReports = [&context] { zarbin::ShowRepConfig(context); };
        zarbin::connectPrinting(launchers, context);
        zarbin::TfmMain* shown = nullptr; // the window, once made, for the data service's windows
        launchers.reindex = [&context](const zarbin::OpenDataSets& open) {
            zarbin::reindexTables(context.db, context.prompts, open);
        };
        launchers.pack = [&context](const zarbin::OpenDataSets& open) {
            zarbin::packTables(context.db, context.prompts, open);
        };
        launchers.backup = [&context, &shown](const zarbin::OpenDataSets& open) {
            zarbin::runBackup(context, open, shown);
        };
        launchers.restoreBackup = [&context, &shown, &restoreFolder] {
            if (const auto folder = zarbin::chooseBackupToRestore(context, shown)) {
                restoreFolder = *folder;
                shown->close();
            }
        };
        zarbin::TfmMain window(context, std::move(launchers));
        shown = &window;
        prompts.setParent(&window);
        window.show();
        window.activate();
        // The database is checked while the window shows; writing waits for the check. A damaged
        // database is said at once, not at the first change the user tries to save.
        QTimer integrityVerdict;
        QObject::connect(&integrityVerdict, &QTimer::timeout, [&] {
            const std::optional<QStringList> problems = db.writeCheckVerdict();
            if (!problems) return;
            integrityVerdict.stop();
            if (!problems->isEmpty()) prompts.warning(zarbin::DatabaseTexts::failsIntegrityCheck(db.path()));
        });
        integrityVerdict.start(100);
        const int code = app.exec();
        prompts.setParent(nullptr);
        return code;
    } catch (const zarbin::Error& e) {
        prompts.setParent(nullptr);
        prompts.warning(e.text());
        return 1;
    }
}

} // namespace

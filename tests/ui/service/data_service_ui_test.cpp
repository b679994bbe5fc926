/*
 * Tests the data service: the copy progress window, the main window's reindex, pack, backup and
 * restore commands, the backup chooser and the restore run in two stages. DataServiceFixture
 * builds a fresh database in its own DATA folder under a temporary directory, with "today" fixed
 * to StartDate, so backups land in ARHIV beside it under names the tests can predict.
 * MainWindowServiceFixture adds a TfmMain whose launchers call the service functions on the
 * fixture's database, and only records a restore request. Answers are queued in the scripted
 * prompts before a command runs, and the texts asked are checked after it.
 */
#include "core/app/Backup.h"
#include "core/app/DataServiceTexts.h"
#include "core/app/FirstDatabase.h"
#include "core/app/Restore.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/mainwin/MainWindow.h"
#include "ui/service/DataServiceCommands.h"
#include "ui/service/TfmBackups.h"
#include "ui/service/TfmMoveData.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace zarbin;
using test::whenModalOpens;

namespace {

// Used as the database's start date and as "today", so backup folder names are built from it.
const QDate StartDate(2026, 3, 16);

// A data folder "DATA" of its own, so that ARHIV beside it is this test's too.
struct DataServiceFixture : ::testing::Test {
    // Declared first because dataPath and settings are built from its path, and members are
    // initialised in declaration order.
    test::TempDir dir;
    QString dataPath = dir.path() + "/DATA";
    std::unique_ptr<Database> db;
    ScriptedPrompts prompts;
    RunValues values;
    Settings settings{dir.path() + "/zarbin.ini"};
    std::unique_ptr<AppContext> context;

    // Points QStandardPaths at its test locations, so the code under test stays out of the user's
    // own folders.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override {
        QDir().mkpath(dataPath);
        createFirstDatabase(dataPath, false, StartDate);
        openDatabase();
        values.ProgPath = dir.path() + "/";
        values.DataPath = dataPath;
        values.StartDate = StartDate;
        values.today = [] { return StartDate; };
    }
    // Called again after a restore; the context holds a reference to the database, so it is
    // rebuilt with it.
    void openDatabase() {
        db = std::make_unique<Database>(dataPath + "/smeta.db");
        context = std::make_unique<AppContext>(AppContext{*db, prompts, values, settings});
    }
    // The context goes first because it refers to the database.
    void closeDatabase() {
        context.reset();
        db.reset();
    }
    qint64 contractor(const QString& name) { return insertRow(*db, "kontr", {{"NameKONTR", name}}); }
    qint64 contractors() { return db->scalar("select count(*) from kontr").toLongLong(); }
    // Copies the data folder to the next free backup name for StartDate; a second call on the same
    // day gets the "_2" folder, as the chooser test expects.
    QString backupNow() {
        const QString folder = MakeBackupName(dataPath, StartDate);
        copyDataFolder(*db, dataPath, folder);
        return folder;
    }
    QStringList askedTexts() const {
        QStringList texts;
        for (const auto& a : prompts.asked())
            texts << a.text;
        return texts;
    }
};

// The main window over the fixture's data with the data service's launchers as the program sets
// them, and one estimate of the period listed.
struct MainWindowServiceFixture : DataServiceFixture {
    std::unique_ptr<TfmMain> window;
    bool restoreAsked = false;

    void SetUp() override {
        DataServiceFixture::SetUp();
        MainWindowLaunchers launchers;
        // Each launcher runs the real service function on the fixture's database; restore only
        // sets a flag, since the full restore is tested separately with the database closed.
        launchers.reindex = [this](const OpenDataSets& open) { reindexTables(*db, prompts, open); };
        launchers.pack = [this](const OpenDataSets& open) { packTables(*db, prompts, open); };
        launchers.backup = [this](const OpenDataSets& open) { runBackup(*context, open, window.get()); };
        launchers.restoreBackup = [this] { restoreAsked = true; };
        // Inserted before the window is built, so the first listing already has one row.
        estimate(1);
        window = std::make_unique<TfmMain>(*context, std::move(launchers));
        window->activate();
    }
    void estimate(int nomer) {
        // Arh is false, so the estimate is listed in the grid whose rows the tests count.
        insertRow(*db, "smeta", {{"Nomer", nomer}, {"Data", StartDate}, {"Pay", 100}, {"Arh", false}});
    }
};

} // namespace

TEST(TfmMoveData, ShowsTheFileItsBarAndTheCounterOfTheWholeCopy) {
    TfmMoveData window(DataServiceText::BackupCaption);
    EXPECT_FALSE(window.isVisible()); // nothing shown before the first step
    // The bars run to 1000: 512 of a 2048-byte file gives 250, and 512 of 4096 in all gives 125.
    window.step({"smeta.db", 512, 2048, 512, 4096});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u("Создание резервной копии базы данных"));
    EXPECT_EQ(window.fileText(), u("Таблица: smeta.db"));
    EXPECT_EQ(window.counterText(), "(512/4096)");
    EXPECT_EQ(window.fileValue(), 250);
    EXPECT_EQ(window.totalValue(), 125);
    // Sizes beyond an int still move the bars in proportion.
    const qint64 big = qint64(6) * 1024 * 1024 * 1024;
    window.step({"photo.jpg", big / 2, big, big / 2, big});
    EXPECT_EQ(window.fileValue(), 500);
    EXPECT_EQ(window.counterText(), QString("(%1/%2)").arg(big / 2).arg(big));
    // Complete: the window goes before the message about it.
    window.step({"photo.jpg", big, big, big, big});
    EXPECT_FALSE(window.isVisible());
}

// With launchers set, all four commands are enabled; a TfmMain built without them disables every
// one.
TEST_F(MainWindowServiceFixture, DataCommandsAreOfferedWithTheirLaunchersOnly) {
    for (MainCommand c :
         {MainCommand::Reindex, MainCommand::Pack, MainCommand::Backup, MainCommand::RestoreBackup})
        EXPECT_TRUE(window->action(c)->isEnabled());
    EXPECT_EQ(window->action(MainCommand::Backup)->text(), DataServiceText::Backup);
    EXPECT_EQ(window->action(MainCommand::RestoreBackup)->text(), DataServiceText::Restore);
    window->action(MainCommand::RestoreBackup)->trigger();
    EXPECT_TRUE(restoreAsked);

    TfmMain bare(*context);
    for (MainCommand c :
         {MainCommand::Reindex, MainCommand::Pack, MainCommand::Backup, MainCommand::RestoreBackup})
        EXPECT_FALSE(bare.action(c)->isEnabled());
}

// Each command closes the lists, works, reports, and lists again what is in the database now.
TEST_F(MainWindowServiceFixture, ReindexAndPackReportAndReadTheListsAgain) {
    const std::pair<MainCommand, QString> cases[] = {
        {MainCommand::Reindex, DataServiceText::ReindexDone},
        {MainCommand::Pack, DataServiceText::PackDone},
    };
    // Starts at 2 because the fixture already listed estimate 1; after each command the grid must
    // show nomer - 1 rows, 2 and then 3, which shows the list was read again.
    int nomer = 2;
    for (const auto& [command, done] : cases) {
        SCOPED_TRACE(done.toStdString());
        prompts.clear();
        estimate(nomer++);
        window->action(command)->trigger();
        EXPECT_EQ(askedTexts(), QStringList{done});
        EXPECT_EQ(window->estimatesGrid()->rowCount(), nomer - 1);
    }
}

TEST_F(MainWindowServiceFixture, BackupAsksCopiesTheDataFolderAndReports) {
    // A file that is not the database, which the backup must copy as well.
    QFile extra(dataPath + "/bank.txt");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("bank");
    extra.close();
    estimate(2);

    prompts.answerNext(Answer::Yes);
    window->action(MainCommand::Backup)->trigger();

    const QString folder = dir.path() + "/ARHIV/2026-03-16/";
    ASSERT_EQ(askedTexts(), (QStringList{backupQuestion(folder), DataServiceText::BackupDone}));
    EXPECT_TRUE(QFileInfo::exists(folder + "smeta.db"));
    EXPECT_TRUE(QFileInfo::exists(folder + "bank.txt"));
    // No WAL file beside the copy: the copy is expected to be whole in smeta.db alone.
    EXPECT_FALSE(QFileInfo::exists(folder + "smeta.db-wal"));
    EXPECT_EQ(window->estimatesGrid()->rowCount(), 2); // the lists were read again
    EXPECT_NO_THROW(checkBackupCopy(folder));

    // Declined: nothing is made.
    prompts.clear();
    prompts.answerNext(Answer::No);
    window->action(MainCommand::Backup)->trigger();
    // The second backup of the day is offered as the "_2" folder; declining leaves that folder
    // uncreated.
    EXPECT_EQ(askedTexts(), QStringList{backupQuestion(dir.path() + "/ARHIV/2026-03-16_2/")});
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/ARHIV/2026-03-16_2"));
}

TEST_F(DataServiceFixture, ChooserListsTheBackupsNewestFirstWithDateAndSize) {
    backupNow();
    backupNow();
    // listBackups is given the data folder and looks in ARHIV beside it.
    TfmBackups chooser(listBackups(dataPath));
    QTreeWidget* list = chooser.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "2026-03-16_2");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2026-03-16");
    EXPECT_EQ(
        list->topLevelItem(0)->text(1),
        QFileInfo(dir.path() + "/ARHIV/2026-03-16_2/smeta.db").lastModified().toString("dd.MM.yyyy hh:mm"));
    EXPECT_TRUE(list->topLevelItem(0)->text(2).endsWith(u("КБ")) ||
                list->topLevelItem(0)->text(2).endsWith(u("МБ")));
    // The first row, the newest, is chosen by default; the path ends with a slash.
    EXPECT_EQ(chooser.chosenFolder(), dir.path() + "/ARHIV/2026-03-16_2/");

    // Even 100 bytes shows as 1 КБ; 1536 × 1024 bytes is 1.5 МБ, written with a comma.
    EXPECT_EQ(backupSizeText(100), u("1 КБ"));
    EXPECT_EQ(backupSizeText(1536 * 1024), u("1,5 МБ"));
}

// The whole restore as the program runs it: chosen and asked while the database is open, then
// done with it closed; the data is the copy's, and the replaced data is kept in a new backup.
TEST_F(DataServiceFixture, RestoreReplacesTheDataAndKeepsTheReplacedDataAsABackup) {
    contractor(u("До копии"));
    // The backup is taken between the two contractors, so the copy holds one fewer than the live
    // data.
    const QString folder = backupNow();
    contractor(u("После копии"));
    const qint64 withLater = contractors();

    // Accepting picks the newest backup, here the only one.
    whenModalOpens<TfmBackups>([](TfmBackups& chooser) { chooser.accept(); });
    prompts.answerNext(Answer::Yes);
    const std::optional<QString> chosen = chooseBackupToRestore(*context);
    ASSERT_EQ(chosen, folder);
    EXPECT_EQ(askedTexts(), QStringList{restoreQuestion(folder)});

    // The database is closed before restoreChosenBackup replaces its files.
    closeDatabase();
    prompts.clear();
    ASSERT_TRUE(restoreChosenBackup(dataPath, *chosen, StartDate, prompts));
    // The replaced data goes to the next free name of the day, "_2", since the first is the chosen
    // copy.
    const QString saved = dir.path() + "/ARHIV/2026-03-16_2/";
    EXPECT_EQ(askedTexts(), QStringList{DataServiceText::RestoreDone.arg(saved)});

    openDatabase();
    EXPECT_EQ(contractors(), withLater - 1);
    Database kept(saved + "smeta.db", Database::Mode::ReadOnly);
    // Opened read-only, so checking the kept copy does not change it.
    EXPECT_EQ(kept.scalar("select count(*) from kontr").toLongLong(), withLater);
}

TEST_F(DataServiceFixture, RestoreRefusesADamagedCopyAndChangesNothing) {
    const QString folder = backupNow();
    QFile copy(folder + "smeta.db");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwritten with 8192 'x' bytes, so the file is no longer a database.
    copy.write(QByteArray(8192, 'x'));
    copy.close();
    contractor(u("Текущий"));
    const qint64 before = contractors();

    whenModalOpens<TfmBackups>([](TfmBackups& chooser) { chooser.accept(); });
    // The damage is found while choosing: only the error is shown, no restore question is asked
    // and no safety copy is made.
    EXPECT_EQ(chooseBackupToRestore(*context), std::nullopt);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith(DataServiceText::CopyDamaged.arg(folder)));
    EXPECT_EQ(contractors(), before);
    EXPECT_EQ(listBackups(dataPath).size(), 1); // no safety copy either: nothing was begun
}

TEST_F(DataServiceFixture, RestoreWithoutBackupsOrCancelledAsksNothingFurther) {
    // With no backups a single message names the ARHIV folder, written with native separators.
    EXPECT_EQ(chooseBackupToRestore(*context), std::nullopt);
    EXPECT_EQ(askedTexts(),
              QStringList{DataServiceText::NoBackups.arg(QDir::toNativeSeparators(dir.path() + "/ARHIV/"))});

    backupNow();
    prompts.clear();
    // Cancelling the chooser ends the restore before any question.
    whenModalOpens<TfmBackups>([](TfmBackups& chooser) { chooser.reject(); });
    EXPECT_EQ(chooseBackupToRestore(*context), std::nullopt);
    EXPECT_TRUE(prompts.asked().empty());

    // Asked and answered No: still nothing chosen.
    whenModalOpens<TfmBackups>([](TfmBackups& chooser) { chooser.accept(); });
    // The chooser is accepted but the restore question answered No.
    prompts.answerNext(Answer::No);
    EXPECT_EQ(chooseBackupToRestore(*context), std::nullopt);
}

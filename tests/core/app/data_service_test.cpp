/*
 * Tests the data-service core: backup folder names and texts, what a backup copies and leaves out,
 * and the consistency of a copy taken while another connection writes. It also covers clean-up
 * after killed runs, listing and restoring backups, the checks that refuse a copy, re-indexing and
 * packing. ProgramFolder gives each test a temporary DATA folder with a first database and an open
 * connection. DatasetsLog records the calls of the open/close hook. ScriptedPrompts supplies
 * answers and records each message, which textsOf flattens for comparison.
 */
#include "core/app/Backup.h"
#include "core/app/BackupLeftovers.h"
#include "core/app/DataService.h"
#include "core/app/DataServiceTexts.h"
#include "core/app/FirstDatabase.h"
#include "core/app/Restore.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zarbin;
using test::damagePages;

namespace {

// The start date passed to the operations; backup folders are named after it, as 2017-03-09.
const QDate Started(2017, 3, 9);

// ASSERT_TRUE in a void helper returns only from the helper, so the test carries on after a failed
// open.
void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A program folder: DATA with the first database, ARHIV beside it once a backup is made.
struct ProgramFolder {
    test::TempDir dir;
    std::unique_ptr<Database> db;

    // Creates the first database in DATA with the fixed start date, then opens a connection that
    // tests can reset to close it.
    ProgramFolder() {
        createFirstDatabase(dataPath(), false, Started);
        db = std::make_unique<Database>(dbFile());
    }
    QString dataPath() const { return dir.path() + "/DATA"; }
    QString dbFile() const { return dataPath() + "/smeta.db"; }
    // Ends with a slash, like the backup names the code returns.
    QString arhiv() const { return dir.path() + "/ARHIV/"; }
    void setOrgName(const QString& name) { SetConst(*db, ConstName::OrgName, name, 0); }
    static QString orgNameIn(const QString& file) {
        Database copy(file, Database::Mode::ReadOnly);
        return GetConst(copy, ConstName::OrgName);
    }
    // A table of `rows` rows of 1 KB each, to give the database some pages.
    void fill(int rows) {
        db->execScript("create table filler (id integer primary key, payload blob)");
        // All rows go in one transaction, so filling thousands of rows costs a single commit.
        Transaction t(*db);
        for (int i = 0; i < rows; ++i)
            db->exec("insert into filler (payload) values (randomblob(1000))");
        t.commit();
    }
};

// Records the calls of the shared datasets' hook.
struct DatasetsLog {
    QList<bool> calls;
    OpenDataSets hook() {
        // Each call appends the flag it was given. The operations under test are expected to pass
        // false before their work and true after it.
        return [this](bool active) { calls << active; };
    }
};

QStringList textsOf(const ScriptedPrompts& prompts) {
    QStringList texts;
    for (const auto& asked : prompts.asked())
        texts << asked.text;
    return texts;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Backup names and the question

TEST(Backup, FoldersAreNamedByTheStartDateWithSuffixesOnTheSameDay) {
    test::TempDir dir;
    const QString data = dir.path() + "/DATA";
    const QString root = dir.path() + "/ARHIV/";
    // Even with a trailing slash on the data path, the backup root is the ARHIV folder beside
    // DATA.
    EXPECT_EQ(backupRoot(data + "/"), root);

    // The date passed in names the folder, whatever the clock says.
    const QStringList expected = {"2017-03-09/", "2017-03-09_2/", "2017-03-09_3/", "2017-03-09_4/"};
    // Each name is created before the next call, so that call sees it taken and adds the next
    // suffix.
    for (const QString& name : expected) {
        const QString next = MakeBackupName(data, Started);
        EXPECT_EQ(next, root + name);
        ASSERT_TRUE(QDir().mkpath(next));
    }
    // Another start date starts its own series; a gap in a series is not filled.
    EXPECT_EQ(MakeBackupName(data, QDate(2017, 12, 1)), root + "2017-12-01/");
    ASSERT_TRUE(QDir(root).rmdir("2017-03-09_2"));
    // With 2017-03-09_2 removed, that name is free again and is the next one returned.
    EXPECT_EQ(MakeBackupName(data, Started), root + "2017-03-09_2/");

    EXPECT_EQ(backupQuestion("/x/ARHIV/2017-03-09/"),
              QString::fromUtf8(
                  "Будет создана резервная копия базы данных и именем /x/ARHIV/2017-03-09/\r\nПродолжить?"));
    EXPECT_EQ(progressCounter(1024, 4096), "(1024/4096)");
}

// ---------------------------------------------------------------------------------------------
// Backup

TEST(Backup, CopiesTheFolderButNotTheLockNorTheDatabasesWorkingFiles) {
    ProgramFolder folder;
    folder.setOrgName("ООО Ромашка");
    // The lock is held throughout the backup; the file listing below shows that nothing of it
    // reached the copy.
    const auto lock = DataFolderLock::acquire(folder.dataPath());
    writeFile(folder.dataPath() + "/Договор.rtf", QByteArray(5000, 'x'));
    writeFile(folder.dataPath() + "/smeta.db-journal", "stale");
    writeFile(folder.dataPath() + "/smeta.db.restoring", "a restore a crash cut short");
    ASSERT_TRUE(QFileInfo::exists(folder.dbFile() + "-wal")); // the open connection works in WAL mode

    ScriptedPrompts prompts;
    prompts.answerNext(Answer::Yes);
    DatasetsLog datasets;
    std::vector<CopyStep> steps;
    const auto made = backupData(*folder.db, folder.dataPath(), Started, prompts, datasets.hook(),
                                 [&](const CopyStep& step) { steps.push_back(step); });

    ASSERT_TRUE(made);
    EXPECT_EQ(*made, folder.arhiv() + "2017-03-09/");
    // Only the database and the other user file reach the copy: no lock, journal, .restoring or
    // -wal file.
    EXPECT_EQ(QDir(*made).entryList(QDir::Files | QDir::Hidden), (QStringList{"smeta.db", "Договор.rtf"}));
    EXPECT_EQ(ProgramFolder::orgNameIn(*made + "smeta.db"), "ООО Ромашка");
    EXPECT_EQ(hashOf(*made + "Договор.rtf"), hashOf(folder.dataPath() + "/Договор.rtf"));
    // The shared datasets are closed before the copy and reopened after it.
    EXPECT_EQ(datasets.calls, (QList<bool>{false, true}));
    EXPECT_EQ(textsOf(prompts), (QStringList{backupQuestion(*made), DataServiceText::BackupDone}));

    // The bars: the database first, then the other file; both end full.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().file, "smeta.db");
    EXPECT_EQ(steps.back().file, "Договор.rtf");
    EXPECT_EQ(steps.back().fileDone, 5000);
    EXPECT_EQ(steps.back().done, steps.back().total);
    // The overall count never goes back from one step to the next.
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i].done, steps[i - 1].done);
}

TEST(Backup, DeclinedQuestionMakesNothing) {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    prompts.answerNext(Answer::No);
    DatasetsLog datasets;
    EXPECT_FALSE(backupData(*folder.db, folder.dataPath(), Started, prompts, datasets.hook()));
    // A No answer creates not even the ARHIV folder and leaves the datasets alone.
    EXPECT_FALSE(QFileInfo::exists(folder.arhiv()));
    EXPECT_TRUE(datasets.calls.isEmpty());
}

TEST(Backup, ASubFolderStopsTheCopyWithItsTextAndNoCompletionMessage) {
    ProgramFolder folder;
    ASSERT_TRUE(QDir(folder.dataPath()).mkdir("Старое"));
    ScriptedPrompts prompts;
    prompts.answerNext(Answer::Yes);
    DatasetsLog datasets;
    EXPECT_FALSE(backupData(*folder.db, folder.dataPath(), Started, prompts, datasets.hook()));
    // The datasets are still reopened after the failed copy, and only the question and one error
    // were shown.
    EXPECT_EQ(datasets.calls, (QList<bool>{false, true}));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.asked()[1].text.contains("Старое"));
    EXPECT_FALSE(textsOf(prompts).contains(DataServiceText::BackupDone));
}

// A transfer between two rows keeps their sum; a torn copy would show another sum.
TEST(Backup, CopyTakenWhileAnotherConnectionWritesIsOneConsistentState) {
    ProgramFolder folder;
    folder.fill(3000); // several steps of the copy
    folder.db->execScript("create table account (id integer primary key, amount integer);"
                          "insert into account values (1, 1000), (2, 0);");
    // A second connection to the same file plays another program writing during the copy.
    Database writer(folder.dbFile());
    const auto transfer = [&writer](int amount) {
        Transaction t(writer);
        writer.exec("update account set amount = amount - ? where id = 1", {amount});
        writer.exec("update account set amount = amount + ? where id = 2", {amount});
        t.commit();
    };
    const auto sums = [](const QString& file) {
        Database copy(file, Database::Mode::ReadOnly);
        EXPECT_TRUE(integrityProblems(copy).isEmpty());
        return std::make_pair(copy.scalar("select sum(amount) from account").toLongLong(),
                              copy.scalar("select amount from account where id = 2").toLongLong());
    };

    // Inside the writer's open transaction: the copy holds the state before it.
    {
        // An uncommitted update and delete are in progress while the copy runs; the copy must not
        // see them.
        Transaction open(writer);
        writer.exec("update account set amount = 0 where id = 1");
        writer.exec("delete from filler where id > 1000");
        const QString target = MakeBackupName(folder.dataPath(), Started);
        copyDataFolder(*folder.db, folder.dataPath(), target);
        // A sum of 1000 with 0 on row 2, together with all 3000 filler rows, means neither
        // uncommitted change reached the copy.
        EXPECT_EQ(sums(target + "smeta.db"), std::make_pair(1000LL, 0LL));
        Database copy(target + "smeta.db", Database::Mode::ReadOnly);
        EXPECT_EQ(copy.scalar("select count(*) from filler").toLongLong(), 3000);
    }

    // Commits between the steps of the copy: the copy is the state it began with, and it ends
    // (a copy that started over at every commit would never end under a busy writer).
    int stepsSeen = 0;
    const QString target = MakeBackupName(folder.dataPath(), Started);
    // Each of the first 99 steps commits a transfer of 1, so the writer keeps committing
    // throughout the copy.
    copyDataFolder(*folder.db, folder.dataPath(), target, [&](const CopyStep&) {
        if (++stepsSeen < 100) transfer(1);
    });
    EXPECT_GT(stepsSeen, 2);
    EXPECT_EQ(sums(target + "smeta.db"), std::make_pair(1000LL, 0LL));
    // The live database did receive every transfer: one per step, at most 99.
    EXPECT_EQ(folder.db->scalar("select amount from account where id = 2").toLongLong(),
              std::min(stepsSeen, 99));
    // The copy is a single file, with no -wal file beside it.
    EXPECT_FALSE(QFileInfo::exists(target + "smeta.db-wal"));
}

// A killed backup leaves its ".part" folder, a killed restore its incoming database; the next run
// removes them, but never the folder of a backup still being written.
TEST(Backup, LeftoversOfKilledRunsGoAndABackupBeingWrittenStays) {
    ProgramFolder folder;
    const QString dead = folder.arhiv() + "2017-03-09.part/";
    ASSERT_TRUE(QDir().mkpath(dead));
    writeFile(dead + "smeta.db", "half a copy");
    writeFile(restoringFile(folder.dbFile()), "half a restore");
    // This object stands for a backup still being written, in 2017-03-09_2.
    const PartialBackupFolder live(folder.arhiv() + "2017-03-09_2");
    writeFile(live.path() + "smeta.db", "a copy being written");

    removeLeftoversOfKilledRuns(folder.dataPath());
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(restoringFile(folder.dbFile())));
    EXPECT_TRUE(QFileInfo::exists(live.path() + "smeta.db"));
    // The name being written is taken; a folder being written is no backup to restore.
    EXPECT_EQ(MakeBackupName(folder.dataPath(), Started), folder.arhiv() + "2017-03-09/");
    ASSERT_TRUE(QDir().mkpath(folder.arhiv() + "2017-03-09"));
    EXPECT_EQ(MakeBackupName(folder.dataPath(), Started), folder.arhiv() + "2017-03-09_3/");
    // Neither the folder being written nor the bare 2017-03-09 folder, which has no database copy,
    // counts as a backup.
    EXPECT_TRUE(listBackups(folder.dataPath()).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Restore

TEST(Restore, ListsBackupsNewestFirstWithSize) {
    ProgramFolder folder;
    // Copies the data folder under four names, two of them on one day with suffixes 2 and 10.
    for (const char* name : {"2026-01-05", "2026-01-05_2", "2026-01-05_10", "2025-12-31"})
        copyDataFolder(*folder.db, folder.dataPath(), folder.arhiv() + name);
    ASSERT_TRUE(QDir().mkpath(folder.arhiv() + "пустая")); // no database copy: not a backup
    const QList<BackupEntry> backups = listBackups(folder.dataPath());
    QStringList names;
    for (const BackupEntry& entry : backups) {
        names << entry.name;
        EXPECT_EQ(entry.size, QFileInfo(entry.folder + "smeta.db").size());
        EXPECT_TRUE(entry.made.isValid());
    }
    // The list is newest first, with suffixes compared as numbers: _10 comes before _2, and the
    // plain name comes after both.
    EXPECT_EQ(names, (QStringList{"2026-01-05_10", "2026-01-05_2", "2026-01-05", "2025-12-31"}));
}

TEST(Restore, ReplacesTheDatabaseAndKeepsTheReplacedDataAsABackup) {
    ProgramFolder folder;
    folder.setOrgName("До копии");
    const QString backup = folder.arhiv() + "2017-03-01/";
    copyDataFolder(*folder.db, folder.dataPath(), backup);
    folder.setOrgName("После копии");
    // The connection is closed first, because a restore runs with no connection open.
    folder.db.reset();
    // Stale working files of the replaced database must not be replayed onto the restored one.
    writeFile(folder.dbFile() + "-journal", "stale journal");
    writeFile(folder.dbFile() + "-wal", "stale log");

    const QString saved = restoreFromBackup(folder.dataPath(), backup, Started);

    // The replaced data is saved as a new backup named by the start date, while DATA now holds the
    // backup's org name.
    EXPECT_EQ(saved, folder.arhiv() + "2017-03-09/");
    EXPECT_EQ(ProgramFolder::orgNameIn(folder.dbFile()), "До копии");
    EXPECT_EQ(ProgramFolder::orgNameIn(saved + "smeta.db"), "После копии");
    // Only smeta.db is left in DATA; the stale journal and log are gone.
    EXPECT_EQ(QDir(folder.dataPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"smeta.db"});
    Database restored(folder.dbFile());
    EXPECT_TRUE(integrityProblems(restored).isEmpty());
}

TEST(Restore, RefusesABadCopyAndChangesNothing) {
    const struct {
        const char* what;
        std::function<void(const QString& copyFile)> spoil;
        const char* says;
    } cases[] = {
        {"damaged", [](const QString& file) { damagePages(file); }, "повреждена"},
        {"newer",
         [](const QString& file) {
             Database copy(file);
             copy.exec("update \"values\" set VALUE=? where NAME=?", {"2.5", ConstName::VersionBD});
         },
         "более новой версией"},
        {"version not a number",
         [](const QString& file) {
             Database copy(file);
             copy.exec("update \"values\" set VALUE=? where NAME=?", {"два", ConstName::VersionBD});
         },
         "версию"},
        {"not a database", [](const QString& file) { writeFile(file, QByteArray(8192, 'z')); }, "повреждена"},
        {"missing", [](const QString& file) { QFile::remove(file); }, "нет резервной копии"},
        {"without a table", [](const QString& file) { Database(file).execScript("drop table aktrab"); },
         "нет таблицы \"aktrab\""},
        {"without a column",
         [](const QString& file) { Database(file).execScript("alter table smeta drop column NameRabot"); },
         "нет поля \"NameRabot\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh program folder and spoils only the backup's copy of the database.
        ProgramFolder folder;
        const QString backup = folder.arhiv() + "2017-03-01/";
        copyDataFolder(*folder.db, folder.dataPath(), backup);
        c.spoil(backup + "smeta.db");
        folder.db.reset();
        const QByteArray before = hashOf(folder.dbFile());
        try {
            restoreFromBackup(folder.dataPath(), backup, Started);
            ADD_FAILURE() << "restored";
        } catch (const RefusedCopy& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().toStdString();
        }
        // A refused copy leaves the current database exactly as it was and saves no extra backup.
        EXPECT_EQ(hashOf(folder.dbFile()), before);
        EXPECT_EQ(QDir(folder.arhiv()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{"2017-03-01"});
    }
}

TEST(Restore, ACurrentDatabaseSQLiteCannotReadIsStillSavedAsItIsBeforeTheRestore) {
    const struct {
        const char* what;
        std::function<void(const QString& file)> spoil;
    } cases[] = {
        {"not a database", [](const QString& file) { writeFile(file, QByteArray(8192, 'z')); }},
        {"damaged pages", [](const QString& file) { damagePages(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        const QString backup = folder.arhiv() + "2017-03-01/";
        copyDataFolder(*folder.db, folder.dataPath(), backup);
        folder.db.reset();
        // Here the current database is spoilt, not the backup.
        c.spoil(folder.dbFile());
        const QByteArray spoilt = hashOf(folder.dbFile());

        const QString saved = restoreFromBackup(folder.dataPath(), backup, Started);
        // The saved backup holds the spoilt file byte for byte, even though SQLite cannot read it.
        EXPECT_EQ(hashOf(saved + "smeta.db"), spoilt);
        Database restored(folder.dbFile());
        EXPECT_TRUE(integrityProblems(restored).isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// Re-indexing and packing

TEST(DataService, ReindexOfASoundDatabaseReportsCompletion) {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    DatasetsLog datasets;
    EXPECT_TRUE(reindexTables(*folder.db, prompts, datasets.hook()));
    EXPECT_EQ(textsOf(prompts), QStringList{DataServiceText::ReindexDone});
    // The datasets are closed for the re-index and reopened after it.
    EXPECT_EQ(datasets.calls, (QList<bool>{false, true}));
}

TEST(DataService, ReindexOfADamagedDatabaseSaysSoInRussianAndClaimsNothing) {
    ProgramFolder folder;
    folder.fill(100);
    folder.db.reset();
    damagePages(folder.dbFile(), -20, 10); // pages of the table filled last
    // The damaged file is opened through a new connection for the re-index.
    Database damaged(folder.dbFile());

    ScriptedPrompts prompts;
    DatasetsLog datasets;
    EXPECT_FALSE(reindexTables(damaged, prompts, datasets.hook()));
    EXPECT_EQ(datasets.calls, (QList<bool>{false, true}));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
    const QString shown = prompts.asked()[0].text;
    // SQLite's own English lines stay out of the message.
    EXPECT_EQ(shown, DataServiceText::DamagedDatabase);
    EXPECT_FALSE(textsOf(prompts).contains(DataServiceText::ReindexDone));
}

TEST(DataService, PackShrinksTheFileAfterDeletions) {
    ProgramFolder folder;
    folder.fill(2000);
    folder.db->exec("delete from filler");
    // The checkpoint moves the log into the main file and truncates the log, so the size measured
    // next covers every page.
    folder.db->execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 before = QFileInfo(folder.dbFile()).size();

    ScriptedPrompts prompts;
    EXPECT_TRUE(packTables(*folder.db, prompts));
    EXPECT_EQ(textsOf(prompts), QStringList{DataServiceText::PackDone});
    // About 2 MB of filler was deleted, and packing must give back more than 1,000,000 bytes of
    // it.
    EXPECT_LT(QFileInfo(folder.dbFile()).size(), before - 1'000'000);
    EXPECT_TRUE(integrityProblems(*folder.db).isEmpty());
}

TEST(DataService, PackNeedsRoomForASecondCopy) {
    // A 100 MB database with 200 MB free is enough. With 150 MB free, the message asks for 200 MB,
    // twice the database.
    EXPECT_TRUE(packSpaceProblem(100 << 20, 200 << 20).isEmpty());
    EXPECT_EQ(packSpaceProblem(100 << 20, 150 << 20),
              QString::fromUtf8(
                  "Недостаточно места на диске для упаковки базы данных: нужно 200 МБ, свободно 150 МБ."));
}

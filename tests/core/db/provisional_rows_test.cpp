/*
 * Tests two start-up duties: removing rows that editing sessions never closed left behind with a
 * zero or null parent key, and the lock that lets only one process at a time use a data folder.
 * leaveProvisionalRows seeds one stored estimate with its own rows and with such leftovers. The
 * tests check what removeLeftoverProvisionalRows and deleteProvisionalEstimateRows keep. They
 * check that a second acquire fails with a message naming the holding process, that a lock whose
 * holder was killed can be taken again, and that startUp both takes the lock and clears the
 * leftovers.
 */
#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/ProvisionalRows.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <QDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// What editors that never closed leave behind, beside rows that belong to their parents.
void leaveProvisionalRows(Database& db) {
    // The only stored estimate; rows pointing at it by KodSMETA are the ones the clean-up must
    // keep.
    const qint64 smeta = insertRow(db, "smeta", {{"Nomer", 1}});
    // A calculation bound to the stored estimate, so an srindr row naming it has a live KodDR and
    // is kept.
    const qint64 storedDr = insertRow(db, "doprash", {{"KodSMETA", smeta}, {"TipDR", 9}});
    // An act bound to the stored estimate, giving one aktrab row below a parent to keep.
    const qint64 akt = insertRow(db, "akt", {{"KodSMETA", smeta}});
    // Each table gets one row with 0, one with NULL and one owned row, and only the owned row may
    // stay; the owned srindr row here has no KodDR, so it goes as well.
    for (const char* table : {"smetrab", "doprash", "razd", "smetpok", "srindr", "grafrab"}) {
        insertRow(db, table, {{"KodSMETA", 0}});
        insertRow(db, table, {{"KodSMETA", QVariant()}});
        insertRow(db, table, {{"KodSMETA", smeta}});
    }
    // A calculation from an unsaved session: its key is real but its KodSMETA is 0, so it and the
    // srindr rows naming it go.
    const qint64 provisionalDr = insertRow(db, "doprash", {{"KodSMETA", 0}, {"TipDR", 3}});
    insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", provisionalDr}, {"KodRef", 1}}); // its base
    insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", 0}, {"KodRef", 1}});        // a base never bound
    insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", storedDr}, {"KodRef", 1}}); // stays
    // KodAKT 0 marks an act line never saved; it goes while the next row, bound to a real act,
    // stays.
    insertRow(db, "aktrab", {{"KodAKT", 0}, {"KodSMETA", smeta}});
    insertRow(db, "aktrab", {{"KodAKT", akt}, {"KodSMETA", smeta}});
    // rabdopei is judged by KodRAB, so the 0 row goes and the row for KodRAB 1 stays.
    insertRow(db, "rabdopei", {{"KodRAB", 0}});
    insertRow(db, "rabdopei", {{"KodRAB", 1}});
}

} // namespace

TEST(ProvisionalRows, LeftoversAreRemovedAndOwnRowsStay) {
    test::ScratchDatabase db;
    leaveProvisionalRows(*db);
    const qint64 srindrBefore = SQLCount(*db, "srindr", "");
    // The result counts removed rows, so it is positive after the seeding above.
    EXPECT_GT(removeLeftoverProvisionalRows(*db), 0);
    // srindr is left out here because its own row without KodDR also goes; it is checked
    // separately below.
    for (const char* table : {"smetrab", "doprash", "razd", "smetpok", "grafrab"})
        EXPECT_EQ(SQLCount(*db, table, "KodSMETA is NULL or KodSMETA=0"), 0) << table;
    EXPECT_EQ(SQLCount(*db, "smetrab", ""), 1);
    // Of five seeded doprash rows, only storedDr and the loop's owned row remain.
    EXPECT_EQ(SQLCount(*db, "doprash", ""), 2);
    // Of srindr only the stored estimate's row of its stored calculation stays.
    EXPECT_EQ(SQLCount(*db, "srindr", ""), 1);
    EXPECT_LT(SQLCount(*db, "srindr", ""), srindrBefore);
    // No kept srindr row may name a calculation that is zero, null or no longer in doprash.
    EXPECT_EQ(SQLCount(*db, "srindr", "KodDR is NULL or KodDR=0 or KodDR not in (select KodDR from doprash)"),
              0);
    EXPECT_EQ(SQLCount(*db, "aktrab", ""), 1);
    EXPECT_EQ(SQLCount(*db, "rabdopei", ""), 1);
    // A second pass finds nothing more to remove, so running the clean-up twice is harmless.
    EXPECT_EQ(removeLeftoverProvisionalRows(*db), 0);
}

TEST(DataFolderLock, OneHolderAtATimeAndReleasedWithIt) {
    test::TempDir dir;
    // acquire returns an owning handle, and the folder stays locked while the handle lives.
    auto first = DataFolderLock::acquire(dir.path());
    try {
        // Even the process that already holds the folder cannot take it again; the message names
        // this process's own pid.
        DataFolderLock::acquire(dir.path());
        FAIL() << "a second lock was granted";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), dataFolderInUseMessage(dir.path(), ::getpid()));
    }
    // Destroying the handle releases the folder for the next acquire.
    first.reset();
    EXPECT_NO_THROW(DataFolderLock::acquire(dir.path()));
}

TEST(DataFolderLock, ALockLeftByAKilledProcessIsStale) {
    test::TempDir dir;
    // The pipe lets the child report that it holds the lock before the parent tests it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The holder has to be another process, one that can be killed without running any clean-up of
    // its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves only through _exit, so it never returns into the test runner it was
        // copied from: code 1 if acquire throws, 2 if the pipe write fails.
        try {
            auto lock = DataFolderLock::acquire(dir.path());
            const char ok = 1;
            // This byte is written only after the lock is held, so the parent's check cannot run
            // ahead of the child.
            if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
            ::pause();
        } catch (...) {
        }
        ::_exit(1);
    }
    char ok = 0;
    // Blocks until the child's byte arrives, that is, until the child holds the lock.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    try {
        DataFolderLock::acquire(dir.path());
        ADD_FAILURE() << "the folder was not found in use";
    } catch (const Error& e) {
        // The message names the child's pid, not this process's.
        EXPECT_EQ(e.text(), dataFolderInUseMessage(dir.path(), child));
    }
    ::kill(child, SIGKILL); // as a power cut would end it: no clean-up of its own
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The lock file outlives its killed holder, yet acquire succeeds, so a leftover file alone
    // does not make the folder count as in use.
    EXPECT_TRUE(QFile::exists(lockFile(dir.path())));
    EXPECT_NO_THROW(DataFolderLock::acquire(dir.path()));
}

TEST(DataFolderLock, StartUpTakesTheFolderAndClearsLeftovers) {
    test::TempDir prog;
    const QString data = prog.file("DATA");
    // A fresh data folder inside the temporary program folder; the block below closes its Database
    // before startUp opens the folder.
    createFirstDatabase(data, false);
    {
        Database db(databaseFile(data));
        leaveProvisionalRows(db);
    }
    RunValues values;
    ScriptedPrompts prompts;
    {
        // While another handle holds the folder, startUp returns no database and asks exactly one
        // question, whose text starts as shown.
        auto other = DataFolderLock::acquire(data);
        EXPECT_EQ(startUp(prog.path(), prompts, values), nullptr);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_TRUE(prompts.asked()[0].text.startsWith(QString::fromUtf8("База данных")));
    }
    // With the folder free, startUp opens it, keeps the lock for the run and removes the seeded
    // leftovers.
    auto db = startUp(prog.path(), prompts, values);
    ASSERT_TRUE(db);
    EXPECT_EQ(SQLCount(*db, "smetrab", "KodSMETA is NULL or KodSMETA=0"), 0);
    EXPECT_EQ(SQLCount(*db, "aktrab", "KodAKT is NULL or KodAKT=0"), 0);
    // The lock startUp took now blocks any other acquire.
    EXPECT_THROW(DataFolderLock::acquire(data), Error);
    EXPECT_TRUE(startUp(prog.path(), prompts, values)); // the same run keeps its lock
    // Frees the run's lock so the folder can be taken again.
    releaseDataFolderForRun();
    EXPECT_NO_THROW(DataFolderLock::acquire(data));
}

// A stored line moved into a section (or onto a schedule row) made in a session that is then
// dropped points at nothing afterwards, not at a removed row.
TEST(ProvisionalRows, StoredLinesLeaveSectionsAndScheduleRowsThatGo) {
    test::ScratchDatabase db;
    const qint64 smeta = insertRow(*db, "smeta", {{"Nomer", 1}});
    const qint64 kept = insertRow(*db, "razd", {{"KodSMETA", smeta}, {"NomerRAZD", 1}});
    const qint64 gone = insertRow(*db, "razd", {{"KodSMETA", 0}, {"NomerRAZD", 2}});
    const qint64 goneRow = insertRow(*db, "grafrab", {{"KodSMETA", 0}, {"Nomer", 1}});
    const qint64 moved =
        insertRow(*db, "smetrab", {{"KodSMETA", smeta}, {"KodRAZD", gone}, {"KodGRAFRAB", goneRow}});
    const qint64 stays = insertRow(*db, "smetrab", {{"KodSMETA", smeta}, {"KodRAZD", kept}});
    // Removes the estimate's provisional sections and schedule rows and resets references to them
    // on stored lines.
    deleteProvisionalEstimateRows(*db);
    // Both references on the moved line become 0 while the line itself is kept.
    EXPECT_EQ(readRow(*db, "smetrab", moved).value("KodRAZD").toLongLong(), 0);
    EXPECT_EQ(readRow(*db, "smetrab", moved).value("KodGRAFRAB").toLongLong(), 0);
    // A reference to a section of the stored estimate is left as it was.
    EXPECT_EQ(readRow(*db, "smetrab", stays).value("KodRAZD").toLongLong(), kept);
}

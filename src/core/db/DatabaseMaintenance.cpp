#include "core/db/DatabaseMaintenance.h"

#include "core/base/Error.h"
#include "core/db/Database.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace zarbin {

namespace {

// Pages per step: small enough for a progress bar that moves, large enough not to slow the copy.
constexpr int PagesPerStep = 256;
// How often a locked step is retried (20 ms apart) before the copy gives up.
constexpr int MaxWaits = 500;

QString sqliteText(sqlite3* handle) {
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// The copy's failure in the user's words (disk full, no access, …); SQLite's text in the details.
[[noreturn]] void copyFailed(sqlite3* handle, int code, const QString& target) {
    throw databaseError(code, handle ? sqliteText(handle) : QString::fromUtf8(sqlite3_errstr(code)), target);
}

// The target connection, closed in any case.
struct TargetConnection {
    sqlite3* handle = nullptr;
    ~TargetConnection() { sqlite3_close_v2(handle); }
};

void runOn(sqlite3* handle, const char* sql, const QString& target) {
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        copyFailed(handle, sqlite3_extended_errcode(handle), target);
}

} // namespace

void backupDatabaseTo(Database& source, const QString& target, const CopyProgress& progress) {
    TargetConnection to;
    const QByteArray file = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    if (const int rc = sqlite3_open_v2(file.constData(), &to.handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK)
        copyFailed(to.handle, to.handle ? sqlite3_extended_errcode(to.handle) : rc, target);

    const qint64 pageSize = source.scalar("PRAGMA page_size").toLongLong();
    // The steps read inside one read transaction: the copy is the state the database had when it
    // began, and a commit of another process neither enters it nor makes it start over (without
    // the snapshot each commit restarts the copy, and a busy database is never copied).
    const ReadSnapshot snapshot(source);
    sqlite3_backup* backup = sqlite3_backup_init(to.handle, "main", source.handle(), "main");
    if (!backup) copyFailed(to.handle, sqlite3_extended_errcode(to.handle), target);
    int rc = SQLITE_OK;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(backup, PagesPerStep);
        const int primary = rc & 0xff;
        if (primary == SQLITE_OK || primary == SQLITE_DONE) {
            const int total = sqlite3_backup_pagecount(backup);
            if (progress)
                progress(qint64(total - sqlite3_backup_remaining(backup)) * pageSize,
                         qint64(total) * pageSize);
        } else if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && ++waits < MaxWaits) {
            // A writer holds the file for a moment; the step is simply retried.
            sqlite3_sleep(20);
            rc = SQLITE_OK;
        }
    } while ((rc & 0xff) == SQLITE_OK);
    const int finished = sqlite3_backup_finish(backup);
    // A page that cannot be read is the source's damage; anything else is the copy's trouble.
    const bool sourceDamaged = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
    if ((rc & 0xff) != SQLITE_DONE) copyFailed(nullptr, rc, sourceDamaged ? source.path() : target);
    if (finished != SQLITE_OK) copyFailed(to.handle, finished, target);
    // A copy is one plain file: nothing of it may live in a -wal beside it.
    runOn(to.handle, "PRAGMA journal_mode=DELETE", target);
}

namespace {

QStringList checkProblems(Database& db, const char* pragma) {
    // The check runs on its own statement so that a database too damaged to be checked still gives
    // SQLite's own words, without the statement's text.
    QStringList problems;
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), pragma, -1, &check, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(check)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    if (rc != SQLITE_DONE) problems << sqliteText(db.handle());
    sqlite3_finalize(check);
    if (problems == QStringList{"ok"}) problems.clear();
    return problems;
}

} // namespace

QStringList integrityProblems(Database& db) {
    return checkProblems(db, "PRAGMA integrity_check");
}

QStringList quickCheckProblems(Database& db) {
    return checkProblems(db, "PRAGMA quick_check");
}

void rebuildIndexes(Database& db) {
    db.execScript("REINDEX");
}

void compactDatabase(Database& db) {
    db.execScript("VACUUM");
    // In write-ahead mode the rewritten pages sit in the log until a checkpoint puts them back into
    // the file; only then does the file shrink.
    if (db.scalar("PRAGMA journal_mode").toString().compare("wal", Qt::CaseInsensitive) == 0)
        db.execScript("PRAGMA wal_checkpoint(TRUNCATE)");
}

QStringList sideFilesOf(const QString& databaseFile) {
    return {databaseFile + "-wal", databaseFile + "-shm", databaseFile + "-journal"};
}

} // namespace zarbin

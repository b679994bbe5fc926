#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarbin {

class Database;

// SQLite's own maintenance, kept here so that the layers above need not know the engine.

// Bytes of the database copied so far and in all; called after every step of the copy.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// Copies the database of `source` into the file `target` with SQLite's online backup API, all its
// steps inside one read transaction: the copy is the state of the database when the copy began,
// never torn as a byte copy of a live file can be, and it ends however often others commit. The
// copy is left in rollback-journal mode, a single file with no -wal or -shm beside it. An existing
// `target` is overwritten. Throws Error naming the cause (a full disk, a damaged page, …).
void backupDatabaseTo(Database& source, const QString& target, const CopyProgress& progress = {});

// SQLite's integrity check: empty when the database is sound, otherwise SQLite's own lines.
QStringList integrityProblems(Database& db);
// The same with SQLite's quick check: every page and record, but not whether each index agrees
// with its table; several times faster on a large database.
QStringList quickCheckProblems(Database& db);

// Rebuilds every index of the database from its data. Throws Error naming the cause.
void rebuildIndexes(Database& db);

// Rewrites the database without the space of deleted rows and gives that space back to the file
// system. Needs free space for a second copy of the file. Throws Error naming the cause.
void compactDatabase(Database& db);

// The files SQLite keeps beside a database file while it works on it (write-ahead log, its index,
// rollback journal). They belong to that one file: beside another copy they would be replayed onto it.
QStringList sideFilesOf(const QString& databaseFile);

} // namespace zarbin

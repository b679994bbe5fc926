#pragma once

#include "core/app/Backup.h"
#include "core/base/Error.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zarbin {

// A backup folder under ARHIV that holds a database copy.
struct BackupEntry {
    QString folder;  // full path, ending with "/"
    QString name;    // the folder's own name, e.g. 2026-12-12_2
    QDateTime made;  // when its database copy was written
    qint64 size = 0; // bytes of all its files
};

// The backups beside the data folder, newest first.
QList<BackupEntry> listBackups(const QString& dataPath);

// A backup copy that may not be restored: missing, damaged, of unreadable version, made by a newer
// program, or of the current version without every table and column. Nothing has been changed when
// it is thrown.
class RefusedCopy : public Error {
public:
    using Error::Error;
};

// Can this backup folder be restored? Throws RefusedCopy with the reason. Reads only.
void checkBackupCopy(const QString& folder);

// "Восстановить из резервной копии" without its question: checks the copy, saves the current data
// folder as a new backup (so the restore can be undone), then replaces the database: the copy is
// written beside it and renamed over it, after the database's stale -wal, -shm and -journal files
// are removed. The caller holds no connection to the database and has the folder to itself.
// Returns the folder of the saved current data (empty when there was no database to save).
// Throws RefusedCopy (nothing changed) or Error.
QString restoreFromBackup(const QString& dataPath, const QString& folder, const QDate& startDate,
                          const BackupProgress& progress = {});

// The question asked before a restore from `folder`.
QString restoreQuestion(const QString& folder);

} // namespace zarbin

#pragma once

#include "core/app/DataService.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace zarbin {

class Database;
class Prompts;

// Where a copy stands, for the progress window: the file being copied with its bytes done and in
// all, and the bytes of the whole copy. `total` grows once, when the database's size is known.
struct CopyStep {
    QString file;
    qint64 fileDone = 0;
    qint64 fileTotal = 0;
    qint64 done = 0;
    qint64 total = 0;
};
using BackupProgress = std::function<void(const CopyStep&)>;

// The counter of the progress window: "(done/total)".
QString progressCounter(qint64 done, qint64 total);

// The folder ARHIV beside the data folder, where backups live.
QString backupRoot(const QString& dataPath);

// The next backup folder, ending with "/": ARHIV beside the data folder, then the start date as
// yyyy-MM-dd, then "_2", "_3", … when that folder already exists (the first that does not).
QString MakeBackupName(const QString& dataPath, const QDate& startDate);

// "Будет создана резервная копия базы данных и именем <name>" CR LF "Продолжить?"
QString backupQuestion(const QString& name);

// The database being restored, written beside the database before it takes its name.
QString restoringFile(const QString& databaseFile);

// Is this file of the data folder left out of a backup? The lock file, and the database's own
// -wal, -shm and -journal (a stale one beside the copy could be replayed onto it), and a restore
// a crash left unfinished.
bool leftOutOfBackup(const QString& fileName);

// Copies the data folder into `folder` (made with its parents): the database through SQLite's
// online backup, checked with the integrity check, then every other regular file of the folder
// byte for byte. The files are written into "<folder>.part", which takes the folder's name only
// once the copy is complete (and, with `requireIntact`, found sound). Safe while the program works
// on the folder. Returns the names of the entries left out for not being regular files (a pipe, a
// device); a sub-folder stops the copy. Throws Error with the failure's own text; nothing of an
// unfinished copy stays.
QStringList copyDataFolder(Database& source, const QString& dataPath, const QString& folder,
                           const BackupProgress& progress = {}, bool requireIntact = true);

// The warning naming the entries a backup left out.
QString leftOutOfBackupMessage(const QStringList& names);

// "Создать резервную копию базы данных" as the menu runs it: asks, closes the shared datasets,
// copies, reports (and names what was left out). Returns the folder made, or nothing when the user declined
// or the copy failed (the failure's text has been shown).
std::optional<QString> backupData(Database& db, const QString& dataPath, const QDate& startDate,
                                  Prompts& prompts, const OpenDataSets& openDataSets = {},
                                  const BackupProgress& progress = {});

} // namespace zarbin

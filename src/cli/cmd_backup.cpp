#include "Commands.h"

#include "core/app/Backup.h"
#include "core/app/BackupLeftovers.h"
#include "core/app/Restore.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace zarbin::cli {

namespace {

// A backup named by its folder's path, or by its name under ARHIV beside the data folder.
QString backupFolder(const QString& dataPath, const QString& given) {
    if (QFileInfo(given).isDir()) return QFileInfo(given).absoluteFilePath();
    return backupRoot(dataPath) + given;
}

// What killed runs left goes first. A restore leaves its file only when it was killed, which
// can be known only while nobody holds the folder; unfinished backups know for themselves.
void removeLeftoversWhenFree(const QString& dataPath) {
    try {
        const auto lock = DataFolderLock::acquire(dataPath);
        removeLeftoversOfKilledRuns(dataPath);
    } catch (const Error&) {
        removeDeadPartialBackups(backupRoot(dataPath));
    }
}

} // namespace

// Exit codes: 0 the backup is made (its folder printed; entries that are not regular files are left
// out and named), 2 it could not be made. Works while the program runs on the folder: the database
// is read as one consistent state without the folder's lock.
int runBackup(const QStringList& args) {
    if (args.size() != 1) {
        printError(QString::fromUtf8("Использование: zarbin-tool backup КАТАЛОГ"));
        return 2;
    }
    const QString dataPath = args.first();
    if (const QString problem = dataFolderProblem(dataPath); !problem.isEmpty()) {
        printError(problem);
        return 2;
    }
    try {
        removeLeftoversWhenFree(dataPath);
        auto db = openDataFolder(dataPath, /*readOnly=*/true);
        const QString folder = MakeBackupName(dataPath, QDate::currentDate());
        const QStringList leftOut = copyDataFolder(*db, dataPath, folder);
        if (!leftOut.isEmpty()) printError(leftOutOfBackupMessage(leftOut));
        printLine(folder);
    } catch (const Error& e) {
        printError(e.text());
        return 2;
    }
    return 0;
}

// Exit codes: 0 restored (the folder keeping the data replaced is printed), 1 the copy is refused
// (missing, damaged or newer; nothing changed), 2 usage or a failure, 3 the folder is in use.
int runRestore(const QStringList& args) {
    if (args.size() != 2) {
        printError(QString::fromUtf8("Использование: zarbin-tool restore КАТАЛОГ ПАПКА_КОПИИ"));
        return 2;
    }
    const QString dataPath = args[0];
    if (!QFileInfo(dataPath).isDir()) {
        printError(missingDataFolderMessage(dataPath));
        return 2;
    }
    std::unique_ptr<DataFolderLock> lock;
    try {
        ensureDataFolderFree(dataPath);
        lock = DataFolderLock::acquire(dataPath);
    } catch (const Error& e) {
        return folderRefused(e);
    }
    try {
        printLine(restoreFromBackup(dataPath, backupFolder(dataPath, args[1]), QDate::currentDate()));
    } catch (const RefusedCopy& e) {
        printError(e.text());
        return 1;
    } catch (const Error& e) {
        printError(e.text());
        return 2;
    }
    return 0;
}

} // namespace zarbin::cli

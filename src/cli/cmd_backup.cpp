#include "Commands.h"

#include "core/app/Backup.h"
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

} // namespace

// Exit codes: 0 the backup is made (its folder printed), 2 it could not be made. Works while the
// program runs on the folder: the database is read as one consistent state without the folder's lock.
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
        auto db = openDataFolder(dataPath, /*readOnly=*/true);
        const QString folder = MakeBackupName(dataPath, QDate::currentDate());
        copyDataFolder(*db, dataPath, folder);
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
        printError(e.text());
        return 3;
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

#include "core/app/Restore.h"

#include "core/app/BackupLeftovers.h"
#include "core/app/DataServiceTexts.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/FolderSync.h"
#include "core/base/Money.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"
#include "core/db/OpenEstimateMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace zarbin {

namespace {

QString withSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

// A folder named by its date and the number of the backup of that date (1 without a suffix).
std::pair<QString, int> orderOf(const QString& name) {
    static const QRegularExpression pattern("^(\\d{4}-\\d{2}-\\d{2})(?:_(\\d+))?$");
    const auto match = pattern.match(name);
    if (!match.hasMatch()) return {QString(), 0};
    return {match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()};
}

qint64 folderSize(const QString& folder) {
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        bytes += file.size();
    return bytes;
}

QString systemReason() {
    return DataServiceText::systemError(errno);
}

// The database's files as they are on the disk, its log with it: for a database SQLite cannot copy.
// Nobody else works on the folder, so the bytes hold still.
void copyFilesAsTheyAre(const QString& current, const QString& folder) {
    QStringList files{current};
    for (const QString& side : sideFilesOf(current))
        if (QFileInfo::exists(side)) files << side;
    PartialBackupFolder target(folder);
    for (const QString& file : files) {
        const QString copy = target.path() + QFileInfo(file).fileName();
        if (!QFile::copy(file, copy))
            throw Error(DataServiceText::CopyFailed.arg(file, copy, QString::fromUtf8("ошибка копирования")));
    }
    target.complete();
}

// The current data saved before it is replaced. A database that SQLite can no longer read is
// still saved, as the bytes it is: it may hold what the user wants back.
QString saveCurrentData(const QString& dataPath, const QDate& startDate, const BackupProgress& progress) {
    const QString current = databaseFile(dataPath);
    if (!QFileInfo(current).isFile()) return {};
    const QString folder = MakeBackupName(dataPath, startDate);
    try {
        Database db(current);
        copyDataFolder(db, dataPath, folder, progress, /*requireIntact=*/false);
        // Closing the last connection folds the write-ahead log into the file, so nothing the old
        // database holds is lost with its -wal when that is removed below.
    } catch (const Error&) {
        copyFilesAsTheyAre(current, folder);
    }
    return folder;
}

} // namespace

QList<BackupEntry> listBackups(const QString& dataPath) {
    QList<BackupEntry> backups;
    const QString root = backupRoot(dataPath);
    for (const QFileInfo& dir : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (isPartialBackupFolder(dir.fileName())) continue;
        const QFileInfo copy(databaseFile(dir.absoluteFilePath()));
        if (!copy.isFile()) continue;
        backups.append({withSlash(dir.absoluteFilePath()), dir.fileName(), copy.lastModified(),
                        folderSize(dir.absoluteFilePath())});
    }
    // Newest first: by the date in the name and the number of the backup of that day; folders
    // named otherwise by the time their copy was made.
    std::sort(backups.begin(), backups.end(), [](const BackupEntry& a, const BackupEntry& b) {
        const auto orderA = orderOf(a.name);
        const auto orderB = orderOf(b.name);
        if (orderA != orderB) return orderA > orderB;
        return a.made > b.made;
    });
    return backups;
}

void checkBackupCopy(const QString& folder) {
    const QString copyFile = databaseFile(folder);
    if (!QFileInfo(copyFile).isFile()) throw RefusedCopy(DataServiceText::CopyWithoutDatabase.arg(folder));
    std::unique_ptr<Database> copy;
    QStringList problems;
    try {
        copy = std::make_unique<Database>(copyFile, Database::Mode::ReadOnly);
        problems = integrityProblems(*copy);
    } catch (const Error& e) {
        problems = QStringList{e.text()};
    }
    if (!problems.isEmpty())
        throw RefusedCopy(DataServiceText::CopyDamaged.arg(folder), ErrorCategory::Damaged,
                          problems.join("\n"));
    double version = 0;
    try {
        version = readDatabaseVersion(*copy);
    } catch (const Error& e) {
        throw RefusedCopy(DataServiceText::CopyVersionUnreadable.arg(folder, e.text()));
    }
    // Both sides rounded alike, as start-up rounds the stored version.
    const auto twoDecimals = [](double value) { return roundHalfEven(static_cast<long double>(value), 2); };
    if (twoDecimals(version) > twoDecimals(RequiredDatabaseVersion))
        throw RefusedCopy(DataServiceText::CopyNewer.arg(folder, QString::number(version),
                                                         QString::number(RequiredDatabaseVersion)));
    // The structure as the program's start and `check` see it: a copy that lacks a table or a
    // column would leave the firm with a database that refuses every command.
    try {
        checkStructure(*copy, version);
    } catch (const Error& e) {
        throw RefusedCopy(DataServiceText::CopyIncomplete.arg(folder) + "\n" + e.text());
    }
}

QString restoreFromBackup(const QString& dataPath, const QString& folder, const QDate& startDate,
                          const BackupProgress& progress) {
    checkBackupCopy(folder);
    if (!QFileInfo(dataPath).isDir()) throw Error(missingDataFolderMessage(dataPath));
    removeLeftoversOfKilledRuns(dataPath);
    const QString saved = saveCurrentData(dataPath, startDate, progress);

    const QString current = databaseFile(dataPath);
    const QString incoming = restoringFile(current);
    try {
        Database copy(databaseFile(folder), Database::Mode::ReadOnly);
        backupDatabaseTo(copy, incoming, [&](qint64 done, qint64 total) {
            if (progress) progress({QFileInfo(current).fileName(), done, total, done, total});
        });
    } catch (const Error&) {
        QFile::remove(incoming);
        throw;
    }
    for (const QString& side : sideFilesOf(current))
        if (QFileInfo::exists(side) && !QFile::remove(side))
            throw Error(DataServiceText::ReplaceFailed.arg(
                current, QString::fromUtf8("не удалось удалить \"%1\"").arg(side)));
    // rename() replaces the old file in one step: there is always a whole database under the name.
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(current).constData()) != 0)
        throw Error(DataServiceText::ReplaceFailed.arg(current, systemReason()));
    // A mark of an editor session names an estimate of the database just replaced.
    clearOpenEstimateMark(dataPath);
    syncFolder(dataPath);
    return saved;
}

QString restoreQuestion(const QString& folder) {
    return DataServiceText::RestoreQuestion.arg(folder);
}

} // namespace zarbin

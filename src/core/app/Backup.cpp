/*
 * Makes backups of the data folder in dated folders under ARHIV beside it. backupData clears dead
 * partial backups, picks a free name, asks the user, and runs copyDataFolder with the shared
 * datasets closed. copyDataFolder first sorts the folder's entries: it skips the database, its
 * side files, the lock and the marks, and sets aside anything that is neither a file nor a folder.
 * It copies the database through backupDatabaseTo and may check the copy's integrity. Then it
 * copies the other files block by block into a partial folder that is completed only at the end.
 * One CopyStep carries the progress through every step.
 */
#include "core/app/Backup.h"

#include "core/app/BackupLeftovers.h"
#include "core/app/DataServiceTexts.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"
#include "core/db/OpenEstimateMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace zarbin {

namespace {

// Files are read in 64 KiB (65536-byte) blocks; a shorter block marks the end of a file.
constexpr qint64 BlockSize = 64 * 1024;

// Only the file name is kept, so the folder passed to databaseFile has no effect on the result.
QString databaseName() {
    return QFileInfo(databaseFile("DATA")).fileName();
}

// errno is read at once, before another call can change it. A full disk or an exceeded quota
// becomes NoSpace, so callers can tell it from other failures.
[[noreturn]] void copyFailed(const QFileInfo& from, const QString& to) {
    // QFile keeps no error number of its own; the failed call's is still there.
    const int number = errno;
    throw Error(
        DataServiceText::CopyFailed.arg(from.absoluteFilePath(), to, DataServiceText::systemError(number)),
        number == ENOSPC || number == EDQUOT ? ErrorCategory::NoSpace : ErrorCategory::Other);
}

// Copies one file by blocks, reporting every block.
void copyFile(const QFileInfo& from, const QString& to, CopyStep& step, const BackupProgress& progress) {
    QFile in(from.absoluteFilePath());
    QFile out(to);
    // Cleared so that a failure which sets no system error does not report an old number.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        copyFailed(from, to);
    step.file = from.fileName();
    step.fileDone = 0;
    step.fileTotal = from.size();
    // Reads until a short block. A file of exactly 131072 bytes reads 65536, 65536 and then 0
    // bytes, with a progress call for each read.
    for (;;) {
        const QByteArray block = in.read(BlockSize);
        if (in.error() != QFileDevice::NoError) copyFailed(from, to);
        if (!block.isEmpty() && out.write(block) != block.size()) copyFailed(from, to);
        step.fileDone += block.size();
        step.done += block.size();
        if (progress) progress(step);
        if (block.size() < BlockSize) break;
    }
    // Flush and close are checked too, because a write error may show only when buffered data
    // reaches the disk.
    if (!out.flush()) copyFailed(from, to);
    out.close();
    if (out.error() != QFileDevice::NoError) copyFailed(from, to);
}

void copyDatabase(Database& source, const QString& folder, CopyStep& step, const BackupProgress& progress,
                  bool requireIntact) {
    const QString target = folder + databaseName();
    step.file = databaseName();
    // At this point step.total holds only the other files' bytes; the database's size is added
    // once backupDatabaseTo reports it.
    const qint64 othersTotal = step.total;
    backupDatabaseTo(source, target, [&](qint64 done, qint64 total) {
        step.fileDone = done;
        step.fileTotal = total;
        // The database is copied first, so its bytes done are the whole copy's bytes done so far.
        step.done = done;
        step.total = othersTotal + total;
        if (progress) progress(step);
    });
    // The copy is opened read-only for the check. A problem throws a Damaged error before the
    // partial folder is completed.
    if (requireIntact) {
        Database copy(target, Database::Mode::ReadOnly);
        const QStringList problems = integrityProblems(copy);
        if (!problems.isEmpty())
            throw Error(DataServiceText::DamagedDatabase, ErrorCategory::Damaged, problems.join("\n"));
    }
}

} // namespace

QString progressCounter(qint64 done, qint64 total) {
    return QString("(%1/%2)").arg(done).arg(total);
}

QString backupRoot(const QString& dataPath) {
    // The path is made absolute and cleaned first, so a trailing slash still yields the data
    // folder's parent. For example, "/srv/firm/DATA/" gives "/srv/firm/ARHIV/".
    const QFileInfo data(QDir::cleanPath(QFileInfo(dataPath).absoluteFilePath()));
    return data.absolutePath() + "/ARHIV/";
}

QString MakeBackupName(const QString& dataPath, const QDate& startDate) {
    const QString base = backupRoot(dataPath) + startDate.toString("yyyy-MM-dd");
    // A name counts as taken when either the finished folder or its partial folder exists.
    const auto taken = [](const QString& folder) {
        return QFileInfo::exists(folder) || QFileInfo::exists(partialBackupFolder(folder));
    };
    QString suffix;
    // Suffixes start at _2. With the plain date folder and _2 both taken, the loop stops at _3.
    for (int n = 2; taken(base + suffix); ++n)
        suffix = "_" + QString::number(n);
    return base + suffix + "/";
}

QString backupQuestion(const QString& name) {
    return DataServiceText::BackupQuestionStart + name + "\r\n" + DataServiceText::BackupQuestionEnd;
}

QString leftOutOfBackupMessage(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << '"' + name + '"';
    return DataServiceText::LeftOutOfBackup.arg(quoted.join(", "));
}

QString restoringFile(const QString& databaseFile) {
    return databaseFile + ".restoring";
}

// Only the file-name part of lockFile and openEstimateMarkFile is compared, so the folder given to
// them has no effect.
bool leftOutOfBackup(const QString& fileName) {
    if (fileName == QFileInfo(lockFile("DATA")).fileName() ||
        fileName == QFileInfo(openEstimateMarkFile("DATA")).fileName() ||
        fileName == restoringFile(databaseName()))
        return true;
    for (const QString& side : sideFilesOf(databaseName()))
        if (fileName == side) return true;
    return false;
}

QStringList copyDataFolder(Database& source, const QString& dataPath, const QString& folder,
                           const BackupProgress& progress, bool requireIntact) {
    // Files are written into the partial folder, which takes the final name only at complete()
    // below.
    PartialBackupFolder target(folder);
    const QFileInfoList entries = QDir(dataPath).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QFileInfoList others;
    QStringList special;
    CopyStep step;
    // The first pass only sorts the entries and adds up their sizes, so the total is known before
    // any byte is copied.
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == databaseName() || leftOutOfBackup(entry.fileName())) continue;
        // Reading a pipe or a device would wait for a writer that never comes, or never end.
        if (!entry.isFile() && !entry.isDir()) {
            special << entry.fileName();
            continue;
        }
        others << entry;
        // Folders are counted here and stop the copy only in the second pass, after the database
        // has been copied.
        step.total += entry.size();
    }
    copyDatabase(source, target.path(), step, progress, requireIntact);
    for (const QFileInfo& entry : others) {
        // Throwing here skips complete(), so the copy stays unfinished.
        if (entry.isDir()) throw Error(DataServiceText::SubFolderInData.arg(entry.absoluteFilePath()));
        copyFile(entry, target.path() + entry.fileName(), step, progress);
    }
    target.complete();
    return special;
}

std::optional<QString> backupData(Database& db, const QString& dataPath, const QDate& startDate,
                                  Prompts& prompts, const OpenDataSets& openDataSets,
                                  const BackupProgress& progress) {
    removeDeadPartialBackups(backupRoot(dataPath));
    const QString name = MakeBackupName(dataPath, startDate);
    // When the user declines, nothing is returned and no file has been written.
    if (!prompts.confirm(backupQuestion(name))) return std::nullopt;
    QStringList leftOut;
    const bool done = withDatasetsClosed(prompts, openDataSets, DataServiceText::BackupDone,
                                         [&] { leftOut = copyDataFolder(db, dataPath, name, progress); });
    // A false return from withDatasetsClosed means the copy did not finish, so no folder name is
    // returned.
    if (!done) return std::nullopt;
    // Left-out entries only raise a warning; the backup still counts as made.
    if (!leftOut.isEmpty()) prompts.warning(leftOutOfBackupMessage(leftOut));
    return name;
}

} // namespace zarbin

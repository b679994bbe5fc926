#include "core/app/Backup.h"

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

namespace zarbin {

namespace {

constexpr qint64 BlockSize = 64 * 1024;

QString databaseName() {
    return QFileInfo(databaseFile("DATA")).fileName();
}

// Copies one file by blocks, reporting every block.
void copyFile(const QFileInfo& from, const QString& to, CopyStep& step, const BackupProgress& progress) {
    QFile in(from.absoluteFilePath());
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(DataServiceText::CopyFailed.arg(from.absoluteFilePath(), to, in.errorString()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(DataServiceText::CopyFailed.arg(from.absoluteFilePath(), to, out.errorString()));
    step.file = from.fileName();
    step.fileDone = 0;
    step.fileTotal = from.size();
    for (;;) {
        const QByteArray block = in.read(BlockSize);
        if (in.error() != QFileDevice::NoError)
            throw Error(DataServiceText::CopyFailed.arg(from.absoluteFilePath(), to, in.errorString()));
        if (!block.isEmpty() && out.write(block) != block.size())
            throw Error(DataServiceText::CopyFailed.arg(from.absoluteFilePath(), to, out.errorString()));
        step.fileDone += block.size();
        step.done += block.size();
        if (progress) progress(step);
        if (block.size() < BlockSize) break;
    }
    if (!out.flush())
        throw Error(DataServiceText::CopyFailed.arg(from.absoluteFilePath(), to, out.errorString()));
}

void copyDatabase(Database& source, const QString& folder, CopyStep& step, const BackupProgress& progress,
                  bool requireIntact) {
    const QString target = folder + databaseName();
    const QString partial = target + ".part";
    step.file = databaseName();
    const qint64 othersTotal = step.total;
    backupDatabaseTo(source, partial, [&](qint64 done, qint64 total) {
        step.fileDone = done;
        step.fileTotal = total;
        step.done = done;
        step.total = othersTotal + total;
        if (progress) progress(step);
    });
    if (requireIntact) {
        Database copy(partial, Database::Mode::ReadOnly);
        const QStringList problems = integrityProblems(copy);
        if (!problems.isEmpty()) throw Error(DataServiceText::DamagedDatabase + "\n" + problems.join("\n"));
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target))
        throw Error(
            DataServiceText::CopyFailed.arg(partial, target, QString::fromUtf8("не удалось переименовать")));
}

} // namespace

QString progressCounter(qint64 done, qint64 total) {
    return QString("(%1/%2)").arg(done).arg(total);
}

QString backupRoot(const QString& dataPath) {
    const QFileInfo data(QDir::cleanPath(QFileInfo(dataPath).absoluteFilePath()));
    return data.absolutePath() + "/ARHIV/";
}

QString MakeBackupName(const QString& dataPath, const QDate& startDate) {
    const QString base = backupRoot(dataPath) + startDate.toString("yyyy-MM-dd");
    QString suffix;
    for (int n = 2; QFileInfo::exists(base + suffix); ++n)
        suffix = "_" + QString::number(n);
    return base + suffix + "/";
}

QString backupQuestion(const QString& name) {
    return DataServiceText::BackupQuestionStart + name + "\r\n" + DataServiceText::BackupQuestionEnd;
}

QString restoringFile(const QString& databaseFile) {
    return databaseFile + ".restoring";
}

bool leftOutOfBackup(const QString& fileName) {
    if (fileName == QFileInfo(lockFile("DATA")).fileName() ||
        fileName == QFileInfo(openEstimateMarkFile("DATA")).fileName() ||
        fileName == restoringFile(databaseName()))
        return true;
    for (const QString& side : sideFilesOf(databaseName()))
        if (fileName == side) return true;
    return false;
}

void copyDataFolder(Database& source, const QString& dataPath, const QString& folder,
                    const BackupProgress& progress, bool requireIntact) {
    const QString target = folder.endsWith('/') ? folder : folder + '/';
    if (!QDir().mkpath(target))
        throw Error(
            DataServiceText::CopyFailed.arg(dataPath, target, QString::fromUtf8("не удалось создать папку")));

    const QFileInfoList entries = QDir(dataPath).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QFileInfoList others;
    CopyStep step;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == databaseName() || leftOutOfBackup(entry.fileName())) continue;
        others << entry;
        step.total += entry.size();
    }
    copyDatabase(source, target, step, progress, requireIntact);
    for (const QFileInfo& entry : others) {
        if (entry.isDir()) throw Error(DataServiceText::SubFolderInData.arg(entry.absoluteFilePath()));
        copyFile(entry, target + entry.fileName(), step, progress);
    }
}

std::optional<QString> backupData(Database& db, const QString& dataPath, const QDate& startDate,
                                  Prompts& prompts, const OpenDataSets& openDataSets,
                                  const BackupProgress& progress) {
    const QString name = MakeBackupName(dataPath, startDate);
    if (!prompts.confirm(backupQuestion(name))) return std::nullopt;
    const bool done = withDatasetsClosed(prompts, openDataSets, DataServiceText::BackupDone,
                                         [&] { copyDataFolder(db, dataPath, name, progress); });
    if (!done) return std::nullopt;
    return name;
}

} // namespace zarbin

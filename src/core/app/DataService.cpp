/*
 * Runs the data service's two maintenance jobs, re-indexing and packing. Each job's work runs
 * through withDatasetsClosed, which closes the window's shared datasets for the work and reopens
 * them after. It also turns a thrown Error into a shown message and a false result. Packing first
 * compares twice the size of the database and its side files with the free space of its folder,
 * and stops with a warning before touching anything.
 */
#include "core/app/DataService.h"

#include "core/app/DataServiceTexts.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace zarbin {

namespace {

qint64 filesOnDisk(const QString& databaseFile) {
    qint64 bytes = QFileInfo(databaseFile).size();
    // The side files are added to the main file's size, so the space check covers everything the
    // database occupies on disk.
    for (const QString& side : sideFilesOf(databaseFile))
        bytes += QFileInfo(side).size();
    return bytes;
}

} // namespace

bool withDatasetsClosed(Prompts& prompts, const OpenDataSets& openDataSets, const QString& done,
                        const std::function<void()>& work) {
    if (openDataSets) openDataSets(false);
    try {
        work();
    } catch (const Error& e) {
        // The datasets are reopened before the error is shown, the reverse of the success path.
        if (openDataSets) openDataSets(true);
        prompts.error(e.text());
        return false;
    }
    prompts.information(done);
    if (openDataSets) openDataSets(true);
    return true;
}

bool reindexTables(Database& db, Prompts& prompts, const OpenDataSets& openDataSets) {
    return withDatasetsClosed(prompts, openDataSets, DataServiceText::ReindexDone, [&db] {
        rebuildIndexes(db);
        const QStringList problems = integrityProblems(db);
        if (!problems.isEmpty())
            throw Error(DataServiceText::DamagedDatabase, ErrorCategory::Damaged, problems.join("\n"));
    });
}

QString packSpaceProblem(qint64 databaseBytes, qint64 available) {
    // The rewritten database is built in a temporary file and then written back through the log.
    const qint64 needed = 2 * databaseBytes;
    if (available >= needed) return {};
    // Rounds up to whole mebibytes: 1 byte gives "1", 1048576 gives "1", 1048577 gives "2", so the
    // needed figure is never understated.
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    return DataServiceText::NoDiskSpace.arg(megabytes(needed), megabytes(available));
}

bool packTables(Database& db, Prompts& prompts, const OpenDataSets& openDataSets) {
    const QString file = db.path();
    const QString problem =
        packSpaceProblem(filesOnDisk(file), QStorageInfo(QFileInfo(file).absolutePath()).bytesAvailable());
    if (!problem.isEmpty()) {
        prompts.warning(problem);
        return false;
    }
    return withDatasetsClosed(prompts, openDataSets, DataServiceText::PackDone,
                              [&db] { compactDatabase(db); });
}

} // namespace zarbin

#include "core/app/Startup.h"

#include "core/app/FirstDatabase.h"
#include "core/app/InterruptedWork.h"
#include "core/app/UpdateDatabase.h"
#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/BackgroundCheck.h"
#include "core/db/Constants.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"
#include "core/db/DatabaseTexts.h"
#include "core/db/SchemaCheck.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace zarbin {

namespace {

long double roundedVersion(double version) {
    return roundHalfEven(static_cast<long double>(version), 2);
}

// Opening failures that mean "this is not a sound database" keep the start-up text; any other
// cause (read-only, no access, disk full, busy) is named as it is.
Error openingError(const Error& e) {
    if (e.category() == ErrorCategory::NotADatabase || e.category() == ErrorCategory::Damaged)
        return Error(brokenDatabaseMessage(), e.category(), e.details().isEmpty() ? e.text() : e.details());
    return e;
}

std::unique_ptr<Database> openFile(const QString& file, Database::Mode mode) {
    try {
        return std::make_unique<Database>(file, mode);
    } catch (const Error& e) {
        throw openingError(e);
    }
}

} // namespace

QString databaseFile(const QString& dataPath) {
    return dataPath.endsWith('/') ? dataPath + "smeta.db" : dataPath + "/smeta.db";
}

QString dataFolderProblem(const QString& dataPath) {
    const QFileInfo folder(dataPath);
    if (!folder.isDir()) return missingDataFolderMessage(dataPath);
    if (!folder.isReadable() || !folder.isExecutable()) return unreadableDataFolderMessage(dataPath);
    const QFileInfo file(databaseFile(dataPath));
    if (!file.isFile()) return missingDataFolderMessage(dataPath);
    if (!file.isReadable()) return DatabaseTexts::noAccess(file.filePath());
    return {};
}

bool dataFolderWritable(const QString& dataPath) {
    return QFileInfo(dataPath).isWritable() && QFileInfo(databaseFile(dataPath)).isWritable();
}

std::unique_ptr<Database> openDataFolder(const QString& dataPath, bool readOnly) {
    return openDataFolder(dataPath, readOnly ? DataAccess::Read : DataAccess::Write);
}

std::unique_ptr<Database> openDataFolder(const QString& dataPath, DataAccess access) {
    const QString file = databaseFile(dataPath);
    // Everything that can be checked without writing is checked first, on a read-only
    // connection: a database that fails here is never written to, not even its journal mode.
    std::unique_ptr<Database> db = openFile(file, Database::Mode::ReadOnly);
    if (db->scalar("select count(*) from sqlite_master").toLongLong() == 0)
        throw Error(brokenDatabaseMessage(), ErrorCategory::NotADatabase, "no tables");
    const double version = readDatabaseVersion(*db);
    if (versionIsNewer(version))
        throw Error(newerDatabaseMessage(GetConst(*db, ConstName::VersionBD).trimmed(),
                                         numberToLocaleText(RequiredDatabaseVersion)));
    const bool current = !versionNeedsUpdate(version);
    checkStructure(*db, version);
    if (access == DataAccess::Read) return db;
    if (access == DataAccess::Write) {
        // A database that fails SQLite's own check is never written.
        if (const QStringList problems = quickCheckProblems(*db); !problems.isEmpty())
            throw Error(DatabaseTexts::failsIntegrityCheck(file), ErrorCategory::Damaged,
                        problems.join('\n'));
    }

    db.reset();
    // The write-ahead log lives beside the file: a folder that cannot be written stops the
    // program as a read-only file does.
    if (!QFileInfo(dataPath).isWritable())
        throw Error(readOnlyDataFolderMessage(dataPath), ErrorCategory::ReadOnly);
    db = openFile(file, Database::Mode::ReadWrite);
    if (access == DataAccess::WriteAfterCheck)
        db->checkBeforeWriting(std::make_unique<BackgroundCheck>(file));
    if (current) {
        Transaction tx(*db);
        createMissingIndexes(*db);
        tx.commit();
    }
    return db;
}

void checkStructure(Database& db, double version) {
    // An older database gets its missing tables and columns from the update.
    if (versionNeedsUpdate(version)) return;
    const QStringList missing = missingSchemaParts(db);
    if (!missing.isEmpty()) throw Error(damagedStructureMessage(missing));
}

double readDatabaseVersion(Database& db) {
    if (!constExists(db, ConstName::VersionBD)) throw Error(missingVersionMessage(), ErrorCategory::Damaged);
    const QString text = GetConst(db, ConstName::VersionBD).trimmed();
    const auto version = localeTextToNumber(text);
    if (!version) throw Error(notANumberMessage(text));
    return *version;
}

bool versionNeedsUpdate(double version) {
    return roundedVersion(version) < static_cast<long double>(RequiredDatabaseVersion);
}

bool versionIsNewer(double version) {
    return roundedVersion(version) > roundHalfEven(static_cast<long double>(RequiredDatabaseVersion), 2);
}

namespace {

QString withSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

ProgramPlaces programPlaces(const QString& programDir, const QString& userDataHome) {
    const QDir dir(QDir::cleanPath(QFileInfo(programDir).absoluteFilePath()));
    const QString packageFolder = QDir::cleanPath(dir.absoluteFilePath("../share/zarbin"));
    const bool installedLayout = dir.dirName() == "bin" && QFileInfo(packageFolder).isDir();
    ProgramPlaces places;
    places.installed = installedLayout || !QFileInfo(dir.path()).isWritable();
    places.progPath = withSlash(installedLayout ? packageFolder : dir.path());
    const QString beside = withSlash(dir.path()) + "DATA";
    places.dataPath = places.installed && !QFileInfo(beside).isDir()
                          ? withSlash(QDir::cleanPath(userDataHome)) + "zarbin/DATA"
                          : beside;
    return places;
}

std::unique_ptr<Database> startUp(const QString& progPath, Prompts& prompts, RunValues& values) {
    ProgramPlaces places;
    places.progPath = withSlash(progPath);
    places.dataPath = places.progPath + "DATA";
    return startUp(places, prompts, values);
}

std::unique_ptr<Database> startUp(const ProgramPlaces& places, Prompts& prompts, RunValues& values) {
    values.ProgPath = places.progPath;
    values.DataPath = places.dataPath;
    values.StartDate = values.today();

    // The user's own data folder starts empty: its first run gets a firm with no estimates yet.
    if (places.installed && !QFileInfo::exists(databaseFile(values.DataPath))) {
        try {
            createFirstDatabase(values.DataPath, false, values.StartDate);
        } catch (const Error& e) {
            prompts.warning(e.text());
            return nullptr;
        }
    }

    if (const QString problem = dataFolderProblem(values.DataPath); !problem.isEmpty()) {
        prompts.warning(problem);
        return nullptr;
    }
    try {
        // One program at a time on the folder, from here until the process ends.
        holdDataFolderForRun(values.DataPath);
        // A large database is checked while the main window already shows; writing waits for it.
        std::unique_ptr<Database> db = openDataFolder(values.DataPath, DataAccess::WriteAfterCheck);
        values.VerBD = readDatabaseVersion(*db);
        if (versionNeedsUpdate(values.VerBD)) {
            if (prompts.message(MessageKind::Confirmation, versionQuestion(), Buttons::YesNo) != Answer::Yes)
                return nullptr;
            UpdateDatabase(*db, values.DataPath);
        }
        values.OrgName = GetConst(*db, ConstName::OrgName);
        // Rows an editor left behind when the program was killed would join the next parent saved,
        // and the estimate it had open may show lines that do not add up to its total.
        recoverInterruptedWork(*db, values.DataPath, prompts);
        return db;
    } catch (const Error& e) {
        prompts.warning(e.text());
        return nullptr;
    }
}

} // namespace zarbin

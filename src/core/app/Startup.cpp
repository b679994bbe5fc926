#include "core/app/Startup.h"

#include "core/app/FirstDatabase.h"
#include "core/app/InterruptedWork.h"
#include "core/app/UpdateDatabase.h"
#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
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
    const int primary = e.code() & 0xff;
    if (e.code() == 0 || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return Error(brokenDatabaseMessage(), e.code(), e.details().isEmpty() ? e.text() : e.details());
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

std::unique_ptr<Database> openDataFolder(const QString& dataPath, bool readOnly) {
    const QString file = databaseFile(dataPath);
    // Everything that can be checked without writing is checked first, on a read-only
    // connection: a database that fails here is never written to, not even its journal mode.
    std::unique_ptr<Database> db = openFile(file, Database::Mode::ReadOnly);
    if (db->scalar("select count(*) from sqlite_master").toLongLong() == 0)
        throw Error(brokenDatabaseMessage(), SQLITE_NOTADB, "no tables");
    const double version = readDatabaseVersion(*db);
    if (versionIsNewer(version))
        throw Error(newerDatabaseMessage(GetConst(*db, ConstName::VersionBD).trimmed(),
                                         numberToLocaleText(RequiredDatabaseVersion)));
    const bool current = !versionNeedsUpdate(version);
    if (current) {
        // An older database gets its missing tables and columns from the update.
        const QStringList missing = missingSchemaParts(*db);
        if (!missing.isEmpty()) throw Error(damagedStructureMessage(missing));
    }
    if (readOnly) return db;

    db.reset();
    // The write-ahead log lives beside the file: a folder that cannot be written stops the
    // program as a read-only file does.
    if (!QFileInfo(dataPath).isWritable()) throw Error(readOnlyDataFolderMessage(dataPath), SQLITE_READONLY);
    db = openFile(file, Database::Mode::ReadWrite);
    if (current) {
        Transaction tx(*db);
        createMissingIndexes(*db);
        tx.commit();
    }
    return db;
}

double readDatabaseVersion(Database& db) {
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
        std::unique_ptr<Database> db = openDataFolder(values.DataPath);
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

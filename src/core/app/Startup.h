#pragma once

#include "core/app/StartupTexts.h"
#include "core/base/RunValues.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace zarbin {

class Database;
class Prompts;

inline constexpr double RequiredDatabaseVersion = 2.4;

// DataPath + "/smeta.db", without a doubled separator.
QString databaseFile(const QString& dataPath);
// Why the folder cannot be used, as the user is told: missing folder or file (one message for
// both), a folder that cannot be read, a file without access. Empty when smeta.db is there.
QString dataFolderProblem(const QString& dataPath);

// Can the program write the data folder and its database?
bool dataFolderWritable(const QString& dataPath);

// How a data folder's database is opened.
enum class DataAccess {
    Read,            // read-only: nothing in the file changes
    Write,           // for writing, once SQLite's quick check has found the file sound
    WriteAfterCheck, // for writing at once; the quick check runs in the background and every write
                     // waits for it (Database::checkBeforeWriting)
};

// Opens the database of a data folder after the checks that need no writing: a database with
// tables, a version that is a number and not newer than the program's, and, for a database of the
// current version, every table and column. Only then, for writing, it opens the file again,
// read-write, and creates the indexes it lacks. Read-only opening changes nothing in the file.
// Throws Error naming the cause: the broken-database text for a file that is not a sound
// database, else read-only, no access, a newer version, what is missing, a failed quick check.
std::unique_ptr<Database> openDataFolder(const QString& dataPath, DataAccess access);
// Read, or Write.
std::unique_ptr<Database> openDataFolder(const QString& dataPath, bool readOnly = false);

// A database of the current version must have every table and column of the program; an older
// one gets what it lacks from the update. Throws Error listing what is missing. Reads only.
void checkStructure(Database& db, double version);

// The version constant as a number, with either decimal separator; throws Error saying the version
// is missing when there is no such constant, or with the conversion error when it is not a number.
double readDatabaseVersion(Database& db);
// Rounded to two decimals (ties to even), is the version below what this program needs?
bool versionNeedsUpdate(double version);
// ... or above it: a database of a newer program, which this one must not touch.
bool versionIsNewer(double version);

// Where a run finds its own files and keeps its data. Run from its build or an unpacked folder,
// the program keeps both beside itself: the manual in its folder, the data in DATA there. An
// installed program — one in a "bin" folder with its package folder "share/zarbin" beside, or one
// whose folder the user cannot write — takes the manual from the package folder and keeps the data
// in the user's data folder (`userDataHome`/zarbin/DATA), unless a DATA folder lies beside it.
struct ProgramPlaces {
    QString progPath; // ends with "/"; the user manual is looked for here
    QString dataPath;
    bool installed = false;
};
ProgramPlaces programPlaces(const QString& programDir, const QString& userDataHome);

// The start-up sequence up to the main window: folder check, connection, version check with its
// question and the update. Returns the open database, or nothing when the program must end (the
// reason has been shown through `prompts`). Fills `values`. An installed program's data folder
// gets a new database on its first start.
std::unique_ptr<Database> startUp(const ProgramPlaces& places, Prompts& prompts, RunValues& values);
// The same with everything beside the program in `progPath`.
std::unique_ptr<Database> startUp(const QString& progPath, Prompts& prompts, RunValues& values);

} // namespace zarbin

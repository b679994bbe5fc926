#pragma once

#include "core/base/RunValues.h"

#include <QDate>
#include <QString>

#include <functional>

#include <functional>
#include <memory>

namespace zarbin {

class Database;
class Prompts;

// The program's one set of run-wide values.
RunValues& runValues();

inline constexpr double RequiredDatabaseVersion = 2.3;

// Texts of start-up, as the user sees them.
QString missingDataFolderMessage(const QString& dataPath);
QString brokenDatabaseMessage();
QString versionQuestion();

// DataPath + "/smeta.db", without a doubled separator.
QString databaseFile(const QString& dataPath);
bool dataFolderReady(const QString& dataPath);

// Opens the database of a data folder; throws Error with the broken-database text on failure.
// Read-only opening changes nothing in the file (no journal mode is set).
std::unique_ptr<Database> openDataFolder(const QString& dataPath, bool readOnly = false);

// The version constant as a number; throws Error with the conversion error when it is missing
// or not a number in the locale's format.
double readDatabaseVersion(Database& db);
// Rounded to two decimals (ties to even), is the version below what this program needs?
bool versionNeedsUpdate(double version);

// The start-up sequence up to the main window: folder check, connection, version check with its
// question and the update. Returns the open database, or nothing when the program must end (the
// reason has been shown through `prompts`). Fills `values`.
std::unique_ptr<Database> startUp(const QString& progPath, Prompts& prompts, RunValues& values);

} // namespace zarbin

#pragma once

#include <QStringList>

// One function per `zarbin-tool` command. Each takes the arguments after the command's name,
// writes its result to standard output and its messages (Russian) to standard error, and returns
// the exit code.
namespace zarbin {
class Database;
class Error;
} // namespace zarbin

namespace zarbin::cli {

int runInit(const QStringList& args);
int runWords(const QStringList& args);
int runCheck(const QStringList& args);
int runRecalc(const QStringList& args);
int runPrint(const QStringList& args);
int runAct(const QStringList& args);
int runRecalcAct(const QStringList& args);
int runReprice(const QStringList& args);
int runImportPrices(const QStringList& args);
int runBackup(const QStringList& args);
int runRestore(const QStringList& args);

// Helpers shared by the commands.
void printError(const QString& text);
// The exit code for a data folder that could not be taken: 3 when another program holds it, 2 when
// it cannot be used (a folder where the lock file should be, no access). The message is printed.
int folderRefused(const Error& e);
void printLine(const QString& text);
// A writing command works only on a database of the program's version: false, with the message
// printed, for an older one.
bool databaseIsCurrent(Database& db);

} // namespace zarbin::cli

#pragma once

#include <QString>

#include <functional>

namespace zarbin {

class Database;
class Prompts;

// Closes (false) or opens again (true) the window's shared datasets. The data service calls it
// around its work because it needs the database for itself; the datasets are the window's.
using OpenDataSets = std::function<void(bool active)>;

// Runs `work` of the data service with the shared datasets closed. Success shows `done` and then
// opens the datasets again; a failure (an Error) opens them first and then shows the error's own
// text, and `done` is not shown. Returns whether `work` succeeded.
bool withDatasetsClosed(Prompts& prompts, const OpenDataSets& openDataSets, const QString& done,
                        const std::function<void()>& work);

// "Переиндексация": rebuilds every index, then runs SQLite's integrity check. A damaged database
// is reported (SQLite's own lines in the error's details) and the completion message is not shown. Returns
// true when the work was done and the database found sound.
bool reindexTables(Database& db, Prompts& prompts, const OpenDataSets& openDataSets = {});

// "Упаковать": rewrites the database without the space of deleted rows, so the file shrinks.
// The free disk space is checked first. Returns true when the work was done.
bool packTables(Database& db, Prompts& prompts, const OpenDataSets& openDataSets = {});

// Packing needs room for a second copy of the database beside it. Empty when `available` bytes
// are enough for a database of `databaseBytes`, else the message saying what is missing.
QString packSpaceProblem(qint64 databaseBytes, qint64 available);

} // namespace zarbin

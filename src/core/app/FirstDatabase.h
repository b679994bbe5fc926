#pragma once

#include <QDate>
#include <QString>

namespace zarbin {

class Database;

// Makes a new data folder: creates `dir` with its parents and `dir`/smeta.db with every table and
// the rows a firm needs on its first day; with `demo`, also a small believable firm to look around
// in. Refuses (throws Error) when smeta.db is already there, and leaves nothing behind on failure.
void createFirstDatabase(const QString& dir, bool demo, const QDate& today = QDate::currentDate());

// Parts of the above, for tests and the update. Tables come with their indexes.
void createAllTables(Database& db);
void fillStarterRows(Database& db);
void fillDemoFirm(Database& db, const QDate& today);
// The update: the starter constants a database of an older version lacks, with their first values.
void addMissingStarterConstants(Database& db);

} // namespace zarbin

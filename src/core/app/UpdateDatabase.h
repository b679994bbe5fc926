#pragma once

#include <QString>

namespace zarbin {

class Database;

// Brings an older database up to this program's structure: a copy of smeta.db is put aside first,
// then every missing table, column and index, the starter constants it lacks and the default print
// forms that came after its version are added in one transaction, and the version constant is set so
// that the question does not come back. Returns the path of the copy. Throws Error.
QString UpdateDatabase(Database& db, const QString& dataPath);

// Creates every table that is missing and adds every missing column. The caller owns the
// transaction. Returns how many tables and columns were added.
int addMissingTablesAndColumns(Database& db);

} // namespace zarbin

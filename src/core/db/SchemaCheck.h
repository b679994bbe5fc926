#pragma once

#include <QStringList>

namespace zarbin {

class Database;

// What the database lacks of the program's tables and columns, one Russian line each
// ("В базе данных нет таблицы \"akt\".", "В таблице \"smeta\" нет поля \"Pay\"."); empty when
// nothing is missing. Reads only.
QStringList missingSchemaParts(Database& db);

// Creates the indexes of the schema that the database does not have yet (databases made before
// the indexes were declared get them on their first opening for writing). Tables that do not
// exist are left to the update. The caller owns the transaction, if any.
void createMissingIndexes(Database& db);

} // namespace zarbin

#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;

// Row-level writing through the table definitions: every value is fitted to its column (texts cut
// to the column's width) and bound as a parameter. Unknown columns are an error, not silently lost.
qint64 insertRow(Database& db, const QString& table, const QVariantMap& values);
void updateRow(Database& db, const QString& table, qint64 key, const QVariantMap& values);
void deleteRow(Database& db, const QString& table, qint64 key);

// One row by key as column name -> value; empty when there is no such row.
QVariantMap readRow(Database& db, const QString& table, qint64 key);
// Rows of a query as maps, for small lists and tests.
std::vector<QVariantMap> readRows(Database& db, const QString& sql, const QVariantList& params = {});

} // namespace zarbin

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zarbin {

class Database;

// A piece of SQL text together with the values of its "?" marks. Values never go into the text:
// a contractor named ООО "Ромашка" or O'Brien is a bound value like any other.
struct SqlText {
    QString text;
    QVariantList params;

    SqlText() = default;
    SqlText(const char* sql) : text(QString::fromUtf8(sql)) {}
    SqlText(QString sql, QVariantList values = {}) : text(std::move(sql)), params(std::move(values)) {}
};
using Condition = SqlText;

// The condition part of a statement: empty when the condition is blank, otherwise " where " and
// the condition as given (untrimmed).
QString wherePart(const Condition& condition);

// The small statement builders every list and calculation uses. Each builds one statement of a
// fixed shape, runs it, and lets a database error travel to the caller. Sums and maxima of no rows
// (or of empty values only) are 0.
bool ExecSQL(Database& db, const SqlText& statement);
bool SQLUpdate(Database& db, const QString& table, const SqlText& assignments, const Condition& condition);
SqlText SQLSelectText(const QString& columns, const QString& table, const Condition& condition);
qint64 SQLCount(Database& db, const QString& table, const Condition& condition);
QVariant SQLMax(Database& db, const QString& expression, const QString& table, const Condition& condition);
QVariant SQLSum(Database& db, const QString& expression, const QString& table, const Condition& condition);
bool SQLInsert(Database& db, const QString& table, const QString& columns, const QVariantList& values);
bool SQLDelete(Database& db, const QString& table, const Condition& condition);

} // namespace zarbin

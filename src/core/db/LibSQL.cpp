/*
 * Wraps Database with helpers that build SQL text from a table name, a column list or assignments,
 * and a Condition, then run it through Database::exec or scalar. A Condition's text becomes a
 * where clause only when it is not blank. Its parameters are bound after the statement's own
 * values, so placeholders in assignments or inserted values must come before those of the
 * condition. Inserts and updates on known schema tables pass bound values through fitToColumn
 * first, while table names and column lists are pasted into the SQL as given.
 */
#include "core/db/LibSQL.h"

#include "core/base/StringUtils.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"

namespace zarbin {

namespace {

// Turns a missing result into 0, so SQLMax and SQLSum over no rows, or over only NULLs, give 0
// rather than a null or invalid variant.
QVariant numberOrZero(const QVariant& value) {
    return (!value.isValid() || value.isNull()) ? QVariant(qlonglong(0)) : value;
}

// The values of `a` come first, matching the order of the placeholders in the finished SQL.
QVariantList joined(const QVariantList& a, const QVariantList& b) {
    QVariantList all = a;
    all += b;
    return all;
}

// Texts bound to plain "Column=?" assignments are cut to their columns' widths when the table and
// the column are known ones; any other assignment keeps its values as they are.
QVariantList fittedAssignments(const QString& table, const SqlText& assignments) {
    QVariantList fitted = assignments.params;
    // Quotes and spaces are stripped from the table name, so "\"Work\"" and "Work" find the same
    // definition; an unknown table keeps every value unchanged.
    const TableDef* def = schemaTable(QString(table).remove('"').trimmed());
    if (!def) return fitted;
    // Counts the placeholders seen so far, so the index follows each '?' rather than each piece.
    int param = 0;
    for (const QString& piece : assignments.text.split(',')) {
        const QStringList sides = piece.split('=');
        // Only a piece with a single '=' whose right side is a lone '?' is fitted. For example,
        // "A=?, B=B+?, C=?" gives params 0, 1 and 2: A's and C's values are fitted, while B's is
        // kept.
        if (sides.size() == 2 && sides[1].trimmed() == "?" && param < fitted.size())
            if (const ColumnDef* col = def->column(sides[0].trimmed().remove('"')))
                fitted[param] = fitToColumn(*col, fitted[param]);
        param += int(piece.count('?'));
    }
    return fitted;
}

} // namespace

// Blank or whitespace-only text gives an empty string; otherwise the text follows a leading "
// where ".
QString wherePart(const Condition& condition) {
    return IIF(condition.text.trimmed().isEmpty(), QString(), " where " + condition.text);
}

// Returns true whenever exec returns; a failure leaves by whatever exec throws, never as false.
bool ExecSQL(Database& db, const SqlText& statement) {
    db.exec(statement.text, statement.params);
    return true;
}

// The condition's parameters follow the fitted assignment values, just as the where part follows
// the set part.
bool SQLUpdate(Database& db, const QString& table, const SqlText& assignments, const Condition& condition) {
    return ExecSQL(db, SqlText("update " + table + " set " + assignments.text + " " + wherePart(condition),
                               joined(fittedAssignments(table, assignments), condition.params)));
}

SqlText SQLSelectText(const QString& columns, const QString& table, const Condition& condition) {
    return SqlText("select " + columns + " from " + table + " " + wherePart(condition), condition.params);
}

// count(*) always yields a row, so the result is 0 when nothing matches.
qint64 SQLCount(Database& db, const QString& table, const Condition& condition) {
    return db.scalar("select count(*) from " + table + " " + wherePart(condition), condition.params)
        .toLongLong();
}

QVariant SQLMax(Database& db, const QString& expression, const QString& table, const Condition& condition) {
    return numberOrZero(db.scalar(
        "select max(" + expression + ")" + " from " + table + " " + wherePart(condition), condition.params));
}

QVariant SQLSum(Database& db, const QString& expression, const QString& table, const Condition& condition) {
    return numberOrZero(db.scalar(
        "select sum(" + expression + ")" + " from " + table + " " + wherePart(condition), condition.params));
}

bool SQLInsert(Database& db, const QString& table, const QString& columns, const QVariantList& values) {
    // Texts are cut to their columns' widths when the table and its columns are known ones.
    QVariantList fitted = values;
    const QStringList names = columns.split(',');
    // Fitting happens only when the names and values have equal counts, pairing them by position.
    if (const TableDef* def = schemaTable(QString(table).remove('"').trimmed());
        def && names.size() == values.size()) {
        for (int i = 0; i < names.size(); ++i)
            if (const ColumnDef* col = def->column(names[i].trimmed().remove('"')))
                fitted[i] = fitToColumn(*col, values[i]);
    }
    // One '?' per value; for example, three values give "?, ?, ?".
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << "?";
    return ExecSQL(
        db, SqlText("insert into " + table + " (" + columns + ") values (" + marks.join(", ") + ")", fitted));
}

// No space is written before the where part because wherePart brings its own leading space.
bool SQLDelete(Database& db, const QString& table, const Condition& condition) {
    return ExecSQL(db, SqlText("delete from " + table + wherePart(condition), condition.params));
}

} // namespace zarbin

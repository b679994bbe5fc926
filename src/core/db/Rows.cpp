/*
 * Builds insert, update and delete statements for a table known to the schema from a
 * column-name-to-value map, and reads rows back as such maps. Each write first looks up the table
 * and then every named column, so an unknown name throws Error before any SQL runs. Every value
 * passes through fitToColumn and is bound to a "?" mark. readRow is readRows with a select on the
 * table's key column.
 */
#include "core/db/Rows.h"

#include "core/base/Error.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"

namespace zarbin {

namespace {

// The lookup ignores case, so "SMETA" finds "smeta"; any other name throws Error.
const TableDef& tableOrThrow(const QString& table) {
    const TableDef* def = schemaTable(table);
    if (!def) throw Error(QString::fromUtf8("Неизвестная таблица \"%1\".").arg(table));
    return *def;
}

const ColumnDef& columnOrThrow(const TableDef& def, const QString& column) {
    const ColumnDef* col = def.column(column);
    if (!col) throw Error(QString::fromUtf8("В таблице \"%1\" нет поля \"%2\".").arg(def.name, column));
    return *col;
}

} // namespace

qint64 insertRow(Database& db, const QString& table, const QVariantMap& values) {
    const TableDef& def = tableOrThrow(table);
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const ColumnDef& col = columnOrThrow(def, it.key());
        // A key given in the map is dropped without error: on insert the database assigns it, and
        // on update the row is chosen by the key argument.
        if (col.type == ColumnType::Key) continue; // keys are the database's to give
        names << QString("\"%1\"").arg(col.name);
        marks << "?";
        params << fitToColumn(col, it.value());
    }
    // If the map was empty or held only the key, "default values" still inserts one row, with
    // every column NULL.
    const QString sql = names.isEmpty() ? QString("insert into %1 default values").arg(def.sqlName())
                                        : QString("insert into %1 (%2) values (%3)")
                                              .arg(def.sqlName(), names.join(", "), marks.join(", "));
    db.exec(sql, params);
    return db.lastInsertId();
}

void updateRow(Database& db, const QString& table, qint64 key, const QVariantMap& values) {
    const TableDef& def = tableOrThrow(table);
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const ColumnDef& col = columnOrThrow(def, it.key());
        if (col.type == ColumnType::Key) continue;
        sets << QString("\"%1\"=?").arg(col.name);
        params << fitToColumn(col, it.value());
    }
    // With nothing to set, no statement runs, so the key is not checked and a missing row is not
    // noticed.
    if (sets.isEmpty()) return;
    // The key goes last because its "?" follows all the assignment marks in the text.
    params << key;
    db.exec(QString("update %1 set %2 where \"%3\"=?").arg(def.sqlName(), sets.join(", "), def.key().name),
            params);
}

void deleteRow(Database& db, const QString& table, qint64 key) {
    const TableDef& def = tableOrThrow(table);
    db.exec(QString("delete from %1 where \"%2\"=?").arg(def.sqlName(), def.key().name), {key});
}

QVariantMap readRow(Database& db, const QString& table, qint64 key) {
    const TableDef& def = tableOrThrow(table);
    const auto rows =
        readRows(db, QString("select * from %1 where \"%2\"=?").arg(def.sqlName(), def.key().name), {key});
    // The key column is the primary key, so there is at most one row; front() is that row.
    return rows.empty() ? QVariantMap() : rows.front();
}

std::vector<QVariantMap> readRows(Database& db, const QString& sql, const QVariantList& params) {
    std::vector<QVariantMap> rows;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.next()) {
        QVariantMap row;
        // QVariantMap::insert replaces an existing entry, so if a joined query returns the same
        // column name twice, only the later value is kept.
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace zarbin

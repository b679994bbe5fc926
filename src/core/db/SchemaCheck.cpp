/*
 * Compares the open database with the schema: it lists the tables and columns that are absent and
 * creates the secondary indexes not yet present. Names from the database and the schema are both
 * lowered through lowerSet, so matching ignores case, as the schema's own lookups do.
 */
#include "core/db/SchemaCheck.h"

#include "core/db/Database.h"
#include "core/db/DatabaseTexts.h"
#include "core/db/Schema.h"

#include <QSet>

namespace zarbin {

namespace {

QSet<QString> lowerSet(const QStringList& names) {
    QSet<QString> set;
    for (const QString& n : names)
        set.insert(n.toLower());
    return set;
}

} // namespace

QStringList missingSchemaParts(Database& db) {
    QStringList missing;
    for (const TableDef& table : schemaTables()) {
        // A missing table is reported once, and its columns are not checked. Extra columns in the
        // database are never reported.
        if (!db.tableExists(table.name)) {
            missing << DatabaseTexts::missingTable(table.name);
            continue;
        }
        const QSet<QString> present = lowerSet(db.columnNames(table.name));
        for (const ColumnDef& column : table.columns)
            if (!present.contains(column.name.toLower()))
                missing << DatabaseTexts::missingColumnOf(table.name, column.name);
    }
    return missing;
}

void createMissingIndexes(Database& db) {
    QStringList existing;
    {
        // The block ends the statement before any index is created, so no read of sqlite_master is
        // still open during the writes.
        Statement st = db.prepare("select name from sqlite_master where type='index'");
        while (st.next())
            existing << st.text(0);
    }
    const QSet<QString> indexes = lowerSet(existing);
    for (const IndexDef& index : schemaIndexes()) {
        // An index is skipped when its name already exists or its table is missing. It is also
        // skipped without error when any of its columns is absent.
        if (indexes.contains(index.name().toLower()) || !db.tableExists(index.table)) continue;
        const QSet<QString> present = lowerSet(db.columnNames(index.table));
        bool complete = true;
        for (const QString& c : index.columns)
            complete = complete && present.contains(c.toLower());
        if (complete) db.execScript(index.createSql());
    }
}

} // namespace zarbin

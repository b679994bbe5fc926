#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace zarbin {

// Column types as the program uses them; how each is stored in SQLite is fixed here.
enum class ColumnType {
    Key,      // INTEGER PRIMARY KEY AUTOINCREMENT
    Integer,  // INTEGER
    SmallInt, // INTEGER, 16-bit range
    Float,    // REAL
    Money,    // REAL, read as Money (four decimals)
    String,   // TEXT, cut to `width` characters on write
    Date,     // TEXT "YYYY-MM-DD"
    Boolean,  // INTEGER 0/1, may be NULL
    Memo,     // TEXT of any length
    Blob,     // BLOB
};

struct ColumnDef {
    QString name;
    ColumnType type;
    int width = 0; // characters, for strings; a display width for the rest
    QString title; // display title where one is fixed, else empty

    QString sqlType() const;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns; // the key first

    const ColumnDef& key() const { return columns.front(); }
    const ColumnDef* column(const QString& name) const; // case-insensitive; nullptr when absent
    QString createSql() const;
    // Name in SQL text: `values` is a keyword and always goes in double quotes.
    QString sqlName() const;
};

// A secondary index over the columns lists and calculations filter or join on.
struct IndexDef {
    QString table;
    QStringList columns;

    QString name() const; // "ix_<table>_<first column>"
    // CREATE INDEX IF NOT EXISTS: creating the indexes again is harmless.
    QString createSql() const;
};

// Every table of the database, in a fixed order.
const std::vector<TableDef>& schemaTables();
// Every secondary index, so that no list or calculation reads a whole table of estimates, lines,
// acts or catalogue items.
const std::vector<IndexDef>& schemaIndexes();
// nullptr when the program has no such table (case-insensitive).
const TableDef* schemaTable(const QString& name);

// Makes a value fit its column before it is written: strings and memos to text cut to the
// column's width, dates to ISO text, booleans to 0/1, empty values to NULL.
QVariant fitToColumn(const ColumnDef& column, const QVariant& value);

// SQL name of any table, quoting `values`.
QString sqlTableName(const QString& table);

} // namespace zarbin

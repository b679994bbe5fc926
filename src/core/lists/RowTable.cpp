/*
 * Holds query rows in memory as vectors of values under named columns, with a lower-cased index
 * for lookups by name. read fills a table from a statement; addColumn keeps every row as wide as
 * the column list.
 */
#include "core/lists/RowTable.h"

#include "core/db/Database.h"

namespace zarbin {

RowTable::RowTable(const QStringList& columns) {
    for (const QString& c : columns)
        addColumn(c);
}

RowTable RowTable::read(Statement& statement) {
    RowTable table;
    const int count = statement.columnCount();
    for (int c = 0; c < count; ++c)
        table.addColumn(statement.columnName(c));
    while (statement.next()) {
        Row row(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c)
            row[size_t(c)] = statement.value(c);
        table.m_rows.push_back(std::move(row));
    }
    return table;
}

void RowTable::addColumn(const QString& name) {
    // Only the first column of a name enters the index, so a repeated name keeps pointing at the
    // earlier column.
    if (!m_index.contains(name.toLower())) m_index.insert(name.toLower(), columnCount());
    m_columns << name;
    // Rows already held grow by an empty value for the new column.
    for (Row& row : m_rows)
        row.resize(size_t(columnCount()));
}

QVariant RowTable::value(int row, int column) const {
    // Out-of-range access gives an invalid QVariant instead of failing.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return m_rows[size_t(row)][size_t(column)];
}

void RowTable::setValue(int row, int column, const QVariant& value) {
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        m_rows[size_t(row)][size_t(column)] = value;
}

int RowTable::appendRow(Row row) {
    // Short rows are padded with empty values and long ones cut to the column count.
    row.resize(size_t(columnCount()));
    m_rows.push_back(std::move(row));
    return rowCount() - 1;
}

void RowTable::removeRow(int row) {
    if (row >= 0 && row < rowCount()) m_rows.erase(m_rows.begin() + row);
}

} // namespace zarbin

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace zarbin {

class Statement;

// Rows of a query held in memory: named columns (looked up without regard to letter case) and one
// value per column in every row. The storage under editable lists and report data sets.
class RowTable {
public:
    using Row = std::vector<QVariant>;

    RowTable() = default;
    explicit RowTable(const QStringList& columns);
    // Every row the statement yields; the columns come from the statement even when it has none.
    static RowTable read(Statement& statement);

    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // -1 when absent. A joined query may repeat a name: the first column of that name wins.
    int columnIndex(const QString& name) const { return m_index.value(name.toLower(), -1); }
    void addColumn(const QString& name); // rows get an empty value for it

    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int row) const { return m_rows.at(size_t(row)); }
    Row& row(int row) { return m_rows.at(size_t(row)); }
    // Empty for a row or column out of range.
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant& value);

    int appendRow(Row row); // fitted to the columns; returns its index
    void removeRow(int row);
    void clear() { m_rows.clear(); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-cased name -> column
    std::vector<Row> m_rows;
};

} // namespace zarbin

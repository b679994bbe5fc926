#pragma once

#include "core/lists/RowTable.h"
#include "core/printing/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

namespace zarbin {
class Database;
}

namespace zarbin::printing {

// The rows of one query held in memory with a current row, as the report reads them: a field
// reference yields the field of the current row, and a data band moves the current row.
class DataSet {
public:
    DataSet() = default;
    DataSet(const QString& name, const QStringList& columns);
    // Runs the query (values bound, never pasted) and keeps every row.
    static std::shared_ptr<DataSet> fromQuery(Database& db, const QString& name, const QString& sql,
                                              const QVariantList& params = {});

    const QString& name() const { return m_name; }
    const QStringList& columns() const { return m_table.columns(); }
    int rowCount() const { return m_table.rowCount(); }
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    // A dataset bound for "the current record only": bands over it print that one row.
    bool currentOnly() const { return m_currentOnly; }
    void setCurrentOnly(bool only) { m_currentOnly = only; }

    void addColumn(const QString& name);
    void appendRow(const QVector<QVariant>& row);
    void setValue(int row, const QString& column, const QVariant& value);

    int columnIndex(const QString& column) const { return m_table.columnIndex(column); } // -1: absent
    // The field of the current row; false when there is no such column. No row gives nothing.
    bool value(const QString& column, Value* out) const;
    QVariant raw(int row, const QString& column) const;
    // Moves to the first row whose column equals the value; false (and no move) when none.
    bool locate(const QString& column, const QVariant& value);

private:
    QString m_name;
    RowTable m_table; // the same row storage as the editable lists
    int m_current = 0;
    bool m_currentOnly = false;
};

// The datasets a report can reach, by name: "qrSmetRab", "DM.qrSmetRab" and the data source
// "dsSmetRab" all find the same rows.
class DataSets {
public:
    void add(std::shared_ptr<DataSet> set);
    void alias(const QString& alias, const QString& target);
    DataSet* find(const QString& name) const;
    std::vector<DataSet*> all() const;

private:
    std::map<QString, std::shared_ptr<DataSet>> m_sets; // lower-cased name
    std::map<QString, QString> m_aliases;
};

} // namespace zarbin::printing

#include "core/printing/DataSets.h"

#include "core/db/Database.h"

namespace zarbin::printing {

DataSet::DataSet(const QString& name, const QStringList& columns) : m_name(name) {
    for (const QString& c : columns)
        addColumn(c);
}

std::shared_ptr<DataSet> DataSet::fromQuery(Database& db, const QString& name, const QString& sql,
                                            const QVariantList& params) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    auto set = std::make_shared<DataSet>(name, QStringList());
    bool first = true;
    while (st.next()) {
        if (first) {
            for (int c = 0; c < st.columnCount(); ++c)
                set->addColumn(st.columnName(c));
            first = false;
        }
        QVector<QVariant> row(st.columnCount());
        for (int c = 0; c < st.columnCount(); ++c)
            row[c] = st.value(c);
        set->appendRow(row);
    }
    if (first) // no rows: the columns still come from the statement
        for (int c = 0; c < st.columnCount(); ++c)
            set->addColumn(st.columnName(c));
    return set;
}

void DataSet::addColumn(const QString& name) {
    // A joined query may repeat a name; the first one wins, as the field lookup expects.
    if (!m_index.contains(name.toLower())) m_index.insert(name.toLower(), int(m_columns.size()));
    m_columns << name;
    for (auto& row : m_rows)
        row.resize(m_columns.size());
}

void DataSet::appendRow(const QVector<QVariant>& row) {
    m_rows.push_back(row);
    m_rows.back().resize(m_columns.size());
}

void DataSet::setValue(int row, const QString& column, const QVariant& value) {
    const int c = columnIndex(column);
    if (row >= 0 && row < rowCount() && c >= 0) m_rows[row][c] = value;
}

int DataSet::columnIndex(const QString& column) const {
    return m_index.value(column.toLower(), -1);
}

bool DataSet::value(const QString& column, Value* out) const {
    const int c = columnIndex(column);
    if (c < 0) return false;
    *out = m_current >= 0 && m_current < rowCount() ? Value::fromVariant(m_rows[m_current][c]) : Value();
    return true;
}

QVariant DataSet::raw(int row, const QString& column) const {
    const int c = columnIndex(column);
    return row >= 0 && row < rowCount() && c >= 0 ? m_rows[row][c] : QVariant();
}

bool DataSet::locate(const QString& column, const QVariant& value) {
    const int c = columnIndex(column);
    if (c < 0) return false;
    for (int r = 0; r < rowCount(); ++r)
        if (m_rows[r][c] == value ||
            (m_rows[r][c].toString() == value.toString() && !value.toString().isEmpty())) {
            m_current = r;
            return true;
        }
    return false;
}

void DataSets::add(std::shared_ptr<DataSet> set) {
    m_sets[set->name().toLower()] = std::move(set);
}

void DataSets::alias(const QString& alias, const QString& target) {
    m_aliases[alias.toLower()] = target.toLower();
}

DataSet* DataSets::find(const QString& name) const {
    QString key = name.trimmed().toLower();
    if (key.startsWith("dm.")) key = key.mid(3);
    if (auto a = m_aliases.find(key); a != m_aliases.end()) key = a->second;
    const auto it = m_sets.find(key);
    return it == m_sets.end() ? nullptr : it->second.get();
}

std::vector<DataSet*> DataSets::all() const {
    std::vector<DataSet*> out;
    for (const auto& [name, set] : m_sets)
        out.push_back(set.get());
    return out;
}

} // namespace zarbin::printing

/*
 * Holds query rows in a RowTable with a current row index, and finds datasets by lower-cased name.
 * A name lookup drops a leading "dm.", follows at most one alias and then looks up the set. Field
 * reads use the current row, and locate moves it to a matching row.
 */
#include "core/printing/DataSets.h"

#include "core/db/Database.h"

namespace zarbin::printing {

DataSet::DataSet(const QString& name, const QStringList& columns) : m_name(name), m_table(columns) {
}

std::shared_ptr<DataSet> DataSet::fromQuery(Database& db, const QString& name, const QString& sql,
                                            const QVariantList& params) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    // The set starts with no columns and its table is replaced by the query result, so the columns
    // are the query's.
    auto set = std::make_shared<DataSet>(name, QStringList());
    set->m_table = RowTable::read(st);
    return set;
}

void DataSet::addColumn(const QString& name) {
    m_table.addColumn(name);
}

void DataSet::appendRow(const QVector<QVariant>& row) {
    m_table.appendRow(RowTable::Row(row.begin(), row.end()));
}

void DataSet::setValue(int row, const QString& column, const QVariant& value) {
    m_table.setValue(row, columnIndex(column), value);
}

bool DataSet::value(const QString& column, Value* out) const {
    // An unknown column gives false. A current row out of range, such as any row of an empty set,
    // gives an empty Value and true.
    const int c = columnIndex(column);
    if (c < 0) return false;
    *out =
        m_current >= 0 && m_current < rowCount() ? Value::fromVariant(m_table.value(m_current, c)) : Value();
    return true;
}

QVariant DataSet::raw(int row, const QString& column) const {
    return m_table.value(row, columnIndex(column));
}

bool DataSet::locate(const QString& column, const QVariant& value) {
    const int c = columnIndex(column);
    if (c < 0) return false;
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant& cell = m_table.row(r)[size_t(c)];
        // Values match when the variants are equal, or when their texts are equal and not empty.
        // So the number 5 matches the text "5", but an empty value matches only by variant
        // equality.
        if (cell == value || (cell.toString() == value.toString() && !value.toString().isEmpty())) {
            m_current = r;
            return true;
        }
    }
    return false;
}

void DataSets::add(std::shared_ptr<DataSet> set) {
    // A set added under a name that differs only in case replaces the earlier one.
    m_sets[set->name().toLower()] = std::move(set);
}

void DataSets::alias(const QString& alias, const QString& target) {
    m_aliases[alias.toLower()] = target.toLower();
}

DataSet* DataSets::find(const QString& name) const {
    QString key = name.trimmed().toLower();
    // Example: "DM.dsSmetRab" becomes "dssmetrab", which one alias step may turn into "qrsmetrab".
    // The alias's target is not looked up as an alias again.
    if (key.startsWith("dm.")) key = key.mid(3);
    if (auto a = m_aliases.find(key); a != m_aliases.end()) key = a->second;
    const auto it = m_sets.find(key);
    return it == m_sets.end() ? nullptr : it->second.get();
}

std::vector<DataSet*> DataSets::all() const {
    std::vector<DataSet*> out;
    // The sets come out in the order of their lower-cased names.
    for (const auto& [name, set] : m_sets)
        out.push_back(set.get());
    return out;
}

} // namespace zarbin::printing

#include "core/lists/GridColumns.h"

#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

namespace zarbin {

namespace {

bool isArchiveColumn(const QString& fieldName) {
    return fieldName.compare("Arh", Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<StoredColumn> readStoredColumns(Database& db, int gridKind, int user) {
    std::vector<StoredColumn> rows;
    Statement st =
        db.prepare("select KodSHCOL, FieldName, FieldTitleName, Visible, Width, SortNom from shcolumn"
                   " where TipSHCOL=? and KodPOLZ=? order by KodSHCOL");
    st.bindAll({gridKind, user});
    while (st.next()) {
        StoredColumn c;
        c.key = st.integer(0);
        c.fieldName = st.text(1);
        c.title = st.text(2);
        c.visible = int(st.integer(3));
        c.width = int(st.integer(4));
        c.sortNom = int(st.integer(5));
        rows.push_back(std::move(c));
    }
    return rows;
}

const StoredColumn* findStoredColumn(const std::vector<StoredColumn>& rows, const QString& fieldName) {
    for (const StoredColumn& c : rows)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool IsColumnVisible(Database& db, const QString& fieldName, int gridKind, int user) {
    const auto rows = readStoredColumns(db, gridKind, user);
    if (rows.empty()) return true;
    const StoredColumn* c = findStoredColumn(rows, fieldName);
    return c && c->visible > 0;
}

bool storedVisibleSum(Database& db, const QString& fieldName, int gridKind, int user) {
    const QVariant sum = SQLSum(
        db, "Visible", "shcolumn",
        Condition("TipSHCOL=? and KodPOLZ=? and lower(FieldName)=lower(?)", {gridKind, user, fieldName}));
    return sum.toLongLong() > 0;
}

std::vector<StoredColumn> prepareColumnChoice(Database& db, const std::vector<GridColumnState>& columns,
                                              int gridKind, int user) {
    Transaction transaction(db);
    auto stored = readStoredColumns(db, gridKind, user);
    for (const GridColumnState& col : columns) {
        if (isArchiveColumn(col.fieldName)) continue;
        if (const StoredColumn* row = findStoredColumn(stored, col.fieldName)) {
            updateRow(db, "shcolumn", row->key, {{"FieldTitleName", col.title}});
            continue;
        }
        const int visible = col.visible ? 1 : 0;
        const qint64 key = insertRow(db, "shcolumn",
                                     {{"TipSHCOL", gridKind},
                                      {"KodPOLZ", user},
                                      {"FieldName", col.fieldName},
                                      {"FieldTitleName", col.title},
                                      {"Visible", visible},
                                      {"DefaultVal", visible},
                                      {"SortNom", col.index},
                                      {"Width", col.width},
                                      {"VariantName", QString("")}});
        stored.push_back({key, col.fieldName, col.title, visible, col.width, col.index});
    }
    transaction.commit();

    // The chooser lists the grid's columns in the grid's order.
    std::vector<StoredColumn> shown;
    const auto fresh = readStoredColumns(db, gridKind, user);
    for (const GridColumnState& col : columns)
        if (!isArchiveColumn(col.fieldName))
            if (const StoredColumn* row = findStoredColumn(fresh, col.fieldName)) shown.push_back(*row);
    return shown;
}

void storeColumnVisible(Database& db, qint64 key, int visible) {
    updateRow(db, "shcolumn", key, {{"Visible", visible > 0 ? 1 : 0}});
}

void storeColumns(Database& db, const std::vector<GridColumnState>& columns, int gridKind, int user) {
    Transaction transaction(db);
    const auto stored = readStoredColumns(db, gridKind, user);
    for (const GridColumnState& col : columns) {
        if (isArchiveColumn(col.fieldName)) continue;
        const int visible = col.visible ? 1 : 0;
        const QVariantMap values{
            {"TipSHCOL", gridKind},        {"KodPOLZ", user},    {"FieldName", col.fieldName},
            {"FieldTitleName", col.title}, {"Visible", visible}, {"DefaultVal", visible},
            {"SortNom", col.index},        {"Width", col.width}, {"VariantName", QString("")}};
        if (const StoredColumn* row = findStoredColumn(stored, col.fieldName))
            updateRow(db, "shcolumn", row->key, values);
        else
            insertRow(db, "shcolumn", values);
    }
    transaction.commit();
}

} // namespace zarbin

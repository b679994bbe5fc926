/*
 * Keeps a grid's remembered columns in `shcolumn`, one row per field for each grid kind and user,
 * matched to the grid's columns by field name without regard to case. readStoredColumns loads the
 * rows in key order, and findStoredColumn is the linear lookup every other function here shares.
 * The writers, prepareColumnChoice and storeColumns, first read the rows and then update or insert
 * inside one transaction, skipping `Arh`. The visibility checks only read.
 */
#include "core/lists/GridColumns.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

namespace zarbin {

namespace {

namespace C = col::shcolumn;

// `Arh` is never given a row: every writer below skips it.
bool isArchiveColumn(const QString& fieldName) {
    return fieldName.compare(col::smeta::Arh, Qt::CaseInsensitive) == 0;
}

// A grid column as its shcolumn row stores it; `DefaultVal` copies `Visible` when the row is written.
QVariantMap storedValues(const GridColumnState& col, int gridKind, int user) {
    // Visibility is stored as 0 or 1, and `DefaultVal` gets the same number.
    const int visible = col.visible ? 1 : 0;
    return {{C::TipSHCOL, gridKind},        {C::KodPOLZ, user},    {C::FieldName, col.fieldName},
            {C::FieldTitleName, col.title}, {C::Visible, visible}, {C::DefaultVal, visible},
            {C::SortNom, col.index},        {C::Width, col.width}, {C::VariantName, QString("")}};
}

} // namespace

std::vector<StoredColumn> readStoredColumns(Database& db, int gridKind, int user) {
    std::vector<StoredColumn> rows;
    Statement st =
        db.prepare("select KodSHCOL, FieldName, FieldTitleName, Visible, Width, SortNom from shcolumn"
                   " where TipSHCOL=? and KodPOLZ=? order by KodSHCOL");
    st.bindAll({gridKind, user});
    // Column positions are looked up once, before the rows are walked.
    const int key = st.column(C::KodSHCOL), fieldName = st.column(C::FieldName),
              title = st.column(C::FieldTitleName), visible = st.column(C::Visible),
              width = st.column(C::Width), sortNom = st.column(C::SortNom);
    while (st.next()) {
        StoredColumn c;
        c.key = st.integer(key);
        c.fieldName = st.text(fieldName);
        c.title = st.text(title);
        c.visible = st.read<int>(visible);
        c.width = st.read<int>(width);
        c.sortNom = st.read<int>(sortNom);
        rows.push_back(std::move(c));
    }
    return rows;
}

// The first match wins, so with duplicate rows it is the one with the lowest KodSHCOL.
const StoredColumn* findStoredColumn(const std::vector<StoredColumn>& rows, const QString& fieldName) {
    for (const StoredColumn& c : rows)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool IsColumnVisible(Database& db, const QString& fieldName, int gridKind, int user) {
    const auto rows = readStoredColumns(db, gridKind, user);
    // With no rows stored for this grid and user, every field shows.
    if (rows.empty()) return true;
    const StoredColumn* c = findStoredColumn(rows, fieldName);
    // Once any row exists, a field with no row of its own is hidden.
    return c && c->visible > 0;
}

bool storedVisibleSum(Database& db, const QString& fieldName, int gridKind, int user) {
    // Adds `Visible` over every row of the field, so one visible duplicate is enough. An empty
    // QVariant sum converts to 0, giving false.
    const QVariant sum = SQLSum(
        db, C::Visible, C::table,
        Condition("TipSHCOL=? and KodPOLZ=? and lower(FieldName)=lower(?)", {gridKind, user, fieldName}));
    return sum.toLongLong() > 0;
}

std::vector<StoredColumn> prepareColumnChoice(Database& db, const std::vector<GridColumnState>& columns,
                                              int gridKind, int user) {
    Transaction transaction(db);
    auto stored = readStoredColumns(db, gridKind, user);
    for (const GridColumnState& col : columns) {
        if (isArchiveColumn(col.fieldName)) continue;
        // An existing row only takes the current title. Its visibility, width and position stay as
        // stored.
        if (const StoredColumn* row = findStoredColumn(stored, col.fieldName)) {
            updateRow(db, C::table, row->key, {{C::FieldTitleName, col.title}});
            continue;
        }
        const int visible = col.visible ? 1 : 0;
        const qint64 key = insertRow(db, C::table, storedValues(col, gridKind, user));
        // The new row joins `stored`, so if the same field comes again later in `columns` it is
        // updated, not inserted twice.
        stored.push_back({key, col.fieldName, col.title, visible, col.width, col.index});
    }
    transaction.commit();

    // The chooser lists the grid's columns in the grid's order.
    std::vector<StoredColumn> shown;
    // Re-read after the commit, so the chooser gets the rows as stored, inserted keys included.
    const auto fresh = readStoredColumns(db, gridKind, user);
    for (const GridColumnState& col : columns)
        if (!isArchiveColumn(col.fieldName))
            if (const StoredColumn* row = findStoredColumn(fresh, col.fieldName)) shown.push_back(*row);
    return shown;
}

void storeColumnVisible(Database& db, qint64 key, int visible) {
    // Any positive tick is stored as 1, and zero or less as 0.
    updateRow(db, C::table, key, {{C::Visible, visible > 0 ? 1 : 0}});
}

void storeColumns(Database& db, const std::vector<GridColumnState>& columns, int gridKind, int user) {
    Transaction transaction(db);
    const auto stored = readStoredColumns(db, gridKind, user);
    for (const GridColumnState& col : columns) {
        if (isArchiveColumn(col.fieldName)) continue;
        const QVariantMap values = storedValues(col, gridKind, user);
        // An existing row is overwritten with every stored value, `DefaultVal` included.
        if (const StoredColumn* row = findStoredColumn(stored, col.fieldName))
            updateRow(db, C::table, row->key, values);
        else
            insertRow(db, C::table, values);
    }
    transaction.commit();
}

} // namespace zarbin

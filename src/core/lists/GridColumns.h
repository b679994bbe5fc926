#pragma once

#include <QString>

#include <vector>

namespace zarbin {

class Database;

// Remembered columns of a grid, kept in `shcolumn` by grid kind and user. The main window's
// estimates list is grid kind 1 of user 1, the only one the program uses.
inline constexpr int EstimatesGridKind = 1;
inline constexpr int MainUser = 1;

// A column as the grid has it now.
struct GridColumnState {
    QString fieldName;
    QString title;
    bool visible = true;
    int width = 0;
    int index = 0;
};

// A remembered column.
struct StoredColumn {
    qint64 key = 0;
    QString fieldName;
    QString title;
    int visible = 0;
    int width = 0;
    int sortNom = 0;
};

std::vector<StoredColumn> readStoredColumns(Database& db, int gridKind = EstimatesGridKind,
                                            int user = MainUser);
// The row of a field (case-insensitive), or nullptr.
const StoredColumn* findStoredColumn(const std::vector<StoredColumn>& rows, const QString& fieldName);

// True when the grid has no remembered columns, else exactly when the field has a row that is visible.
bool IsColumnVisible(Database& db, const QString& fieldName, int gridKind = EstimatesGridKind,
                     int user = MainUser);

// True when the rows of the field add up to a positive `Visible`; no row counts as hidden. Decides
// whether the contractor column shows in the plain list.
bool storedVisibleSum(Database& db, const QString& fieldName, int gridKind = EstimatesGridKind,
                      int user = MainUser);

// Before the column chooser opens: every column but `Arh` gets its row, an existing row takes the
// column's current title. Returns the rows the chooser shows, in grid order.
std::vector<StoredColumn> prepareColumnChoice(Database& db, const std::vector<GridColumnState>& columns,
                                              int gridKind = EstimatesGridKind, int user = MainUser);
// Writes the tick of one remembered column as the chooser posts it: `Visible` only (`DefaultVal`
// keeps what the row was given when it was appended or last stored on close).
void storeColumnVisible(Database& db, qint64 key, int visible);

// When the window closes: every column but `Arh` is written with its visibility, width and index,
// appended when it has no row yet. One transaction.
void storeColumns(Database& db, const std::vector<GridColumnState>& columns, int gridKind = EstimatesGridKind,
                  int user = MainUser);

} // namespace zarbin

#pragma once

#include "mainwin/GridColumns.h"

#include <QDialog>

#include <vector>

namespace zarbin {

class Database;
class DataGrid;

// The column chooser: a tick per remembered column of a grid and its title.
class TfmSelectGridColumns : public QDialog {
    Q_OBJECT
public:
    TfmSelectGridColumns(std::vector<StoredColumn> rows, QWidget* parent = nullptr);

    // The rows with the ticks as they stand.
    std::vector<StoredColumn> chosen() const;
    DataGrid* grid() const { return m_grid; }

private:
    std::vector<StoredColumn> m_rows;
    DataGrid* m_grid;
};

// Shows or hides a column; a column shown again takes the width last set for it, not whatever
// width its hidden section happened to keep.
void showGridColumn(DataGrid& grid, const QString& field, bool visible);

// The grid's columns as the column store sees them (the key column left out).
std::vector<GridColumnState> gridColumnStates(const DataGrid& grid, const QString& keyField);

// Lets the user choose the visible columns of `grid`: the remembered rows are brought up to date,
// the chooser opens over them, and on OK the choice is stored and applied to the grid. True when the user chose OK.
bool SelectGridColumns(Database& db, DataGrid& grid, const QString& keyField, int gridKind, int user,
                       QWidget* parent);

} // namespace zarbin

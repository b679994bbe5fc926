#pragma once

#include "mainwin/GridColumns.h"

#include <QDialog>

#include <functional>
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

// Shows or hides a column; a column shown again takes `width` (when positive), not whatever width
// its hidden section happened to keep.
void showGridColumn(DataGrid& grid, const QString& field, bool visible, int width = 0);

// The grid's columns as the column store sees them (the key column left out).
std::vector<GridColumnState> gridColumnStates(const DataGrid& grid, const QString& keyField);

// Lets the user choose the visible columns of `grid`: the remembered rows are brought up to date,
// the chooser opens over them, and on OK the choice is stored and applied to the grid. True when the user chose OK.
// `widthOf` gives the width a column takes when it is shown again (0: as the grid has it).
bool SelectGridColumns(Database& db, DataGrid& grid, const QString& keyField, int gridKind, int user,
                       QWidget* parent, const std::function<int(const QString&)>& widthOf = {});

} // namespace zarbin

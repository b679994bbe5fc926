#pragma once

#include "core/lists/GridColumns.h"

#include <QDialog>

#include <functional>
#include <vector>

namespace zarbin {

class Database;
class DataGrid;

// The column chooser: a tick per remembered column of a grid and its title. The ticks work on the
// stored rows: a changed row is posted when the user leaves it and, on OK, the current row too;
// cancelling drops only the change of the row the user is on. The last ticked column cannot be
// unticked, so the list always keeps a column to show.
class TfmSelectGridColumns : public QDialog {
    Q_OBJECT
public:
    // Writes one row's tick to the store.
    using PostRow = std::function<void(const StoredColumn& row)>;

    TfmSelectGridColumns(std::vector<StoredColumn> rows, QWidget* parent = nullptr, PostRow post = {});

    // The rows with the ticks as they stand.
    std::vector<StoredColumn> chosen() const;
    DataGrid* grid() const { return m_grid; }

public slots:
    void reject() override;

private:
    void postPending();
    bool anyTicked() const;

    std::vector<StoredColumn> m_rows; // as posted
    DataGrid* m_grid;
    PostRow m_post;
    int m_pending = -1; // the row whose tick changed and is not posted yet
};

// Shows or hides a column; a column shown again takes `width` (when positive), not whatever width
// its hidden section happened to keep.
void showGridColumn(DataGrid& grid, const QString& field, bool visible, int width = 0);

// The grid's columns as the column store sees them (the key column left out).
std::vector<GridColumnState> gridColumnStates(const DataGrid& grid, const QString& keyField);

// Lets the user choose the visible columns of `grid`: the remembered rows are brought up to date and
// the chooser opens over them, posting the ticks as the user leaves each row. On OK the grid shows
// the stored choice and the result is true; on cancel the grid is left as it was (the rows posted
// before take effect when the window re-applies its stored columns) and the result is false.
// `widthOf` gives the width a column takes when it is shown again (0: as the grid has it).
bool SelectGridColumns(Database& db, DataGrid& grid, const QString& keyField, int gridKind, int user,
                       QWidget* parent, const std::function<int(const QString&)>& widthOf = {});

} // namespace zarbin

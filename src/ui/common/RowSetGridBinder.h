#pragma once

#include "core/lists/EditableRowSet.h"
#include "ui/common/DataGrid.h"

#include <QObject>

#include <vector>

namespace zarbin {

class Prompts;

// Keeps a DataGrid showing an EditableRowSet: the rows and the current row follow the set, cells
// typed go to the set, leaving an edited row posts it, and a row indicator shows which row is
// current and whether it is being changed or added. Faults of a post are told through the prompts;
// the user stays on the row.
//
//     RowSetGridBinder binder(rows, *grid, prompts);
//     binder.setColumns({tableColumn("edizm", "NameEI", u("Наименование"), 120)}, /*indicator*/ true);
//     connect(insertAction, &QAction::triggered, &binder, &RowSetGridBinder::insertRow);
//     ...
//     if (!binder.saveOrDropChanges()) return false; // closing: asks about unsaved changes
class RowSetGridBinder : public QObject {
    Q_OBJECT
public:
    RowSetGridBinder(EditableRowSet& rows, DataGrid& grid, Prompts& prompts, QObject* parent = nullptr);

    EditableRowSet& rows() const { return m_rows; }
    DataGrid& grid() const { return m_grid; }

    // The grid's columns, each showing the set's field of its name; the key is the set's first
    // field. With `indicator` a narrow frozen column at the left shows the row's state.
    void setColumns(std::vector<GridColumn> columns, bool indicator);
    bool hasIndicator() const { return m_indicator; }
    static const QString IndicatorField;

    // Shows every row of the set again, on its current row and the grid's current column.
    void showRows();

    // True while a cell editor is open.
    bool isEditingCell() const;
    // The first shown column the user may type into; "" when there is none.
    QString firstEditableField() const;

    // Writes the pending row; false when it was refused (the user has been told).
    bool postPending();
    // Adds a row and opens the first editable cell of it (a pending row is posted first).
    void insertRow();
    // Puts the current row into editing and opens its current (or first editable) cell.
    void editRow();
    // Escape outside a cell editor: drops the pending change; false when there was none.
    bool cancelPending();
    // "Удалить" with its question; the archive rule of the set decides what happens to the row.
    void removeRow();
    // Before a window closes: with unsaved changes, asks whether to save them; Yes posts (a row
    // that cannot be stored is dropped without a word), No drops them. Always lets the window close.
    void saveOrDropChanges();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void changed(); // rows, position or state changed: counts and buttons may follow

private:
    void gridCurrentRowChanged(int row);
    void gridCellEdited(int row, const QString& field);
    void rowChanged(int row);
    void currentChanged(int row);
    QString indicatorFor(int row) const;
    void updateIndicator();
    void placeGrid(int row);
    bool isEditableField(const QString& field) const;
    void editNeighbourField(int step);

    EditableRowSet& m_rows;
    DataGrid& m_grid;
    Prompts& m_prompts;
    bool m_indicator = false;
    std::vector<int> m_fieldOfColumn; // set's field index of each grid column (-1: none)
    bool m_syncing = false;
    int m_indicatorRow = -1;
};

} // namespace zarbin

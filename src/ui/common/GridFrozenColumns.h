#pragma once

class QFrame;
class QTreeView;

namespace zarbin {

class DataGrid;
class GridFooter;
class GridHeader;
class GridModel;
class GridView;

// The leading columns that stay put when a grid scrolls sideways. They are shown a second time by
// a view of their own that lies over the grid's left edge and does not scroll sideways; it shares
// the rows, the current row and the selection with the grid's view.
class GridFrozenColumns {
public:
    GridFrozenColumns(DataGrid* grid, GridView* view, GridHeader* header, GridModel* model,
                      GridFooter* footer);

    GridView* view() const { return m_frozenView; }
    void setCount(int count);
    // Lays the frozen view over the grid again after columns, widths or the grid's size changed.
    void update();
    // Is the column one of the frozen ones shown now?
    bool isFrozen(int logical) const;
    bool isShown() const;
    // True while the frozen header follows the grid's (its resizes are not the user's).
    bool isSyncing() const { return m_syncing; }

private:
    void syncExpansion(QTreeView* to);

    GridView* m_view;
    GridHeader* m_header;
    GridModel* m_model;
    GridFooter* m_footer;
    GridView* m_frozenView;
    GridHeader* m_frozenHeader;
    QFrame* m_edge;
    int m_count = 0;
    bool m_syncing = false;
};

} // namespace zarbin

#pragma once

#include <QTreeView>

namespace zarbin {

class DataGrid;

// The view: a tree view that shows group rows across the grid, moves between cells with the
// arrow keys, chooses a row with Enter and hands printable keys to the incremental search.
class GridView : public QTreeView {
public:
    GridView(DataGrid* grid, QWidget* parent) : QTreeView(parent), m_grid(grid) {}

    void refreshGeometries() { updateGeometries(); }
    void remeasureRows() { scheduleDelayedItemsLayout(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QRect branchRect(const QRect& row, int level) const {
        return QRect(row.left() + 2 + (level - 1) * indentation(), row.top(), indentation(), row.height());
    }

    DataGrid* m_grid;
};

} // namespace zarbin

#pragma once

#include "ui/common/DataGrid.h"

#include <QWidget>

#include <functional>
#include <vector>

class QHeaderView;

namespace zarbin {

class GridModel;

// Footer rows under the grid, cell for cell under the columns, in bold: captions, sums and counts
// over all rows (money summed exactly), recomputed when the rows change.
class GridFooter : public QWidget {
public:
    GridFooter(QHeaderView* header, const GridModel* model, QWidget* parent);

    void setRows(std::vector<FooterRow> rows);
    bool isEmpty() const { return m_rows.empty(); }
    int rowCount() const { return int(m_rows.size()); }
    // The text of a footer cell ("" for a column without a cell).
    QString text(int footerRow, int column) const;
    // The rows or values changed: the texts are computed again when next asked for.
    void invalidate();

    int offset = 0; // x of the view's viewport within this widget
    // Whether a column stands still at the left (a frozen one) while the others scroll.
    std::function<bool(int logical)> isFrozen;

    int lineHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void compute() const;
    void drawCell(QPainter& p, int footerRow, int logical, int x, int y);

    QHeaderView* m_header;
    const GridModel* m_model;
    std::vector<FooterRow> m_rows;
    mutable bool m_dirty = true;
    mutable std::vector<std::vector<QString>> m_texts;
};

} // namespace zarbin

#pragma once

#include <QStyledItemDelegate>

class QHeaderView;

namespace zarbin {

class GridModel;

// Check boxes and icons centred in their cells; a check box cell toggles by a click or Space.
// Paints a grid's cells: check boxes and icons centred in their cells, the current cell framed;
// a check box cell toggles by a click or Space; wrapped rows grow to fit their texts.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The header whose widths wrapped rows are measured at (the whole grid's, for a frozen part too).
    QHeaderView* sizingHeader = nullptr;

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    GridModel* m_model;
};

} // namespace zarbin

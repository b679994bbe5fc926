#pragma once

#include <QStyledItemDelegate>

class QHeaderView;

namespace zarbin {

class GridModel;

// Paints a grid's cells: check boxes and icons centred in their cells, the current cell framed;
// a check box cell toggles by a click or Space; a pick list cell is edited in a drop-down list;
// wrapped rows grow to fit their texts.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The header whose widths wrapped rows are measured at (the whole grid's, for a frozen part too).
    QHeaderView* sizingHeader = nullptr;

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    GridModel* m_model;
};

} // namespace zarbin

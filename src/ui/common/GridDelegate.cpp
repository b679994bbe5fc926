/*
 * Draws and edits the cells of a grid's model. paint frames the focused cell over paintCell, which
 * hands rows without data and text columns to the stock delegate and draws check boxes and icons
 * centred itself. editorEvent toggles check boxes by a click or the space key. createEditor gives
 * columns with choices a combo box that writes as soon as something is picked. sizeHint makes rows
 * tall enough for wrapped text, measured against sizingHeader's column widths.
 */
#include "ui/common/GridDelegate.h"

#include "ui/common/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

namespace zarbin {

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    paintCell(painter, option, index);
    // The current cell is framed: typing searches in its column, F2 edits it.
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        // A darker shade of the highlight colour keeps the frame visible on a selected row.
        painter->setPen(QPen(option.palette.color(QPalette::Highlight).darker(170), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

void GridDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    // The style's own focus drawing is suppressed; paint draws the frame instead.
    plain.state &= ~QStyle::State_HasFocus;
    const int row = m_model->dataRow(index);
    // An index whose dataRow is below 0 is painted by the stock delegate.
    if (row < 0) {
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    const GridColumn& col = m_model->columns()[size_t(index.column())];
    if (col.kind == GridColumnKind::Text) {
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    QStyleOptionViewItem opt = plain;
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    // The background pass drops the check indicator, icon and text, so the style paints only the
    // background and selection. The indicator or icon is then drawn centred on top.
    QStyleOptionViewItem background = opt;
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.features &= ~QStyleOptionViewItem::HasDecoration;
    background.text.clear();
    background.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, opt.widget);
    if (col.kind == GridColumnKind::CheckBox) {
        QStyleOptionViewItem check = opt;
        // The indicator size comes from the style, but the box is centred in the cell rather than
        // placed at its left edge.
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
        check.rect = QRect(QPoint(0, 0), box.size());
        check.rect.moveCenter(opt.rect.center());
        check.state &= ~QStyle::State_HasFocus;
        // The on/off state comes from the check state that initStyleOption read from the model.
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
    } else if (!opt.icon.isNull()) {
        // The icon side is at most 16 pixels and never larger than the cell.
        const int side = std::min({opt.rect.width(), opt.rect.height(), 16});
        QRect r(0, 0, side, side);
        r.moveCenter(opt.rect.center());
        opt.icon.paint(painter, r, Qt::AlignCenter);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    // Only cells the model flags as user-checkable are handled here; all others go to the stock
    // handling.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Toggles only on a left-button release inside the cell, so a press dragged out of the
        // cell does nothing.
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // a double click is two toggles' worth of clicks: keep it one
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle) return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Anything other than Checked, partial included, becomes Checked.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const int row = m_model->dataRow(index);
    // Rows without data, or columns without choices, get the stock editor.
    if (row < 0 || m_model->columns()[size_t(index.column())].choices.empty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    // Each item shows the name and carries the value as its data.
    for (const auto& [value, name] : m_model->columns()[size_t(index.column())].choices)
        box->addItem(name, value);
    // A choice is written at once, as a ticked box is.
    connect(box, &QComboBox::activated, this, [this, box] {
        // createEditor is const, so the signals are emitted through a const_cast. The value is
        // committed first, then the editor is closed.
        emit const_cast<GridDelegate*>(this)->commitData(box);
        emit const_cast<GridDelegate*>(this)->closeEditor(box);
    });
    return box;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A value that is not among the choices makes findData return -1, so the first item is
        // selected.
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole))));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Writes only when the choice differs, so picking the same value again leaves the model
        // untouched.
        if (box->currentData() != index.data(Qt::EditRole)) model->setData(index, box->currentData());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Each row is at least the font height plus 6 pixels.
    s.setHeight(std::max(s.height(), option.fontMetrics.height() + 6));
    // Wrapped text: the row is as tall as its tallest cell needs at the column widths of the
    // whole grid, so that a frozen part and the rest keep their rows level.
    const auto* view = qobject_cast<const QTreeView*>(option.widget);
    const int row = m_model->dataRow(index);
    // Rows are measured only with word wrap on, for a data row, and once sizingHeader is set.
    if (view && view->wordWrap() && row >= 0 && sizingHeader) {
        for (int c = 0; c < sizingHeader->count(); ++c) {
            if (sizingHeader->isSectionHidden(c)) continue;
            // 8 pixels are kept for the cell's margins.
            const int width = sizingHeader->sectionSize(c) - 8;
            const QString text = m_model->displayText(row, c);
            if (width <= 0 || text.isEmpty()) continue;
            const QRect needed =
                option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
            s.setHeight(std::max(s.height(), needed.height() + 6));
        }
    }
    return s;
}

} // namespace zarbin

/*
 * Adapts the tree view to the grid's model, whose static_casts assume it is a GridModel. Group
 * rows are painted as one full-width strip with an expand mark and caption, and a left click on
 * that mark toggles them. Tool tips show only for data cells whose text is clipped. Drops are
 * parsed from the row-keys mime payload and passed with the target data row to the grid's drop
 * handler. Keys go to activation, column moves, the grid's type-ahead search state in m_grid->d,
 * or the default handling.
 */
#include "ui/common/GridView.h"

#include "ui/common/DataGridPrivate.h"
#include "ui/common/GridModel.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace zarbin {

// A group row is drawn across the whole width, whatever column comes first and however the grid
// is scrolled: its expand mark, then its caption.
void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    auto* model = static_cast<GridModel*>(this->model());
    // Data rows keep the default per-cell painting; only group rows are drawn by hand below.
    if (!model->isGroup(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // The level, 1 or 2, shifts the expand mark right by one indentation per level in branchRect.
    const int level = model->nodes()[size_t(model->nodeOf(index))].level;
    QStyleOptionViewItem opt = option;
    // Spanning from x=0 to the viewport width, regardless of column widths or horizontal
    // scrolling, lets one strip cover every column.
    opt.rect = QRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    // internalId is compared rather than the whole index, so the current cell's column does not
    // matter as long as the model gives the row's cells one id.
    const bool current = currentIndex().isValid() && currentIndex().internalId() == index.internalId();
    // The selected look comes from the current index alone, because the row is painted as one
    // piece rather than cell by cell.
    if (current && selectionModel()->isSelected(currentIndex()))
        opt.state |= QStyle::State_Selected;
    else
        opt.state &= ~QStyle::State_Selected;
    // Clearing features and text keeps the style panels from drawing a decoration or text; the
    // caption is drawn by hand further down.
    opt.features = QStyleOptionViewItem::None;
    opt.text.clear();
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
    // Unselected group rows take the alternate base colour so they stand apart from data rows.
    if (!(opt.state & QStyle::State_Selected))
        painter->fillRect(opt.rect, palette().color(QPalette::AlternateBase));
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, this);

    QStyleOption branch;
    branch.initFrom(this);
    // With indentation 20 the mark of a level-2 row starts at x = 0 + 2 + 20 = 22 and is 20 wide.
    branch.rect = branchRect(opt.rect, level);
    branch.state = QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index)) branch.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);

    painter->save();
    painter->setFont(qvariant_cast<QFont>(index.data(Qt::FontRole)));
    painter->setPen(
        palette().color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The caption starts 4 px right of the mark and ends 4 px before the right edge, elided to
    // that width.
    const QRect text = opt.rect.adjusted(branch.rect.right() + 4, 0, -4, 0);
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    if (current && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = opt.rect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

// A cell too narrow for its text shows the whole text as its tool tip.
bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = visualRect(index);
        const bool group = static_cast<GridModel*>(model())->isGroup(index);
        // The 8 px allows for cell padding: a 100 px cell shows a tip for 95 px of text, since 95
        // > 92.
        if (index.isValid() && !group && !text.isEmpty() &&
            fontMetrics().horizontalAdvance(text) > cell.width() - 8) {
            // Passing the cell rect hides the tip once the pointer leaves that cell.
            QToolTip::showText(help->globalPos(), text, viewport(), cell);
            return true;
        }
        // Every other case hides any open tip and still consumes the event, so the base view never
        // shows its own tool tip.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    auto* model = static_cast<GridModel*>(this->model());
    const QModelIndex index = indexAt(event->position().toPoint());
    if (model->isGroup(index) && event->button() == Qt::LeftButton) {
        const int level = model->nodes()[size_t(model->nodeOf(index))].level;
        const QRect row = visualRect(index);
        // The same full-width rect as in drawRow, so the clickable area is exactly the painted
        // mark.
        if (branchRect(QRect(0, row.top(), viewport()->width(), row.height()), level)
                .contains(event->position().toPoint())) {
            // Returning here keeps the click from also reaching the base handler.
            setExpanded(index, !isExpanded(index));
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void GridView::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted only when the grid has a drop handler and the payload has the row-keys format;
    // dragMoveEvent repeats the check for each move.
    if (m_grid->d->dropHandler && event->mimeData()->hasFormat(DataGrid::rowKeysMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_grid->d->dropHandler && event->mimeData()->hasFormat(DataGrid::rowKeysMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridView::dropEvent(QDropEvent* event) {
    if (!m_grid->d->dropHandler || !event->mimeData()->hasFormat(DataGrid::rowKeysMimeType())) {
        event->ignore();
        return;
    }
    std::vector<qint64> keys;
    // The payload is decimal keys separated by commas; parts that do not parse are skipped, so
    // "12,x,7" yields 12 and 7.
    for (const QByteArray& part : event->mimeData()->data(DataGrid::rowKeysMimeType()).split(',')) {
        bool ok = false;
        const qint64 key = part.toLongLong(&ok);
        if (ok) keys.push_back(key);
    }
    // dataRow gives -1 over a group row or empty space, and the handler receives that -1.
    const int row = static_cast<GridModel*>(model())->dataRow(indexAt(event->position().toPoint()));
    if (!keys.empty() && m_grid->d->dropHandler(keys, row))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridView::keyPressEvent(QKeyEvent* event) {
    auto* model = static_cast<GridModel*>(this->model());
    const QModelIndex current = currentIndex();
    // Shift is allowed, so capital letters still count as plain and reach the search.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While an editor is open, and on group rows, Enter falls through to the default handling.
        if (state() != QAbstractItemView::EditingState && model->dataRow(current) >= 0) {
            emit m_grid->rowActivated(model->dataRow(current));
            event->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (plain && model->dataRow(current) >= 0) {
            // Arrows move between the shown columns in the order the user sees them.
            const int step = event->key() == Qt::Key_Left ? -1 : 1;
            // Walks visual positions outward and skips hidden sections: with A, hidden B, C shown,
            // Right from A lands on C. At either edge nothing moves but the key is still consumed.
            for (int v = header()->visualIndex(current.column()) + step; v >= 0 && v < header()->count();
                 v += step) {
                const int logical = header()->logicalIndex(v);
                if (header()->isSectionHidden(logical)) continue;
                const QModelIndex next = current.siblingAtColumn(logical);
                // NoUpdate moves the current cell without changing the selection.
                selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
                scrollTo(next);
                break;
            }
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
        // Backspace edits the search only while one is under way and stamps searchTime with this
        // edit.
        if (!m_grid->d->search.isEmpty()) {
            m_grid->d->search.chop(1);
            m_grid->d->searchTime = QDateTime::currentMSecsSinceEpoch();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    // A space with no search under way keeps its default meaning; inside a search it becomes part
    // of the text.
    if (plain && !text.isEmpty() && text.at(0).isPrint() && !(text == " " && m_grid->d->search.isEmpty())) {
        m_grid->typeAhead(text);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace zarbin

/*
 * Keeps a second GridView over the left edge of the grid's view; it shows only the first m_count
 * shown columns and never scrolls sideways. The constructor builds it on the same model and
 * selection model, with its own header and delegate. It also links the vertical scroll bars and
 * group expansion of both views both ways. update() copies column order, visibility and widths
 * from the grid's header to the frozen header, then places the frozen view and a one-pixel edge
 * line. m_syncing is held during that copy, so the resizes it causes are not sent back to the
 * grid's header.
 */
#include "ui/common/GridFrozenColumns.h"

#include "ui/common/DataGrid.h"
#include "ui/common/GridDelegate.h"
#include "ui/common/GridFooter.h"
#include "ui/common/GridHeader.h"
#include "ui/common/GridModel.h"
#include "ui/common/GridView.h"

#include <QFrame>
#include <QScrollBar>

namespace zarbin {

GridFrozenColumns::GridFrozenColumns(DataGrid* grid, GridView* view, GridHeader* header, GridModel* model,
                                     GridFooter* footer)
    : m_view(view), m_header(header), m_model(model), m_footer(footer) {
    // Being a child of the grid's view puts its geometry in that view's coordinates, lying over
    // the view's own cells.
    m_frozenView = new GridView(grid, view);
    m_frozenHeader = new GridHeader(m_frozenView);
    m_frozenView->setHeader(m_frozenHeader);
    m_frozenView->setModel(model);
    // Sharing the selection model keeps the current row and the selection the same in both views.
    m_frozenView->setSelectionModel(view->selectionModel());
    auto* delegate = new GridDelegate(model, m_frozenView);
    // Rows are measured at the grid's header widths, so wrapped rows get the same heights in both
    // views.
    delegate->sizingHeader = header;
    m_frozenView->setItemDelegate(delegate);
    m_frozenView->setUniformRowHeights(true);
    m_frozenView->setRootIsDecorated(false);
    m_frozenView->setIndentation(view->indentation());
    m_frozenView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The frozen view only shows columns: no editing, no scroll bars, no focus; its vertical
    // position follows the grid's.
    m_frozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setFrameShape(QFrame::NoFrame);
    m_frozenView->setFocusPolicy(Qt::NoFocus);
    // A one-pixel vertical line marks the right edge of the frozen band; update() places and shows
    // it.
    m_edge = new QFrame(view);
    m_edge->setFrameShape(QFrame::VLine);
    m_edge->setFrameShadow(QFrame::Plain);
    m_edge->setForegroundRole(QPalette::Mid);
    m_edge->hide();
    // Section order is copied from the grid's header in update(), so the user cannot move sections
    // here.
    m_frozenHeader->setSectionsMovable(false);
    m_frozenView->hide();

    // Each scroll bar follows the other. QScrollBar::setValue with an unchanged value emits
    // nothing, which ends the round trip.
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozenView->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(m_frozenView->verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(),
                     &QScrollBar::setValue);
    // Expanding or collapsing a group in either view does the same in the other.
    QObject::connect(view, &QTreeView::expanded, m_frozenView, &QTreeView::expand);
    QObject::connect(view, &QTreeView::collapsed, m_frozenView, &QTreeView::collapse);
    QObject::connect(m_frozenView, &QTreeView::expanded, view, &QTreeView::expand);
    QObject::connect(m_frozenView, &QTreeView::collapsed, view, &QTreeView::collapse);
    // Double clicks on frozen cells are re-emitted as the grid view's, so handlers connected to
    // the grid view see them too.
    QObject::connect(m_frozenView, &QAbstractItemView::doubleClicked, view,
                     &QAbstractItemView::doubleClicked);
    // A user's resize of a frozen column is passed on to the grid's header. m_syncing blocks this
    // during update(), and an unchanged size is skipped.
    QObject::connect(m_frozenHeader, &QHeaderView::sectionResized, grid, [this](int logical, int, int size) {
        if (!m_syncing && m_header->sectionSize(logical) != size) m_header->resizeSection(logical, size);
    });
}

void GridFrozenColumns::setCount(int count) {
    // Negative counts become 0, which makes update() hide the frozen view.
    m_count = std::max(0, count);
    update();
}

bool GridFrozenColumns::isShown() const {
    return m_frozenView->isVisible();
}

// Walks the grid's header in visual order, counting only shown sections; a column is frozen if it
// is among the first m_count of them. With m_count 2 and visual order 3, 0 (hidden), 1, columns 3
// and 1 are frozen.
bool GridFrozenColumns::isFrozen(int logical) const {
    if (m_count <= 0) return false;
    int seen = 0;
    for (int v = 0; v < m_header->count() && seen < m_count; ++v) {
        const int l = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(l)) continue;
        if (l == logical) return true;
        ++seen;
    }
    return false;
}

void GridFrozenColumns::syncExpansion(QTreeView* to) {
    // Expansion is copied from the other view into `to`.
    QTreeView* from = to == m_view ? static_cast<QTreeView*>(m_frozenView) : static_cast<QTreeView*>(m_view);
    const auto& nodes = m_model->nodes();
    // Node 0 is the root and is skipped; nodes with row < 0 are groups, the only ones that expand.
    for (size_t n = 1; n < nodes.size(); ++n)
        if (nodes[n].row < 0) {
            const QModelIndex i = m_model->indexOfNode(int(n), 0);
            to->setExpanded(i, from->isExpanded(i));
        }
}

void GridFrozenColumns::update() {
    // With nothing to freeze, both overlays hide. The footer still repaints, because its frozen
    // band is drawn from isFrozen.
    if (m_count <= 0 || m_model->columns().empty()) {
        m_frozenView->hide();
        m_edge->hide();
        m_footer->update();
        return;
    }
    m_syncing = true;
    int width = 0;
    int seen = 0;
    // Each logical section is moved to the same visual place in the frozen header as in the
    // grid's. Then only the first m_count shown sections stay visible there, at the grid's widths,
    // and their widths add up to the band's width.
    for (int v = 0; v < m_header->count(); ++v) {
        const int l = m_header->logicalIndex(v);
        const int at = m_frozenHeader->visualIndex(l);
        if (at != v) m_frozenHeader->moveSection(at, v);
        const bool shown = !m_header->isSectionHidden(l) && seen < m_count;
        if (!m_header->isSectionHidden(l)) ++seen;
        m_frozenHeader->setSectionHidden(l, !shown);
        if (shown) {
            m_frozenHeader->resizeSection(l, m_header->sectionSize(l));
            width += m_header->sectionSize(l);
        }
    }
    // Equal header heights make both views' rows start at the same y, even when only the grid's
    // unfrozen columns have two-level titles.
    m_frozenHeader->setForcedHeight(m_header->height());
    // A hidden frozen view over grouped rows takes the grid view's expansion before it appears.
    if (m_frozenView->isHidden() && !m_model->grouping().empty()) syncExpansion(m_frozenView);
    const int top = m_view->frameWidth();
    // Starts inside the view's frame and is as tall as the header plus the viewport.
    m_frozenView->setGeometry(m_view->frameWidth(), top, width,
                              m_header->height() + m_view->viewport()->height());
    // The scroll position is copied once here, since the view may just have been resized or shown.
    m_frozenView->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    // A band of zero width, as when every column is hidden, leaves both the view and the edge
    // hidden.
    m_frozenView->setVisible(width > 0);
    // raise keeps the overlay above the grid view's viewport and header, which are its siblings.
    m_frozenView->raise();
    m_edge->setGeometry(m_view->frameWidth() + width, top, 1,
                        m_header->height() + m_view->viewport()->height());
    m_edge->setVisible(width > 0);
    m_edge->raise();
    m_footer->update();
    m_syncing = false;
}

} // namespace zarbin

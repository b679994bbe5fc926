#include "ui/common/DataGrid.h"

#include "core/base/Money.h"
#include "ui/common/GridHeader.h"
#include "ui/common/GridModel.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace zarbin {

// ---------------------------------------------------------------------------------------------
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

// A group row is drawn across the whole width, whatever column comes first and however the grid
// is scrolled: its expand mark, then its caption.
void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    auto* model = static_cast<GridModel*>(this->model());
    if (!model->isGroup(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const int level = model->nodes()[size_t(model->nodeOf(index))].level;
    QStyleOptionViewItem opt = option;
    opt.rect = QRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    const bool current = currentIndex().isValid() && currentIndex().internalId() == index.internalId();
    if (current && selectionModel()->isSelected(currentIndex()))
        opt.state |= QStyle::State_Selected;
    else
        opt.state &= ~QStyle::State_Selected;
    opt.features = QStyleOptionViewItem::None;
    opt.text.clear();
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
    if (!(opt.state & QStyle::State_Selected))
        painter->fillRect(opt.rect, palette().color(QPalette::AlternateBase));
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, this);

    QStyleOption branch;
    branch.initFrom(this);
    branch.rect = branchRect(opt.rect, level);
    branch.state = QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index)) branch.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);

    painter->save();
    painter->setFont(qvariant_cast<QFont>(index.data(Qt::FontRole)));
    painter->setPen(
        palette().color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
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
        if (index.isValid() && !group && !text.isEmpty() &&
            fontMetrics().horizontalAdvance(text) > cell.width() - 8) {
            QToolTip::showText(help->globalPos(), text, viewport(), cell);
            return true;
        }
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
        if (branchRect(QRect(0, row.top(), viewport()->width(), row.height()), level)
                .contains(event->position().toPoint())) {
            setExpanded(index, !isExpanded(index));
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

// Check boxes and icons centred in their cells; a check box cell toggles by a click or Space.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paintCell(painter, option, index);
        // The current cell is framed: typing searches in its column, F2 edits it.
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight).darker(170), 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        const int row = m_model->dataRow(index);
        if (row < 0) {
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        const GridColumn& col = m_model->columns[size_t(index.column())];
        if (col.kind == GridColumnKind::Text) {
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        QStyleOptionViewItem opt = plain;
        initStyleOption(&opt, index);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        QStyleOptionViewItem background = opt;
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        background.text.clear();
        background.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, opt.widget);
        if (col.kind == GridColumnKind::CheckBox) {
            QStyleOptionViewItem check = opt;
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
            check.rect = QRect(QPoint(0, 0), box.size());
            check.rect.moveCenter(opt.rect.center());
            check.state &= ~QStyle::State_HasFocus;
            check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
        } else if (!opt.icon.isNull()) {
            const int side = std::min({opt.rect.width(), opt.rect.height(), 16});
            QRect r(0, 0, side, side);
            r.moveCenter(opt.rect.center());
            opt.icon.paint(painter, r, Qt::AlignCenter);
        }
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            return true; // a double click is two toggles' worth of clicks: keep it one
        } else if (event->type() == QEvent::KeyPress) {
            toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        }
        if (!toggle) return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), option.fontMetrics.height() + 6));
        // Wrapped text: the row is as tall as its tallest cell needs at the column widths of the
        // whole grid, so that a frozen part and the rest keep their rows level.
        const auto* view = qobject_cast<const QTreeView*>(option.widget);
        const int row = m_model->dataRow(index);
        if (view && view->wordWrap() && row >= 0 && sizingHeader) {
            for (int c = 0; c < sizingHeader->count(); ++c) {
                if (sizingHeader->isSectionHidden(c)) continue;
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

    QHeaderView* sizingHeader = nullptr;

private:
    GridModel* m_model;
};

// Footer rows under the grid, cell for cell under the columns, in bold.
class GridFooter : public QWidget {
public:
    GridFooter(DataGrid* grid, QHeaderView* header, GridModel* model, QWidget* parent)
        : QWidget(parent), m_grid(grid), m_header(header), m_model(model) {
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    std::vector<FooterRow> rows;
    int offset = 0; // x of the view's viewport within this widget

    int lineHeight() const { return fontMetrics().height() + 8; }
    QSize sizeHint() const override { return {100, lineHeight() * int(std::max<size_t>(rows.size(), 1))}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        const int h = lineHeight();
        // Frozen columns stand still at the left; the others scroll with the grid beside them.
        int frozenWidth = 0;
        std::vector<std::pair<int, int>> frozenCells; // logical, x
        for (int v = 0; v < m_header->count(); ++v) {
            const int logical = m_header->logicalIndex(v);
            if (m_header->isSectionHidden(logical) || !isFrozen || !isFrozen(logical)) continue;
            frozenCells.push_back({logical, offset + frozenWidth});
            frozenWidth += m_header->sectionSize(logical);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            const int y = int(r) * h;
            p.setClipRect(QRect(offset + frozenWidth, 0, width() - offset - frozenWidth, height()));
            for (int logical = 0; logical < m_header->count(); ++logical)
                if (!m_header->isSectionHidden(logical))
                    drawCell(p, int(r), logical, offset + m_header->sectionViewportPosition(logical), y);
            if (frozenWidth > 0) {
                p.setClipRect(QRect(offset, 0, frozenWidth + 1, height()));
                p.fillRect(QRect(offset, y, frozenWidth, h), palette().color(QPalette::Button));
                for (const auto& [logical, x] : frozenCells)
                    drawCell(p, int(r), logical, x, y);
            }
            p.setClipping(false);
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(0, y, width(), y);
        }
    }

public:
    std::function<bool(int)> isFrozen;

private:
    void drawCell(QPainter& p, int footerRow, int logical, int x, int y) {
        const int h = lineHeight();
        const QRect cell(x, y, m_header->sectionSize(logical), h);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = m_grid->footerText(footerRow, m_model->columns[size_t(logical)].field);
        if (text.isEmpty()) return;
        Qt::Alignment align = m_model->alignmentOf(logical);
        if (align & Qt::AlignHCenter) align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        p.setPen(palette().color(QPalette::ButtonText));
        const QRect textRect = cell.adjusted(4, 0, -4, 0);
        // Captions such as "Итого:" may run on into the cells to their right.
        const bool caption = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        if (caption && (align & Qt::AlignLeft))
            p.drawText(QRect(textRect.left(), y, width(), h), Qt::AlignLeft | Qt::AlignVCenter, text);
        else
            p.drawText(textRect, int(align | Qt::AlignVCenter),
                       fontMetrics().elidedText(text, Qt::ElideLeft, textRect.width()));
    }

private:
    DataGrid* m_grid;
    QHeaderView* m_header;
    GridModel* m_model;
};

// ---------------------------------------------------------------------------------------------

struct DataGrid::Private {
    GridModel* model = nullptr;
    GridView* view = nullptr;
    GridHeader* header = nullptr;
    GridFooter* footer = nullptr;
    QScrollBar* hscroll = nullptr;
    QString keyField;
    int keyColumn = -1;
    std::vector<int> baseWidths; // widths as set, before fitting to the grid's width
    bool fitToWidth = false;
    bool adjusting = false;
    bool footerVisible = false;
    bool editable = false;
    int frozen = 0;
    GridView* frozenView = nullptr; // lies over the leading columns while there are frozen ones
    GridHeader* frozenHeader = nullptr;
    QFrame* frozenEdge = nullptr;
    bool syncingFrozen = false;
    int lastRow = -1;
    std::function<bool(const std::vector<qint64>&, int)> dropHandler;
    QString search;
    qint64 searchTime = 0;
    // Footer texts, recomputed when the rows change.
    mutable bool footerDirty = true;
    mutable std::vector<std::vector<QString>> footerTexts;

    void applyWidths();
    void computeFooter() const;
    void updateFrozen();
    bool isFrozenColumn(int logical) const;
    void syncExpansion(QTreeView* to);
};

bool DataGrid::Private::isFrozenColumn(int logical) const {
    if (frozen <= 0 || !frozenView) return false;
    int seen = 0;
    for (int v = 0; v < header->count() && seen < frozen; ++v) {
        const int l = header->logicalIndex(v);
        if (header->isSectionHidden(l)) continue;
        if (l == logical) return true;
        ++seen;
    }
    return false;
}

void DataGrid::Private::syncExpansion(QTreeView* to) {
    QTreeView* from = to == view ? static_cast<QTreeView*>(frozenView) : static_cast<QTreeView*>(view);
    const auto& nodes = model->nodes();
    for (size_t n = 1; n < nodes.size(); ++n)
        if (nodes[n].row < 0) {
            const QModelIndex i = model->indexOfNode(int(n), 0);
            to->setExpanded(i, from->isExpanded(i));
        }
}

// The frozen columns are shown a second time by a view of their own that lies over the grid's
// left edge and does not scroll sideways; it shares the rows, the current row and the selection.
void DataGrid::Private::updateFrozen() {
    if (!frozenView) return;
    if (frozen <= 0 || model->columns.empty()) {
        frozenView->hide();
        frozenEdge->hide();
        footer->update();
        return;
    }
    syncingFrozen = true;
    int width = 0;
    int seen = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int l = header->logicalIndex(v);
        const int at = frozenHeader->visualIndex(l);
        if (at != v) frozenHeader->moveSection(at, v);
        const bool shown = !header->isSectionHidden(l) && seen < frozen;
        if (!header->isSectionHidden(l)) ++seen;
        frozenHeader->setSectionHidden(l, !shown);
        if (shown) {
            frozenHeader->resizeSection(l, header->sectionSize(l));
            width += header->sectionSize(l);
        }
    }
    frozenHeader->setForcedHeight(header->height());
    if (frozenView->isHidden() && !model->grouping.empty()) syncExpansion(frozenView);
    const int top = view->frameWidth();
    frozenView->setGeometry(view->frameWidth(), top, width, header->height() + view->viewport()->height());
    frozenView->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    frozenView->setVisible(width > 0);
    frozenView->raise();
    frozenEdge->setGeometry(view->frameWidth() + width, top, 1,
                            header->height() + view->viewport()->height());
    frozenEdge->setVisible(width > 0);
    frozenEdge->raise();
    footer->update();
    syncingFrozen = false;
}

void DataGrid::Private::applyWidths() {
    if (adjusting) return;
    adjusting = true;
    const auto& cols = model->columns;
    long total = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (!header->isSectionHidden(int(i))) total += baseWidths[i];
    const int avail = view->viewport()->width();
    const bool stretch = fitToWidth && total > 0 && total < avail;
    int used = 0;
    int lastShown = -1;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) lastShown = logical;
    }
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical)) continue;
        int w = baseWidths[size_t(logical)];
        if (stretch) {
            w = logical == lastShown ? avail - used : int(std::floor(double(w) * avail / total));
            used += w;
        }
        header->resizeSection(logical, std::max({w, 4, cols[size_t(logical)].minWidth}));
    }
    adjusting = false;
}

void DataGrid::Private::computeFooter() const {
    if (!footerDirty) return;
    footerDirty = false;
    footerTexts.assign(footer->rows.size(), std::vector<QString>(model->columns.size()));
    for (size_t r = 0; r < footer->rows.size(); ++r) {
        for (const FooterCell& cell : footer->rows[r].cells) {
            int c = -1;
            for (size_t i = 0; i < model->columns.size(); ++i)
                if (model->columns[i].field.compare(cell.field, Qt::CaseInsensitive) == 0) c = int(i);
            if (c < 0) continue;
            QString text;
            switch (cell.kind) {
            case FooterKind::Text:
                text = cell.text;
                break;
            case FooterKind::Count:
                text = QLocale().toString(qlonglong(model->rows.size()));
                break;
            case FooterKind::Sum: {
                const GridColumn& col = model->columns[size_t(c)];
                if (col.format == GridFormat::Money) {
                    Money sum;
                    for (const GridRow& row : model->rows)
                        sum += Money::fromReal(row.values[size_t(c)].toDouble());
                    text = model->formatValue(c, QVariant(sum.toDouble()));
                } else {
                    long double sum = 0;
                    for (const GridRow& row : model->rows)
                        sum += row.values[size_t(c)].toDouble();
                    QVariant v =
                        col.format == GridFormat::Integer ? QVariant(qlonglong(sum)) : QVariant(double(sum));
                    text = model->formatValue(c, v);
                }
                break;
            }
            }
            footerTexts[r][size_t(c)] = text;
        }
    }
}

// ---------------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    d->model = new GridModel(this);
    d->view = new GridView(this, this);
    d->header = new GridHeader(d->view);
    d->view->setHeader(d->header);
    d->view->setModel(d->model);
    auto* delegate = new GridDelegate(d->model, d->view);
    delegate->sizingHeader = d->header;
    d->view->setItemDelegate(delegate);
    d->view->setUniformRowHeights(true);
    d->view->setRootIsDecorated(false);
    d->view->setItemsExpandable(true);
    d->view->setIndentation(14);
    d->view->setAllColumnsShowFocus(false);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setAlternatingRowColors(false);
    d->view->setExpandsOnDoubleClick(true);
    d->view->setSortingEnabled(false);
    d->view->viewport()->installEventFilter(this);

    d->footer = new GridFooter(this, d->header, d->model, this);
    d->footer->hide();
    // The horizontal scroll bar sits under the footer, so the footer stays next to the rows.
    d->hscroll = new QScrollBar(Qt::Horizontal, this);
    d->hscroll->hide();
    QScrollBar* inner = d->view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        d->hscroll->setRange(min, max);
        d->hscroll->setPageStep(d->view->horizontalScrollBar()->pageStep());
        d->hscroll->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, d->hscroll, &QScrollBar::setValue);
    connect(d->hscroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, d->footer, qOverload<>(&QWidget::update));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->setSpacing(0);
    d->view->setParent(frame);
    d->footer->setParent(frame);
    d->hscroll->setParent(frame);
    inside->addWidget(d->view, 1);
    inside->addWidget(d->footer);
    inside->addWidget(d->hscroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setFocusProxy(d->view);

    d->frozenView = new GridView(this, d->view);
    d->frozenHeader = new GridHeader(d->frozenView);
    d->frozenView->setHeader(d->frozenHeader);
    d->frozenView->setModel(d->model);
    d->frozenView->setSelectionModel(d->view->selectionModel());
    auto* frozenDelegate = new GridDelegate(d->model, d->frozenView);
    frozenDelegate->sizingHeader = d->header;
    d->frozenView->setItemDelegate(frozenDelegate);
    d->frozenView->setUniformRowHeights(true);
    d->frozenView->setRootIsDecorated(false);
    d->frozenView->setIndentation(d->view->indentation());
    d->frozenView->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->frozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->frozenView->setFrameShape(QFrame::NoFrame);
    d->frozenView->setFocusPolicy(Qt::NoFocus);
    d->frozenEdge = new QFrame(d->view);
    d->frozenEdge->setFrameShape(QFrame::VLine);
    d->frozenEdge->setFrameShadow(QFrame::Plain);
    d->frozenEdge->setForegroundRole(QPalette::Mid);
    d->frozenEdge->hide();
    d->footer->isFrozen = [this](int logical) {
        return d->frozenView->isVisible() && d->isFrozenColumn(logical);
    };
    d->frozenHeader->setSectionsMovable(false);
    d->frozenView->hide();
    connect(d->view->verticalScrollBar(), &QScrollBar::valueChanged, d->frozenView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(d->frozenView->verticalScrollBar(), &QScrollBar::valueChanged, d->view->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(d->view, &QTreeView::expanded, d->frozenView, &QTreeView::expand);
    connect(d->view, &QTreeView::collapsed, d->frozenView, &QTreeView::collapse);
    connect(d->frozenView, &QTreeView::expanded, d->view, &QTreeView::expand);
    connect(d->frozenView, &QTreeView::collapsed, d->view, &QTreeView::collapse);
    connect(d->frozenView, &QAbstractItemView::doubleClicked, d->view, &QAbstractItemView::doubleClicked);
    connect(d->frozenHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!d->syncingFrozen && d->header->sectionSize(logical) != size)
            d->header->resizeSection(logical, size);
    });
    connect(d->header, &QHeaderView::geometriesChanged, this, [this] { d->updateFrozen(); });

    connect(d->header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        d->footer->update();
        if (!d->syncingFrozen) d->updateFrozen();
        if (d->view->wordWrap()) {
            d->view->remeasureRows();
            d->frozenView->remeasureRows();
        }
        // Hiding a column "resizes" it to nothing: that is no width of the user's.
        if (d->adjusting || size_t(logical) >= d->baseWidths.size() || newSize <= 0 ||
            d->header->isSectionHidden(logical))
            return;
        // A column resized by hand: remember its width in the terms of the unstretched layout, so
        // that fitting to the grid's width does not make it jump.
        long shownOthers = 0;
        long baseOthers = 0;
        for (size_t i = 0; i < d->baseWidths.size(); ++i)
            if (!d->header->isSectionHidden(int(i)) && int(i) != logical) {
                shownOthers += d->header->sectionSize(int(i));
                baseOthers += d->baseWidths[i];
            }
        const double scale = d->fitToWidth && baseOthers > 0 && shownOthers > baseOthers
                                 ? double(shownOthers) / double(baseOthers)
                                 : 1.0;
        d->baseWidths[size_t(logical)] =
            std::max({1, int(std::lround(newSize / scale)), d->model->columns[size_t(logical)].minWidth});
        d->model->columns[size_t(logical)].width = d->baseWidths[size_t(logical)];
        if (d->fitToWidth || newSize < d->model->columns[size_t(logical)].minWidth) d->applyWidths();
        emit columnsChanged();
    });
    connect(d->header, &QHeaderView::sectionMoved, this, [this] {
        d->updateFrozen();
        d->footer->update();
        d->header->viewport()->update();
        emit columnsChanged();
    });
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = d->model->dataRow(index);
        if (row < 0) return;
        // A window that listens chooses or opens the row; otherwise an editable grid edits the cell.
        if (isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowActivated)))
            emit rowActivated(row);
        else if (d->editable)
            editCurrentCell();
    });
    connect(d->model, &QAbstractItemModel::modelReset, this, [this] {
        d->footerDirty = true;
        d->footer->update();
    });
    connect(d->model, &QAbstractItemModel::dataChanged, this, [this] {
        d->footerDirty = true;
        d->footer->update();
    });
    connect(d->model, &QAbstractItemModel::rowsInserted, this, [this] {
        d->footerDirty = true;
        d->footer->update();
    });
    d->model->onEdited = [this](int row, int column) {
        emit cellEdited(row, d->model->columns[size_t(column)].field);
    };
    connect(d->view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const int row = d->model->dataRow(current);
                if (row != d->lastRow) {
                    d->lastRow = row;
                    emit currentRowChanged(row);
                }
            });
}

DataGrid::~DataGrid() {
    // The children's last signals and events must not reach handlers that use half-destroyed parts.
    d->model->onEdited = nullptr;
    d->view->viewport()->removeEventFilter(this);
    const QObject* senders[] = {d->header,
                                d->frozenHeader,
                                d->model,
                                d->view,
                                d->frozenView,
                                d->view->selectionModel(),
                                d->view->horizontalScrollBar()};
    for (const QObject* sender : senders)
        QObject::disconnect(sender, nullptr, this, nullptr);
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QTreeView* DataGrid::view() const {
    return d->view;
}

// ---- columns ----------------------------------------------------------------------------------

void DataGrid::setColumns(std::vector<GridColumn> columns) {
    d->model->columns = std::move(columns);
    d->model->rows.clear();
    d->model->grouping.clear();
    d->footer->rows.clear();
    d->footerDirty = true;
    d->keyColumn = columnIndex(d->keyField);
    d->model->keyColumn = d->keyColumn;
    d->model->rebuild();
    d->view->setRootIsDecorated(false);
    d->baseWidths.clear();
    for (const GridColumn& c : d->model->columns)
        d->baseWidths.push_back(c.width);
    // Moved columns go back to their given order.
    for (int i = 0; i < d->header->count(); ++i) {
        const int v = d->header->visualIndex(i);
        if (v != i) d->header->moveSection(v, i);
    }
    for (size_t i = 0; i < d->model->columns.size(); ++i)
        d->header->setSectionHidden(int(i), !d->model->columns[i].visible);
    d->applyWidths();
    d->view->refreshGeometries();
    d->footer->setVisible(d->footerVisible && !d->footer->rows.empty());
    d->lastRow = -1;
    d->updateFrozen();
}

const std::vector<GridColumn>& DataGrid::columns() const {
    return d->model->columns;
}

int DataGrid::columnIndex(const QString& field) const {
    if (field.isEmpty()) return -1;
    const auto& cols = d->model->columns;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QStringList DataGrid::visualFields() const {
    QStringList fields;
    for (int v = 0; v < d->header->count(); ++v)
        fields << d->model->columns[size_t(d->header->logicalIndex(v))].field;
    return fields;
}

bool DataGrid::isColumnVisible(const QString& field) const {
    const int c = columnIndex(field);
    return c >= 0 && !d->header->isSectionHidden(c);
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    const int c = columnIndex(field);
    if (c < 0 || isColumnVisible(field) == visible) return;
    d->model->columns[size_t(c)].visible = visible;
    d->header->setSectionHidden(c, !visible);
    d->applyWidths();
    d->view->refreshGeometries();
    d->updateFrozen();
    d->header->viewport()->update();
    d->footer->update();
    emit columnsChanged();
}

int DataGrid::columnWidth(const QString& field) const {
    const int c = columnIndex(field);
    return c < 0 ? 0 : d->baseWidths[size_t(c)];
}

void DataGrid::setColumnWidth(const QString& field, int width) {
    const int c = columnIndex(field);
    if (c < 0 || width <= 0) return;
    d->baseWidths[size_t(c)] = width;
    d->model->columns[size_t(c)].width = width;
    const bool hidden = d->header->isSectionHidden(c);
    if (hidden) {
        // A hidden section keeps no size of its own: it takes this one when shown again.
        d->adjusting = true;
        d->header->setSectionHidden(c, false);
        d->header->resizeSection(c, width);
        d->header->setSectionHidden(c, true);
        d->adjusting = false;
    }
    d->applyWidths();
}

QString DataGrid::columnTitle(const QString& field) const {
    const int c = columnIndex(field);
    return c < 0 ? QString() : d->model->columns[size_t(c)].title;
}

void DataGrid::setFrozenColumns(int count) {
    d->frozen = std::max(0, count);
    d->updateFrozen();
}

void DataGrid::setFitToWidth(bool fit) {
    d->fitToWidth = fit;
    d->applyWidths();
}

void DataGrid::setWrapText(bool wrap) {
    for (GridView* view : {d->view, d->frozenView}) {
        view->setWordWrap(wrap);
        view->setUniformRowHeights(!wrap);
        view->remeasureRows();
    }
}

// ---- rows ---------------------------------------------------------------------------------------

void DataGrid::setKeyField(const QString& field) {
    d->keyField = field;
    d->keyColumn = columnIndex(field);
    d->model->keyColumn = d->keyColumn;
}

namespace {
void expandGroups(QTreeView* view, GridModel* model) {
    // Group rows draw themselves across the grid (GridView::drawRow); they only need opening.
    if (!model->grouping.empty() && !view->isHidden()) view->expandAll();
}
} // namespace

void DataGrid::setRows(std::vector<GridRow> rows) {
    d->model->rows = std::move(rows);
    d->model->rebuild();
    expandGroups(d->view, d->model);
    expandGroups(d->frozenView, d->model);
    d->lastRow = -2;
    restoreCurrentRow(-1);
}

void DataGrid::reread(std::vector<GridRow> rows, qint64 key) {
    if (key == 0) key = recordKey();
    const QString field = currentField();
    d->model->rows = std::move(rows);
    d->model->rebuild();
    expandGroups(d->view, d->model);
    expandGroups(d->frozenView, d->model);
    d->lastRow = -2;
    int target = -1;
    if (key != 0 && d->keyColumn >= 0) {
        for (size_t i = 0; i < d->model->rows.size(); ++i)
            if (keyOf(int(i)) == key) {
                target = int(i);
                break;
            }
    }
    restoreCurrentRow(target);
    if (!field.isEmpty()) setCurrentField(field);
}

void DataGrid::restoreCurrentRow(int row) {
    const auto& order = d->model->displayOrder();
    if (row < 0 && !order.empty()) row = order.front();
    if (row < 0) {
        d->view->setCurrentIndex({});
        if (d->lastRow != -1) {
            d->lastRow = -1;
            emit currentRowChanged(-1);
        }
        return;
    }
    setCurrentRow(row);
}

int DataGrid::rowCount() const {
    return int(d->model->rows.size());
}

const GridRow& DataGrid::row(int row) const {
    return d->model->rows.at(size_t(row));
}

QVariant DataGrid::value(int row, const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || row < 0 || row >= rowCount()) return {};
    return d->model->rows[size_t(row)].values[size_t(c)];
}

void DataGrid::setValue(int row, const QString& field, const QVariant& value) {
    const int c = columnIndex(field);
    if (c < 0 || row < 0 || row >= rowCount()) return;
    d->model->rows[size_t(row)].values[size_t(c)] = value;
    d->model->valueChanged(row, c);
}

qint64 DataGrid::keyOf(int row) const {
    if (d->keyColumn < 0 || row < 0 || row >= rowCount()) return 0;
    return d->model->rows[size_t(row)].values[size_t(d->keyColumn)].toLongLong();
}

int DataGrid::appendRow(GridRow row) {
    d->model->appendRow(std::move(row));
    if (!d->model->grouping.empty()) expandGroups(d->view, d->model);
    expandGroups(d->frozenView, d->model);
    const int at = rowCount() - 1;
    setCurrentRow(at);
    return at;
}

int DataGrid::neighbourRow(int row) const {
    if (row < 0 || row >= rowCount()) return -1;
    const auto& order = d->model->displayOrder();
    const int pos = d->model->displayPosition(row);
    if (pos + 1 < int(order.size())) return order[size_t(pos + 1)];
    if (pos > 0) return order[size_t(pos - 1)];
    return -1;
}

void DataGrid::removeRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // The neighbour shown after the removed row becomes current (the one before it at the end).
    int next = neighbourRow(row);
    const QString field = currentField();
    d->model->rows.erase(d->model->rows.begin() + row);
    if (next > row) --next;
    d->model->rebuild();
    expandGroups(d->view, d->model);
    expandGroups(d->frozenView, d->model);
    d->lastRow = -2;
    restoreCurrentRow(next);
    if (!field.isEmpty()) setCurrentField(field);
}

// ---- position -----------------------------------------------------------------------------------

int DataGrid::currentRow() const {
    return d->model->dataRow(d->view->currentIndex());
}

void DataGrid::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    int column = d->view->currentIndex().isValid() ? d->view->currentIndex().column() : -1;
    if (column < 0 || d->header->isSectionHidden(column)) {
        column = -1;
        for (int v = 0; v < d->header->count() && column < 0; ++v)
            if (!d->header->isSectionHidden(d->header->logicalIndex(v))) column = d->header->logicalIndex(v);
        if (column < 0) column = 0;
    }
    const QModelIndex index = d->model->indexOfRow(row, column);
    d->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    d->view->scrollTo(index);
    if (d->lastRow != row) {
        d->lastRow = row;
        emit currentRowChanged(row);
    }
}

qint64 DataGrid::currentKey() const {
    return keyOf(currentRow());
}

int DataGrid::recordRow() const {
    const auto& nodes = d->model->nodes();
    int node = d->model->nodeOf(d->view->currentIndex());
    if (node <= 0) {
        const auto& order = d->model->displayOrder();
        return order.empty() ? -1 : order.front();
    }
    while (nodes[size_t(node)].row < 0) {
        if (nodes[size_t(node)].children.empty()) return -1;
        node = nodes[size_t(node)].children.front();
    }
    return nodes[size_t(node)].row;
}

qint64 DataGrid::recordKey() const {
    return keyOf(recordRow());
}

QVariant DataGrid::currentValue(const QString& field) const {
    return value(currentRow(), field);
}

bool DataGrid::locate(qint64 key) {
    if (d->keyColumn < 0) return false;
    for (int i = 0; i < rowCount(); ++i)
        if (keyOf(i) == key) {
            setCurrentRow(i);
            return true;
        }
    return false;
}

QString DataGrid::currentField() const {
    const QModelIndex i = d->view->currentIndex();
    if (!i.isValid() || d->model->dataRow(i) < 0) return {};
    return d->model->columns[size_t(i.column())].field;
}

void DataGrid::setCurrentField(const QString& field) {
    const int c = columnIndex(field);
    const int row = currentRow();
    if (c < 0 || row < 0 || d->header->isSectionHidden(c)) return;
    const QModelIndex index = d->model->indexOfRow(row, c);
    d->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    d->view->scrollTo(index);
}

// ---- selection, grouping, footer, editing -------------------------------------------------------

void DataGrid::setMultiSelect(bool on) {
    d->view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> DataGrid::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : d->view->selectionModel()->selectedRows()) {
        const int r = d->model->dataRow(i);
        if (r >= 0) rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && currentRow() >= 0) rows.push_back(currentRow());
    return rows;
}

void DataGrid::setGrouping(std::vector<GroupLevel> levels) {
    if (levels.size() > 2) levels.resize(2);
    const qint64 key = currentKey();
    const int row = currentRow();
    const QString field = currentField();
    d->model->grouping = std::move(levels);
    d->model->rebuild();
    d->view->setRootIsDecorated(false);
    expandGroups(d->view, d->model);
    expandGroups(d->frozenView, d->model);
    d->lastRow = -2;
    int target = row;
    if (key != 0 && d->keyColumn >= 0)
        for (int i = 0; i < rowCount(); ++i)
            if (keyOf(i) == key) target = i;
    restoreCurrentRow(target);
    if (!field.isEmpty()) setCurrentField(field);
}

bool DataGrid::isGrouped() const {
    return !d->model->grouping.empty();
}

void DataGrid::setFooter(std::vector<FooterRow> rows) {
    d->footer->rows = std::move(rows);
    d->footerDirty = true;
    d->footer->setVisible(d->footerVisible && !d->footer->rows.empty());
    d->footer->updateGeometry();
    d->footer->update();
}

void DataGrid::setFooterVisible(bool visible) {
    d->footerVisible = visible;
    d->footer->setVisible(visible && !d->footer->rows.empty());
}

bool DataGrid::isFooterVisible() const {
    return d->footerVisible && !d->footer->rows.empty();
}

QString DataGrid::footerText(int footerRow, const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || footerRow < 0 || size_t(footerRow) >= d->footer->rows.size()) return {};
    d->computeFooter();
    return d->footerTexts[size_t(footerRow)][size_t(c)];
}

void DataGrid::setEditable(bool editable) {
    d->editable = editable;
    d->model->editable = editable;
    d->view->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    d->frozenView->viewport()->update();
    d->view->viewport()->update();
}

bool DataGrid::isEditable() const {
    return d->editable;
}

void DataGrid::editCurrentCell() {
    const QModelIndex i = d->view->currentIndex();
    if (!i.isValid() || !(i.flags() & Qt::ItemIsEditable)) return;
    d->view->setFocus();
    // A frozen cell lies under the frozen view: edit it there.
    if (d->isFrozenColumn(i.column()) && d->frozenView->isVisible())
        d->frozenView->edit(i);
    else
        d->view->edit(i);
}

void DataGrid::commitEdit() {
    // Moving the focus away makes an open editor write its text back.
    for (GridView* view : {d->view, d->frozenView}) {
        QWidget* editor = view->indexWidget(view->currentIndex());
        if (!editor && QApplication::focusWidget() &&
            view->viewport()->isAncestorOf(QApplication::focusWidget()))
            editor = QApplication::focusWidget();
        if (editor && view->viewport()->isAncestorOf(editor)) {
            auto* delegate = view->itemDelegate();
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

bool DataGrid::searchInColumn(const QString& text) {
    if (text.isEmpty()) return false;
    int column = d->view->currentIndex().column();
    if (column < 0 || size_t(column) >= d->model->columns.size()) return false;
    const auto& order = d->model->displayOrder();
    if (order.empty()) return false;
    const int current = currentRow();
    const size_t start = current >= 0 ? size_t(d->model->displayPosition(current)) : 0;
    for (size_t step = 0; step < order.size(); ++step) {
        const int row = order[(start + step) % order.size()];
        if (d->model->displayText(row, column).startsWith(text, Qt::CaseInsensitive)) {
            const QString field = d->model->columns[size_t(column)].field;
            setCurrentRow(row);
            setCurrentField(field);
            return true;
        }
    }
    return false;
}

QString DataGrid::displayText(int row, const QString& field) const {
    return d->model->displayText(row, columnIndex(field));
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->view->viewport() && event->type() == QEvent::Resize) {
        if (d->fitToWidth) d->applyWidths();
        d->updateFrozen();
        d->footer->offset = d->view->viewport()->x();
        d->footer->update();
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::typeAhead(const QString& typed) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - d->searchTime > QApplication::keyboardInputInterval() * 2) d->search.clear();
    d->searchTime = now;
    const QString attempt = d->search + typed;
    if (searchInColumn(attempt))
        d->search = attempt;
    else
        QApplication::beep();
}

// ---- drag and drop --------------------------------------------------------------------------------

QString DataGrid::rowKeysMimeType() {
    return QStringLiteral("application/x-zarbin-row-keys");
}

void DataGrid::setDragRows(bool on) {
    d->model->dragRows = on;
    d->view->setDragEnabled(on);
    d->frozenView->setDragEnabled(on);
    d->view->setDragDropMode(d->dropHandler
                                 ? QAbstractItemView::DragDrop
                                 : (on ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop));
}

void DataGrid::setDropHandler(std::function<bool(const std::vector<qint64>&, int)> accept) {
    d->dropHandler = std::move(accept);
    d->view->setAcceptDrops(bool(d->dropHandler));
    d->view->viewport()->setAcceptDrops(bool(d->dropHandler));
    setDragRows(d->model->dragRows);
}

void GridView::dragEnterEvent(QDragEnterEvent* event) {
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
    for (const QByteArray& part : event->mimeData()->data(DataGrid::rowKeysMimeType()).split(',')) {
        bool ok = false;
        const qint64 key = part.toLongLong(&ok);
        if (ok) keys.push_back(key);
    }
    const int row = static_cast<GridModel*>(model())->dataRow(indexAt(event->position().toPoint()));
    if (!keys.empty() && m_grid->d->dropHandler(keys, row))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- the view's keys ------------------------------------------------------------------------------

void GridView::keyPressEvent(QKeyEvent* event) {
    auto* model = static_cast<GridModel*>(this->model());
    const QModelIndex current = currentIndex();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
            for (int v = header()->visualIndex(current.column()) + step; v >= 0 && v < header()->count();
                 v += step) {
                const int logical = header()->logicalIndex(v);
                if (header()->isSectionHidden(logical)) continue;
                const QModelIndex next = current.siblingAtColumn(logical);
                selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
                scrollTo(next);
                break;
            }
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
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
    if (plain && !text.isEmpty() && text.at(0).isPrint() && !(text == " " && m_grid->d->search.isEmpty())) {
        m_grid->typeAhead(text);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace zarbin

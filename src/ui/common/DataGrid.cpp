/*
 * Joins a tree view over a GridModel into one grid widget with a footer, an outer horizontal
 * scroll bar, frozen columns and managed column widths, and speaks of columns by field name and of
 * rows by their index in the model's row vector. displayOrder gives the on-screen order of those
 * rows after grouping, and keys are read from the key column as 64-bit integers. Methods that
 * reload rows rebuild the model, open the groups again and then restore the current row and
 * column. lastRow holds the row last announced by currentRowChanged, so the signal fires only on
 * change; setting it to -2 forces the next announcement.
 */
#include "ui/common/DataGrid.h"

#include "ui/common/DataGridPrivate.h"
#include "ui/common/GridDelegate.h"

#include <QApplication>
#include <QDateTime>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

// The facade: DataGrid puts together the model, the view with its delegate, the footer, the frozen
// columns and the column widths, and speaks for them in fields and row indexes.
namespace zarbin {

// The model, view and header come first because the delegate, the width manager, the footer and
// the frozen columns below are all given pointers to them.
DataGrid::DataGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    d->model = new GridModel(this);
    d->view = new GridView(this, this);
    // The grid's own header replaces the view's default one before the model is set.
    d->header = new GridHeader(d->view);
    d->view->setHeader(d->header);
    d->view->setModel(d->model);
    // The delegate is given the header for sizing cells, and is parented to the view.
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
    // Editing stays off until setEditable turns on the edit key trigger.
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own horizontal bar stays hidden; the outer bar below mirrors it through the
    // connections that follow.
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setAlternatingRowColors(false);
    d->view->setExpandsOnDoubleClick(true);
    d->view->setSortingEnabled(false);
    // Viewport resizes reach eventFilter, which refits widths, frozen columns and the footer
    // offset.
    d->view->viewport()->installEventFilter(this);
    d->widths = std::make_unique<GridColumnWidths>(d->header, d->model, d->view);

    d->footer = new GridFooter(d->header, d->model, this);
    d->footer->hide();
    // The horizontal scroll bar sits under the footer, so the footer stays next to the rows.
    d->hscroll = new QScrollBar(Qt::Horizontal, this);
    d->hscroll->hide();
    QScrollBar* inner = d->view->horizontalScrollBar();
    // The outer bar copies the range and page step of the inner one and shows only when there is
    // something to scroll; a range of 0..0 hides it.
    connect(inner, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        d->hscroll->setRange(min, max);
        d->hscroll->setPageStep(d->view->horizontalScrollBar()->pageStep());
        d->hscroll->setVisible(max > min);
    });
    // The two bars are linked both ways; setValue with an unchanged value emits nothing, so the
    // pair does not loop.
    connect(inner, &QScrollBar::valueChanged, d->hscroll, &QScrollBar::setValue);
    connect(d->hscroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // The footer repaints on each scroll so its cells follow the columns.
    connect(inner, &QScrollBar::valueChanged, d->footer, qOverload<>(&QWidget::update));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->setSpacing(0);
    // View, footer and bar move into the frame, so the sunken border surrounds all three.
    d->view->setParent(frame);
    d->footer->setParent(frame);
    d->hscroll->setParent(frame);
    inside->addWidget(d->view, 1);
    inside->addWidget(d->footer);
    inside->addWidget(d->hscroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Focus given to the grid goes to the view, where the keys act.
    setFocusProxy(d->view);

    // Made after the footer, which it is given.
    d->frozen = std::make_unique<GridFrozenColumns>(this, d->view, d->header, d->model, d->footer);
    // The footer asks this whether a column is drawn by the frozen part; while frozen columns are
    // not shown, no column counts as frozen.
    d->footer->isFrozen = [this](int logical) {
        return d->frozen->isShown() && d->frozen->isFrozen(logical);
    };
    connect(d->header, &QHeaderView::geometriesChanged, this, [this] { d->frozen->update(); });

    // The frozen part is not updated while it is itself syncing sizes.
    connect(d->header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        d->footer->update();
        if (!d->frozen->isSyncing()) d->frozen->update();
        // With word wrap, row heights depend on column widths, so both views measure their rows
        // again.
        if (d->view->wordWrap()) {
            d->view->remeasureRows();
            d->frozen->view()->remeasureRows();
        }
        // columnsChanged is emitted only when the width manager's sectionResized returns true.
        if (d->widths->sectionResized(logical, newSize)) emit columnsChanged();
    });
    connect(d->header, &QHeaderView::sectionMoved, this, [this] {
        d->frozen->update();
        d->footer->update();
        d->header->viewport()->update();
        emit columnsChanged();
    });
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // dataRow is negative for group rows, so double-clicking a group only opens or closes it.
        const int row = d->model->dataRow(index);
        if (row < 0) return;
        // A window that listens chooses or opens the row; otherwise an editable grid edits the cell.
        if (isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowActivated)))
            emit rowActivated(row);
        else if (d->editable)
            editCurrentCell();
    });
    connect(d->model, &QAbstractItemModel::modelReset, d->footer, [this] { d->footer->invalidate(); });
    connect(d->model, &QAbstractItemModel::dataChanged, d->footer, [this] { d->footer->invalidate(); });
    connect(d->model, &QAbstractItemModel::rowsInserted, d->footer, [this] { d->footer->invalidate(); });
    // The model reports an edited cell by column index; the grid turns it into the field name for
    // cellEdited.
    d->model->setOnEdited(
        [this](int row, int column) { emit cellEdited(row, d->model->columns()[size_t(column)].field); });
    // Only a move to another data row is announced; moving between columns of one row emits
    // nothing.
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
    d->model->setOnEdited(nullptr);
    d->view->viewport()->removeEventFilter(this);
    // These senders have lambdas that capture this or the footer; both sets of connections are cut
    // for each sender.
    const QObject* senders[] = {d->header,
                                d->frozen->view()->header(),
                                d->model,
                                d->view,
                                d->frozen->view(),
                                d->view->selectionModel(),
                                d->view->horizontalScrollBar()};
    for (const QObject* sender : senders) {
        QObject::disconnect(sender, nullptr, this, nullptr);
        QObject::disconnect(sender, nullptr, d->footer, nullptr);
    }
    // Children are deleted here while d still exists, rather than in QWidget's destructor, which
    // runs after d is gone.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QTreeView* DataGrid::view() const {
    return d->view;
}

// ---- columns ----------------------------------------------------------------------------------

void DataGrid::setColumns(std::vector<GridColumn> columns) {
    // New columns drop all rows, the grouping and the footer rows, since their values are laid out
    // by column index.
    d->model->setColumns(std::move(columns));
    d->model->setRows({});
    d->model->setGrouping({});
    d->footer->setRows({});
    // The key field is kept by name and looked up again in the new columns; it becomes -1 when
    // absent.
    d->keyColumn = columnIndex(d->keyField);
    d->model->setKeyColumn(d->keyColumn);
    d->model->rebuild();
    d->view->setRootIsDecorated(false);
    d->widths->reset();
    // Moved columns go back to their given order.
    for (int i = 0; i < d->header->count(); ++i) {
        // visualIndex(i) is where logical column i shows; moving each column to position i, in
        // ascending order, restores the given order.
        const int v = d->header->visualIndex(i);
        if (v != i) d->header->moveSection(v, i);
    }
    for (size_t i = 0; i < d->model->columns().size(); ++i)
        d->header->setSectionHidden(int(i), !d->model->columns()[i].visible);
    d->widths->apply();
    d->view->refreshGeometries();
    // The footer shows only when turned on and it has rows; they were just emptied, so it stays
    // hidden until setFooter.
    d->footer->setVisible(d->footerVisible && !d->footer->isEmpty());
    // No row is current after new columns, so the next setCurrentRow announces any row.
    d->lastRow = -1;
    d->frozen->update();
}

const std::vector<GridColumn>& DataGrid::columns() const {
    return d->model->columns();
}

int DataGrid::columnIndex(const QString& field) const {
    // Matching ignores case, so "Name" finds "NAME"; an empty field never matches.
    if (field.isEmpty()) return -1;
    const auto& cols = d->model->columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Fields in screen order, after any column moves.
QStringList DataGrid::visualFields() const {
    QStringList fields;
    for (int v = 0; v < d->header->count(); ++v)
        fields << d->model->columns()[size_t(d->header->logicalIndex(v))].field;
    return fields;
}

bool DataGrid::isColumnVisible(const QString& field) const {
    const int c = columnIndex(field);
    return c >= 0 && !d->header->isSectionHidden(c);
}

void DataGrid::setColumnHint(const QString& field, const QString& hint) {
    const int c = columnIndex(field);
    // A hint for an unknown field is dropped silently.
    if (c >= 0) d->model->column(c).hint = hint;
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    const int c = columnIndex(field);
    // Nothing happens and no signal is emitted when the field is unknown or the column is already
    // as asked.
    if (c < 0 || isColumnVisible(field) == visible) return;
    d->model->column(c).visible = visible;
    d->header->setSectionHidden(c, !visible);
    d->widths->apply();
    d->view->refreshGeometries();
    d->frozen->update();
    d->header->viewport()->update();
    d->footer->update();
    emit columnsChanged();
}

int DataGrid::columnWidth(const QString& field) const {
    const int c = columnIndex(field);
    // An unknown field gives width 0.
    return c < 0 ? 0 : d->widths->width(c);
}

void DataGrid::setColumnWidth(const QString& field, int width) {
    const int c = columnIndex(field);
    // Widths of zero or less are ignored.
    if (c < 0 || width <= 0) return;
    d->widths->setWidth(c, width);
}

QString DataGrid::columnTitle(const QString& field) const {
    const int c = columnIndex(field);
    return c < 0 ? QString() : d->model->columns()[size_t(c)].title;
}

void DataGrid::setFrozenColumns(int count) {
    d->frozen->setCount(count);
}

void DataGrid::setFitToWidth(bool fit) {
    d->widths->setFitToWidth(fit);
}

void DataGrid::setWrapText(bool wrap) {
    // The main and the frozen view change together, so rows stay equally high on both sides;
    // uniform row heights hold only without wrapping.
    for (GridView* view : {d->view, d->frozen->view()}) {
        view->setWordWrap(wrap);
        view->setUniformRowHeights(!wrap);
        view->remeasureRows();
    }
}

// ---- rows ---------------------------------------------------------------------------------------

void DataGrid::setKeyField(const QString& field) {
    d->keyField = field;
    // Resolved against the current columns; setColumns resolves it again for new ones.
    d->keyColumn = columnIndex(field);
    d->model->setKeyColumn(d->keyColumn);
}

namespace {
void expandGroups(QTreeView* view, GridModel* model) {
    // Group rows draw themselves across the grid (GridView::drawRow); they only need opening.
    if (!model->grouping().empty() && !view->isHidden()) view->expandAll();
}
} // namespace

// Unlike reread, this makes the first shown row current instead of the earlier one.
void DataGrid::setRows(std::vector<GridRow> rows) {
    d->model->setRows(std::move(rows));
    d->model->rebuild();
    expandGroups(d->view, d->model);
    expandGroups(d->frozen->view(), d->model);
    // -2 matches neither a row nor -1, so restoreCurrentRow always announces the new current row,
    // even -1 for an empty list.
    d->lastRow = -2;
    restoreCurrentRow(-1);
}

void DataGrid::reread(std::vector<GridRow> rows, qint64 key) {
    // Key 0 keeps the record that was current; recordKey also works while a group row is current,
    // by taking that group's first record.
    if (key == 0) key = recordKey();
    const QString field = currentField();
    d->model->setRows(std::move(rows));
    d->model->rebuild();
    expandGroups(d->view, d->model);
    expandGroups(d->frozen->view(), d->model);
    d->lastRow = -2;
    int target = -1;
    // The row is found by key in data order; if the key is gone, target stays -1 and the first
    // shown row becomes current.
    if (key != 0 && d->keyColumn >= 0) {
        for (size_t i = 0; i < d->model->rows().size(); ++i)
            if (keyOf(int(i)) == key) {
                target = int(i);
                break;
            }
    }
    restoreCurrentRow(target);
    // The column is restored too, if it still exists and is visible, since setCurrentField checks
    // both.
    if (!field.isEmpty()) setCurrentField(field);
}

void DataGrid::restoreCurrentRow(int row) {
    const auto& order = d->model->displayOrder();
    // A negative row means the first row in display order; with no rows at all the view gets no
    // current index.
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
    return int(d->model->rows().size());
}

const GridRow& DataGrid::row(int row) const {
    // at() throws std::out_of_range for a bad index, whereas value returns an empty QVariant.
    return d->model->rows().at(size_t(row));
}

QVariant DataGrid::value(int row, const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || row < 0 || row >= rowCount()) return {};
    return d->model->rows()[size_t(row)].values[size_t(c)];
}

void DataGrid::setValue(int row, const QString& field, const QVariant& value) {
    const int c = columnIndex(field);
    if (c < 0 || row < 0 || row >= rowCount()) return;
    d->model->setCellValue(row, c, value);
}

qint64 DataGrid::keyOf(int row) const {
    // 0 serves as no key: no key column, an out-of-range row, or a value that does not convert to
    // a number.
    if (d->keyColumn < 0 || row < 0 || row >= rowCount()) return 0;
    return d->model->rows()[size_t(row)].values[size_t(d->keyColumn)].toLongLong();
}

// The new row goes to the end of the data vector and becomes current; its place on screen follows
// the model's order.
int DataGrid::appendRow(GridRow row) {
    d->model->appendRow(std::move(row));
    if (!d->model->grouping().empty()) expandGroups(d->view, d->model);
    expandGroups(d->frozen->view(), d->model);
    const int at = rowCount() - 1;
    setCurrentRow(at);
    return at;
}

// Example: display order [4, 1, 7]; row 1 at position 1 gives 7, row 7 at the end gives 1, and a
// single row gives -1.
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
    d->model->removeRowAt(row);
    // Removing a data row shifts later indexes down by one, so a neighbour stored after it becomes
    // next - 1.
    if (next > row) --next;
    d->model->rebuild();
    expandGroups(d->view, d->model);
    expandGroups(d->frozen->view(), d->model);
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
    // The current column is kept when moving rows; if there is none or it is hidden, the first
    // visible column in screen order is used, or 0 when all are hidden.
    int column = d->view->currentIndex().isValid() ? d->view->currentIndex().column() : -1;
    if (column < 0 || d->header->isSectionHidden(column)) {
        column = -1;
        for (int v = 0; v < d->header->count() && column < 0; ++v)
            if (!d->header->isSectionHidden(d->header->logicalIndex(v))) column = d->header->logicalIndex(v);
        if (column < 0) column = 0;
    }
    const QModelIndex index = d->model->indexOfRow(row, column);
    // ClearAndSelect with Rows selects the whole row and drops any multi-selection.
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

// Unlike currentRow, this gives a data row even while a group row is current, by going down
// through first children until a record is reached. An empty group gives -1; a node index of 0 or
// less gives the first shown row.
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
    // Without a key column nothing can be found; the first matching data row wins.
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
    // Empty when nothing is current or a group row is current.
    if (!i.isValid() || d->model->dataRow(i) < 0) return {};
    return d->model->columns()[size_t(i.column())].field;
}

void DataGrid::setCurrentField(const QString& field) {
    const int c = columnIndex(field);
    const int row = currentRow();
    if (c < 0 || row < 0 || d->header->isSectionHidden(c)) return;
    const QModelIndex index = d->model->indexOfRow(row, c);
    // NoUpdate moves only the current cell and leaves the row selection as it is.
    d->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    d->view->scrollTo(index);
}

// ---- selection, grouping, footer, editing -------------------------------------------------------

void DataGrid::setMultiSelect(bool on) {
    d->view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> DataGrid::selectedRows() const {
    // Each selected data row appears once, in ascending order, and group rows are left out; with
    // nothing selected, the current row alone counts.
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
    // Only two grouping levels are kept; any further levels are dropped.
    if (levels.size() > 2) levels.resize(2);
    const qint64 key = currentKey();
    const int row = currentRow();
    const QString field = currentField();
    d->model->setGrouping(std::move(levels));
    d->model->rebuild();
    d->view->setRootIsDecorated(false);
    expandGroups(d->view, d->model);
    expandGroups(d->frozen->view(), d->model);
    d->lastRow = -2;
    // Without a key, the row keeps its old data index, which grouping does not change.
    int target = row;
    if (key != 0 && d->keyColumn >= 0)
        for (int i = 0; i < rowCount(); ++i)
            if (keyOf(i) == key) target = i;
    restoreCurrentRow(target);
    if (!field.isEmpty()) setCurrentField(field);
}

bool DataGrid::isGrouped() const {
    return !d->model->grouping().empty();
}

void DataGrid::setFooter(std::vector<FooterRow> rows) {
    d->footer->setRows(std::move(rows));
    d->footer->setVisible(d->footerVisible && !d->footer->isEmpty());
}

void DataGrid::setFooterVisible(bool visible) {
    d->footerVisible = visible;
    // The wish is kept even while the footer is empty, so the footer appears once setFooter gives
    // it rows.
    d->footer->setVisible(visible && !d->footer->isEmpty());
}

bool DataGrid::isFooterVisible() const {
    return d->footerVisible && !d->footer->isEmpty();
}

QString DataGrid::footerText(int footerRow, const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0) return {};
    return d->footer->text(footerRow, c);
}

int DataGrid::footerRowCount() const {
    return d->footer->rowCount();
}

void DataGrid::setEditable(bool editable) {
    d->editable = editable;
    d->model->setEditable(editable);
    // Only the platform edit key opens an editor; double-click editing goes through
    // editCurrentCell in the double-click handler.
    d->view->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // Both viewports repaint so their cells are drawn again with the new editability.
    d->frozen->view()->viewport()->update();
    d->view->viewport()->update();
}

bool DataGrid::isEditable() const {
    return d->editable;
}

void DataGrid::editCurrentCell() {
    const QModelIndex i = d->view->currentIndex();
    // Cells the model does not flag as editable are never opened.
    if (!i.isValid() || !(i.flags() & Qt::ItemIsEditable)) return;
    d->view->setFocus();
    // A frozen cell lies under the frozen view: edit it there.
    if (d->frozen->isFrozen(i.column()) && d->frozen->view()->isVisible())
        d->frozen->view()->edit(i);
    else
        d->view->edit(i);
}

void DataGrid::commitEdit() {
    // Moving the focus away makes an open editor write its text back.
    for (GridView* view : {d->view, d->frozen->view()}) {
        // indexWidget finds an editor set on the current cell; failing that, a focused widget
        // inside the viewport is taken as the open editor.
        QWidget* editor = view->indexWidget(view->currentIndex());
        if (!editor && QApplication::focusWidget() &&
            view->viewport()->isAncestorOf(QApplication::focusWidget()))
            editor = QApplication::focusWidget();
        if (editor && view->viewport()->isAncestorOf(editor)) {
            auto* delegate = view->itemDelegate();
            // The data is committed and then the editor is closed; NoHint leaves the current cell
            // where it is.
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

bool DataGrid::searchInColumn(const QString& text) {
    if (text.isEmpty()) return false;
    // Only the current column is searched, starting at the current row's position and wrapping
    // round: with 5 shown rows and the current one at position 3, positions 3, 4, 0, 1, 2 are
    // tried. The current row is tried first, so more typed letters that still match stay on it.
    int column = d->view->currentIndex().column();
    if (column < 0 || size_t(column) >= d->model->columns().size()) return false;
    const auto& order = d->model->displayOrder();
    if (order.empty()) return false;
    const int current = currentRow();
    const size_t start = current >= 0 ? size_t(d->model->displayPosition(current)) : 0;
    for (size_t step = 0; step < order.size(); ++step) {
        const int row = order[(start + step) % order.size()];
        if (d->model->displayText(row, column).startsWith(text, Qt::CaseInsensitive)) {
            const QString field = d->model->columns()[size_t(column)].field;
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
        // Fit-to-width widths are worked out again on each viewport resize, and the footer takes
        // the viewport's x as its offset.
        if (d->widths->fitToWidth()) d->widths->apply();
        d->frozen->update();
        d->footer->offset = d->view->viewport()->x();
        d->footer->update();
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::typeAhead(const QString& typed) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A typed key joins the earlier search text only within twice the keyboard input interval;
    // with an interval of 400 ms, a key 900 ms later starts a new search.
    if (now - d->searchTime > QApplication::keyboardInputInterval() * 2) d->search.clear();
    d->searchTime = now;
    const QString attempt = d->search + typed;
    // A failed attempt beeps and keeps the old text, so the letter that did not match is dropped.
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
    d->model->setDragRows(on);
    d->view->setDragEnabled(on);
    d->frozen->view()->setDragEnabled(on);
    // A drop handler makes the view take drops as well; otherwise it only drags, and only when
    // rows may be dragged.
    d->view->setDragDropMode(d->dropHandler
                                 ? QAbstractItemView::DragDrop
                                 : (on ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop));
}

void DataGrid::setDragData(std::function<QMimeData*(const std::vector<qint64>& keys)> make) {
    d->model->setDragData(std::move(make));
}

void DataGrid::setDropHandler(std::function<bool(const std::vector<qint64>&, int)> accept) {
    d->dropHandler = std::move(accept);
    // Both the view and its viewport must accept drops; setDragRows then works out the drag-drop
    // mode again with the new handler.
    d->view->setAcceptDrops(bool(d->dropHandler));
    d->view->viewport()->setAcceptDrops(bool(d->dropHandler));
    setDragRows(d->model->dragsRows());
}

} // namespace zarbin

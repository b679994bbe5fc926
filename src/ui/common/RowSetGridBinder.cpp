/*
 * Mirrors an EditableRowSet into a DataGrid and routes the user's grid actions back into the set.
 * Set signals for a reset, a changed row, a moved current row and a changed state rebuild or patch
 * grid cells. Grid signals for a moved row or an edited cell call setCurrent, setValue, post or
 * locate on the set. m_fieldOfColumn, filled by setColumns, maps each grid column to a set field
 * and must exist before showRows runs. m_syncing is raised while the binder writes to the grid
 * itself, so grid signals caused by those writes are not fed back into the set, and errors thrown
 * by the set are shown through the prompts.
 */
#include "ui/common/RowSetGridBinder.h"

#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/lists/ListTexts.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QTreeView>

namespace zarbin {

// Field name of the indicator column: it maps to no set field, and cell edits in it are never
// passed to the set.
const QString RowSetGridBinder::IndicatorField = QStringLiteral("#");

RowSetGridBinder::RowSetGridBinder(EditableRowSet& rows, DataGrid& grid, Prompts& prompts, QObject* parent)
    : QObject(parent), m_rows(rows), m_grid(grid), m_prompts(prompts) {
    connect(&m_rows, &EditableRowSet::rowsReset, this, &RowSetGridBinder::showRows);
    connect(&m_rows, &EditableRowSet::rowChanged, this, &RowSetGridBinder::rowChanged);
    connect(&m_rows, &EditableRowSet::currentChanged, this, &RowSetGridBinder::currentChanged);
    connect(&m_rows, &EditableRowSet::stateChanged, this, [this] {
        updateIndicator();
        emit changed();
    });
    // Grid-to-set direction; both handlers return at once while m_syncing is set.
    connect(&m_grid, &DataGrid::currentRowChanged, this, &RowSetGridBinder::gridCurrentRowChanged);
    connect(&m_grid, &DataGrid::cellEdited, this, &RowSetGridBinder::gridCellEdited);
    // The filter catches Up keys on the view for the Insert-state rule in eventFilter.
    m_grid.view()->installEventFilter(this);
    // Tab and Shift+Tab in a cell editor go on to the next (previous) column the user may type
    // into, once the view has closed the editor.
    connect(m_grid.view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint != QAbstractItemDelegate::EditNextItem &&
                    hint != QAbstractItemDelegate::EditPreviousItem)
                    return;
                const int step = hint == QAbstractItemDelegate::EditNextItem ? 1 : -1;
                // Queued so the move runs after the delegate's closeEditor handling has returned,
                // not from inside it.
                QMetaObject::invokeMethod(
                    this, [this, step] { editNeighbourField(step); }, Qt::QueuedConnection);
            });
}

void RowSetGridBinder::editNeighbourField(int step) {
    // Walks the editable columns in on-screen order: with editable [Code, Name] and the cursor on
    // Name, step +1 gives index 2, which is out of range, so nothing happens. A current column
    // that is not editable (at = -1) also ends it here.
    QStringList fields;
    for (const QString& field : m_grid.visualFields())
        if (isEditableField(field)) fields << field;
    const auto at = fields.indexOf(m_grid.currentField());
    if (at < 0 || at + step < 0 || at + step >= fields.size()) return;
    // The open value is committed before the cursor moves, so it is not lost.
    m_grid.commitEdit();
    m_grid.setCurrentField(fields[at + step]);
    m_grid.editCurrentCell();
}

bool RowSetGridBinder::isEditableField(const QString& field) const {
    const int c = m_grid.columnIndex(field);
    // Unknown, indicator and hidden columns never take typing; read-only and display columns don't
    // either.
    if (c < 0 || field == IndicatorField || !m_grid.isColumnVisible(field)) return false;
    const GridColumn& column = m_grid.columns()[size_t(c)];
    return !column.readOnly && !column.display;
}

bool RowSetGridBinder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid.view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up &&
        m_rows.state() == EditableRowSet::State::Insert) {
        // Up from a new row nothing was typed into takes the row back, as in any editable list,
        // even when there is no row above to move to; from a typed one at the top it writes it.
        m_grid.commitEdit();
        // The commit above comes first so that text still in an editor counts as a change here.
        if (!m_rows.isModified()) {
            m_rows.cancel();
            // Returning true consumes the key, so the view does not also move a row.
            return true;
        }
        // At the top there is no row to move to, so the post happens here; lower down the key
        // passes on, the view moves up and gridCurrentRowChanged posts the row.
        if (m_rows.current() == 0) {
            postPending();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RowSetGridBinder::setColumns(std::vector<GridColumn> columns, bool indicator) {
    m_indicator = indicator;
    if (indicator) {
        // The row indicator: which row is current and whether it is being changed or added.
        columns.insert(columns.begin(), {.field = IndicatorField,
                                         .title = "",
                                         .width = 16,
                                         .alignment = Qt::AlignCenter,
                                         .readOnly = true});
    }
    // Built from the same vector the grid receives, indicator included, so index c names the same
    // column in both.
    m_fieldOfColumn.clear();
    for (const GridColumn& c : columns)
        m_fieldOfColumn.push_back(c.field == IndicatorField ? -1 : m_rows.fieldIndex(c.field));
    m_grid.setColumns(std::move(columns));
    // The indicator stays at the left edge whatever the user does with the other columns.
    m_grid.setFrozenColumns(indicator ? 1 : 0);
    // The key field lets keyOf find a row again after posting has moved it.
    if (!m_rows.fields().isEmpty()) m_grid.setKeyField(m_rows.fields().first());
}

QString RowSetGridBinder::indicatorFor(int row) const {
    // Only the set's current row gets a glyph; other rows and a negative row get an empty text.
    if (row != m_rows.current() || row < 0) return {};
    switch (m_rows.state()) {
    case EditableRowSet::State::Insert:
        return u("✱");
    case EditableRowSet::State::Edit:
        return u("✎");
    default:
        return u("▶");
    }
}

void RowSetGridBinder::showRows() {
    // Raised for the whole rebuild so that grid signals it causes are ignored.
    m_syncing = true;
    std::vector<GridRow> rows;
    rows.reserve(size_t(m_rows.rowCount()));
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        const RowTable::Row& values = m_rows.row(r);
        GridRow row;
        row.values.reserve(m_fieldOfColumn.size());
        for (int f : m_fieldOfColumn)
            row.values.push_back(f >= 0 ? values[size_t(f)]
                                        : (m_indicator ? QVariant(indicatorFor(r)) : QVariant()));
        rows.push_back(std::move(row));
    }
    // The column is read before setRows and restored afterwards, so the cursor keeps its column
    // across a rebuild.
    const QString field = m_grid.currentField();
    m_grid.setRows(std::move(rows));
    if (m_rows.current() >= 0) m_grid.setCurrentRow(m_rows.current());
    if (!field.isEmpty()) m_grid.setCurrentField(field);
    // The rebuilt rows already carry the glyph on the current row, so updateIndicator must clear
    // from there next time.
    m_indicatorRow = m_rows.current();
    m_syncing = false;
    emit changed();
}

void RowSetGridBinder::rowChanged(int row) {
    if (row < 0) return;
    // A row past the grid's end or a differing row count means rows were added or removed, which
    // patching cells cannot show, so the whole grid is rebuilt.
    if (row >= m_grid.rowCount() || m_grid.rowCount() != m_rows.rowCount()) {
        showRows();
        return;
    }
    m_syncing = true;
    const auto& columns = m_grid.columns();
    // Only mapped columns are patched; the indicator is left to updateIndicator, since the row's
    // state may have changed too.
    for (size_t c = 0; c < m_fieldOfColumn.size(); ++c)
        if (m_fieldOfColumn[c] >= 0)
            m_grid.setValue(row, columns[c].field, m_rows.row(row)[size_t(m_fieldOfColumn[c])]);
    m_syncing = false;
    updateIndicator();
    emit changed();
}

void RowSetGridBinder::placeGrid(int row) {
    // An out-of-range row or a grid already on it leaves the cursor alone.
    if (row < 0 || row >= m_grid.rowCount() || m_grid.currentRow() == row) return;
    // Raised so gridCurrentRowChanged does not take this move for a user's click.
    m_syncing = true;
    const QString field = m_grid.currentField();
    m_grid.setCurrentRow(row);
    if (!field.isEmpty()) m_grid.setCurrentField(field);
    m_syncing = false;
}

void RowSetGridBinder::currentChanged(int row) {
    // Differing counts mean the grid is stale; showRows also places the cursor.
    if (m_grid.rowCount() != m_rows.rowCount()) {
        showRows();
        return;
    }
    placeGrid(row);
    updateIndicator();
    emit changed();
}

void RowSetGridBinder::updateIndicator() {
    if (!m_indicator) return;
    m_syncing = true;
    // The old cell is blanked first: current moving from 3 to 5 clears row 3 and puts the glyph on
    // row 5. Both bounds checks matter, as the old row may be gone after a removal.
    if (m_indicatorRow >= 0 && m_indicatorRow < m_grid.rowCount())
        m_grid.setValue(m_indicatorRow, IndicatorField, QString());
    m_indicatorRow = m_rows.current();
    if (m_indicatorRow >= 0 && m_indicatorRow < m_grid.rowCount())
        m_grid.setValue(m_indicatorRow, IndicatorField, indicatorFor(m_indicatorRow));
    m_syncing = false;
}

bool RowSetGridBinder::isEditingCell() const {
    const QTreeView* view = m_grid.view();
    // True when a widget sits on the current index, as an open editor does.
    return view->indexWidget(view->currentIndex()) != nullptr;
}

QString RowSetGridBinder::firstEditableField() const {
    if (!m_grid.isEditable()) return {};
    for (const QString& field : m_grid.visualFields())
        if (isEditableField(field)) return field;
    return {};
}

bool RowSetGridBinder::postPending() {
    // Nothing pending counts as success.
    if (m_rows.state() == EditableRowSet::State::Browse) return true;
    try {
        m_rows.post();
        return true;
    } catch (const Error& e) {
        // A refused post is told to the user and leaves the row pending in the set.
        m_prompts.error(e.text());
        return false;
    }
}

void RowSetGridBinder::gridCurrentRowChanged(int row) {
    // Skipped while the binder moves the grid itself, or when the grid already matches the set.
    if (m_syncing || row < 0 || row == m_rows.current()) return;
    // The key is read before posting, since a post can change the row order and the number would
    // then point at another row.
    const qint64 wanted = m_grid.keyOf(row);
    if (m_rows.state() != EditableRowSet::State::Browse) {
        // Leaving a row writes it; a row that cannot be written keeps the user on it.
        if (!postPending()) {
            placeGrid(m_rows.current());
            return;
        }
        // After a post the row clicked is found again by its key; a key of 0 or less, or one not
        // found, puts the grid back on the set's current row.
        if (wanted <= 0 || !m_rows.locate(wanted)) placeGrid(m_rows.current());
        return;
    }
    // In Browse there is nothing to write, so the set simply follows the grid.
    m_rows.setCurrent(row);
}

void RowSetGridBinder::gridCellEdited(int row, const QString& field) {
    if (m_syncing || field == IndicatorField) return;
    try {
        // An edit in a row other than the set's current one moves the set there first.
        if (row != m_rows.current()) m_rows.setCurrent(row);
        m_rows.setValue(field, m_grid.value(row, field));
    } catch (const Error& e) {
        m_prompts.error(e.text());
    }
    // Show the value as the set keeps it (numbers converted, texts cut to their column).
    m_syncing = true;
    // Runs even when the set refused the value, so the grid shows what the set holds; the bounds
    // guard against a changed row count.
    if (row < m_rows.rowCount() && row < m_grid.rowCount())
        m_grid.setValue(row, field, m_rows.value(row, field));
    m_syncing = false;
    // Typing can turn Browse into Edit, so the glyph is refreshed.
    updateIndicator();
}

void RowSetGridBinder::insertRow() {
    // Typed text is committed before posting so it is part of the written row.
    m_grid.commitEdit();
    // A refused post stops here: no new row is added over the pending one.
    if (!postPending()) return;
    try {
        m_rows.append();
    } catch (const Error& e) {
        m_prompts.error(e.text());
        return;
    }
    // The new row opens in the first editable column when there is one, else in the current
    // column.
    if (const QString field = firstEditableField(); !field.isEmpty()) m_grid.setCurrentField(field);
    m_grid.editCurrentCell();
}

void RowSetGridBinder::editRow() {
    if (m_rows.current() < 0) return;
    m_grid.commitEdit();
    m_rows.edit();
    updateIndicator();
    // The current column is kept when it takes typing; otherwise the first editable one is used.
    if (!isEditableField(m_grid.currentField()))
        if (const QString first = firstEditableField(); !first.isEmpty()) m_grid.setCurrentField(first);
    m_grid.editCurrentCell();
}

bool RowSetGridBinder::cancelPending() {
    // False lets the Escape handler close the window instead.
    if (m_rows.state() == EditableRowSet::State::Browse) return false;
    m_rows.cancel();
    return true;
}

void RowSetGridBinder::removeRow() {
    // An empty or read-only set returns without asking anything.
    if (m_rows.rowCount() == 0 || m_rows.isReadOnly()) return;
    m_grid.commitEdit();
    if (!m_prompts.confirm(u(texts::DeleteQuestion))) return;
    try {
        m_rows.removeCurrent();
    } catch (const Error& e) {
        m_prompts.error(e.text());
    }
}

void RowSetGridBinder::saveOrDropChanges() {
    m_grid.commitEdit();
    // Modified and Yes posts, falling back to cancel on an error; modified and No cancels;
    // unmodified also cancels, ending any pending row nothing was typed into.
    if (m_rows.isModified()) {
        if (m_prompts.confirm(u(texts::UnsavedChangesQuestion))) {
            try {
                m_rows.post();
            } catch (const Error&) {
                // The change cannot be written: it is dropped, as the question promised nothing more.
                m_rows.cancel();
            }
        } else {
            m_rows.cancel();
        }
    } else {
        m_rows.cancel();
    }
}

} // namespace zarbin

/*
 * Lets the user tick which columns of a grid are shown and stores each change through a callback.
 * SelectGridColumns collects the grid's columns in visual order and has prepareColumnChoice turn
 * them into stored rows. It then opens TfmSelectGridColumns on those rows with a callback that
 * writes each row's visibility to the database. The dialog keeps at most one unposted tick change
 * in m_pending and posts it when another row is ticked, when the current row moves, or when OK is
 * pressed. After OK, each column other than the key and the archive column is shown or hidden as
 * the database now records it.
 */
#include "ui/mainwin/SelectGridColumns.h"

#include "core/db/Columns.h"
#include "ui/mainwin/MainWindowTexts.h"

#include "ui/common/DataGrid.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

namespace {

const QString VisibleField = QString(col::shcolumn::Visible);

// The archive column is matched case-insensitively and skipped when visibility is reapplied after
// OK.
bool isArchiveColumn(const QString& field) {
    return field.compare(col::smeta::Arh, Qt::CaseInsensitive) == 0;
}

} // namespace

TfmSelectGridColumns::TfmSelectGridColumns(std::vector<StoredColumn> rows, QWidget* parent, PostRow post)
    : QDialog(parent), m_rows(std::move(rows)), m_post(std::move(post)) {
    setWindowTitle(mainwin_texts::ColumnsCaption);

    m_grid = new DataGrid(this);
    m_grid->setObjectName("grColumns");
    GridColumn key;
    key.field = col::shcolumn::KodSHCOL;
    key.visible = false;
    key.readOnly = true;
    GridColumn visible;
    visible.field = VisibleField;
    visible.width = 28;
    visible.kind = GridColumnKind::CheckBox;
    GridColumn title;
    title.field = col::shcolumn::FieldTitleName;
    title.title = mainwin_texts::ColumnsDescription;
    title.width = 260;
    title.readOnly = true;
    // A '|' in a stored title is shown as ': ', so a title "A|B" displays as "A: B".
    title.display = [](const QVariant& v) { return v.toString().replace('|', ": "); };
    m_grid->setColumns({key, visible, title});
    m_grid->setKeyField(col::shcolumn::KodSHCOL);
    m_grid->setEditable(true);
    m_grid->setFitToWidth(true);

    std::vector<GridRow> gridRows;
    for (const StoredColumn& c : m_rows)
        gridRows.push_back({.values = {c.key, c.visible > 0, c.title}});
    m_grid->setRows(std::move(gridRows));
    connect(m_grid, &DataGrid::cellEdited, this, [this](int row, const QString& field) {
        if (field == VisibleField && row >= 0 && row < int(m_rows.size())) {
            // If the untick just made leaves no row ticked, the box is ticked again and nothing
            // becomes pending.
            if (!anyTicked()) {
                // A list with no column at all cannot be worked with: the last tick stays.
                m_grid->setValue(row, VisibleField, true);
                return;
            }
            // Only one row waits at a time, so ticking a second row first posts the earlier one.
            if (m_pending >= 0 && m_pending != row) postPending();
            m_pending = row;
        }
    });
    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int row) {
        if (m_pending >= 0 && row != m_pending) postPending();
    });

    auto* group = new QGroupBox(mainwin_texts::ColumnsGroup, this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_grid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(mainwin_texts::ColumnsOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName("bbtOk");
    buttons->addButton(mainwin_texts::ColumnsCancel, QDialogButtonBox::RejectRole)
        ->setObjectName("bbtCancel");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // An edit still open in the grid is committed first so that postPending sees its tick.
        m_grid->commitEdit();
        postPending();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(380, 580);
}

bool TfmSelectGridColumns::anyTicked() const {
    for (int i = 0; i < m_grid->rowCount(); ++i)
        if (m_grid->value(i, VisibleField).toBool()) return true;
    return false;
}

// m_pending is cleared before posting. The method posts a copy of the stored row carrying the
// grid's tick, then updates m_rows so that a second call with the same tick posts nothing.
void TfmSelectGridColumns::postPending() {
    const int row = m_pending;
    if (row < 0) return;
    m_pending = -1;
    StoredColumn& stored = m_rows[size_t(row)];
    const int visible = m_grid->value(row, VisibleField).toBool() ? 1 : 0;
    if (visible == stored.visible) return; // ticked and unticked again: nothing to post
    StoredColumn posted = stored;
    posted.visible = visible;
    if (m_post) m_post(posted);
    stored.visible = visible;
}

// "Отменить", Esc and the window's close button alike.
void TfmSelectGridColumns::reject() {
    // Only the unposted row is put back to its stored state; rows already posted through m_post
    // stay as posted.
    if (m_pending >= 0) {
        m_grid->setValue(m_pending, VisibleField, m_rows[size_t(m_pending)].visible > 0);
        m_pending = -1;
    }
    QDialog::reject();
}

std::vector<StoredColumn> TfmSelectGridColumns::chosen() const {
    std::vector<StoredColumn> rows = m_rows;
    // The loop stops at the shorter of the grid and m_rows.
    for (int i = 0; i < m_grid->rowCount() && i < int(rows.size()); ++i)
        rows[size_t(i)].visible = m_grid->value(i, VisibleField).toBool() ? 1 : 0;
    return rows;
}

void showGridColumn(DataGrid& grid, const QString& field, bool visible, int width) {
    if (grid.columnIndex(field) < 0 || grid.isColumnVisible(field) == visible) return;
    // A width of 0 or less keeps the grid's own width, while a positive width is set both before
    // and after the column is shown.
    if (visible && width > 0) grid.setColumnWidth(field, width);
    grid.setColumnVisible(field, visible);
    if (visible && width > 0) grid.setColumnWidth(field, width);
}

std::vector<GridColumnState> gridColumnStates(const DataGrid& grid, const QString& keyField) {
    std::vector<GridColumnState> states;
    const QStringList order = grid.visualFields();
    int index = 0;
    for (const QString& field : order) {
        // index counts only the columns kept. For example, with order Kod, Nomer, Pay and key Kod,
        // Nomer gets 0 and Pay gets 1.
        if (field.compare(keyField, Qt::CaseInsensitive) == 0) continue;
        states.push_back(
            {field, grid.columnTitle(field), grid.isColumnVisible(field), grid.columnWidth(field), index++});
    }
    return states;
}

bool SelectGridColumns(Database& db, DataGrid& grid, const QString& keyField, int gridKind, int user,
                       QWidget* parent, const std::function<int(const QString&)>& widthOf) {
    TfmSelectGridColumns dialog(
        prepareColumnChoice(db, gridColumnStates(grid, keyField), gridKind, user), parent,
        [&db](const StoredColumn& row) { storeColumnVisible(db, row.key, row.visible); });
    // Cancel returns false and leaves the grid's columns untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Visibility is read back per column through IsColumnVisible with the same grid kind and user.
    // widthOf, when given, supplies the width to show the column at.
    for (const GridColumn& column : grid.columns())
        if (column.field.compare(keyField, Qt::CaseInsensitive) != 0 && !isArchiveColumn(column.field))
            showGridColumn(grid, column.field, IsColumnVisible(db, column.field, gridKind, user),
                           widthOf ? widthOf(column.field) : 0);
    return true;
}

} // namespace zarbin

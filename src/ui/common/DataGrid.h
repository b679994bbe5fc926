#pragma once

// DataGrid: the one list widget of the program. It shows a plain vector of rows; every row holds one
// value per column, in the order the columns were set. Columns are addressed by field name.
//
// How a window uses it:
//
//     auto* grid = new zarbin::DataGrid(this);
//     grid->setColumns({
//         {.field = "KodSMETA", .title = "Код", .visible = false},
//         {.field = "Nomer", .title = "Номер", .width = 60, .format = zarbin::GridFormat::Integer},
//         {.field = "DogPodrNomer", .title = "Договор подряда|Номер", .width = 90},  // two-level title
//         {.field = "DogPodrData", .title = "Договор подряда|Дата", .width = 80,
//          .format = zarbin::GridFormat::Date},
//         {.field = "Pay", .title = "Стоимость", .hint = "Сметная стоимость", .width = 100,
//          .format = zarbin::GridFormat::Money},
//         {.field = "Arh", .title = "", .hint = "Архивные", .titleIcon = zarbin::appIcon("archive"),
//          .width = 20, .kind = zarbin::GridColumnKind::CheckBox},
//     });
//     grid->setKeyField("KodSMETA");
//
//     std::vector<zarbin::GridRow> rows;
//     rows.push_back({.values = {12, 3, "7/24", QDate(2024, 3, 1), 15000.0, false}});
//     grid->setRows(std::move(rows));          // first row current
//     grid->reread(std::move(fresh));          // later: re-read, staying on the current key
//     grid->reread(std::move(fresh), newKey);  // or moving to another key
//
//     grid->setFooter({{{{"Nomer", zarbin::FooterKind::Text, "Итого:"},
//                        {"Pay", zarbin::FooterKind::Sum}}}});
//     grid->setFooterVisible(true);
//
//     grid->setGrouping({{.field = "NameKontrTabl", .style = zarbin::GroupStyle::Bold}});
//     grid->setGrouping({});                   // back to a plain list
//
//     grid->setColumnVisible("NameRabot", false);
//     grid->setFitToWidth(true);      // stretch the columns while they are narrower than the grid
//     grid->setFrozenColumns(1);      // the first column stays put when the grid scrolls sideways
//     grid->setMultiSelect(true);     // then selectedRows() gives every row the user picked
//     // A text of one's own for a value: {.field = "VklNDS", ..., .display = [](const QVariant& v) {
//     //     return v.toBool() ? "Включён в стоимость" : "Не включён в стоимость"; }}
//     int w = grid->columnWidth("Pay");
//     connect(grid, &zarbin::DataGrid::rowActivated, this, &MyWindow::openCurrent);  // double click, Enter
//
// Rows are indexed 0..rowCount()-1 in the order given; grouping only changes how they are shown
// (group rows are not rows of the list). Typing into the grid searches the current column; the
// view() is there for pop-up menus and focus.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTreeView;
class QHeaderView;
class QMimeData;

namespace zarbin {

enum class GridFormat {
    Auto, // by the value's type
    Text,
    Integer,
    Number, // two decimals, grouped
    Money,  // "#,##0.00": grouped, two decimals
    Date,   // dd.MM.yyyy
};

enum class GridColumnKind {
    Text,
    CheckBox, // the value read as a boolean (NULL unchecked), shown as a centred check box
    Icon,     // the value is an index into GridColumn::icons (out of range: nothing shown)
};

struct GridColumn {
    QString field{};   // name the column is addressed by
    QString title{};   // "Upper|Lower" shows Lower under Upper; neighbours share Upper
    QString hint{};    // tool tip of the title
    QIcon titleIcon{}; // picture in the title
    int width = 80;    // pixels
    bool visible = true;
    GridFormat format = GridFormat::Auto;
    GridColumnKind kind = GridColumnKind::Text;
    Qt::Alignment alignment = {}; // {}: numbers right, check boxes and icons centred, text left
    bool readOnly = false;        // cells stay read-only even when the grid is editable
    std::vector<QIcon> icons{};   // for GridColumnKind::Icon
    // Text of a value when the formats above do not fit (e.g. "Включён в стоимость" for true);
    // cells shown this way are not edited in place.
    std::function<QString(const QVariant&)> display{};
    // A pick list: the cell shows the name of its value and is edited by choosing one of these.
    std::vector<std::pair<QVariant, QString>> choices{};
    QColor
        background{}; // cells of the column on a colour of their own (read-only columns on the button face)
    int minWidth = 0; // pixels the column never gets narrower than, by fitting or by hand
};

struct GridRow {
    std::vector<QVariant> values{};        // one per column, in the order of setColumns
    QColor textColour{};                   // whole row; invalid: the palette's
    std::vector<QColor> cellTextColours{}; // per column, overrides textColour; may be shorter or empty
};

enum class GroupStyle { Bold, Italic };

struct GroupLevel {
    QString field{};
    GroupStyle style = GroupStyle::Bold;
    Qt::SortOrder order = Qt::AscendingOrder;
    // Caption of a group from its value; default: the value as the column shows it.
    std::function<QString(const QVariant&)> caption{};
};

enum class FooterKind {
    Text,  // the given text
    Sum,   // sum of the column over all rows, in the column's format (money summed exactly)
    Count, // number of rows
};

struct FooterCell {
    QString field{};
    FooterKind kind = FooterKind::Text;
    QString text{};
};

struct FooterRow {
    std::vector<FooterCell> cells{};
};

class GridView;

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- columns -----------------------------------------------------------------------------
    // Replaces the columns (and drops the rows, grouping and footer).
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const;
    int columnIndex(const QString& field) const; // -1 when absent; case-insensitive
    // Fields in the order the user sees them (moved columns included, hidden ones too).
    QStringList visualFields() const;
    bool isColumnVisible(const QString& field) const;
    void setColumnVisible(const QString& field, bool visible);
    // The tool tip of a column's title, for hints that follow what the window shows.
    void setColumnHint(const QString& field, const QString& hint);
    int columnWidth(const QString& field) const;
    void setColumnWidth(const QString& field, int width);
    QString columnTitle(const QString& field) const; // as set, with "|" between the levels
    // Leading columns (in the user's order) that stay in place when the grid scrolls sideways.
    void setFrozenColumns(int count);
    // Stretch the shown columns to fill the grid when together they are narrower than it.
    void setFitToWidth(bool fit);
    // Long texts wrap onto further lines and every row grows to fit its texts (rows are then
    // measured one by one: for short lists).
    void setWrapText(bool wrap);

    // --- rows ----------------------------------------------------------------------------------
    // The field whose value identifies a row (an integer key); used by locate and reread.
    void setKeyField(const QString& field);
    // Replaces the rows; the first row becomes current.
    void setRows(std::vector<GridRow> rows);
    // Replaces the rows and makes the row with `key` current (0: the key of recordRow());
    // the first row when that key is not there.
    void reread(std::vector<GridRow> rows, qint64 key = 0);
    int rowCount() const;
    const GridRow& row(int row) const;
    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);
    qint64 keyOf(int row) const;
    // The row shown right after `row` (grouping and all), or right before it when it is the last
    // one shown: where a list goes when `row` leaves it. -1 when there is no other row.
    int neighbourRow(int row) const;
    // Appends one row, makes it current and returns its index.
    int appendRow(GridRow row);
    void removeRow(int row);

    // --- position ------------------------------------------------------------------------------
    int currentRow() const; // -1 when the list is empty or a group row is current
    void setCurrentRow(int row);
    qint64 currentKey() const; // 0 when the list is empty
    // The row the list stands on: the current row, or while a group row is current the first row
    // shown under that group; -1 only when the list is empty. Windows that work on "the current
    // record" take this one, so a group row never leaves them without a record.
    int recordRow() const;
    qint64 recordKey() const; // key of recordRow(); 0 when the list is empty
    QVariant currentValue(const QString& field) const;
    // Makes the row with this key current; false (and the position unchanged) when absent.
    bool locate(qint64 key);
    QString currentField() const; // field of the current column
    void setCurrentField(const QString& field);

    // --- selection -----------------------------------------------------------------------------
    void setMultiSelect(bool on);
    std::vector<int> selectedRows() const; // ascending; the current row when nothing is selected

    // --- grouping ------------------------------------------------------------------------------
    // Up to two levels; an empty list switches grouping off. Groups start expanded.
    void setGrouping(std::vector<GroupLevel> levels);
    bool isGrouped() const;

    // --- footer --------------------------------------------------------------------------------
    void setFooter(std::vector<FooterRow> rows);
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    // The text a footer cell shows ("" for a field without a cell).
    QString footerText(int footerRow, const QString& field) const;
    int footerRowCount() const;

    // --- editing -------------------------------------------------------------------------------
    // Cells of columns that are not read-only can be edited in place (check boxes by a click).
    void setEditable(bool editable);
    bool isEditable() const;
    void editCurrentCell();
    // Ends an edit in progress, storing what was typed.
    void commitEdit();

    // Incremental search in the current column: rows whose text starts with `text` (letter case
    // ignored), from the current row on; typing into the grid calls this. False when none matches.
    bool searchInColumn(const QString& text);

    // Text of a cell as shown.
    QString displayText(int row, const QString& field) const;

    // --- drag and drop -------------------------------------------------------------------------
    // Rows dragged out of a grid carry their keys (the selected rows', or the one under the mouse).
    void setDragRows(bool on);
    // What dragged rows carry when not the keys in the grid's own form (e.g. a drag that another
    // kind of list accepts); given the keys in the order shown.
    void setDragData(std::function<QMimeData*(const std::vector<qint64>& keys)> make);
    // Keys dropped onto this grid from a grid that drags rows go to `accept`, with the row they were
    // dropped on (-1: below the rows); it returns false to refuse them. No handler: no drops.
    void setDropHandler(std::function<bool(const std::vector<qint64>& keys, int atRow)> accept);
    static QString rowKeysMimeType();

    QTreeView* view() const; // for menus, focus and tests

signals:
    void currentRowChanged(int row); // -1: no row (empty list, or a group row current)
    void rowActivated(int row);      // double click or Enter
    void cellEdited(int row, const QString& field);
    void columnsChanged(); // resized, moved, shown or hidden

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreCurrentRow(int row);
    void typeAhead(const QString& typed);

    struct Private;
    std::unique_ptr<Private> d;
    friend class GridView;
};

} // namespace zarbin

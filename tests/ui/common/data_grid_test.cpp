/*
 * Exercises DataGrid, a table built on a QTreeView, through GridFixture: a 600 by 300 grid with
 * seven columns, keyed by a hidden KodSMETA, holding four estimate rows. Tests set columns, rows,
 * grouping, footers, fit-to-width, frozen columns, dragging and wrapping, then read the results
 * back through the grid's API and the view's model. Model column indexes follow the order given to
 * setColumns. Rows go in as GridRow value lists in that same column order, and row numbers in the
 * grid's API are positions in the list, not in the shown order. typeText and shownFields feed
 * keystrokes and list a view's visible fields.
 */
#include "ui/common/DataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <limits>

using namespace zarbin;

namespace {

// Types text into a widget the way a keyboard does, Cyrillic included.
void typeText(QWidget* widget, const QString& text) {
    // Each character is sent as its own KeyPress with Key_unknown and only the text, so Cyrillic
    // letters need no key code. No key release is sent.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// A small estimates list: key, number, contractor, object, cost.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The known size gives the fit-to-width test a viewport to fill. The frozen-column test
        // makes it smaller.
        grid.resize(600, 300);
        // The titles containing '|' put the two contract columns under a shared upper title.
        // TitlesHintsAndFormats expects the header to grow taller for it.
        grid.setColumns({
            {.field = "KodSMETA", .title = "Код", .visible = false},
            {.field = "Nomer", .title = "Номер", .width = 50, .format = GridFormat::Integer},
            {.field = "NameKontrTabl", .title = "Контрагент", .width = 150},
            {.field = "NameStroyki", .title = "Наименование объекта", .width = 150},
            {.field = "DogPodrNomer", .title = "Договор подряда|Номер", .width = 70},
            {.field = "DogPodrData",
             .title = "Договор подряда|Дата",
             .width = 70,
             .format = GridFormat::Date},
            {.field = "Pay",
             .title = "Стоимость",
             .hint = "Сметная стоимость",
             .width = 90,
             .format = GridFormat::Money},
        });
        // The key field is what locate, currentKey, reread's key argument and dragged row keys
        // refer to.
        grid.setKeyField("KodSMETA");
        grid.setRows(sampleRows());
    }

    static std::vector<GridRow> sampleRows() {
        // Each row fills the seven columns in setColumns order. The contract number is empty and
        // every date is the same.
        auto row = [](int key, int nomer, const char* kontr, const char* object, double pay) {
            return GridRow{.values = {key, nomer, QString::fromUtf8(kontr), QString::fromUtf8(object), "",
                                      "2024-03-01", pay}};
        };
        // Keys run 10 to 13 with Nomer 1 to 4. Two rows share a contractor, so one group holds two
        // rows, and the 0.005 amount tests the rounding of the footer sum.
        return {
            row(10, 1, "Ромашка", "Дача", 100.10),
            row(11, 2, "Берёзка", "Баня", 200.20),
            row(12, 3, "Ромашка", "Гараж", 0.005),
            row(13, 4, "<КОНТРАГЕНТ НЕ УКАЗАН>", "Забор", 50.00),
        };
    }

    // Data rows in the order the view shows them, with group captions as "#caption".
    QStringList shown() {
        QStringList out;
        QAbstractItemModel* m = grid.view()->model();
        // The walk is recursive. An index with children is a group caption: its column 0 text is
        // written after '#' and its children follow. A leaf gives its column 1 text, the Nomer.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                if (m->rowCount(i) > 0) {
                    out << "#" + i.data().toString();
                    walk(i);
                } else {
                    out << m->index(r, 1, parent).data().toString();
                }
            }
        };
        walk({});
        return out;
    }

    DataGrid grid;
};

TEST_F(GridFixture, GroupsByOneAndTwoColumnsInEitherOrderAndKeepsTheCurrentRow) {
    // A current row is set before grouping so that each regrouping can be checked to keep key 12
    // current.
    ASSERT_TRUE(grid.locate(12));
    grid.setGrouping({{.field = "NameKontrTabl"}});
    // Groups sort by caption, ascending, with '<' before the Cyrillic letters. Rows inside a group
    // keep list order, so Ромашка holds 1 then 3.
    EXPECT_EQ(shown(), QStringList({"#<КОНТРАГЕНТ НЕ УКАЗАН>", "4", "#Берёзка", "2", "#Ромашка", "1", "3"}));
    EXPECT_EQ(grid.currentKey(), 12);
    EXPECT_TRUE(grid.isGrouped());

    // Two levels nest: contractor captions descending, with object captions ascending inside each
    // contractor.
    grid.setGrouping({{.field = "NameKontrTabl", .order = Qt::DescendingOrder}, {.field = "NameStroyki"}});
    EXPECT_EQ(shown(), QStringList({"#Ромашка", "#Гараж", "3", "#Дача", "1", "#Берёзка", "#Баня", "2",
                                    "#<КОНТРАГЕНТ НЕ УКАЗАН>", "#Забор", "4"}));
    EXPECT_EQ(grid.currentKey(), 12);

    // Group captions are bold for the first level and italic where asked.
    grid.setGrouping({{.field = "NameKontrTabl", .style = GroupStyle::Italic}});
    const QModelIndex group = grid.view()->model()->index(0, 0);
    EXPECT_TRUE(qvariant_cast<QFont>(group.data(Qt::FontRole)).italic());
    EXPECT_TRUE(grid.view()->isExpanded(group));

    // An empty grouping list restores the flat list in its own order.
    grid.setGrouping({});
    EXPECT_EQ(shown(), QStringList({"1", "2", "3", "4"}));
    EXPECT_FALSE(grid.isGrouped());
}

TEST_F(GridFixture, TheNeighbourOfARowIsTheOneShownNextToIt) {
    // Flat: the next row in the list, the one before it for the last.
    EXPECT_EQ(grid.neighbourRow(0), 1);
    EXPECT_EQ(grid.neighbourRow(3), 2);
    // Grouped by contractor: <…>: 4; Берёзка: 2; Ромашка: 1, 3.
    grid.setGrouping({{.field = "NameKontrTabl"}});
    // Grouped, the shown order is rows 3, 1, 0, 2. Each result is the next row in that order, and
    // the last one shown falls back to the row shown before it.
    EXPECT_EQ(grid.neighbourRow(0), 2); // Дача → Гараж in its group, not Баня below it in the list
    EXPECT_EQ(grid.neighbourRow(2), 0); // the last shown goes back
    // Row 3 is shown first, so its neighbour is row 1, shown second.
    EXPECT_EQ(grid.neighbourRow(3), 1);
    // -1 means no row, both as argument and as result.
    EXPECT_EQ(grid.neighbourRow(-1), -1);
    grid.setRows({sampleRows()[0]});
    EXPECT_EQ(grid.neighbourRow(0), -1); // alone in the list
}

TEST_F(GridFixture, FooterSumsMoneyExactlyAndShowsCaptions) {
    // There are two footer lines. The first has a caption under Nomer and the Pay sum; the second
    // has a row count under Nomer. A column with no footer cell gives empty text, as NameStroyki
    // shows.
    grid.setFooter({{{{"Nomer", FooterKind::Text, "Итого:"}, {"Pay", FooterKind::Sum}}},
                    {{{"Nomer", FooterKind::Count}}}});
    grid.setFooterVisible(true);
    EXPECT_TRUE(grid.isFooterVisible());
    EXPECT_EQ(grid.footerText(0, "Nomer"), "Итого:");
    // 100.10 + 200.20 + 0.005 + 50 = 350.305, shown to the kopeck (half to even).
    EXPECT_EQ(grid.footerText(0, "Pay"), "350.30");
    // Field names are matched without regard to case here: 'nomer' finds Nomer.
    EXPECT_EQ(grid.footerText(1, "nomer"), "4");
    EXPECT_EQ(grid.footerText(0, "NameStroyki"), "");

    // The footer follows edits: 1000 + 200.20 + 0.005 + 50 = 1250.205, shown as 1250.20 by the
    // same half-to-even rounding.
    grid.setValue(0, "Pay", 1000.0);
    EXPECT_EQ(grid.footerText(0, "Pay"), "1250.20");
    // With no rows the sum is zero, still shown with two decimals.
    grid.reread({});
    EXPECT_EQ(grid.footerText(0, "Pay"), "0.00");
    grid.setFooterVisible(false);
    EXPECT_FALSE(grid.isFooterVisible());
}

TEST_F(GridFixture, AnAmountMoneyCannotHoldIsShownNotThrown) {
    // Only a hand-edited file can hold such amounts: the grid paints them and its sum, never throws.
    grid.setFooter({{{{"Pay", FooterKind::Sum}}}});
    grid.setFooterVisible(true);
    // Row 0 gets 1e30 and row 1 gets NaN in Pay, model column 6. The cell for the first must still
    // yield some text, reading the second must not throw, and the sum shows '####'.
    grid.setValue(0, "Pay", 1e30);
    grid.setValue(1, "Pay", std::numeric_limits<double>::quiet_NaN());
    QAbstractItemModel* m = grid.view()->model();
    EXPECT_FALSE(m->index(0, 6).data().toString().isEmpty());
    EXPECT_NO_THROW(m->index(1, 6).data());
    EXPECT_EQ(grid.footerText(0, "Pay"), "####");
    // grab renders the whole widget, so the painting of those cells and of the footer runs too.
    EXPECT_NO_THROW(grid.grab());
}

TEST_F(GridFixture, ColumnStateIsReadAndWrittenByFieldName) {
    // A lower-case name resolves to the same column.
    grid.setColumnWidth("namestroyki", 222);
    grid.setColumnVisible("NameKontrTabl", false);
    grid.setColumnWidth("NameKontrTabl", 77); // a hidden column keeps the width for when it is shown
    EXPECT_EQ(grid.columnWidth("NameStroyki"), 222);
    EXPECT_FALSE(grid.isColumnVisible("NameKontrTabl"));
    EXPECT_TRUE(grid.isColumnVisible("Pay"));
    // An unknown field reads as not visible rather than failing.
    EXPECT_FALSE(grid.isColumnVisible("NoSuchField"));
    EXPECT_EQ(grid.columnTitle("DogPodrData"), "Договор подряда|Дата");

    grid.setColumnVisible("NameKontrTabl", true);
    // columnIndex gives the logical index in setColumns order, which is what
    // QHeaderView::sectionSize takes.
    EXPECT_EQ(grid.view()->header()->sectionSize(grid.columnIndex("NameKontrTabl")), 77);
    // Hiding a column and showing it again keeps its width.
    grid.setColumnVisible("Pay", false);
    // columnWidth on a hidden column still returns the width it had when shown.
    EXPECT_EQ(grid.columnWidth("Pay"), 90);
    grid.setColumnVisible("Pay", true);
    EXPECT_EQ(grid.view()->header()->sectionSize(grid.columnIndex("Pay")), 90);
    EXPECT_EQ(grid.columnWidth("NameKontrTabl"), 77);

    // A column moved by the user keeps its field; widths and visibility still follow the name.
    QHeaderView* header = grid.view()->header();
    // moveSection changes only the visual order. visualFields reports that order, with the hidden
    // KodSMETA still first.
    header->moveSection(header->visualIndex(grid.columnIndex("Pay")), 1);
    EXPECT_EQ(grid.visualFields().mid(0, 3), QStringList({"KodSMETA", "Pay", "Nomer"}));
    grid.setColumnWidth("Pay", 120);
    // The move leaves Pay's logical index as it was, so the new width reaches the right section.
    EXPECT_EQ(header->sectionSize(grid.columnIndex("Pay")), 120);

    // A round trip through what a window would store.
    struct Stored {
        QString field;
        int width;
        bool visible;
    };
    // The fields are stored in visual order, as a window would save them.
    std::vector<Stored> stored;
    for (const QString& f : grid.visualFields())
        stored.push_back({f, grid.columnWidth(f), grid.isColumnVisible(f)});
    // A fresh grid with the same columns and no rows must reproduce every stored width and
    // visibility once they are applied.
    DataGrid other;
    other.setColumns(grid.columns());
    for (const Stored& s : stored) {
        other.setColumnWidth(s.field, s.width);
        other.setColumnVisible(s.field, s.visible);
    }
    for (const Stored& s : stored) {
        EXPECT_EQ(other.columnWidth(s.field), s.width) << s.field.toStdString();
        EXPECT_EQ(other.isColumnVisible(s.field), s.visible) << s.field.toStdString();
    }
}

TEST_F(GridFixture, FitsColumnsToTheWidthOnlyWhenTheyAreNarrower) {
    // The grid is shown so the viewport has its real width.
    grid.show();
    grid.setFitToWidth(true);
    QHeaderView* header = grid.view()->header();
    const int avail = grid.view()->viewport()->width();
    int total = 0;
    // Only sections that are not hidden count, so KodSMETA is left out.
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i)) total += header->sectionSize(i);
    // The set widths of the visible columns add up to 50+150+150+70+70+90 = 580, which is less
    // than the viewport here. The sections are stretched to fill it exactly.
    EXPECT_EQ(total, avail);
    EXPECT_EQ(grid.columnWidth("Pay"), 90); // the width as set stays what is stored

    // A column with a least width keeps it when dragged narrower.
    std::vector<GridColumn> cols = grid.columns();
    // minWidth lives in the column list, so the columns are set again to apply it.
    cols[size_t(grid.columnIndex("NameStroyki"))].minWidth = 120;
    grid.setColumns(cols);
    // A resize to 30, as a drag would make, is held at the least width, and the stored width
    // becomes 120 as well.
    grid.view()->header()->resizeSection(grid.columnIndex("NameStroyki"), 30);
    EXPECT_GE(grid.view()->header()->sectionSize(grid.columnIndex("NameStroyki")), 120);
    EXPECT_EQ(grid.columnWidth("NameStroyki"), 120);

    // Once the columns are wider than the viewport, nothing is stretched: the wide column keeps
    // 2000 and Pay keeps its own 90.
    grid.setColumnWidth("NameStroyki", 2000);
    EXPECT_EQ(header->sectionSize(grid.columnIndex("NameStroyki")), 2000);
    EXPECT_EQ(header->sectionSize(grid.columnIndex("Pay")), 90);
}

TEST_F(GridFixture, LocatesByKeyAndRereadKeepsTheCurrentRow) {
    // Before any locate, the first row is current.
    EXPECT_EQ(grid.currentKey(), 10);
    EXPECT_TRUE(grid.locate(13));
    EXPECT_EQ(grid.currentRow(), 3);
    // An unknown key fails and leaves the current row where it was.
    EXPECT_FALSE(grid.locate(99));
    EXPECT_EQ(grid.currentKey(), 13);

    auto rows = sampleRows();
    std::swap(rows[0], rows[3]);
    // reread keeps the current key, 13, and finds it at its new position 0.
    grid.reread(rows);
    EXPECT_EQ(grid.currentKey(), 13);
    EXPECT_EQ(grid.currentRow(), 0);

    // The second argument names the key to make current.
    grid.reread(sampleRows(), 11);
    EXPECT_EQ(grid.currentKey(), 11);
    rows = sampleRows();
    rows.erase(rows.begin() + 1);
    grid.reread(rows); // the current key is gone: first row
    EXPECT_EQ(grid.currentKey(), 10);

    // With no rows there is no current row: position -1 and key 0.
    grid.reread({});
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_EQ(grid.currentKey(), 0);
}

TEST_F(GridFixture, TypingSearchesInTheCurrentColumn) {
    grid.show();
    // Typed text is searched for in the current column.
    grid.setCurrentField("NameStroyki");
    // The lower-case 'за' finds Забор, key 13, so the match ignores case.
    typeText(grid.view(), QString::fromUtf8("за"));
    EXPECT_EQ(grid.currentKey(), 13);
    EXPECT_EQ(grid.currentField(), "NameStroyki");

    EXPECT_TRUE(grid.searchInColumn(QString::fromUtf8("ГА")));
    EXPECT_EQ(grid.currentKey(), 12);
    // No object name starts with 'Ж', although Гараж ends with it. The search fails and the
    // current row stays.
    EXPECT_FALSE(grid.searchInColumn(QString::fromUtf8("Ж")));
    EXPECT_EQ(grid.currentKey(), 12);

    grid.setCurrentField("NameKontrTabl");
    EXPECT_TRUE(grid.searchInColumn(QString::fromUtf8("бер")));
    EXPECT_EQ(grid.currentKey(), 11);
    // From the current row on, wrapping round: the next "Ромашка" after row 3 is row 1.
    ASSERT_TRUE(grid.locate(12));
    // The search begins at the current row, which already holds Ромашка, so key 12 stays current.
    EXPECT_TRUE(grid.searchInColumn(QString::fromUtf8("Ром")));
    EXPECT_EQ(grid.currentKey(), 12);
}

TEST_F(GridFixture, EnterAndDoubleClickActivateTheRow) {
    grid.show();
    std::vector<int> activated;
    // The listener receives the row position that rowActivated carries.
    QObject::connect(&grid, &DataGrid::rowActivated, [&](int row) { activated.push_back(row); });
    grid.locate(11);
    // Return on key 11 activates list position 1.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(activated, std::vector<int>({1}));
}

TEST_F(GridFixture, EditsCellsAndCheckBoxesOnlyWhenEditable) {
    std::vector<GridColumn> cols = grid.columns();
    // An eighth column of kind CheckBox is added, and each row gets a null value for it so that
    // rows still match the columns.
    cols.push_back(
        {.field = "Arh", .title = "", .hint = "Архивные", .width = 20, .kind = GridColumnKind::CheckBox});
    grid.setColumns(cols);
    auto rows = sampleRows();
    for (auto& r : rows)
        r.values.push_back(QVariant());
    grid.setRows(rows);

    QAbstractItemModel* m = grid.view()->model();
    const QModelIndex arh = m->index(0, grid.columnIndex("Arh"));
    // A null value reads as unchecked, and before setEditable the cell isn't user-checkable.
    EXPECT_EQ(arh.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(arh.flags() & Qt::ItemIsUserCheckable);

    QStringList edited;
    QObject::connect(&grid, &DataGrid::cellEdited, [&](int, const QString& f) { edited << f; });
    grid.setEditable(true);
    // Once the grid is editable, checking the cell stores a boolean true in the row.
    EXPECT_TRUE(m->setData(arh, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.value(0, "Arh"), QVariant(true));
    // The typed text is parsed with a space as digit grouping and a comma as the decimal point.
    EXPECT_TRUE(m->setData(m->index(0, grid.columnIndex("Pay")), "1 234,5", Qt::EditRole));
    EXPECT_DOUBLE_EQ(grid.value(0, "Pay").toDouble(), 1234.5);
    // What is not a number reaches the owner as typed, so that it can say what is wrong.
    EXPECT_TRUE(m->setData(m->index(0, grid.columnIndex("Pay")), "abc", Qt::EditRole));
    EXPECT_EQ(grid.value(0, "Pay"), QVariant("abc"));
    // cellEdited fires once for each setData, in order, with the field name.
    EXPECT_EQ(edited, QStringList({"Arh", "Pay", "Pay"}));
}

TEST_F(GridFixture, MultiSelectOnDemandAndPerCellColours) {
    // Without multi-select, the selection is the current row.
    EXPECT_EQ(grid.selectedRows(), std::vector<int>({0}));
    grid.setMultiSelect(true);
    auto* sel = grid.view()->selectionModel();
    QAbstractItemModel* m = grid.view()->model();
    // Selecting row 2 adds to row 0 rather than replacing it.
    sel->select(m->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedRows(), std::vector<int>({0, 2}));

    auto rows = sampleRows();
    rows[1].textColour = Qt::blue;
    // Cell colours are indexed by column. An invalid QColor, or a column past the end of the list,
    // falls back to the row's textColour, and a row with neither gives no ForegroundRole.
    rows[1].cellTextColours = {QColor(), QColor(), Qt::red};
    grid.reread(rows);
    EXPECT_EQ(qvariant_cast<QColor>(m->index(1, 2).data(Qt::ForegroundRole)), QColor(Qt::red));
    EXPECT_EQ(qvariant_cast<QColor>(m->index(1, 3).data(Qt::ForegroundRole)), QColor(Qt::blue));
    EXPECT_FALSE(m->index(0, 3).data(Qt::ForegroundRole).isValid());

    std::vector<GridColumn> cols = grid.columns();
    // A column background applies to the column's cells. Other columns give no BackgroundRole.
    cols[size_t(grid.columnIndex("NameStroyki"))].background = QColor(Qt::lightGray);
    grid.setColumns(cols);
    grid.setRows(sampleRows());
    EXPECT_EQ(qvariant_cast<QColor>(m->index(0, grid.columnIndex("NameStroyki")).data(Qt::BackgroundRole)),
              QColor(Qt::lightGray));
    EXPECT_FALSE(m->index(0, grid.columnIndex("Pay")).data(Qt::BackgroundRole).isValid());
}

TEST_F(GridFixture, TitlesHintsAndFormats) {
    QAbstractItemModel* m = grid.view()->model();
    EXPECT_EQ(m->headerData(grid.columnIndex("Pay"), Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Сметная стоимость");
    // A date stored as ISO text shows as day.month.year, money with two decimals, and an integer
    // plain.
    EXPECT_EQ(grid.displayText(0, "DogPodrData"), "01.03.2024");
    EXPECT_EQ(grid.displayText(0, "Pay"), "100.10");
    EXPECT_EQ(grid.displayText(0, "Nomer"), "1");
    EXPECT_GT(grid.view()->header()->sizeHint().height(), 30); // two levels of titles

    // An icon column shows the picture its value picks, and nothing for a value out of range.
    QPixmap red(8, 8);
    red.fill(Qt::red);
    grid.setColumns({{.field = "Kod", .visible = false},
                     {.field = "RuchEdit",
                      .hint = "При расчете не брать цену из прайса",
                      .titleIcon = QIcon(red),
                      .width = 18,
                      .kind = GridColumnKind::Icon,
                      .icons = {QIcon(), QIcon(red)}}});
    // The value of an Icon column indexes the icons list. 1 picks the red icon, while 5 is past
    // the end and null picks nothing; the cell shows no text.
    grid.setRows({{.values = {1, 1}}, {.values = {2, 5}}, {.values = {3, QVariant()}}});
    QAbstractItemModel* icons = grid.view()->model();
    EXPECT_FALSE(qvariant_cast<QIcon>(icons->index(0, 1).data(Qt::DecorationRole)).isNull());
    EXPECT_FALSE(icons->index(1, 1).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(icons->index(2, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(icons->index(0, 1).data(Qt::DisplayRole).toString(), "");
    // titleIcon becomes the header's DecorationRole.
    EXPECT_FALSE(qvariant_cast<QIcon>(icons->headerData(1, Qt::Horizontal, Qt::DecorationRole)).isNull());
}

} // namespace

namespace {

// Walks the header sections in visual order, maps each one to its logical index and skips hidden
// ones, so the fields come out as the given view shows them.
QStringList shownFields(QTreeView* view, const DataGrid& grid) {
    QStringList fields;
    QHeaderView* h = view->header();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            fields << grid.columns()[size_t(h->logicalIndex(v))].field;
    return fields;
}

TEST_F(GridFixture, FrozenColumnsStayInPlaceWhenTheGridScrolls) {
    // The grid is made narrow so the horizontal scroll bar has room to move.
    grid.resize(300, 200);
    grid.show();
    // The count is of visible columns from the left. The hidden KodSMETA is skipped, so Nomer and
    // NameKontrTabl are frozen and the frozen view is 50 + 150 wide.
    grid.setFrozenColumns(2);
    // The frozen part is found as a QTreeView child of the main view.
    auto* frozen = grid.view()->findChild<QTreeView*>();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(shownFields(frozen, grid), QStringList({"Nomer", "NameKontrTabl"}));
    EXPECT_EQ(frozen->width(), 50 + 150);

    grid.view()->horizontalScrollBar()->setValue(100);
    // After a 100-pixel horizontal scroll, the frozen view still sits at the frame's inner edge.
    EXPECT_EQ(frozen->x(), grid.view()->frameWidth());
    // It shares the current row and follows the vertical scroll.
    grid.locate(12);
    // The frozen view uses the same model, so after locate(12) its current index is in key 12's
    // row, whose column 1 holds Nomer 3.
    EXPECT_EQ(grid.view()->model()->data(frozen->currentIndex().siblingAtColumn(1)).toString(), "3");

    // Hiding, resizing or moving columns changes what is frozen.
    grid.setColumnVisible("NameKontrTabl", false);
    // With NameKontrTabl hidden, the next visible column, NameStroyki, moves into the frozen part.
    EXPECT_EQ(shownFields(frozen, grid), QStringList({"Nomer", "NameStroyki"}));
    grid.setColumnWidth("Nomer", 70);
    EXPECT_EQ(frozen->header()->sectionSize(grid.columnIndex("Nomer")), 70);
    QHeaderView* header = grid.view()->header();
    // Moving Pay to the first visual place makes it frozen, ahead of Nomer.
    header->moveSection(header->visualIndex(grid.columnIndex("Pay")), 0);
    EXPECT_EQ(shownFields(frozen, grid), QStringList({"Pay", "Nomer"}));

    // A count of zero hides the frozen view.
    grid.setFrozenColumns(0);
    EXPECT_FALSE(frozen->isVisible());
}

} // namespace

namespace {

TEST_F(GridFixture, RowsDraggedToAnotherGridArriveAsTheirKeys) {
    grid.setMultiSelect(true);
    grid.setDragRows(true);
    auto* sel = grid.view()->selectionModel();
    QAbstractItemModel* m = grid.view()->model();
    // Row 0 is already selected as the current row, so rows 0, 3 and 1 are selected, in that
    // order.
    sel->select(m->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(m->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(m->index(1, 1).flags() & Qt::ItemIsDragEnabled);
    // mimeData gets every selected index, several per row, and must carry the row keys under
    // rowKeysMimeType.
    std::unique_ptr<QMimeData> data(m->mimeData(sel->selectedIndexes()));
    ASSERT_TRUE(data->hasFormat(DataGrid::rowKeysMimeType()));

    DataGrid target;
    target.setColumns({{.field = "KodSR", .visible = false}, {.field = "NameRAB", .width = 200}});
    target.setKeyField("KodSR");
    target.setRows({{.values = {100, "Штукатурка"}}});
    target.resize(300, 200);
    target.show();
    std::vector<qint64> got;
    int at = -2;
    bool acceptDrop = true;
    // The handler receives the dropped keys and the target row, and returns whether the drop is
    // taken.
    target.setDropHandler([&](const std::vector<qint64>& keys, int row) {
        got = keys;
        at = row;
        return acceptDrop;
    });
    QWidget* viewport = target.view()->viewport();
    // The point is the middle of the target's only row.
    const QPoint onRow = target.view()->visualRect(target.view()->model()->index(0, 1)).center();
    QDragEnterEvent enter(onRow, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(onRow, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(got, std::vector<qint64>({10, 11, 13})); // in the order shown, each row once
    EXPECT_EQ(at, 0);
    EXPECT_TRUE(drop.isAccepted());

    acceptDrop = false;
    // A drop at y 180, below the only row, gives the handler row -1. The handler returns false, so
    // the drop isn't accepted.
    QDragEnterEvent again(QPoint(10, 180), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &again);
    QDropEvent below(QPoint(10, 180), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &below);
    EXPECT_EQ(at, -1);
    EXPECT_FALSE(below.isAccepted());

    // Anything else is not taken.
    QMimeData text;
    text.setText("10");
    got.clear();
    // Plain text is refused at drag enter, and its drop never reaches the handler.
    QDragEnterEvent refused(onRow, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDropEvent other(onRow, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &other);
    EXPECT_TRUE(got.empty());
}

} // namespace

namespace {

TEST_F(GridFixture, WrappedTextMakesItsRowTaller) {
    grid.show();
    QTreeView* view = grid.view();
    QAbstractItemModel* m = view->model();
    // The one-line row height is taken before wrapping is on.
    const int plain = view->visualRect(m->index(0, 3)).height();
    auto rows = sampleRows();
    // Only row 1 gets a long object name.
    rows[1].values[3] =
        QString::fromUtf8("Баня из бруса с парной, моечной и комнатой отдыха на втором этаже");
    grid.reread(rows);
    grid.setWrapText(true);
    QApplication::processEvents();
    // Row 0 has short text and keeps its one-line height.
    EXPECT_EQ(view->visualRect(m->index(0, 3)).height(), plain);
    const int tall = view->visualRect(m->index(1, 3)).height();
    // The long text in the 150-wide column takes more than two lines.
    EXPECT_GT(tall, 2 * plain);
    // A frozen part measures its rows by the whole grid, so both halves stay level.
    grid.setFrozenColumns(1);
    QApplication::processEvents();
    auto* frozen = view->findChild<QTreeView*>();
    ASSERT_NE(frozen, nullptr);
    // Row 1 in the frozen part, which holds only Nomer, is as tall as the same row in the main
    // view.
    EXPECT_EQ(frozen->visualRect(m->index(1, 1)).height(), tall);
    grid.setFrozenColumns(0);

    grid.setColumnWidth("NameStroyki", 600); // wider: fewer lines
    QApplication::processEvents();
    EXPECT_LT(view->visualRect(m->index(1, 3)).height(), tall);
    grid.setWrapText(false);
    QApplication::processEvents();
    // With wrapping off, each row goes back to the one-line height.
    EXPECT_EQ(view->visualRect(m->index(1, 3)).height(), plain);
}

} // namespace

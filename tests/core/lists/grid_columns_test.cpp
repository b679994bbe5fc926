/*
 * Checks how grid column choices are kept in the shcolumn table: reading visibility, storing the
 * grid's columns when it closes, and preparing and storing the column chooser's ticks. Each test
 * starts with shcolumn emptied, so only the rows it writes count. Stored rows are matched to grid
 * fields by name without regard to case, as the lookups by "arh", "PAY", "nomer" and
 * "namekontrtabl" show. Arh is never written.
 */
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/lists/GridColumns.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Four columns in grid order. Going by the assertions, each entry holds a field name, a title, a
// visible flag, a width and a sort number. Arh is left out when columns are stored, so three of
// the four reach the table.
std::vector<GridColumnState> gridColumns() {
    return {{"Arh", "", false, 20, 0},
            {"Nomer", QString::fromUtf8("Номер"), true, 60, 1},
            {"NameKontrTabl", QString::fromUtf8("Контрагент"), false, 150, 2},
            {"Pay", QString::fromUtf8("Стоимость"), true, 90, 3}};
}

} // namespace

// With no rows at all, a field reads as visible. The stored contractor sum still reads false, so
// that sum stays hidden until a row says otherwise.
TEST(GridColumns, NoRowsMeansEveryColumnVisibleButTheContractorSumHidden) {
    test::ScratchDatabase db;
    SQLDelete(*db, "shcolumn", Condition(""));
    EXPECT_TRUE(IsColumnVisible(*db, "Nomer"));
    EXPECT_FALSE(storedVisibleSum(*db, "NameKontrTabl"));
}

TEST(GridColumns, StoringOnCloseWritesEveryColumnButArhOnceAndUpdatesLater) {
    test::ScratchDatabase db;
    SQLDelete(*db, "shcolumn", Condition(""));
    insertRow(*db, "shcolumn",
              {{"TipSHCOL", 2}, {"KodPOLZ", 1}, {"FieldName", "Nomer"}, {"Visible", 0}}); // other grid

    // One row is written per column except Arh. The TipSHCOL 2 row of the other grid is not
    // returned by readStoredColumns, so three rows come back although the table holds four.
    storeColumns(*db, gridColumns());
    auto rows = readStoredColumns(*db);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(findStoredColumn(rows, "arh"), nullptr);
    const StoredColumn* pay = findStoredColumn(rows, "PAY");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->width, 90);
    EXPECT_EQ(pay->sortNom, 3);
    EXPECT_EQ(pay->visible, 1);
    // Once rows exist, a field stored hidden reads false, and so does a field with no row. This
    // differs from the empty table above.
    EXPECT_FALSE(IsColumnVisible(*db, "NameKontrTabl"));
    EXPECT_FALSE(IsColumnVisible(*db, "Unknown"));
    EXPECT_TRUE(IsColumnVisible(*db, "nomer"));

    // A second store shows NameKontrTabl and widens Pay from 90 to 120. The count stays three
    // because rows are matched by field name and rewritten.
    auto changed = gridColumns();
    changed[2].visible = true;
    changed[3].width = 120;
    storeColumns(*db, changed);
    rows = readStoredColumns(*db);
    ASSERT_EQ(rows.size(), 3u); // updated in place, not appended
    EXPECT_EQ(findStoredColumn(rows, "Pay")->width, 120);
    EXPECT_TRUE(storedVisibleSum(*db, "namekontrtabl"));
    // Storing on close leaves DefaultVal at 1 for the column now shown, and VariantName empty.
    const auto all =
        readRows(*db, "select DefaultVal, VariantName from shcolumn where FieldName='NameKontrTabl'");
    EXPECT_EQ(all.front().value("DefaultVal").toInt(), 1);
    EXPECT_EQ(all.front().value("VariantName").toString(), "");
}

TEST(GridColumns, ChooserRowsKeepStoredVisibilityTakeTitlesAndStoreTheChoice) {
    test::ScratchDatabase db;
    SQLDelete(*db, "shcolumn", Condition(""));
    // This earlier row is named "pay" in lower case. It is stored hidden, with its own title and a
    // width of 33, and it matches the grid's Pay.
    insertRow(*db, "shcolumn",
              {{"TipSHCOL", 1},
               {"KodPOLZ", 1},
               {"FieldName", "pay"},
               {"FieldTitleName", "old"},
               {"Visible", 0},
               {"DefaultVal", 0},
               {"Width", 33}});

    // Arh is left out and the rest keep grid order. Fields without a row are appended here, in
    // grid order, which the KodSHCOL order checked below relies on.
    auto rows = prepareColumnChoice(*db, gridColumns());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fieldName, "Nomer");
    EXPECT_EQ(rows[0].visible, 1);
    EXPECT_EQ(rows[1].visible, 0); // hidden in the grid
    // The title comes from the grid, not the stored "old". Visibility and width come from the
    // stored row.
    EXPECT_EQ(rows[2].title, QString::fromUtf8("Стоимость"));
    EXPECT_EQ(rows[2].visible, 0); // the stored choice wins over the grid
    EXPECT_EQ(rows[2].width, 33);

    // A tick posts `Visible` alone: `DefaultVal` keeps what the row was given when it was appended.
    storeColumnVisible(*db, rows[1].key, 1);
    storeColumnVisible(*db, rows[0].key, 0);
    storeColumnVisible(*db, rows[2].key, 1);
    EXPECT_TRUE(IsColumnVisible(*db, "NameKontrTabl"));
    EXPECT_FALSE(IsColumnVisible(*db, "Nomer"));
    EXPECT_TRUE(IsColumnVisible(*db, "Pay"));
    EXPECT_EQ(readStoredColumns(*db).size(), 3u);
    // Ordering by KodSHCOL puts the earlier Pay row first, then the rows appended while preparing:
    // Nomer before NameKontrTabl, even though NameKontrTabl was ticked first.
    const auto defaults = readRows(*db, "select DefaultVal from shcolumn order by KodSHCOL");
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_EQ(defaults[0].value("DefaultVal").toInt(), 0); // Pay, stored hidden before the chooser
    EXPECT_EQ(defaults[1].value("DefaultVal").toInt(), 1); // Nomer, appended shown
    EXPECT_EQ(defaults[2].value("DefaultVal").toInt(), 0); // NameKontrTabl, appended hidden
}

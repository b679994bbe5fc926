/*
 * Tests EditableRowSet, an editable view of one table's query, and RefsDataset, which builds it
 * from a reference description. Rows are appended or located, edited with setValue, and then
 * posted, cancelled, or posted by moving to another row. The set keeps its current row and signals
 * resets and moves across refreshes and parameter changes. RowTable's column lookup and row
 * padding are checked at the end.
 */
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/EditableRowSet.h"
#include "core/lists/Refs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Each test starts with empty edizm and nds tables and three non-archived units, whose keys are
// kept in metre, piece and litre.
class EditableRowSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        db->exec("delete from edizm");
        db->exec("delete from nds");
        metre = insertRow(*db, "edizm", {{"NameEI", u("м")}, {"Arh", false}});
        piece = insertRow(*db, "edizm", {{"NameEI", u("шт")}, {"Arh", false}});
        litre = insertRow(*db, "edizm", {{"NameEI", u("л")}, {"Arh", false}});
    }
    // Counts rows in the database table directly, bypassing the row set.
    int count(const char* table) { return db->scalar(QString("select count(*) from %1").arg(table)).toInt(); }

    test::ScratchDatabase db;
    qint64 metre = 0, piece = 0, litre = 0;
};

TEST_F(EditableRowSetTest, ANewRowLeftBlankIsDroppedNotStored) {
    // What the grid sends when a cell editor closes on an empty new row: empty texts.
    RefsDataset rates(*db, refs::vatRates());
    rates.open();
    rates.append();
    rates.setValue("NameNDS", QString(""));
    rates.setValue("ValueNDS", QString(""));
    // Empty texts on an appended row do not count as a change, so post returns false and the row
    // is dropped rather than stored.
    EXPECT_FALSE(rates.isModified());
    EXPECT_FALSE(rates.post());
    EXPECT_EQ(count("nds"), 0);
    EXPECT_EQ(rates.rowCount(), 0);
    EXPECT_EQ(rates.state(), EditableRowSet::State::Browse);

    RefsDataset units(*db, refs::units());
    units.open();
    units.setFilter("Arh=False"); // the filter's Arh=False is where the row started, not a change
    units.append();
    units.setValue("NameEI", QString("  "));
    // A name of spaces counts as blank too, and the table keeps its 3 units.
    EXPECT_FALSE(units.post());
    EXPECT_EQ(count("edizm"), 3);
    EXPECT_EQ(units.rowCount(), 3);
}

TEST_F(EditableRowSetTest, ARowWithoutItsNameIsNeverStored) {
    RefsDataset rates(*db, refs::vatRates());
    rates.open();
    rates.append();
    rates.setValue("ValueNDS", "20");
    try {
        // A missing name makes post throw and keeps the row in Insert state, so setting the name
        // and posting again stores it.
        rates.post();
        FAIL() << "a rate without a name was stored";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), u("Поле \"Наименование\" должно быть заполнено."));
    }
    EXPECT_EQ(count("nds"), 0);
    EXPECT_EQ(rates.state(), EditableRowSet::State::Insert); // the typed value is still there to complete
    rates.setValue("NameNDS", u("НДС 20%"));
    EXPECT_TRUE(rates.post());
    EXPECT_EQ(count("nds"), 1);

    // Clearing the name of a stored row is refused the same way; the table keeps the old name.
    RefsDataset units(*db, refs::units());
    units.open();
    ASSERT_TRUE(units.locate(piece));
    units.setValue("NameEI", QString(""));
    EXPECT_THROW(units.post(), Error);
    EXPECT_EQ(readRow(*db, "edizm", piece).value("NameEI").toString(), u("шт"));
    // cancel brings the stored name back into the row set.
    units.cancel();
    EXPECT_EQ(units.currentValue("NameEI").toString(), u("шт"));
}

TEST_F(EditableRowSetTest, ARowCheckOfTheCallerCanRefuseARow) {
    EditableRowSet units(*db, {"edizm", SqlText("select * from edizm order by NameEI")});
    // A row check that returns a non-empty text refuses the post with that text, and an empty
    // string accepts it. The first name is over 5 characters and the second is not, which leaves 4
    // units.
    units.setRowCheck([](const EditableRowSet& rows) {
        return rows.currentValue("NameEI").toString().size() > 5 ? u("Слишком длинно.") : QString();
    });
    units.open();
    units.append();
    units.setValue("NameEI", u("километр"));
    EXPECT_THROW(units.post(), Error);
    units.setValue("NameEI", u("км"));
    EXPECT_TRUE(units.post());
    EXPECT_EQ(count("edizm"), 4);
}

TEST_F(EditableRowSetTest, MovingOnFromARowThatLeftTheListLandsOnTheRowWanted) {
    RefsDataset units(*db, refs::units());
    units.open();
    units.setFilter("Arh=False");
    ASSERT_TRUE(units.locate(metre));
    units.setValue("Arh", true); // the posted row leaves the filtered list
    // Moving away posts the edited row, and the filter then removes it, leaving 2 rows. The
    // current row is found by key after that, so it lands on piece instead of shifting.
    units.setCurrent(units.findKey(piece));
    EXPECT_EQ(units.currentKey(), piece); // not the row after it
    EXPECT_EQ(units.state(), EditableRowSet::State::Browse);
    EXPECT_EQ(units.rowCount(), 2);

    // A posted row stays current, new or changed.
    units.append();
    units.setValue("NameEI", u("кг"));
    EXPECT_TRUE(units.post());
    EXPECT_EQ(units.currentValue("NameEI").toString(), u("кг"));
    ASSERT_TRUE(units.locate(litre));
    units.setValue("NameEI", u("л."));
    EXPECT_TRUE(units.post());
    EXPECT_EQ(units.currentKey(), litre);
}

TEST_F(EditableRowSetTest, RefreshAndNewParametersKeepOrMoveThePositionAndSignal) {
    EditableRowSet units(*db, {"edizm", SqlText("select * from edizm where KodEI>=? order by KodEI", {0})});
    int resets = 0, moves = 0;
    QObject::connect(&units, &EditableRowSet::rowsReset, [&] { ++resets; });
    QObject::connect(&units, &EditableRowSet::currentChanged, [&] { ++moves; });
    units.open();
    EXPECT_EQ(resets, 1);
    ASSERT_TRUE(units.locate(piece));
    // Opening makes one reset and one move to the first row, and locate makes another move.
    EXPECT_EQ(moves, 2);
    const qint64 added = insertRow(*db, "edizm", {{"NameEI", u("т")}});
    units.refresh();
    EXPECT_EQ(units.rowCount(), 4);
    EXPECT_EQ(units.currentKey(), piece);
    units.refresh(added);
    EXPECT_EQ(units.currentKey(), added);
    // KodEI >= litre keeps litre and the added row, so the current key survives. A key above every
    // row leaves no rows, and current becomes -1. Open, both refreshes and both parameter changes
    // make 5 resets.
    units.setQueryParams({litre});
    EXPECT_EQ(units.rowCount(), 2);
    EXPECT_EQ(units.currentKey(), added);
    units.setQueryParams({added + 1});
    EXPECT_EQ(units.current(), -1);
    EXPECT_EQ(resets, 5);
}

TEST(RowTable, ColumnsAreFoundWithoutRegardToCaseAndTheFirstOfARepeatedNameWins) {
    RowTable table({"KodEI", "NameEI", "nameei"});
    // Lookup ignores case and the first match wins, so NAMEEI finds NameEI at 1, not nameei at 2.
    EXPECT_EQ(table.columnIndex("NAMEEI"), 1);
    EXPECT_EQ(table.columnIndex("Nomer"), -1);
    // A short row is padded to the column count, and addColumn widens existing rows with invalid
    // values; reading past the last row also gives an invalid value.
    const int row = table.appendRow({1, u("м")});
    EXPECT_EQ(table.row(row).size(), 3u);
    table.addColumn("Arh");
    EXPECT_EQ(table.row(row).size(), 4u);
    EXPECT_FALSE(table.value(row, 3).isValid());
    EXPECT_FALSE(table.value(5, 0).isValid());
}

} // namespace

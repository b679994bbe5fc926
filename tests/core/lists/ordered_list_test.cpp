/*
 * Checks OrderedList scopes and the position helpers over them. nextPosition gives one past the
 * largest position in a scope. moveRow swaps positions with the neighbour in the order the caller
 * shows. renumber writes 1..n in a given order. The fixture inserts estimate lines into smetrab
 * and reads a line's SortNom back by its key. Reports, sections and work types follow the same
 * next-position rule, each with its own scope.
 */
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/OrderedList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class OrderedListTest : public ::testing::Test {
protected:
    test::ScratchDatabase db;

    // Inserts a line of estimate kodSmeta at position sortNom in section kodRazd and returns its
    // key.
    qint64 line(qint64 kodSmeta, int sortNom, qint64 kodRazd = 0) {
        return insertRow(*db, "smetrab",
                         {{"KodSMETA", kodSmeta}, {"SortNom", sortNom}, {"KodRAZD", kodRazd}});
    }
    int position(qint64 kodSR) {
        return db->scalar("select SortNom from smetrab where KodSR=?", {kodSR}).toInt();
    }
};

} // namespace

// An empty scope starts at 1. Positions 1, 7 and 5 give 8; the 40 of estimate 6 is ignored.
TEST_F(OrderedListTest, NewRowGoesAfterTheLargestPositionOfItsScope) {
    EXPECT_EQ(nextPosition(*db, OrderedList::estimateLines(5)), 1);
    line(5, 1);
    line(5, 7);
    line(5, 5);
    line(6, 40); // another estimate: outside the scope
    EXPECT_EQ(nextPosition(*db, OrderedList::estimateLines(5)), 8);

    // Provisional lines count for both a new and a stored estimate.
    line(0, 9);
    // The line of estimate 0 has position 9. Both scope 0 and scope 5 see it, so both give 10.
    EXPECT_EQ(nextPosition(*db, OrderedList::estimateLines(0)), 10);
    EXPECT_EQ(nextPosition(*db, OrderedList::estimateLines(5)), 10);
}

TEST_F(OrderedListTest, MovingExchangesPositionsWithTheShownNeighbour) {
    const qint64 a = line(5, 1), b = line(5, 2), c = line(5, 3);
    const std::vector<qint64> shown{a, b, c};
    const OrderedList list = OrderedList::estimateLines(5);

    // The first shown line cannot go up and the last cannot go down. Both calls return false and
    // the positions stay as they were.
    EXPECT_FALSE(moveRow(*db, list, shown, a, MoveDirection::Up));
    EXPECT_FALSE(moveRow(*db, list, shown, c, MoveDirection::Down));
    EXPECT_EQ(position(a), 1);
    EXPECT_EQ(position(c), 3);

    // c swaps with its shown neighbour b: c goes from 3 to 2 and b from 2 to 3.
    EXPECT_TRUE(moveRow(*db, list, shown, c, MoveDirection::Up));
    EXPECT_EQ(position(c), 2);
    EXPECT_EQ(position(b), 3);
    // The shown order is now a, c, b, so a's lower neighbour is c. They exchange 1 and 2. The
    // neighbour comes from the list passed in, not from the SortNom values.
    EXPECT_TRUE(moveRow(*db, list, {a, c, b}, a, MoveDirection::Down));
    EXPECT_EQ(position(a), 2);
    EXPECT_EQ(position(c), 1);
}

TEST_F(OrderedListTest, EqualPositionsStayEqualUntilRenumbered) {
    const qint64 a = line(5, 3), b = line(5, 3);
    const OrderedList list = OrderedList::estimateLines(5);
    // Moving swaps the two values, so equal positions stay at 3 even though the move reports true.
    EXPECT_TRUE(moveRow(*db, list, {a, b}, b, MoveDirection::Up));
    EXPECT_EQ(position(a), 3);
    EXPECT_EQ(position(b), 3);

    // Positions are given from 1 in the order passed: b gets 1 and a gets 2.
    renumber(*db, list, {b, a});
    EXPECT_EQ(position(b), 1);
    EXPECT_EQ(position(a), 2);
}

TEST_F(OrderedListTest, FirstLineOfASectionMovesAcrossTheSectionBoundary) {
    // Shown by sections: section 1 holds x (10) and y (20); section 2 holds z (5).
    const qint64 x = line(5, 10, 1), y = line(5, 20, 1), z = line(5, 5, 2);
    // z heads section 2 and its shown upper neighbour is y in section 1. The swap gives z 20 and y
    // 5, and z keeps section 2: only SortNom changes.
    EXPECT_TRUE(moveRow(*db, OrderedList::estimateLines(5), {x, y, z}, z, MoveDirection::Up));
    EXPECT_EQ(position(z), 20);
    EXPECT_EQ(position(y), 5);
    EXPECT_EQ(db->scalar("select KodRAZD from smetrab where KodSR=?", {z}).toInt(), 2);
}

TEST_F(OrderedListTest, ScopesOfTheOtherLists) {
    db->exec("delete from reports"); // an empty registry, whatever the first database brings
    insertRow(*db, "reports", {{"TipREP", 1}, {"SortREP", 4}});
    insertRow(*db, "reports", {{"TipREP", 2}, {"SortREP", 9}});
    // Reports are scoped by TipREP: kind 1 holds 4 and gives 5; kind 3 holds nothing and gives 1.
    EXPECT_EQ(nextPosition(*db, OrderedList::reports(1)), 5);
    EXPECT_EQ(nextPosition(*db, OrderedList::reports(3)), 1);

    insertRow(*db, "razd", {{"KodSMETA", 0}, {"NomerRAZD", 2}});
    insertRow(*db, "razd", {{"KodSMETA", 8}, {"NomerRAZD", 3}});
    // Sections are scoped by estimate over NomerRAZD. Estimate 8's largest is 3, giving 4. Scope 0
    // sees only its own 2, giving 3, so estimate 8's row is not counted there.
    EXPECT_EQ(nextPosition(*db, OrderedList::sections(8)), 4);
    EXPECT_EQ(nextPosition(*db, OrderedList::sections(0)), 3);

    // Work types are one list over the whole table: the starter rows hold 1..n.
    const qint64 types = db->scalar("select count(*) from trab").toLongLong();
    EXPECT_EQ(nextPosition(*db, OrderedList::workTypes()), types + 1);
}

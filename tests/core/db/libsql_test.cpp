/*
 * These tests cover the LibSQL helpers, which build and run statements from a column list, a table
 * and a Condition that is either plain text or text with bound values. They check the exact SQL
 * text built, that aggregates over no rows or only null values give 0, conditional updates and
 * deletes, truncation of texts to column widths inside SET lists, and that database errors reach
 * the caller as Error while the connection stays usable.
 */
#include "core/base/Error.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

TEST(LibSQL, StatementShapes) {
    struct Case {
        SqlText built;
        const char* expected;
    };
    // The table is followed by a space and the where part brings its own leading space, hence the
    // double space. A blank or whitespace-only condition drops the where clause but keeps the
    // trailing space, and a condition is inserted verbatim with its own spaces.
    const Case cases[] = {
        {SQLSelectText("*", "rabdopei", "KodRAB=? and KodEI=?"),
         "select * from rabdopei  where KodRAB=? and KodEI=?"},
        {SQLSelectText("*", "pokaz", ""), "select * from pokaz "},
        {SQLSelectText("*", "pokaz", "   "), "select * from pokaz "},
        {SQLSelectText("*", "pokaz", " VidPOK=2 "), "select * from pokaz  where  VidPOK=2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_EQ(c.built.text.toStdString(), c.expected);
    }
    EXPECT_EQ(wherePart(Condition("KodDR is NULL or KodDR=0")).toStdString(),
              " where KodDR is NULL or KodDR=0");
}

TEST(LibSQL, EmptyResultsCountAsZero) {
    test::ScratchDatabase db;
    // Max, sum and count over no rows all give 0 rather than null.
    EXPECT_EQ(SQLMax(*db, "SortNom", "smetrab", {"KodSMETA=?", {7}}).toLongLong(), 0);
    EXPECT_EQ(SQLSum(*db, "Pay", "smetrab", "").toDouble(), 0.0);
    EXPECT_EQ(SQLCount(*db, "smetrab", ""), 0);

    // Rows whose values are all empty sum to 0 as well.
    insertRow(*db, "smetrab", {{"KodSMETA", 7}});
    insertRow(*db, "smetrab", {{"KodSMETA", 7}});
    EXPECT_EQ(SQLSum(*db, "Pay", "smetrab", {"KodSMETA=?", {7}}).toDouble(), 0.0);
    EXPECT_EQ(SQLMax(*db, "SortNom", "smetrab", {"KodSMETA=?", {7}}).toLongLong(), 0);

    insertRow(*db, "smetrab", {{"KodSMETA", 7}, {"SortNom", 5}, {"Pay", 10.25}});
    EXPECT_EQ(SQLMax(*db, "SortNom", "smetrab", {"KodSMETA=?", {7}}).toLongLong(), 5);
    // The table argument may be a join with aliases, and the summed column is qualified by the
    // alias.
    EXPECT_DOUBLE_EQ(
        SQLSum(*db, "S.Pay", "smetrab S left join rab R on R.KodRAB=S.KodRAB", {"S.KodSMETA=?", {7}})
            .toDouble(),
        10.25);
}

TEST(LibSQL, WritesAndDeletes) {
    test::ScratchDatabase db;
    // Only the first row has KodDR 0, so the update changes it to 9 and leaves the KodDR 3 row
    // alone, making the count 1.
    SQLInsert(*db, "srindr", "KodSMETA, KodDR, KodRef", {0, 0, 11});
    SQLInsert(*db, "srindr", "KodSMETA, KodDR, KodRef", {5, 3, 12});
    SQLUpdate(*db, "srindr", {"KodDR=?", {9}}, "KodDR is NULL or KodDR=0");
    EXPECT_EQ(SQLCount(*db, "srindr", "KodDR=9"), 1);

    SQLDelete(*db, "srindr", {"KodSMETA=?", {5}});
    EXPECT_EQ(SQLCount(*db, "srindr", ""), 1);
    // A blank condition removes every row; callers always pass one.
    SQLDelete(*db, "srindr", "  ");
    EXPECT_EQ(SQLCount(*db, "srindr", ""), 0);
}

TEST(LibSQL, TextsAreCutToTheirColumnsOnWrite) {
    test::ScratchDatabase db;
    const QString longName = QString(40, QChar(0x0416)); // NAME holds 30 characters
    // The table name is quoted because values is an SQL keyword.
    SQLInsert(*db, "\"values\"", "NAME, VALUE", {longName, "marked"});
    // The row is found by VALUE='marked' before the update and by TIP=7 after it, since the update
    // replaces VALUE.
    const auto length = [&](const char* column) {
        return db
            ->scalar(QString("select length(%1) from \"values\" where TIP=7 or VALUE='marked'").arg(column))
            .toInt();
    };
    EXPECT_EQ(length("NAME"), 30);
    // Plain assignments are cut too, wherever they stand among others.
    SQLUpdate(*db, "\"values\"", {"TIP=?, NAME=?, VALUE=?", {7, longName + "x", QString(300, 'v')}},
              {"VALUE=?", {"marked"}});
    EXPECT_EQ(length("NAME"), 30);
    EXPECT_EQ(length("VALUE"), 255);
}

TEST(LibSQL, DatabaseErrorsTravelToTheCaller) {
    test::ScratchDatabase db;
    // A missing table, an unknown column and malformed SQL each throw Error, and a later count on
    // the same connection still works.
    EXPECT_THROW(SQLCount(*db, "nosuchtable", ""), Error);
    EXPECT_THROW(SQLDelete(*db, "smetrab", "NoSuchColumn=1"), Error);
    EXPECT_THROW(ExecSQL(*db, "update"), Error);
    // The connection is still usable afterwards.
    EXPECT_EQ(SQLCount(*db, "smetrab", ""), 0);
}

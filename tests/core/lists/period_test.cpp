/*
 * Checks the working period kept as the hidden constants NachPer and KonPer in the "values" table,
 * as dd.MM.yyyy text. loadPeriod takes a date that fills in a missing period with that date's
 * year. A stored end before that date is raised to it in the returned Period only. storePeriod
 * writes both dates back without checking their order.
 */
#include "core/base/Error.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/lists/Period.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Returns the constant's whole row, or an empty map when the table has no row of that name.
QVariantMap constantRow(Database& db, const QString& name) {
    const auto rows = readRows(db, "select * from \"values\" where NAME=?", {name});
    return rows.empty() ? QVariantMap() : rows.front();
}

} // namespace

TEST(Period, FirstRunWritesTheYearOfTheStartDateAsHiddenConstants) {
    test::ScratchDatabase db;
    // Removing both constants makes the next load a first run.
    SQLDelete(*db, "\"values\"", Condition("NAME in ('NachPer','KonPer')"));

    // 16 March 2026 gives 1 January to 31 December 2026, and both constants are written with TIP 1
    // and HIDE 1.
    const Period period = loadPeriod(*db, QDate(2026, 3, 16));
    EXPECT_EQ(period, (Period{QDate(2026, 1, 1), QDate(2026, 12, 31)}));
    for (const char* name : {"NachPer", "KonPer"}) {
        const QVariantMap row = constantRow(*db, name);
        ASSERT_FALSE(row.isEmpty()) << name;
        EXPECT_EQ(row.value("TIP").toInt(), 1);
        EXPECT_EQ(row.value("HIDE").toInt(), 1);
    }
    EXPECT_EQ(GetConst(*db, "NachPer"), "01.01.2026");
    EXPECT_EQ(GetConst(*db, "KonPer"), "31.12.2026");
}

TEST(Period, LastDayBeforeTheStartDateIsClampedInMemoryOnly) {
    test::ScratchDatabase db;
    SetConst(*db, "NachPer", "01.02.2025", 1);
    // The spaces around the stored date are accepted when it is parsed. The check below shows the
    // text itself is left as written.
    SetConst(*db, "KonPer", " 28.02.2025 ", 1);

    // The end, 28 February 2025, lies before 16 March 2026, so the returned end is 16 March 2026.
    // The constant is not rewritten.
    const Period period = loadPeriod(*db, QDate(2026, 3, 16));
    EXPECT_EQ(period, (Period{QDate(2025, 2, 1), QDate(2026, 3, 16)}));
    EXPECT_EQ(GetConst(*db, "KonPer"), " 28.02.2025 ");
}

TEST(Period, ConstantThatIsNotADateFailsWithItsText) {
    test::ScratchDatabase db;
    // Year-first text is not accepted, and the error carries the stored text unchanged.
    SetConst(*db, "NachPer", "2025-02-01", 1);
    try {
        loadPeriod(*db, QDate(2026, 3, 16));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), notADateMessage("2025-02-01"));
    }
}

TEST(Period, StoringWritesBothConstantsAsDayMonthYear) {
    test::ScratchDatabase db;
    storePeriod(*db, {QDate(2024, 7, 5), QDate(2023, 1, 9)}); // no order check, as chosen
    EXPECT_EQ(GetConst(*db, "NachPer"), "05.07.2024");
    EXPECT_EQ(GetConst(*db, "KonPer"), "09.01.2023");
    EXPECT_EQ(constantRow(*db, "KonPer").value("HIDE").toInt(), 1);
    // The end, 9 January 2023, is not before 1 January 2020, so both dates come back as stored.
    // The clamp compares with the given date, not with the period's start.
    EXPECT_EQ(loadPeriod(*db, QDate(2020, 1, 1)), (Period{QDate(2024, 7, 5), QDate(2023, 1, 9)}));
}

/*
 * These tests exercise GetConst and SetConst on the "values" table of a scratch database, which
 * already holds a preset constant used by the first tests. They show lookups that ignore letter
 * case, blank or unknown names, edits in place, the TIP-driven HIDE flag, truncation to column
 * widths, and values passed as data rather than SQL. The last test covers the small string and
 * date helpers.
 */
#include "core/base/StringUtils.h"
#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

TEST(Constants, LookupIgnoresLetterCaseAndBlankNamesFindNothing) {
    test::ScratchDatabase db;
    // Matching ignores case for Cyrillic too, and a name that is blank after trimming, or unknown,
    // yields an empty string rather than an error.
    EXPECT_EQ(GetConst(*db, u("ставкандс")), "22");
    EXPECT_EQ(GetConst(*db, u("СТАВКАНДС")), "22");
    EXPECT_EQ(GetConst(*db, "   "), "");
    EXPECT_EQ(GetConst(*db, u("НетТакой")), "");
    // The value comes back untrimmed.
    SetConst(*db, "Spaced", "  7 ", 1);
    EXPECT_EQ(GetConst(*db, "spaced"), "  7 ");
}

TEST(Constants, SetConstEditsTheRowOfAnyLetterCase) {
    test::ScratchDatabase db;
    const qint64 key = db->scalar(u("select KOD from \"values\" where NAME='СтавкаНДС'")).toLongLong();
    // A name differing only in case finds the existing row and edits it, so the count stays 1. The
    // stored NAME takes the spelling passed in.
    EXPECT_TRUE(SetConst(*db, u("ставкаНДС"), "20", 1));
    const QVariantMap row = readRow(*db, "values", key);
    EXPECT_EQ(row["NAME"].toString(), u("ставкаНДС"));
    EXPECT_EQ(row["VALUE"].toString(), "20");
    EXPECT_EQ(db->scalar(u("select count(*) from \"values\" where lower(NAME)=lower('СтавкаНДС')")).toInt(),
              1);
}

TEST(Constants, TipDecidesWhetherTheValueIsHidden) {
    test::ScratchDatabase db;
    const struct {
        const char* name;
        int tip;
        bool hidden;
    } cases[] = {{"Построен", 0, false}, {"NachPer", 1, true}, {"Вычисляемая", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetConst(*db, u(c.name), "x", quint8(c.tip)));
        const QVariant hide = db->scalar("select HIDE from \"values\" where NAME=?", {u(c.name)});
        EXPECT_EQ(hide.toBool(), c.hidden);
        EXPECT_EQ(db->scalar("select TIP from \"values\" where NAME=?", {u(c.name)}).toInt(), c.tip);
    }
}

TEST(Constants, LongNamesAndValuesAreCutToTheirColumns) {
    test::ScratchDatabase db;
    const QString name = QString(40, QChar(u'Ж'));
    // The 40-letter name is stored as its first 30 letters, so a lookup by name.left(30) finds it,
    // and the 300-letter value comes back cut to 255.
    ASSERT_TRUE(SetConst(*db, name, QString(300, QChar(u'я')), 1));
    EXPECT_EQ(GetConst(*db, name.left(30)).size(), 255);
}

TEST(Constants, ValuesWithQuotesAreStoredVerbatim) {
    test::ScratchDatabase db;
    // Quotes and an SQL fragment are stored as plain text; the smeta table surviving shows the
    // value never ran as SQL.
    const QString value = u("ООО \"Ромашка\" и O'Brien; drop table smeta; --");
    ASSERT_TRUE(SetConst(*db, u("НаименованиеОрганизации"), value, 0));
    EXPECT_EQ(GetConst(*db, u("НаименованиеОрганизации")), value);
    EXPECT_TRUE(db->tableExists("smeta"));
}

TEST(StringHelpers, RightStrIIFAndDateParts) {
    // RightStr keeps the last n characters, or the whole string when it is shorter. With DayOfDate
    // giving 9, "0" + "9" gives "09".
    EXPECT_EQ(RightStr("07", 2), "07");
    EXPECT_EQ(RightStr("012", 2), "12");
    EXPECT_EQ(RightStr("5", 2), "5");
    EXPECT_EQ(RightStr("", 2), "");
    EXPECT_EQ(IIF(true, "a", "b"), "a");
    EXPECT_EQ(IIF(false, "a", "b"), "b");
    const QDate d(2026, 2, 9);
    EXPECT_EQ(DayOfDate(d), 9);
    EXPECT_EQ(MonthOfDate(d), 2);
    EXPECT_EQ(YearOfDate(d), 2026);
    EXPECT_EQ(RightStr("0" + QString::number(DayOfDate(d)), 2), "09");
}

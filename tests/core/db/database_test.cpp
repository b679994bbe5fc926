#include "core/base/Error.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    test::ScratchDatabase db;
};

qint64 count(Database& db, const QString& table) {
    return db.scalar("select count(*) from " + table).toLongLong();
}

} // namespace

TEST_F(DatabaseTest, InsertedRowGetsFreshKeyReadBack) {
    const qint64 first = insertRow(*db, "grpok", {{"NameGRPOK", "Первая"}});
    const qint64 second = insertRow(*db, "grpok", {{"NameGRPOK", "Вторая"}});
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(readRow(*db, "grpok", second).value("NameGRPOK").toString(), QString::fromUtf8("Вторая"));
    // Keys are never reused after a delete.
    deleteRow(*db, "grpok", second);
    EXPECT_EQ(insertRow(*db, "grpok", {{"NameGRPOK", "Третья"}}), second + 1);
}

TEST_F(DatabaseTest, TextsAreCutToTheirColumnsOnWrite) {
    const QString longName(40, QChar(0x0416)); // Ж
    const QString longValue(300, 'x');
    const qint64 key = insertRow(*db, "values", {{"NAME", longName}, {"VALUE", longValue}, {"TIP", 1}});
    const QVariantMap row = readRow(*db, "values", key);
    EXPECT_EQ(row.value("NAME").toString(), longName.left(30));
    EXPECT_EQ(row.value("VALUE").toString().size(), 255);

    updateRow(*db, "values", key, {{"DISKR", QString(101, 'd')}});
    EXPECT_EQ(readRow(*db, "values", key).value("DISKR").toString().size(), 100);

    // A character outside the basic plane is never cut in half.
    updateRow(*db, "values", key, {{"DISKR", QString(99, 'd') + QString::fromUtf8("🏗🏗")}});
    EXPECT_EQ(readRow(*db, "values", key).value("DISKR").toString(), QString(99, 'd'));

    SQLInsert(*db, "razd", "KodSMETA, NameRAZD", {0, QString(200, 'r')});
    EXPECT_EQ(db->scalar("select length(NameRAZD) from razd").toInt(), 150);
}

TEST_F(DatabaseTest, UnknownColumnIsAnErrorNotSilentlyDropped) {
    EXPECT_THROW(insertRow(*db, "grpok", {{"NoSuchColumn", 1}}), Error);
    EXPECT_THROW(insertRow(*db, "nosuchtable", {}), Error);
}

TEST_F(DatabaseTest, LetterCaseIsIgnoredForRussianNames) {
    insertRow(*db, "kontr", {{"NameKONTR", "ООО «Ромашка»"}});
    EXPECT_EQ(db->scalar("select count(*) from kontr where NameKONTR like ?", {"%ромашка%"}).toInt(), 1);
    EXPECT_EQ(db->scalar("select count(*) from kontr where NameKONTR like ?", {"ооо _ромашка_"}).toInt(), 1);
    EXPECT_EQ(
        db->scalar("select count(*) from kontr where lower(NameKONTR)=lower(?)", {"ооо «РОМАШКА»"}).toInt(),
        1);
    EXPECT_EQ(
        db->scalar("select count(*) from kontr where NameKONTR=? collate nocase", {"ООО «ромашка»"}).toInt(),
        1);
    EXPECT_EQ(db->scalar("select upper(?)", {"ёлка"}).toString(), QString::fromUtf8("ЁЛКА"));
    EXPECT_EQ(db->scalar("select count(*) from kontr where NameKONTR like ?", {"%лютик%"}).toInt(), 0);
    EXPECT_EQ(db->scalar("select ? like ? escape '!'", {"100%", "100!%"}).toInt(), 1);
    EXPECT_EQ(db->scalar("select ? like ? escape '!'", {"1000", "100!%"}).toInt(), 0);
}

TEST_F(DatabaseTest, QuotesAndApostrophesAreValuesNotSql) {
    const QStringList names{QString::fromUtf8("ООО \"Ромашка\""), "O'Brien", "x'); drop table kontr; --"};
    for (const QString& name : names)
        SQLInsert(*db, "kontr", "NameKONTR, Arh", {name, false});
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(SQLCount(*db, "kontr", {"NameKONTR=?", {name}}), 1);
        SQLUpdate(*db, "kontr", {"FullNameKONTR=?", {name + name}}, {"NameKONTR=?", {name}});
        EXPECT_EQ(db->scalar("select FullNameKONTR from kontr where NameKONTR=?", {name}).toString(),
                  name + name);
    }
    EXPECT_EQ(count(*db, "kontr"), 3);
}

TEST_F(DatabaseTest, TransactionRollsBackWhenAnExceptionLeavesIt) {
    try {
        Transaction tx(*db);
        insertRow(*db, "grpok", {{"NameGRPOK", "a"}});
        throw Error("сбой");
    } catch (const Error&) {
    }
    EXPECT_EQ(count(*db, "grpok"), 0);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DatabaseTest, InnerTransactionIsASavepointOfTheOuter) {
    Transaction outer(*db);
    insertRow(*db, "grpok", {{"NameGRPOK", "outer"}});
    {
        Transaction inner(*db);
        insertRow(*db, "grpok", {{"NameGRPOK", "inner, rolled back"}});
    }
    {
        Transaction inner(*db);
        insertRow(*db, "grpok", {{"NameGRPOK", "inner, kept"}});
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(count(*db, "grpok"), 2);
    EXPECT_EQ(SQLCount(*db, "grpok", {"NameGRPOK like ?", {"%rolled%"}}), 0);
}

TEST_F(DatabaseTest, SameStatementCanRunWhileItIsStillStepping) {
    for (int i = 1; i <= 3; ++i)
        insertRow(*db, "grpok", {{"NameGRPOK", QString::number(i)}});
    const QString sql = "select KodGRPOK from grpok where KodGRPOK>=? order by KodGRPOK";
    int pairs = 0;
    Statement outer = db->prepare(sql);
    outer.bind(1, 0);
    while (outer.next()) {
        Statement inner = db->prepare(sql);
        inner.bind(1, outer.integer(0));
        while (inner.next())
            ++pairs;
    }
    EXPECT_EQ(pairs, 3 + 2 + 1);
}

TEST_F(DatabaseTest, DatesAndBooleansAreStoredInTheirFixedForms) {
    const qint64 key =
        insertRow(*db, "smeta", {{"Data", QDate(2026, 3, 5)}, {"Arh", true}, {"IsLocked", false}});
    Statement st =
        db->prepare("select Data, Arh, IsLocked, typeof(Arh), ShowPrimech from smeta where KodSMETA=?");
    st.bind(1, key);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), "2026-03-05");
    EXPECT_EQ(st.integer(1), 1);
    EXPECT_EQ(st.integer(2), 0);
    EXPECT_EQ(st.text(3), "integer");
    EXPECT_TRUE(st.isNull(4));

    // Dates given as text, in either form the program uses, are stored as ISO dates.
    updateRow(*db, "smeta", key, {{"NachVipRabot", "16.03.2026"}, {"OkonchVipRabot", "2026-04-01"}});
    const QVariantMap row = readRow(*db, "smeta", key);
    EXPECT_EQ(row.value("NachVipRabot").toString(), "2026-03-16");
    EXPECT_EQ(row.value("OkonchVipRabot").toString(), "2026-04-01");
}

TEST(DatabaseOpen, RefusesFilesThatAreNotDatabases) {
    test::TempDir dir;
    EXPECT_THROW(Database(dir.file("missing.db")), Error);

    QFile junk(dir.file("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'z'));
    junk.close();
    EXPECT_THROW(Database(dir.file("junk.db")), Error);
    EXPECT_EQ(QFile(dir.file("junk.db")).size(), 4096); // nothing written
}

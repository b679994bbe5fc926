/*
 * These tests cover the Database connection and the row helpers built on it, working on a fresh
 * scratch database each time. They check key assignment, truncation of text to column widths,
 * case-insensitive Cyrillic matching, bound values, nested transactions as savepoints, concurrent
 * statements, and the stored forms of dates and booleans. Statement column lookup and typed reads
 * are checked as well. Failures must arrive as Error with a Russian text and a category, while
 * SQLite's message, code and statement stay in the details. The last test shows a background file
 * check gating every write.
 */
#include "core/base/Error.h"
#include "core/db/BackgroundCheck.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/DatabaseTexts.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zarbin;

namespace {

// Each test gets its own scratch database, so tables start empty.
class DatabaseTest : public ::testing::Test {
protected:
    test::ScratchDatabase db;
};

// The table name is joined into the SQL text, so only fixed table names are passed.
qint64 count(Database& db, const QString& table) {
    return db.scalar("select count(*) from " + table).toLongLong();
}

} // namespace

// Keys rise by one per insert, and deleting the newest row does not free its key for the next
// insert.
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
    // NAME holds 30 characters, VALUE 255 and DISKR 100, and longer texts are cut on insert and on
    // update alike.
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
    // 99 letters plus the first emoji's two UTF-16 units make 101, so a cut at 100 would split its
    // surrogate pair. The whole character is dropped instead, leaving 99 letters.
    EXPECT_EQ(readRow(*db, "values", key).value("DISKR").toString(), QString(99, 'd'));

    // SQLInsert cuts as well: NameRAZD keeps 150 of the 200 characters.
    SQLInsert(*db, "razd", "KodSMETA, NameRAZD", {0, QString(200, 'r')});
    EXPECT_EQ(db->scalar("select length(NameRAZD) from razd").toInt(), 150);
}

// A column or table that does not exist throws rather than being ignored.
TEST_F(DatabaseTest, UnknownColumnIsAnErrorNotSilentlyDropped) {
    EXPECT_THROW(insertRow(*db, "grpok", {{"NoSuchColumn", 1}}), Error);
    EXPECT_THROW(insertRow(*db, "nosuchtable", {}), Error);
}

TEST_F(DatabaseTest, LetterCaseIsIgnoredForRussianNames) {
    // LIKE, lower(), collate nocase and upper() must all fold Cyrillic letters, including ё to Ё.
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
    // With '!' as the escape character, "100!%" matches only a literal percent sign: "100%"
    // matches and "1000" does not.
    EXPECT_EQ(db->scalar("select ? like ? escape '!'", {"100%", "100!%"}).toInt(), 1);
    EXPECT_EQ(db->scalar("select ? like ? escape '!'", {"1000", "100!%"}).toInt(), 0);
}

TEST_F(DatabaseTest, QuotesAndApostrophesAreValuesNotSql) {
    // Each name, quotes and SQL fragment included, is a bound value; the table still exists and
    // holds exactly the three rows.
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

// A Transaction destroyed by an exception before commit rolls back its insert and leaves the
// connection outside any transaction.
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

// A Transaction opened inside another acts as a savepoint. The first inner one is dropped
// uncommitted and its row is undone; the second commits into the outer one, which then commits 2
// rows.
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

// Preparing the same SQL while the first statement is still stepping must yield a separate
// statement. Outer reads all three keys and inner reads keys from each onward, so pairs = 3 + 2 +
// 1 = 6.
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

// QDate is stored as ISO text, booleans as integers 1 and 0 of type integer, and a column left
// unset stays null.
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
    // Text in dd.MM.yyyy form is converted to the ISO form on write.
    const QVariantMap row = readRow(*db, "smeta", key);
    EXPECT_EQ(row.value("NachVipRabot").toString(), "2026-03-16");
    EXPECT_EQ(row.value("OkonchVipRabot").toString(), "2026-04-01");
}

// Opening a missing file throws instead of creating one, and a file that is not a database throws
// without being written.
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

TEST_F(DatabaseTest, ColumnsAreFoundByNameAndReadByType) {
    Statement st =
        db->prepare("select 12.34565 as Pay, '2026-03-16' as Data, '16.03.2026' as Old, null as Empty,"
                    " 1 as Arh, 7 as KodSMETA, 'Смета' as NameDR, 2.5 as Cnt");
    // Column lookup ignores case: "pay" finds Pay.
    const int pay = st.column("pay"), data = st.column("Data"), old = st.column("Old"),
              empty = st.column("Empty"), arh = st.column("Arh"), key = st.column("KodSMETA"),
              name = st.column("NameDR"), cnt = st.column("Cnt");
    ASSERT_TRUE(st.next());
    // Money keeps four decimals. 12.34565 lies halfway between 12.3456 and 12.3457, and rounding
    // half to even gives 123456 units.
    EXPECT_EQ(st.money(pay), Money::fromUnits(123456)); // four decimals, half to even
    EXPECT_EQ(st.date(data), QDate(2026, 3, 16));
    // Dates are read from ISO text and from dd.MM.yyyy text alike.
    EXPECT_EQ(st.date(old), QDate(2026, 3, 16));
    // A null reads as an invalid date, zero money and false; optional turns it into nullopt.
    EXPECT_FALSE(st.date(empty).isValid());
    EXPECT_EQ(st.money(empty), Money());
    EXPECT_TRUE(st.boolean(arh));
    EXPECT_FALSE(st.boolean(empty));
    EXPECT_EQ(st.read<qint64>(key), 7);
    EXPECT_EQ(st.read<QString>(name), QString::fromUtf8("Смета"));
    EXPECT_DOUBLE_EQ(st.read<double>(cnt), 2.5);
    EXPECT_EQ(st.optional<int>(empty), std::nullopt);
    EXPECT_EQ(st.optional<int>(key), 7);
    EXPECT_EQ(st.optional<QDate>(data), QDate(2026, 3, 16));
    EXPECT_EQ(st.optional<Money>(empty), std::nullopt);

    // Asking for a column the statement lacks throws, with a text that names the column.
    try {
        st.column("Nomer");
        FAIL() << "a column the statement does not have";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("В результате запроса нет поля \"Nomer\"."));
    }
}

// The user reads the cause in Russian; SQLite's text and the statement stay in the details.
TEST_F(DatabaseTest, ErrorsNameTheCauseAndItsCategoryAndKeepSqliteCodeAndStatement) {
    // Runs the action and returns the Error it throws. If nothing is thrown, it records a test
    // failure and returns an empty Error.
    const auto failure = [](const std::function<void()>& run) -> Error {
        try {
            run();
        } catch (const Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return Error({});
    };
    const QString file = db->path();

    // A missing table gives a text naming it and category Other, while the details keep SQLite's
    // message and the statement.
    Error e = failure([&] { db->exec("select KodAKT from nosuch where KodAKT=?", {1}); });
    EXPECT_EQ(e.text(), QString::fromUtf8("В базе данных нет таблицы \"nosuch\"."));
    EXPECT_EQ(e.category(), ErrorCategory::Other);
    EXPECT_TRUE(e.details().contains("no such table: nosuch"));
    EXPECT_TRUE(e.details().contains("select KodAKT from nosuch"));

    e = failure([&] { db->exec("update smeta set Nomerr=1"); });
    EXPECT_EQ(e.text(), QString::fromUtf8("В базе данных нет поля \"Nomerr\"."));

    // A second connection opened read-only on the same file may open a transaction to read a
    // snapshot, but an insert fails with category ReadOnly.
    Database reader(file, Database::Mode::ReadOnly);
    {
        // A transaction on a read-only connection is a snapshot to read in, as printing takes one.
        Transaction snapshot(reader);
        EXPECT_EQ(reader.scalar("select count(*) from smeta").toLongLong(), 0);
        snapshot.commit();
    }
    e = failure([&] { reader.exec("insert into grpok (NameGRPOK) values ('x')"); });
    EXPECT_EQ(e.text(), readOnlyDatabaseMessage(file));
    EXPECT_EQ(e.category(), ErrorCategory::ReadOnly);

    // A disk that fills up: the file may not grow beyond its present pages.
    const qint64 pages = db->scalar("PRAGMA page_count").toLongLong();
    // Capping the file at its current page count makes the 100 inserts of 64 KiB run out of space.
    // SQLITE_FULL becomes category NoSpace, with a text naming the file and the statement kept
    // only in the details.
    db->scalar(QString("PRAGMA max_page_count=%1").arg(pages));
    e = failure([&] {
        Transaction tx(*db);
        for (int i = 0; i < 100; ++i)
            db->exec("insert into reports (Rep) values (?)", {QByteArray(64 * 1024, 'r')});
        tx.commit();
    });
    EXPECT_EQ(e.text(),
              QString::fromUtf8("Недостаточно места на диске для записи базы данных \"%1\".").arg(file));
    EXPECT_EQ(e.category(), ErrorCategory::NoSpace);
    EXPECT_TRUE(e.details().contains(QString("SQLite %1").arg(SQLITE_FULL)));

    EXPECT_FALSE(e.text().contains("insert"));
    EXPECT_TRUE(e.details().contains("insert into reports"));
}

// A check of the file runs beside the connection: reading goes on, writing waits for it, and a
// database it finds damaged is never written.
TEST(DatabaseWriteCheck, WritesWaitForTheCheckAndAreRefusedWhenItFindsDamage) {
    // The same steps run on a sound file and on a damaged one, and only the second may refuse
    // writes.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        test::ScratchDatabase scratch;
        const QString file = scratch->path();
        // 100 rows of 1000 random bytes spread the table over many pages. Resetting the connection
        // closes the file before it is damaged.
        scratch->execScript("create table filler (id integer primary key, payload blob)");
        for (int i = 0; i < 100; ++i)
            scratch->exec("insert into filler (payload) values (randomblob(1000))");
        scratch.db.reset();
        if (damaged) test::damagePages(file, -20, 10); // pages of the table filled last
        Database db(file);
        // From here each write waits for the background check's verdict on the file.
        db.checkBeforeWriting(std::make_unique<BackgroundCheck>(file));

        // Reading, in a transaction too (a printed report's snapshot), is no write.
        Transaction snapshot(db);
        EXPECT_EQ(db.scalar("select count(*) from smeta").toLongLong(), 0);
        snapshot.commit();
        // On the sound file the insert succeeds; on the damaged file it throws with the
        // integrity-check text and non-empty details.
        try {
            db.exec("insert into grpok (NameGRPOK) values ('x')");
            EXPECT_FALSE(damaged) << "a damaged database was written";
        } catch (const Error& e) {
            EXPECT_TRUE(damaged) << e.what();
            EXPECT_EQ(e.text(), DatabaseTexts::failsIntegrityCheck(file));
            EXPECT_FALSE(e.details().isEmpty());
        }
        // A refused write leaves no row behind.
        EXPECT_EQ(db.scalar("select count(*) from grpok where NameGRPOK='x'").toLongLong(), damaged ? 0 : 1);
        // execScript is gated by the same check as exec.
        if (damaged)
            EXPECT_THROW(db.execScript("create table more (a)"), Error) << "a script's writes wait as well";
        else
            EXPECT_NO_THROW(db.execScript("create table more (a)"));
        // Once writes have waited, a verdict is always present, and it is empty exactly when the
        // file is sound.
        ASSERT_TRUE(db.writeCheckVerdict().has_value());
        EXPECT_EQ(db.writeCheckVerdict()->isEmpty(), !damaged);
    }
}

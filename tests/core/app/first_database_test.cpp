/*
 * Checks the database a new firm starts with. Its tables and declared column types must match
 * schemaTables() in order, and it must hold the starting units, work types, VAT rates, built-in
 * constants and contract indicators. The variant made with `true` must carry demo data with no
 * rows left unattached to an estimate, act or item. Creating a database where one exists must
 * throw without changing the file. Each test makes its own database.
 */
#include "core/app/FirstDatabase.h"
#include "core/app/UpdateDatabase.h"
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Declared type of every column as SQLite reports it.
std::vector<std::pair<QString, QString>> tableInfo(Database& db, const QString& table) {
    std::vector<std::pair<QString, QString>> columns;
    Statement st = db.prepare("select name, type from pragma_table_info(?) order by cid");
    st.bind(1, table);
    while (st.next())
        columns.emplace_back(st.text(0), st.text(1));
    return columns;
}

} // namespace

TEST(FirstDatabase, HasExactlyTheProgramsTablesAndColumns) {
    test::ScratchDatabase db;
    QStringList tables;
    Statement st = db->prepare(
        "select name from sqlite_master where type='table' and name not like 'sqlite%' order by name");
    while (st.next())
        tables << st.text(0);
    // Exactly 23 tables, not counting SQLite's own sqlite-prefixed ones.
    EXPECT_EQ(tables.size(), 23);

    for (const TableDef& table : schemaTables()) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_TRUE(tables.contains(table.name));
        const auto columns = tableInfo(*db, table.name);
        ASSERT_EQ(columns.size(), table.columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].first, table.columns[i].name);
            // Only the first word of sqlType() is compared; for example, "INTEGER NOT NULL" is
            // compared as "INTEGER" with the type SQLite reports.
            EXPECT_EQ(columns[i].second, table.columns[i].sqlType().section(' ', 0, 0));
        }
    }
    // The updater finds nothing to add to a fresh database and so reports 0.
    EXPECT_EQ(addMissingTablesAndColumns(*db), 0);
}

TEST(FirstDatabase, HoldsWhatAFirmNeedsOnDayOne) {
    test::ScratchDatabase db;
    EXPECT_GE(db->scalar("select count(*) from edizm").toInt(), 10);
    EXPECT_GE(db->scalar("select count(*) from trab").toInt(), 3);
    // Each standard rate must exist exactly once; a duplicate fails as surely as a missing one.
    for (double rate : {0.0, 5.0, 7.0, 10.0, 20.0, 22.0})
        EXPECT_EQ(db->scalar("select count(*) from nds where ValueNDS=?", {rate}).toInt(), 1) << rate;
    EXPECT_EQ(db->scalar(u("select count(*) from nds where NameNDS='Без НДС' and ValueNDS=0")).toInt(), 1);

    const struct {
        const char* name;
        const char* value;
    } builtIn[] = {{"ВерсияБД", "2.4"},
                   {"СтавкаНДС", "22"},
                   {"РайонныйКоэффицент", "0"},
                   {"НаименованиеОрганизации", ""}};
    // Built-in constants are the "values" rows with TIP 0; here they are compared with their
    // expected starting text.
    for (const auto& c : builtIn) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db->scalar("select VALUE from \"values\" where NAME=? and TIP=0", {u(c.name)}).toString(),
                  u(c.value));
    }
    // Each contract field must exist as an indicator of VidPOK 2.
    for (const char* name :
         {"НомерДоговора", "ДатаДоговора", "СуммаДоговора", "СуммаДоговораПрописью", "ПредметДоговора"})
        EXPECT_EQ(db->scalar("select VidPOK from pokaz where NamePOK=?", {u(name)}).toInt(), 2) << name;
}

TEST(FirstDatabase, DemoFirmIsSmallButComplete) {
    test::ScratchDatabase db(true);
    EXPECT_GE(db->scalar("select count(*) from rab").toInt(), 40);
    EXPECT_GE(db->scalar("select count(*) from rabdopei").toInt(), 1);
    EXPECT_GE(db->scalar("select count(*) from vrab where ParentKodVR>0").toInt(), 1);
    EXPECT_EQ(db->scalar("select count(*) from kontr where VidKONTR=1").toInt() > 0, true);
    EXPECT_EQ(db->scalar("select count(*) from kontr where VidKONTR=2").toInt() > 0, true);
    EXPECT_GE(db->scalar("select count(*) from smeta").toInt(), 2);
    EXPECT_GE(db->scalar("select count(*) from razd").toInt(), 1);
    EXPECT_GE(db->scalar("select count(*) from doprash").toInt(), 1);
    EXPECT_GE(db->scalar("select count(*) from akt").toInt(), 1);
    // Nothing provisional is left in a fresh database.
    for (const char* table : {"smetrab", "doprash", "razd", "smetpok", "srindr", "grafrab"})
        EXPECT_EQ(
            db->scalar(QString("select count(*) from %1 where KodSMETA=0 or KodSMETA is NULL").arg(table))
                .toInt(),
            0)
            << table;
    EXPECT_EQ(db->scalar("select count(*) from aktrab where KodAKT=0 or KodAKT is NULL").toInt(), 0);
    EXPECT_EQ(db->scalar("select count(*) from rabdopei where KodRAB=0 or KodRAB is NULL").toInt(), 0);
}

TEST(FirstDatabase, RefusesAnExistingDatabaseAndLeavesItAlone) {
    test::TempDir dir;
    const QString folder = dir.path() + "/a/b/DATA";
    createFirstDatabase(folder, false);
    // The file's bytes are read before the second call so any change to it can be detected.
    const QByteArray before = [&] {
        QFile f(folder + "/smeta.db");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The second call must throw Error, whatever its second argument asks for.
    EXPECT_THROW(createFirstDatabase(folder, true), Error);
    QFile f(folder + "/smeta.db");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must be byte for byte the same after the refused call.
    EXPECT_EQ(f.readAll(), before);
}

// The lists and the calculation look their rows up through indexes: no statement they run reads a
// whole table of estimates, lines, acts, additional calculations or catalogue items. Every
// statement is caught as it runs and its query plan is asked for.
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/db/SchemaCheck.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/EstimateList.h"
#include "support/TempDir.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zarbin;

namespace {

// Tables that stay small by nature (units, rates, work types, constants, …): reading them whole
// costs nothing. Every other table must be searched.
const QSet<QString> smallTables = {"values",   "trab", "nds",   "edizm", "reports",
                                   "shcolumn", "vrab", "pokaz", "grpok", "kontr"};

class StatementLog {
public:
    explicit StatementLog(Database& db) : m_db(db) {
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &StatementLog::trace, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    QStringList statements() const { return m_sql; }

private:
    static int trace(unsigned, void* self, void* stmt, void*) {
        auto* log = static_cast<StatementLog*>(self);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        if (!log->m_sql.contains(sql)) log->m_sql << sql;
        return 0;
    }
    Database& m_db;
    QStringList m_sql;
};

// The tables a statement reads whole, by their names (aliases resolved through the statement).
QStringList fullScans(Database& db, const QString& sql) {
    if (!QRegularExpression("^\\s*(select|update|delete|with)", QRegularExpression::CaseInsensitiveOption)
             .match(sql)
             .hasMatch())
        return {};
    QStringList scans;
    Statement plan = db.prepare("EXPLAIN QUERY PLAN " + sql);
    const int detail = plan.column("detail");
    static const QRegularExpression scan("^SCAN (\\w+)(?! USING INTEGER PRIMARY KEY)");
    while (plan.next()) {
        const auto m = scan.match(plan.text(detail));
        if (!m.hasMatch()) continue;
        QString table = m.captured(1);
        // "from smeta S": the alias stands for the table named before it.
        const auto alias = QRegularExpression("(?:from|join)\\s+\"?(\\w+)\"?\\s+(?:as\\s+)?" + table + "\\b",
                                              QRegularExpression::CaseInsensitiveOption)
                               .match(sql);
        if (alias.hasMatch()) table = alias.captured(1);
        if (!smallTables.contains(table.toLower())) scans << plan.text(detail) + " (" + table + ")";
    }
    return scans;
}

void expectNoFullScans(Database& db, const QStringList& statements) {
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& sql : statements) {
        const QStringList scans = fullScans(db, sql);
        EXPECT_TRUE(scans.isEmpty()) << sql.toStdString() << "\n  " << scans.join("; ").toStdString();
    }
}

class IndexPlan : public ::testing::Test {
protected:
    test::ScratchDatabase db{true}; // the demo firm: estimates with lines, calculations and acts
    qint64 anyEstimate() { return db->scalar("select min(KodSMETA) from smeta").toLongLong(); }
};

} // namespace

TEST_F(IndexPlan, EstimateAndActListsSearchByDateAndKey) {
    StatementLog log(*db);
    const Period year{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    readEstimates(*db, year, false);
    readEstimates(*db, year, true);
    readActsOfPeriod(*db, year);
    readActsOfEstimate(*db, anyEstimate());
    expectNoFullScans(*db, log.statements());
}

TEST_F(IndexPlan, LinesCalculationsAndCatalogueItemsOfOneParent) {
    expectNoFullScans(
        *db, {"select * from smetrab where KodSMETA=? or KodSMETA=0 or KodSMETA is NULL order by SortNom",
              "select * from doprash where KodSMETA=? or KodSMETA=0 or KodSMETA is NULL order by SortNom",
              "select * from srindr where KodDR=?", "select * from razd where KodSMETA=? order by NomerRAZD",
              "select * from smetpok where KodSMETA=? order by SortNom",
              "select * from grafrab where KodSMETA=? order by Nomer",
              "select * from aktrab where KodAKT=? or KodAKT=0 or KodAKT is NULL",
              "select sum(Pay) from aktrab where KodSR=?", "select * from rab where KodVR=? order by NameRAB",
              "select * from rab where TipRAB=?", "select * from rabdopei where KodRAB=?",
              "select * from rabpok where KodRAB=? order by SortNom"});
}

TEST_F(IndexPlan, TheCalculationSearchesEveryTableItReads) {
    QVariantMap smeta = readRow(*db, "smeta", anyEstimate());
    ScriptedPrompts prompts;
    StatementLog log(*db);
    CalcSmeta(*db, prompts, smeta);
    expectNoFullScans(*db, log.statements());
}

TEST(SchemaCheck, NamesMissingTablesAndColumnsAndRestoresIndexes) {
    test::ScratchDatabase db;
    EXPECT_TRUE(missingSchemaParts(*db).isEmpty());
    const QString indexCount = "select count(*) from sqlite_master where type='index' and name like 'ix_%'";
    EXPECT_EQ(db->scalar(indexCount).toLongLong(), qint64(schemaIndexes().size()));

    db->execScript("DROP TABLE grafrab; ALTER TABLE smeta DROP COLUMN Skidka; DROP INDEX ix_rab_KodVR;");
    EXPECT_EQ(missingSchemaParts(*db),
              QStringList({QString::fromUtf8("В таблице \"smeta\" нет поля \"Skidka\"."),
                           QString::fromUtf8("В базе данных нет таблицы \"grafrab\".")}));
    createMissingIndexes(*db); // the schedule's index waits for its table
    EXPECT_EQ(db->scalar(indexCount).toLongLong(), qint64(schemaIndexes().size()) - 1);
}

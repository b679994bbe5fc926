/*
 * Tests estimate-level commands against a scratch database. It covers the next-number rule, a deep
 * copy of an estimate, two-step deletion (archive first, then remove with all dependents),
 * restore, and act deletion. FullEstimate writes one estimate with each kind of dependent row,
 * including a base-set member pointing at a line that no longer exists. It also leaves provisional
 * rows keyed by 0 or NULL, which the commands must leave alone. CommandsFixture empties the
 * involved tables before each test, so numbering and counts start from nothing. Prompts are
 * scripted, so each destructive command is checked both declined and confirmed, along with its
 * exact question text.
 */
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateCommands.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Passed as CopySmeta's first date. The copy's Data comes from the second date, as the copy test
// checks.
const QDate startDate(2026, 3, 16);

// Counts the rows of a table that belong to one estimate through KodSMETA.
qint64 count(Database& db, const char* table, qint64 smeta) {
    return SQLCount(db, table, Condition("KodSMETA=?", {smeta}));
}

// An estimate with everything that belongs to one: two sections, three lines (one in each section,
// one without), a schedule row, additional calculations of kinds 3, 5 and 9 with base sets, a
// characteristic and an act with a line. Provisional rows of an editor lie beside it.
struct FullEstimate {
    // Holds a reference, so the database must outlive the fixture's use.
    Database& db;
    qint64 smeta, razd1, razd2, line1, line2, line3, graf, drTypes, drLines, drCalcs, act;

    // The estimate is dated 2025, so it does not count toward 2026 numbering in the copy test.
    explicit FullEstimate(Database& d) : db(d) {
        smeta = insertRow(db, "smeta",
                          {{"Nomer", 7},
                           {"Data", QDate(2025, 4, 1)},
                           {"NameStroyki", "Дом"},
                           {"Pay", 1000.5},
                           {"IsLocked", true},
                           {"Arh", false},
                           {"VklNDS", true},
                           {"DogPodrNomer", "Д-1"}});
        razd1 = insertRow(db, "razd", {{"KodSMETA", smeta}, {"NomerRAZD", 1}, {"NameRAZD", "Фундамент"}});
        // Section 2 is a child of section 1 through ParentKodRAZD, so a copy must point the parent
        // at the copied section.
        razd2 = insertRow(
            db, "razd",
            {{"KodSMETA", smeta}, {"NomerRAZD", 2}, {"NameRAZD", "Стены"}, {"ParentKodRAZD", razd1}});
        graf = insertRow(db, "grafrab", {{"KodSMETA", smeta}, {"Nomer", 1}, {"NameGRAFRAB", "Этап 1"}});
        line1 = insertRow(db, "smetrab",
                          {{"KodSMETA", smeta},
                           {"KodRAB", 1},
                           {"KodRAZD", razd1},
                           {"Count", 2.5},
                           {"Pay", 100},
                           {"SortNom", 1},
                           {"KodGRAFRAB", graf}});
        line2 =
            insertRow(db, "smetrab",
                      {{"KodSMETA", smeta}, {"KodRAB", 2}, {"KodRAZD", razd2}, {"Pay", 200}, {"SortNom", 2}});
        // KodRAZD 0 means no section. The copied line then joins to no razd row, and its NameRAZD
        // is null.
        line3 = insertRow(db, "smetrab",
                          {{"KodSMETA", smeta}, {"KodRAB", 3}, {"KodRAZD", 0}, {"Pay", 300}, {"SortNom", 3}});
        drTypes = insertRow(db, "doprash",
                            {{"KodSMETA", smeta}, {"NameDR", "По типам"}, {"TipDR", 3}, {"SortNom", 1}});
        drLines = insertRow(db, "doprash",
                            {{"KodSMETA", smeta}, {"NameDR", "По строкам"}, {"TipDR", 5}, {"SortNom", 2}});
        drCalcs = insertRow(db, "doprash",
                            {{"KodSMETA", smeta}, {"NameDR", "По расчетам"}, {"TipDR", 10}, {"SortNom", 3}});
        // Kind 3 refers to work type 4, which is not a row of this estimate, so a copy keeps that
        // reference unchanged.
        insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", drTypes}, {"KodRef", 4}}); // work type 4
        insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", drLines}, {"KodRef", line1}});
        insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", drLines}, {"KodRef", line3}});
        // Key 99999 has no line, and the copy test expects this member to be dropped.
        insertRow(db, "srindr",
                  {{"KodSMETA", smeta}, {"KodDR", drLines}, {"KodRef", 99999}}); // a line long gone
        // The kind-10 set refers to the kind-5 calculation, so a copy must refer to that
        // calculation's copy.
        insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", drCalcs}, {"KodRef", drLines}});
        insertRow(db, "smetpok",
                  {{"KodSMETA", smeta}, {"KodPOK", 1}, {"ValuePOK", "12 месяцев"}, {"SortNom", 1}});
        act = insertRow(db, "akt",
                        {{"KodSMETA", smeta}, {"Nomer", 1}, {"Data", QDate(2025, 5, 1)}, {"Pay", 500}});
        // The act line refers to line1, so removing the estimate must also reach act lines through
        // KodAKT.
        insertRow(db, "aktrab", {{"KodAKT", act}, {"KodSMETA", smeta}, {"KodSR", line1}, {"Count", 1}});

        // What an open editor would have written provisionally: never touched by these commands.
        insertRow(db, "smetrab", {{"KodSMETA", 0}, {"KodRAB", 1}});
        // A NULL KodSMETA is as provisional as a 0 one, and deletion must leave it.
        insertRow(db, "razd", {{"KodSMETA", QVariant()}, {"NameRAZD", "Черновик"}});
        // KodDR 0 with a real KodSMETA must survive both copy and removal.
        insertRow(db, "srindr", {{"KodSMETA", smeta}, {"KodDR", 0}, {"KodRef", line2}});
        insertRow(db, "aktrab", {{"KodAKT", 0}, {"KodSMETA", 0}, {"KodSR", line1}});
    }
};

struct CommandsFixture : ::testing::Test {
    test::ScratchDatabase db;
    ScriptedPrompts prompts;
    // Clears the tables, so rows left by earlier tests cannot shift numbering or counts.
    void SetUp() override {
        for (const char* t :
             {"smeta", "smetrab", "razd", "doprash", "srindr", "smetpok", "grafrab", "akt", "aktrab"})
            SQLDelete(*db, t, Condition(""));
    }
};

} // namespace

TEST_F(CommandsFixture, NextNumberCountsTheYearsCurrentEstimatesOnly) {
    EXPECT_EQ(nextEstimateNumber(*db, 2026), 1);
    insertRow(*db, "smeta", {{"Nomer", 4}, {"Data", QDate(2026, 1, 1)}});
    insertRow(*db, "smeta", {{"Nomer", 9}, {"Data", QDate(2026, 12, 31)}, {"Arh", true}});
    insertRow(*db, "smeta", {{"Nomer", 20}, {"Data", QDate(2025, 12, 31)}});
    // Only the current 2026 estimate, number 4, counts. The archived 9 and the 2025 number 20 are
    // ignored, giving 4 + 1 = 5.
    EXPECT_EQ(nextEstimateNumber(*db, 2026), 5);
}

TEST_F(CommandsFixture, CopyIsANewEstimateWhoseRowsPointAtTheCopies) {
    FullEstimate src(*db);
    // The largest current number in 2026 is 3, and the source is dated 2025, so the copy gets
    // number 4.
    insertRow(*db, "smeta", {{"Nomer", 3}, {"Data", QDate(2026, 2, 1)}});

    const qint64 copy = CopySmeta(*db, src.smeta, startDate, QDate(2026, 3, 17));
    ASSERT_GT(copy, 0);
    const QVariantMap head = readRow(*db, "smeta", copy);
    EXPECT_EQ(head.value("Nomer").toInt(), 4);
    EXPECT_EQ(head.value("Data").toString(), "2026-03-17");
    EXPECT_EQ(head.value("NameStroyki").toString(), QString::fromUtf8("Дом"));
    EXPECT_DOUBLE_EQ(head.value("Pay").toDouble(), 1000.5);
    EXPECT_EQ(head.value("VklNDS").toInt(), 1);
    // Locked and archived flags reset on the copy, while other header fields carry over.
    EXPECT_EQ(head.value("IsLocked").toInt(), 0);
    EXPECT_EQ(head.value("Arh").toInt(), 0);

    EXPECT_EQ(count(*db, "smetrab", copy), 3);
    EXPECT_EQ(count(*db, "razd", copy), 2);
    EXPECT_EQ(count(*db, "doprash", copy), 3);
    EXPECT_EQ(count(*db, "smetpok", copy), 1);
    EXPECT_EQ(count(*db, "grafrab", copy), 1);
    // Acts are not copied.
    EXPECT_EQ(count(*db, "akt", copy), 0);

    // Lines sit in the copied sections and the copied schedule row.
    const auto lines = readRows(
        *db,
        "select L.KodRAB, R.NameRAZD, R.KodSMETA as RazdSmeta, L.KodGRAFRAB, L.\"Count\""
        " from smetrab L left join razd R on R.KodRAZD=L.KodRAZD where L.KodSMETA=? order by L.SortNom",
        {copy});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].value("NameRAZD").toString(), QString::fromUtf8("Фундамент"));
    EXPECT_EQ(lines[0].value("RazdSmeta").toLongLong(), copy);
    EXPECT_DOUBLE_EQ(lines[0].value("Count").toDouble(), 2.5);
    EXPECT_EQ(SQLCount(*db, "grafrab",
                       Condition("KodGRAFRAB=? and KodSMETA=?", {lines[0].value("KodGRAFRAB"), copy})),
              1);
    EXPECT_EQ(lines[1].value("RazdSmeta").toLongLong(), copy);
    EXPECT_EQ(lines[2].value("NameRAZD"), QVariant());
    // Exactly one copied section has its parent among the copy's own sections.
    EXPECT_EQ(
        SQLCount(*db, "razd",
                 Condition("KodSMETA=? and ParentKodRAZD in (select KodRAZD from razd where KodSMETA=?)",
                           {copy, copy})),
        1);

    // Base sets: kind 3 keeps its work type, kind 5 its lines' copies (the stale member is dropped),
    // kind 10 the copy of the calculation it sums.
    const auto base =
        readRows(*db,
                 "select D.TipDR, R.KodRef, R.KodSMETA from srindr R inner join doprash D on D.KodDR=R.KodDR"
                 " where D.KodSMETA=? order by D.TipDR, R.KodSRINDR",
                 {copy});
    // Four base rows: one of kind 3, two of kind 5 (without the stale member), and one of kind 10.
    // Ordering by TipDR puts kind 3 first.
    ASSERT_EQ(base.size(), 4u);
    for (const QVariantMap& r : base)
        EXPECT_EQ(r.value("KodSMETA").toLongLong(), copy);
    EXPECT_EQ(base[0].value("KodRef").toLongLong(), 4);
    for (int i : {1, 2}) {
        const qint64 member = base[i].value("KodRef").toLongLong();
        // Each kind-5 member must be a line of the copy, not of the source.
        EXPECT_EQ(SQLCount(*db, "smetrab", Condition("KodSR=? and KodSMETA=?", {member, copy})), 1);
    }
    EXPECT_EQ(SQLCount(*db, "doprash",
                       Condition("KodDR=? and KodSMETA=? and TipDR=5", {base[3].value("KodRef"), copy})),
              1);

    // The source and the provisional rows are as they were.
    EXPECT_EQ(count(*db, "smetrab", src.smeta), 3);
    // The source keeps all three members, stale one included.
    EXPECT_EQ(SQLCount(*db, "srindr", Condition("KodDR=? ", {src.drLines})), 3);
    EXPECT_EQ(SQLCount(*db, "smetrab", Condition("KodSMETA=0")), 1);
    EXPECT_EQ(SQLCount(*db, "srindr", Condition("KodDR=0")), 1);
}

TEST_F(CommandsFixture, CopyOfNothingMakesNothing) {
    // An unknown key and key 0 both return 0 and insert nothing.
    EXPECT_EQ(CopySmeta(*db, 12345, startDate, startDate), 0);
    EXPECT_EQ(CopySmeta(*db, 0, startDate, startDate), 0);
    EXPECT_EQ(SQLCount(*db, "smeta", ""), 0);
}

TEST_F(CommandsFixture, DeleteArchivesFirstRemovesSecondAndRestoreClearsArh) {
    FullEstimate src(*db);

    // Declined: nothing changes.
    prompts.answerNext(Answer::No);
    // Declined: the command returns false and Arh stays 0.
    EXPECT_FALSE(DeleteSmeta(*db, prompts, DeleteMode::Delete, src.smeta));
    EXPECT_EQ(readRow(*db, "smeta", src.smeta).value("Arh").toInt(), 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    // The question is built from the estimate's number and date.
    EXPECT_EQ(prompts.asked()[0].text, archiveEstimateQuestion(7, QDate(2025, 4, 1)));
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Confirmation);

    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteSmeta(*db, prompts, DeleteMode::Delete, src.smeta));
    EXPECT_EQ(readRow(*db, "smeta", src.smeta).value("Arh").toInt(), 1);

    // Restoring asks nothing; restoring a current estimate does nothing.
    prompts.clear();
    // Restore clears Arh without asking. A second restore finds nothing archived and returns
    // false.
    EXPECT_TRUE(DeleteSmeta(*db, prompts, DeleteMode::Restore, src.smeta));
    EXPECT_FALSE(DeleteSmeta(*db, prompts, DeleteMode::Restore, src.smeta));
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(readRow(*db, "smeta", src.smeta).value("Arh").toInt(), 0);

    prompts.answerNext(Answer::Yes);
    ASSERT_TRUE(DeleteSmeta(*db, prompts, DeleteMode::Delete, src.smeta));
    prompts.clear();
    prompts.answerNext(Answer::Yes);
    // The estimate is archived, so this Delete removes it, asking one question that counts its
    // dependents.
    ASSERT_TRUE(DeleteSmeta(*db, prompts, DeleteMode::Delete, src.smeta));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, removeEstimateQuestion(7, QDate(2025, 4, 1), {3, 1}));
    EXPECT_TRUE(prompts.asked()[0].text.contains(QString::fromUtf8("акты выполненных работ по ней (1)")));

    EXPECT_TRUE(readRow(*db, "smeta", src.smeta).isEmpty());
    // Every dependent table is emptied of the estimate's rows.
    for (const char* t : {"smetrab", "razd", "doprash", "srindr", "smetpok", "grafrab", "akt", "aktrab"})
        EXPECT_EQ(count(*db, t, src.smeta), 0) << t;
    // Act lines are removed by their act key too.
    EXPECT_EQ(SQLCount(*db, "aktrab", Condition("KodAKT=?", {src.act})), 0);
    // An open editor's provisional rows survive.
    EXPECT_EQ(SQLCount(*db, "smetrab", Condition("KodSMETA=0")), 1);
    EXPECT_EQ(SQLCount(*db, "razd", Condition("KodSMETA is NULL")), 1);
    EXPECT_EQ(SQLCount(*db, "aktrab", Condition("KodAKT=0")), 1);

    // Deleting a removed estimate returns false.
    EXPECT_FALSE(DeleteSmeta(*db, prompts, DeleteMode::Delete, src.smeta)); // gone
}

TEST_F(CommandsFixture, DeleteActRemovesItsLinesAfterTheQuestion) {
    FullEstimate src(*db);
    prompts.answerNext(Answer::No);
    EXPECT_FALSE(DeleteAkt(*db, prompts, DeleteMode::Delete, src.act));
    EXPECT_EQ(SQLCount(*db, "akt", ""), 1);
    // The question is built from the act's number and date.
    EXPECT_EQ(prompts.asked().back().text, removeActQuestion(1, QDate(2025, 5, 1)));

    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteAkt(*db, prompts, DeleteMode::Delete, src.act));
    EXPECT_EQ(SQLCount(*db, "akt", ""), 0);
    EXPECT_EQ(SQLCount(*db, "aktrab", Condition("KodAKT=?", {src.act})), 0);
    // The provisional act line with KodAKT 0 survives.
    EXPECT_EQ(SQLCount(*db, "aktrab", Condition("KodAKT=0")), 1);
    // The estimate's own lines are untouched by removing its act.
    EXPECT_EQ(count(*db, "smetrab", src.smeta), 3);
}

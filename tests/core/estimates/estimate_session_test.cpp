/*
 * Tests EstimateSession across an editing sitting: the defaults and numbering of a new estimate,
 * saving and cancelling with the provisional child rows it creates (KodSMETA 0), line field
 * handlers, line deletion behind prompts, closing questions, and the single transaction around
 * recalculation and save. addChildren adds one row to each child table through the session or
 * directly with KodSMETA 0, and provisionalRows counts the rows still waiting for an estimate key.
 * Tests end by checking that this count is back to zero after save or cancel.
 */
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateSession.h"

#include "core/db/LibSQL.h"

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

// Tables whose rows belong to an estimate through KodSMETA; addChildren leaves exactly one row in
// each.
const char* const childTables[] = {"smetrab", "doprash", "razd", "smetpok", "srindr", "grafrab"};

qint64 provisionalRows(Database& db) {
    qint64 n = 0;
    for (const char* table : childTables)
        n += SQLCount(db, table, "KodSMETA is NULL or KodSMETA=0");
    // srindr is counted twice: once for rows with no estimate key, once for rows with no
    // calculation key.
    return n + SQLCount(db, "srindr", "KodDR is NULL or KodDR=0");
}

// What an editor adds in one sitting: a line, a section, a characteristic, a schedule row and an
// additional calculation of kind 5 over the estimate's stored lines.
void addChildren(EstimateSession& s, qint64 kodRab) {
    Database& db = s.database();
    // The line goes into section 0 and is posted as a provisional row.
    QVariantMap line = s.newLine(kodRab, 0);
    s.postLine(line);
    insertRow(db, "razd", {{"KodSMETA", 0}, {"NomerRAZD", 1}, {"NameRAZD", "r"}});
    insertRow(db, "smetpok", {{"KodSMETA", 0}, {"KodPOK", 1}, {"SortNom", 1}});
    insertRow(db, "grafrab", {{"KodSMETA", 0}, {"Nomer", 1}, {"NameGRAFRAB", "g"}});
    // editDopRasch(0, 0) starts a new additional calculation. Every base candidate offered for
    // kind 5 is ticked, so the 10% applies to all of the estimate's lines.
    auto dr = s.editDopRasch(0, 0);
    ASSERT_TRUE(dr.has_value());
    dr->setValue("NameDR", "surcharge");
    dr->setValue("ShowProcent", true);
    dr->setValue("Procent", 10.0);
    for (const BaseCandidate& c : dr->setKind(5))
        dr->setBaseMember(c.key, true);
    // save takes its own prompt source; a fresh ScriptedPrompts is used here.
    ScriptedPrompts prompts;
    ASSERT_TRUE(dr->save(prompts));
}

} // namespace

TEST(EstimateSession, NewEstimateDefaultsAndNumberOfTheYear) {
    // Of the 2026 estimates numbered 1, 4 and 7 (archived), the new number is 5. Neither 7 nor the
    // 2025 number 9 counts.
    EstimateFixture f; // its estimate is number 1 of 2026
    insertRow(*f.db, "smeta", {{"Nomer", 7}, {"Data", QDate(2026, 12, 31)}, {"Arh", true}});
    insertRow(*f.db, "smeta", {{"Nomer", 9}, {"Data", QDate(2025, 6, 1)}, {"Arh", false}});
    insertRow(*f.db, "smeta", {{"Nomer", 4}, {"Data", QDate(2026, 1, 1)}});

    auto s = EstimateSession::open(*f.db, f.prompts, 0, 0,
                                   {QDate(2026, 5, 1), QDate(2026, 5, 2), QSize(1921, 1080)});
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isNew());
    EXPECT_EQ(s->value("Nomer").toInt(), 5);
    // Data takes the second of the two dates passed.
    EXPECT_EQ(s->value("Data").toDate(), QDate(2026, 5, 2));
    EXPECT_EQ(s->value("SmetWindowTop").toInt(), 265);
    EXPECT_EQ(s->value("SmetWindowLeft").toInt(), 636); // 635.5 to even
    EXPECT_EQ(s->value("TipStavkiNDS").toInt(), 1);
    EXPECT_TRUE(s->value("VklNDS").toBool());
    EXPECT_TRUE(s->value("PodborShowing").toBool());
    EXPECT_FALSE(s->headerChanged());

    auto first = EstimateSession::open(*f.db, f.prompts, 0, 0,
                                       {QDate(2030, 1, 1), QDate(2030, 1, 1), QSize(650, 550)});
    // No estimate exists in 2030, so numbering starts at 1.
    EXPECT_EQ(first->value("Nomer").toInt(), 1);
    // A stored estimate whose key is missing cannot be opened, and the call yields nullptr.
    EXPECT_EQ(EstimateSession::open(*f.db, f.prompts, 1, 12345), nullptr);
}

TEST(EstimateSession, SaveAndCancelOfANewEstimate) {
    for (bool keep : {true, false}) {
        EstimateFixture f;
        const qint64 item = f.item(100);
        auto s = EstimateSession::open(*f.db, f.prompts, 0, 0);
        addChildren(*s, item);
        s->setValue("NameStroyki", "object");
        EXPECT_TRUE(s->hasProvisionalRows());
        // Trace: one line at price 100 gives Itogo 100, and the 10% calculation gives ProchRash
        // 10. Pay stored on save is 110.
        s->CalcSmeta();
        EXPECT_DOUBLE_EQ(s->value("Itogo").toDouble(), 100);
        EXPECT_DOUBLE_EQ(s->value("ProchRash").toDouble(), 10);
        if (keep) {
            const qint64 key = s->save();
            // Saving a new estimate creates a new smeta row and moves every child row onto its
            // key.
            EXPECT_GT(key, f.kodSmeta);
            EXPECT_EQ(readRow(*f.db, "smeta", key).value("NameStroyki").toString(), "object");
            EXPECT_DOUBLE_EQ(readRow(*f.db, "smeta", key).value("Pay").toDouble(), 110);
            for (const char* table : childTables)
                EXPECT_EQ(SQLCount(*f.db, table, {"KodSMETA=?", {key}}), 1) << table;
        } else {
            // Cancel removes the provisional child rows, and only the fixture's own estimate
            // remains.
            s->cancel();
            for (const char* table : childTables)
                EXPECT_EQ(SQLCount(*f.db, table, ""), 0) << table;
            EXPECT_EQ(SQLCount(*f.db, "smeta", ""), 1);
        }
        EXPECT_EQ(provisionalRows(*f.db), 0);
        EXPECT_FALSE(s->hasProvisionalRows());
    }
}

TEST(EstimateSession, SaveAndCancelOfAStoredEstimate) {
    for (bool keep : {true, false}) {
        EstimateFixture f;
        const qint64 item = f.item(100);
        // A stored line with Count 2 at 100, so the calculation writes Pay 200 to it directly.
        const qint64 stored = f.line(item, 2);
        auto s = EstimateSession::open(*f.db, f.prompts, 1, f.kodSmeta);
        ASSERT_TRUE(s);
        addChildren(*s, item);
        s->setValue("RaschNDS", true);
        EXPECT_TRUE(s->headerChanged());
        s->CalcSmeta();
        // The calculation wrote the stored line at once; the header waits for "Записать".
        EXPECT_DOUBLE_EQ(f.lineValue(stored, "Pay"), 200);
        EXPECT_DOUBLE_EQ(f.header().value("Itogo").toDouble(), 0);
        // In the session, Itogo is 200 from the stored line plus 100 from the new one.
        EXPECT_DOUBLE_EQ(s->value("Itogo").toDouble(), 300);
        if (keep) {
            EXPECT_EQ(s->save(), f.kodSmeta);
            EXPECT_DOUBLE_EQ(f.header().value("Itogo").toDouble(), 300);
            EXPECT_TRUE(f.header().value("RaschNDS").toBool());
            // The stored line and the newly posted one.
            EXPECT_EQ(SQLCount(*f.db, "smetrab", {"KodSMETA=?", {f.kodSmeta}}), 2);
            EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodSMETA=?", {f.kodSmeta}}), 1);
        } else {
            s->cancel();
            EXPECT_FALSE(s->headerChanged());
            EXPECT_FALSE(f.header().value("RaschNDS").toBool());
            EXPECT_EQ(SQLCount(*f.db, "smetrab", ""), 1);
            // The base row of the dropped calculation carried the estimate's key; it goes too.
            EXPECT_EQ(SQLCount(*f.db, "srindr", ""), 0);
            // Cancel does not undo the direct write to the stored line.
            EXPECT_DOUBLE_EQ(f.lineValue(stored, "Pay"), 200);
        }
        EXPECT_EQ(provisionalRows(*f.db), 0);
    }
}

TEST(EstimateSession, LineFieldHandlers) {
    EstimateFixture f;
    // An item priced 12.5 in unit 3; the line is created in section 4.
    const qint64 item = f.item(12.5, 0, 1, 0, 0, /*kodEI*/ 3);
    auto s = EstimateSession::open(*f.db, f.prompts, 1, f.kodSmeta);

    QVariantMap line = s->newLine(item, 4);
    EXPECT_EQ(line.value("KodEI").toInt(), 3);
    EXPECT_DOUBLE_EQ(line.value("PayInPrice").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(line.value("Pay").toDouble(), 12.5);
    EXPECT_EQ(line.value("KodRAZD").toInt(), 4);
    // The estimate has no lines yet, so the first gets SortNom 1.
    EXPECT_EQ(line.value("SortNom").toInt(), 1);

    line["Count"] = 0.333;
    s->qrSmetRabCountChange(line);
    // 0.333 × 12.5 = 4.1625.
    EXPECT_DOUBLE_EQ(line.value("Pay").toDouble(), 4.1625); // not rounded while editing
    line["Count"] = 0.0;
    // A zero count leaves Pay as it was.
    s->qrSmetRabCountChange(line);
    EXPECT_DOUBLE_EQ(line.value("Pay").toDouble(), 4.1625);

    // With RuchEdit set, changing the item keeps the manually entered price rather than taking the
    // new item's price of 99.
    line["RuchEdit"] = true;
    line["PayInPrice"] = 1.0;
    line["KodRAB"] = f.item(99);
    s->qrSmetRabKodRABChange(line);
    EXPECT_DOUBLE_EQ(line.value("PayInPrice").toDouble(), 1.0);

    const qint64 key = s->postLine(line);
    EXPECT_EQ(readRow(*f.db, "smetrab", key).value("KodSMETA").toInt(), 0);
    // The posted line counts, so the next new line gets SortNom 2.
    EXPECT_EQ(s->newLine(item, 0).value("SortNom").toInt(), 2);
}

TEST(EstimateSession, DeletingALine) {
    EstimateFixture f;
    const qint64 item = f.item(100);
    const qint64 a = f.line(item, 1);
    const qint64 b = f.line(item, 1);
    const qint64 dr = f.dopRasch(5, 10);
    // Both lines are bases of one calculation, and b also has an act row.
    f.base(dr, a);
    f.base(dr, b);
    insertRow(*f.db, "aktrab", {{"KodAKT", 1}, {"KodSMETA", f.kodSmeta}, {"KodSR", b}, {"Count", 1.0}});
    auto s = EstimateSession::open(*f.db, f.prompts, 1, f.kodSmeta);

    // No answer has been scripted, and the line is kept.
    EXPECT_FALSE(s->deleteLine(a)); // "No" is the safe answer
    f.prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(s->deleteLine(a));
    EXPECT_TRUE(readRow(*f.db, "smetrab", a).isEmpty());
    // Deleting the line also drops its base rows.
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodRef=?", {a}}), 0);

    f.prompts.clear();
    // A line referred to by an act is refused with a single warning and no question.
    EXPECT_FALSE(s->deleteLine(b)); // an act refers to it
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].kind, MessageKind::Warning);
    EXPECT_FALSE(readRow(*f.db, "smetrab", b).isEmpty());
}

TEST(EstimateSession, ClosingQuestions) {
    using A = EstimateSession::CloseAction;
    EstimateFixture f;
    const qint64 item = f.item(100);
    f.line(item, 1);
    auto s = EstimateSession::open(*f.db, f.prompts, 1, f.kodSmeta);

    // The argument selects the recalculation question. With nothing changed, closing discards
    // without asking.
    EXPECT_EQ(s->closeQuery(false), A::Discard); // nothing changed: no question
    EXPECT_TRUE(f.prompts.asked().empty());

    // A stored estimate with a new line asks, even with its header unchanged.
    QVariantMap line = s->newLine(item, 0);
    s->postLine(line);
    f.prompts.answerNext(Answer::Yes);
    EXPECT_EQ(s->closeQuery(false), A::Save);
    EXPECT_EQ(f.prompts.asked().back().text, SessionText::saveChangesQuestion());

    s->setCalculationDataChanged(true);
    f.prompts.answerNext(Answer::Cancel);
    // With calculation data changed, the recalculation question is asked: Cancel keeps the window
    // open and Yes chooses Save.
    EXPECT_EQ(s->closeQuery(true), A::StayOpen);
    f.prompts.answerNext(Answer::Yes);
    EXPECT_EQ(s->closeQuery(true), A::Save);
    EXPECT_EQ(f.prompts.asked().back().text, SessionText::recalculateQuestion());
    s->save(); // recalculates as asked, in the transaction that stores the totals
    EXPECT_FALSE(s->calculationDataChanged());
    // Trace: the stored line of 100 plus the posted line of 100 gives 200, both in the session and
    // in the stored row.
    EXPECT_DOUBLE_EQ(s->value("Itogo").toDouble(), 200);
    EXPECT_DOUBLE_EQ(f.header().value("Itogo").toDouble(), 200);

    // A new estimate is never asked about on "Закрыть".
    auto fresh = EstimateSession::open(*f.db, f.prompts, 0, 0);
    fresh->setValue("NameStroyki", "x");
    f.prompts.clear();
    EXPECT_EQ(fresh->closeQuery(false), A::Discard);
    EXPECT_TRUE(f.prompts.asked().empty());
}

// The recalculation on closing and the tool's recalc store lines, additional calculations and
// totals in one transaction: when the last write (the estimate row) fails, nothing is changed.
TEST(EstimateSession, RecalculationAndSaveAreOneTransaction) {
    for (const bool throughTheClosingQuestion : {true, false}) {
        SCOPED_TRACE(throughTheClosingQuestion ? "closing question" : "recalculateAndSave");
        EstimateFixture f;
        const qint64 line = f.line(f.item(100), 2);
        const qint64 dr = f.dopRasch(1, 10);
        // The trigger aborts any update of smeta, so the last write of the save fails.
        f.db->execScript("create trigger refuse before update on smeta begin "
                         "select raise(abort, 'refused'); end");
        auto s = EstimateSession::open(*f.db, f.prompts, 1, f.kodSmeta);
        const QVariantMap shown = s->header();
        if (throughTheClosingQuestion) {
            s->setCalculationDataChanged(true);
            f.prompts.answerNext(Answer::Yes);
            ASSERT_EQ(s->closeQuery(true), EstimateSession::CloseAction::Save);
            EXPECT_THROW(s->save(), Error);
            // The flag stays set, so a retry recalculates again.
            EXPECT_TRUE(s->calculationDataChanged());
        } else {
            EXPECT_THROW(s->recalculateAndSave(), Error);
        }
        // After the failure no transaction is left open, the line and calculation amounts are
        // still 0, and the session's header equals what was shown before.
        EXPECT_FALSE(f.db->inTransaction());
        EXPECT_DOUBLE_EQ(f.lineValue(line, "Pay"), 0);
        EXPECT_DOUBLE_EQ(f.drPay(dr), 0);
        EXPECT_EQ(s->header(), shown);

        // Once the row can be written, the same command stores everything.
        f.db->execScript("drop trigger refuse");
        if (throughTheClosingQuestion)
            s->save();
        else
            EXPECT_TRUE(s->recalculateAndSave());
        // Trace: Count 2 at 100 gives Pay 200, the kind 1 calculation at 10% gives 20, and Itogo
        // is 200.
        EXPECT_DOUBLE_EQ(f.lineValue(line, "Pay"), 200);
        EXPECT_DOUBLE_EQ(f.drPay(dr), 20);
        EXPECT_DOUBLE_EQ(f.header().value("Itogo").toDouble(), 200);
    }
}

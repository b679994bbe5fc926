/*
 * Tests the additional calculations of an estimate: the text describing one, its sum code and
 * report name, and the DopRaschEdit session with its base set in srindr, saving, cancelling,
 * deleting and closing. The tests show that ticking a base member writes its srindr row at once,
 * with KodDR 0 while the calculation is still new. Save binds those rows to the new key and cancel
 * drops them. Changing the kind empties the base set straight away, even for a stored calculation
 * whose dialog is then cancelled.
 */
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/EstimateFixture.h"
#include "support/CaseTrace.h"

#include "core/db/LibSQL.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zarbin;
using zarbin::test::EstimateFixture;

// Descriptions use the locale's decimal separator, so the test runs under a Russian locale and
// expects commas.
TEST(AdditionalCalculations, SpRaschWithTheLocalesSeparator) {
    test::LocaleGuard russian("ru_RU");
    struct Case {
        int tip;
        double procent;
        int oper;
        double koef;
        const char* expected;
    };
    // KodOper 1 to 4 append +, -, * or / followed by KoefOper; kind 2 gets no follow-up text, and
    // kind 11 gets no text at all.
    const Case cases[] = {
        {5, 7.5, 3, 1.2, "7,5 % от табл. сметы * 1,2"},
        {1, 10, 0, 5, "10 % от итого"},
        {9, 2.25, 4, 3, "2,25 % от от доп. расчетов / 3"},
        {10, 0, 2, 0.5, "сумма по доп расчетам - 0,5"},
        {8, 0, 1, 100, "сумма по виду работ + 100"},
        {2, 0, 1, 10, "сумма"},
        {11, 5, 1, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const QVariantMap row{
            {"TipDR", c.tip}, {"Procent", c.procent}, {"KodOper", c.oper}, {"KoefOper", c.koef}};
        EXPECT_EQ(SpRasch(row).toStdString(), c.expected);
    }
}

TEST(AdditionalCalculations, SumKodAndReportName) {
    // With ShowProcent false the code is 0 whatever VichestIzItoga holds; with it true,
    // VichestIzItoga chooses between 2 and 1.
    EXPECT_EQ(SumKod({{"ShowProcent", false}, {"VichestIzItoga", true}}), 0);
    EXPECT_EQ(SumKod({{"ShowProcent", true}, {"VichestIzItoga", false}}), 1);
    EXPECT_EQ(SumKod({{"ShowProcent", true}, {"VichestIzItoga", true}}), 2);

    // Runs of spaces split words, which are joined without spaces; with two or more words each
    // starts with a capital, a single word keeps its case, and blanks give an empty name.
    const std::pair<const char*, const char*> names[] = {
        {"  накладные   расходы  подрядчика ", "НакладныеРасходыПодрядчика"},
        {"скидка", "скидка"},
        {"a b", "AB"},
        {"   ", ""},
    };
    for (const auto& [typed, expected] : names)
        EXPECT_EQ(normaliseNameInREP(QString::fromUtf8(typed)), QString::fromUtf8(expected));
}

TEST(AdditionalCalculations, NewCalculationSaveBindsItsBaseSetAndCancelDropsIt) {
    EstimateFixture f;
    const qint64 l1 = f.line(f.item(100), 1);
    f.line(f.item(200), 1);
    // A stored calculation at SortNom 4 makes the next new one 5.
    f.dopRasch(2, 0, {{"SortNom", 4}});

    // A calculation key of 0 opens an edit for a new, unsaved calculation.
    auto dr = DopRaschEdit::open(*f.db, f.kodSmeta, 0, 0);
    ASSERT_TRUE(dr);
    EXPECT_EQ(dr->value("SortNom").toInt(), 5);
    EXPECT_EQ(dr->value("TipDR").toInt(), 2);
    // setKind returns the members that may form the base; for kind 6 those are the estimate's two
    // lines.
    const auto candidates = dr->setKind(6);
    ASSERT_EQ(candidates.size(), 2u);
    dr->setBaseMember(l1, true);
    dr->setBaseMember(l1, true); // checking twice keeps one row
    // Before saving, the ticked member's row carries KodDR 0.
    EXPECT_EQ(SQLCount(*f.db, "srindr", "KodDR=0"), 1);

    // Without a description save refuses and shows the emptyDescription text.
    EXPECT_FALSE(dr->save(f.prompts)); // no description
    EXPECT_EQ(f.prompts.asked().back().text, DopRaschText::emptyDescription());
    dr->setValue("NameDR", "  base  ");
    dr->setValue("VichestIzItoga", true); // meaningless without ShowProcent
    // The padded description is accepted, and the saved row has VichestIzItoga false.
    ASSERT_TRUE(dr->save(f.prompts));
    EXPECT_GT(dr->kodDR(), 0);
    EXPECT_FALSE(readRow(*f.db, "doprash", dr->kodDR()).value("VichestIzItoga").toBool());
    // The provisional base row is now bound to the new key.
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodDR=?", {dr->kodDR()}}), 1);
    f.calc();
    // Kind 6 sums its base lines, and only l1 at 100 is ticked.
    EXPECT_DOUBLE_EQ(f.drPay(dr->kodDR()), 100);

    auto other = DopRaschEdit::open(*f.db, f.kodSmeta, 0, 0);
    other->setKind(3);
    other->setBaseMember(1, true);
    // Cancelling a new calculation drops its provisional base row, so only the saved calculation's
    // row remains.
    other->cancel();
    EXPECT_EQ(SQLCount(*f.db, "srindr", "KodDR=0 or KodDR is NULL"), 0);
    EXPECT_EQ(SQLCount(*f.db, "srindr", ""), 1);
}

TEST(AdditionalCalculations, ChangingTheKindEmptiesTheBaseSet) {
    EstimateFixture f;
    const qint64 dr = f.dopRasch(3, 10);
    f.base(dr, 1);
    f.base(dr, 2);
    // A stored key opens that calculation with its base set already ticked.
    auto edit = DopRaschEdit::open(*f.db, f.kodSmeta, 1, dr);
    ASSERT_TRUE(edit);

    // Work types 1 and 2 show as ticked because of the two srindr rows above.
    auto types = edit->baseCandidates();
    ASSERT_GE(types.size(), 2u);
    EXPECT_TRUE(types[0].checked);
    EXPECT_TRUE(types[1].checked);

    edit->setKind(5);
    // The stored base rows are deleted by the kind change itself, before any save.
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodDR=?", {dr}}), 0);
    for (const BaseCandidate& c : edit->setKind(3))
        EXPECT_FALSE(c.checked);

    // Changes to the base of a stored calculation stay even when its dialog is cancelled.
    edit->setBaseMember(types[0].key, true);
    edit->cancel();
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodDR=?", {dr}}), 1);
    // A key that names no calculation opens nothing.
    EXPECT_FALSE(DopRaschEdit::open(*f.db, f.kodSmeta, 1, 999999));
}

// Whatever was ticked under another kind never shows (or counts) once the kind changes back: work
// type keys and line keys are both small numbers and would be read as each other.
TEST(AdditionalCalculations, EveryKindChangeEmptiesTheBaseSet) {
    // Each path is a sequence of kinds: the first is stored, and the rest are switched to in
    // order, ticking every offered member at each step.
    const std::vector<int> paths[] = {{5, 3, 5}, {3, 5, 3}, {3, 4, 3}, {5, 6, 5}, {9, 3, 9}, {5, 1, 3, 5}};
    for (const std::vector<int>& path : paths) {
        SCOPED_TRACE(::testing::PrintToString(path));
        // Each path gets a fresh fixture; three lines and a kind-2 calculation give the kinds
        // members to offer.
        EstimateFixture f;
        const qint64 item = f.item(100);
        for (int i = 0; i < 3; ++i)
            f.line(item, 1);
        f.dopRasch(2, 0);
        const qint64 dr = f.dopRasch(path.front(), 10);
        auto edit = DopRaschEdit::open(*f.db, f.kodSmeta, 1, dr);
        ASSERT_TRUE(edit);
        for (size_t step = 1; step < path.size(); ++step) {
            for (const BaseCandidate& c : edit->setKind(path[step])) {
                EXPECT_FALSE(c.checked) << "kind " << path[step];
                edit->setBaseMember(c.key, true);
            }
        }
        ASSERT_TRUE(edit->save(f.prompts));
        const qint64 ticked = SQLCount(*f.db, "srindr", {"KodDR=?", {dr}});
        const qint64 offered = qint64(edit->baseCandidates().size());
        EXPECT_EQ(ticked, offered); // only the members ticked under the last kind
        // And changing away once more leaves nothing of it checked.
        for (const BaseCandidate& c : edit->setKind(path[path.size() - 2]))
            EXPECT_FALSE(c.checked);
    }
}

TEST(AdditionalCalculations, SwitchingToATypedAmountClearsTheFollowUpStep) {
    EstimateFixture f;
    // Kind 1 with a step that multiplies by 2, to be switched to the typed-amount kind 2.
    const qint64 dr = f.dopRasch(1, 10, {{"KodOper", 3}, {"KoefOper", 2.0}});
    auto edit = DopRaschEdit::open(*f.db, f.kodSmeta, 1, dr);
    edit->setKind(2);
    edit->setValue("Pay", 50.0);
    ASSERT_TRUE(edit->save(f.prompts));
    const QVariantMap row = readRow(*f.db, "doprash", dr);
    // Save cleared KodOper and kept the typed amount.
    EXPECT_EQ(row.value("KodOper").toInt(), 0);
    EXPECT_DOUBLE_EQ(row.value("Pay").toDouble(), 50);
}

TEST(AdditionalCalculations, DeletingACalculation) {
    EstimateFixture f;
    const qint64 a = f.dopRasch(3, 10, {{"NameDR", "a"}});
    f.base(a, 1);
    const qint64 sum = f.dopRasch(10, 0);
    f.base(sum, a);
    const qint64 lines = f.dopRasch(5, 0);
    f.base(lines, a); // the same number as a line key: not a reference to the calculation

    // With no answer queued the question is declined, so nothing is deleted and the call returns
    // false.
    EXPECT_FALSE(deleteDopRasch(*f.db, f.prompts, a));
    EXPECT_EQ(f.prompts.asked().back().text, DopRaschText::deleteQuestion("a"));
    f.prompts.answerNext(Answer::Yes);
    // With Yes the calculation goes, together with its own base rows and the row of the kind-10
    // sum that named it.
    EXPECT_TRUE(deleteDopRasch(*f.db, f.prompts, a));
    EXPECT_TRUE(readRow(*f.db, "doprash", a).isEmpty());
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodDR=?", {a}}), 0);
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodDR=?", {sum}}), 0);
    // The kind-5 row holding the same number stays, because for that kind the number is a line
    // key.
    EXPECT_EQ(SQLCount(*f.db, "srindr", {"KodDR=?", {lines}}), 1);
}

TEST(AdditionalCalculations, ClosingTheDialog) {
    EstimateFixture f;
    const qint64 dr = f.dopRasch(1, 10, {{"NameDR", "old"}});
    using R = DopRaschEdit::CloseResult;

    auto edit = DopRaschEdit::open(*f.db, f.kodSmeta, 1, dr);
    // An edit with no changes closes as Cancelled without asking anything.
    EXPECT_EQ(edit->close(f.prompts, false), R::Cancelled); // unchanged: no question
    EXPECT_TRUE(f.prompts.asked().empty());

    edit = DopRaschEdit::open(*f.db, f.kodSmeta, 1, dr);
    edit->setValue("NameDR", "new");
    EXPECT_EQ(edit->close(f.prompts, false), R::Cancelled); // "No"
    EXPECT_EQ(f.prompts.asked().back().text, DopRaschText::saveChangesQuestion());
    // Declining the save leaves the stored name as it was.
    EXPECT_EQ(readRow(*f.db, "doprash", dr).value("NameDR").toString(), "old");

    edit = DopRaschEdit::open(*f.db, f.kodSmeta, 1, dr);
    edit->setValue("NameDR", " ");
    f.prompts.answerNext(Answer::Yes);
    // Saying Yes with a blank description keeps the dialog open instead of saving.
    EXPECT_EQ(edit->close(f.prompts, false), R::StayOpen); // "Yes", but no description
    edit->setValue("NameDR", "new");
    // With a description present and the second argument true, close returns Saved and the new
    // name is stored.
    EXPECT_EQ(edit->close(f.prompts, true), R::Saved);
    EXPECT_EQ(readRow(*f.db, "doprash", dr).value("NameDR").toString(), "new");

    auto added = DopRaschEdit::open(*f.db, f.kodSmeta, 0, 0);
    added->setValue("NameDR", "x");
    f.prompts.clear();
    EXPECT_EQ(added->close(f.prompts, false), R::Cancelled); // a new one is not asked about
    EXPECT_TRUE(f.prompts.asked().empty());
}

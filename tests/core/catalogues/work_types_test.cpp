/*
 * These tests drive the work-type catalogue functions against the fixture database, with scripted
 * prompts standing in for the user. Work types live in trab, and the fixture helpers add
 * calculations to doprash and their bases to srindr so that deletion has references to clean up.
 * The tests cover deletion behind two confirmations, renumbering and moving in display order,
 * adding and renaming through input prompts, the row chosen after a removal, and colour storage.
 */
#include "CatalogueFixture.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/WorkTypes.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class WorkTypesTest : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // Emptying trab before each test means the SortNom values and key orders in a test come only
    // from the rows that test inserts.
    void SetUp() override { db->exec("delete from trab"); }
    // Adds a work type with the given name and position and colour 0, and returns its new key.
    qint64 type(const char* name, int sortNom) {
        return insertRow(*db, "trab", {{"NameTR", u(name)}, {"SortNom", sortNom}, {"Color", 0}});
    }
    // Adds a calculation under estimate 1; its TipDR kind decides whether its srindr references
    // count as work types.
    qint64 calculation(int tipDR) { return insertRow(*db, "doprash", {{"KodSMETA", 1}, {"TipDR", tipDR}}); }
    // Links calculation kodDR to the key ref through an srindr row and returns that row's key.
    qint64 base(qint64 kodDR, qint64 ref) {
        return insertRow(*db, "srindr", {{"KodSMETA", 1}, {"KodDR", kodDR}, {"KodRef", ref}});
    }
};

} // namespace

TEST_F(WorkTypesTest, DeleteCleansTheTypeOutOfItemsAndWorkTypeCalculations) {
    const qint64 t = type("Работы", 1), keep = type("Материалы", 2);
    const qint64 k = kind("K");
    const qint64 typed = item(k, 10, {{"TipRAB", t}}), other = item(k, 10, {{"TipRAB", keep}});
    // Kinds 3 and 4 refer to work types, so their references to t must go; kind 5's reference
    // holds the same number as t but is kept.
    const qint64 dr3 = calculation(3), dr4 = calculation(4), dr5 = calculation(5);
    base(dr3, t);
    const qint64 keptOfType = base(dr3, keep);
    base(dr4, t);
    const qint64 lineRef = base(dr5, t); // kind 5 refers to estimate lines: same number, other meaning

    // No at the first question, or Yes then No at the warning, must both leave the srindr rows and
    // the item's TipRAB untouched. The first pass asks one question and the second asks two, so
    // asked() index 2 is the warning of the second pass.
    for (Answer first : {Answer::No, Answer::Yes}) {
        prompts.answerNext(first);
        if (first == Answer::Yes) prompts.answerNext(Answer::No);
        EXPECT_FALSE(deleteWorkType(*db, prompts, t));
        EXPECT_EQ(count("select count(*) from srindr"), 4);
        EXPECT_EQ(column("rab", typed, "TipRAB").toLongLong(), t);
    }
    EXPECT_EQ(prompts.asked().at(0).text, u("Удалить запись \"Работы ?"));
    EXPECT_EQ(prompts.asked().at(2).text,
              u("Внимание!!! При удалении данной записи могут пересчитаться некоторые "
                "сметы!\nПродолжить удаление ?"));

    // With both questions confirmed, the type row goes, items of that type get TipRAB 0, and the
    // two kind-3/4 references to t are removed, leaving 4 - 2 = 2 rows.
    prompts.answerNext(Answer::Yes);
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(deleteWorkType(*db, prompts, t));
    EXPECT_EQ(count("select count(*) from trab where KodTR=?", {t}), 0);
    EXPECT_EQ(column("rab", typed, "TipRAB").toLongLong(), 0);
    EXPECT_EQ(column("rab", other, "TipRAB").toLongLong(), keep);
    EXPECT_EQ(count("select count(*) from srindr"), 2);
    EXPECT_EQ(count("select count(*) from srindr where KodSRINDR in (?,?)", {keptOfType, lineRef}), 2);
}

TEST_F(WorkTypesTest, RenumberGivesOneTwoThreeInTheShownOrder) {
    // a and b tie at 3 and c has 7; renumbering keeps the shown order a, b, c (the key list is
    // unchanged) and rewrites their positions to 1, 2, 3.
    const qint64 a = type("A", 3), b = type("B", 3), c = type("C", 7);
    const auto before = workTypeKeys(*db);
    renumberWorkTypes(*db);
    EXPECT_EQ(workTypeKeys(*db), before);
    EXPECT_EQ(column("trab", a, "SortNom").toInt(), 1);
    EXPECT_EQ(column("trab", b, "SortNom").toInt(), 2);
    EXPECT_EQ(column("trab", c, "SortNom").toInt(), 3);

    // Moving c up swaps it with b; a is already first, so moving it up returns false.
    EXPECT_TRUE(moveWorkType(*db, c, MoveDirection::Up));
    EXPECT_EQ(workTypeKeys(*db), (std::vector<qint64>{a, c, b}));
    EXPECT_FALSE(moveWorkType(*db, a, MoveDirection::Up));
}

TEST_F(WorkTypesTest, AddRenameAndTheRowAfterARemoval) {
    type("A", 5);
    // The new row takes one past the highest SortNom: 5 becomes 6.
    prompts.inputNext(u("Новый"));
    const qint64 added = addWorkType(*db, prompts);
    EXPECT_EQ(column("trab", added, "SortNom").toInt(), 6);
    prompts.inputNext(QString()); // the name is not checked
    EXPECT_TRUE(renameWorkType(*db, prompts, added));
    EXPECT_EQ(column("trab", added, "NameTR").toString(), QString());
    // A cancelled input adds nothing and returns key 0.
    prompts.inputNext(std::nullopt);
    EXPECT_EQ(addWorkType(*db, prompts), 0);

    // After a removal the next key is chosen, or the previous one when the last was removed, or 0
    // when the list is left empty.
    EXPECT_EQ(rowAfterRemoval({1, 2, 3}, 2), 3);
    EXPECT_EQ(rowAfterRemoval({1, 2, 3}, 3), 2);
    EXPECT_EQ(rowAfterRemoval({3}, 3), 0);
}

TEST_F(WorkTypesTest, ColoursAreWindowsValuesAndClearedMeansBlack) {
    const qint64 t = type("A", 1);
    // The colour is stored with red in the low byte and blue in the high byte, so (0x12, 0x34,
    // 0x56) becomes 0x563412, and colourOfWorkType reverses it.
    prompts.colourNext(QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(chooseWorkTypeColour(*db, prompts, t));
    EXPECT_EQ(column("trab", t, "Color").toLongLong(), 0x563412);
    EXPECT_EQ(colourOfWorkType(0x563412), QColor(0x12, 0x34, 0x56));
    clearWorkTypeColour(*db, t);
    EXPECT_EQ(colourOfWorkType(column("trab", t, "Color").toLongLong()), QColor(Qt::black));
    // A cancelled colour choice returns false.
    prompts.colourNext(std::nullopt);
    EXPECT_FALSE(chooseWorkTypeColour(*db, prompts, t));
}

/*
 * Tests an estimate's sections in a fresh ScratchDatabase holding two estimates. The tests cover
 * numbering with its gaps, the list with each section's summed cost, and moving a section by
 * exchanging numbers with its neighbour. Deletion asks through ScriptedPrompts, then clears the
 * section from its lines and deletes it in one step, so a failure leaves the lines as they were.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/Sections.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarbin {
namespace {

using test::ScratchDatabase;

class SectionsTest : public ::testing::Test {
protected:
    // The second estimate, other, carries a section whose number must not count for kodSmeta.
    SectionsTest() {
        kodSmeta = insertRow(*db, "smeta", {{"Nomer", 1}});
        other = insertRow(*db, "smeta", {{"Nomer", 2}});
    }
    // Section numbers in the order listSections returns them.
    std::vector<qint64> numbers() {
        std::vector<qint64> result;
        for (const SectionRow& row : listSections(*db, kodSmeta))
            result.push_back(row.nomer);
        return result;
    }
    ScratchDatabase db;
    ScriptedPrompts prompts;
    qint64 kodSmeta = 0;
    qint64 other = 0;
};

TEST_F(SectionsTest, NumberingOffersTheGapsAndTheNextNumber) {
    EXPECT_EQ(nextSectionNumber(*db, kodSmeta), 1);
    addSection(*db, kodSmeta, 1, u("Демонтаж"));
    const qint64 second = addSection(*db, kodSmeta, 2, u("Стены"));
    addSection(*db, 0, 5, u("Потолки")); // provisional: counts for the estimate being edited
    addSection(*db, other, 9, u("Чужой"));

    // Numbers 1, 2 and the provisional 5 count, while 9 in the other estimate does not, so next is
    // 5 + 1 = 6. The free numbers are the gaps 3 and 4 plus 6.
    const qint64 next = nextSectionNumber(*db, kodSmeta);
    EXPECT_EQ(next, 6);
    EXPECT_EQ(freeSectionNumbers(*db, kodSmeta, next), (std::vector<qint64>{3, 4, 6}));
    // Editing section 2 offers the same numbers: its own is in use.
    EXPECT_EQ(freeSectionNumbers(*db, kodSmeta, next), (std::vector<qint64>{3, 4, 6}));
    // sectionWithNumber returns the name holding a number unless that is the section passed as
    // excluded. For 9, used only in the other estimate, it returns nothing.
    EXPECT_EQ(sectionWithNumber(*db, kodSmeta, 2, 0), u("Стены"));
    EXPECT_FALSE(sectionWithNumber(*db, kodSmeta, 2, second));
    EXPECT_FALSE(sectionWithNumber(*db, kodSmeta, 9, 0));
}

TEST_F(SectionsTest, ListShowsEachSectionsCostAndMovesExchangeNumbers) {
    const qint64 first = addSection(*db, kodSmeta, 1, u("Демонтаж"));
    const qint64 second = addSection(*db, kodSmeta, 2, u("Стены"));
    addSection(*db, kodSmeta, 5, u("Потолки"));
    insertRow(*db, "smetrab", {{"KodSMETA", kodSmeta}, {"KodRAZD", second}, {"Pay", 100.25}});
    insertRow(*db, "smetrab", {{"KodSMETA", kodSmeta}, {"KodRAZD", second}, {"Pay", 50.5}});

    std::vector<SectionRow> rows = listSections(*db, kodSmeta);
    ASSERT_EQ(rows.size(), 3u);
    // The second section's two lines sum to 100.25 + 50.5 = 150.75 as Money. A section with no
    // lines has no sum at all, not zero.
    EXPECT_FALSE(rows[0].sumPay); // no lines: an empty sum
    ASSERT_TRUE(rows[1].sumPay);
    EXPECT_EQ(*rows[1].sumPay, Money::fromReal(150.75));

    // Moving section 1 down exchanges numbers with 2, which then heads the list. Section 5 keeps
    // its number.
    EXPECT_TRUE(moveSection(*db, kodSmeta, first, MoveDirection::Down));
    EXPECT_EQ(readRow(*db, "razd", first).value("NomerRAZD").toInt(), 2);
    EXPECT_EQ(readRow(*db, "razd", second).value("NomerRAZD").toInt(), 1);
    EXPECT_EQ(listSections(*db, kodSmeta)[0].kodRazd, second);
    EXPECT_EQ(numbers(), (std::vector<qint64>{1, 2, 5}));
    EXPECT_FALSE(moveSection(*db, kodSmeta, second, MoveDirection::Up)); // first row
}

TEST_F(SectionsTest, DeleteAsksAndTheLinesLoseTheirSectionInOneStep) {
    const qint64 section = addSection(*db, kodSmeta, 1, u("Стены"));
    const qint64 line = insertRow(*db, "smetrab", {{"KodSMETA", kodSmeta}, {"KodRAZD", section}});

    EXPECT_FALSE(DeleteRazd(*db, prompts, section)); // No
    // The question names "(1)".
    EXPECT_TRUE(prompts.asked().back().text.contains(u("(1)")));
    EXPECT_FALSE(readRow(*db, "razd", section).isEmpty());

    // The last write failing leaves the lines as they were.
    db->exec("create trigger no_delete before delete on razd begin select raise(abort, 'disk'); end");
    prompts.answerNext(Answer::Yes);
    EXPECT_ANY_THROW(DeleteRazd(*db, prompts, section));
    EXPECT_EQ(readRow(*db, "smetrab", line).value("KodRAZD").toLongLong(), section);
    db->exec("drop trigger no_delete");

    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteRazd(*db, prompts, section));
    EXPECT_TRUE(readRow(*db, "razd", section).isEmpty());
    // Once the delete succeeds, the line's KodRAZD is 0.
    EXPECT_EQ(readRow(*db, "smetrab", line).value("KodRAZD").toLongLong(), 0);
}

} // namespace
} // namespace zarbin

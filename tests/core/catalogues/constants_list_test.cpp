/*
 * Tests the constants catalogue. It checks which rows of the values table listShownConstants
 * returns, that built-in constants refuse deletion and card edits but still take new values, and
 * that the user's own constants are deleted after a warning question and checked on their card.
 * Each test gets a fresh ScratchDatabase and a ScriptedPrompts. The prompts supply queued answers
 * and inputs, and asked() logs every message shown.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/ConstantsList.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarbin {
namespace {

using test::ScratchDatabase;

class ConstantsListTest : public ::testing::Test {
protected:
    // Finds one row by key in the visible list, giving nullopt when the row is hidden or absent.
    // Tests use its truthiness to mean "listed".
    std::optional<ConstantRow> shown(qint64 kod) {
        for (const ConstantRow& row : listShownConstants(*db))
            if (row.kod == kod) return row;
        return std::nullopt;
    }
    ScratchDatabase db;
    ScriptedPrompts prompts;
};

TEST_F(ConstantsListTest, ListsWhatTheProgramDoesNotKeepForItselfByDescriptionOrName) {
    // The HIDE flag set to true keeps the row out of the list.
    const qint64 hidden = insertRow(*db, "values", {{"NAME", "NachPer"}, {"TIP", 1}, {"HIDE", true}});
    const qint64 fromReport = insertRow(*db, "values", {{"NAME", u("!Прораб")}, {"TIP", 1}}); // HIDE empty
    // A blank description makes displayName fall back to the name. Once updateConstant gives a
    // description, displayName shows it instead.
    const qint64 mine = addConstant(*db, u("Прораб"), "   ");

    EXPECT_FALSE(shown(hidden));
    ASSERT_TRUE(shown(fromReport));
    ASSERT_TRUE(shown(mine));
    EXPECT_EQ(shown(mine)->displayName(), u("Прораб"));
    EXPECT_EQ(shown(mine)->tip, 1);
    updateConstant(*db, mine, u("Прораб"), u("Фамилия прораба"));
    EXPECT_EQ(shown(mine)->displayName(), u("Фамилия прораба"));
}

TEST_F(ConstantsListTest, BuiltInConstantsKeepTheirPropertiesButTakeValues) {
    std::vector<ConstantRow> rows = listShownConstants(*db);
    // The scratch database must contain at least one built-in constant, so the ASSERT below stops
    // the test if none is listed.
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const ConstantRow& row) { return row.builtIn(); });
    ASSERT_NE(it, rows.end());
    const ConstantRow constant = *it;

    EXPECT_FALSE(deleteConstant(*db, prompts, constant));
    EXPECT_EQ(prompts.asked().back().text, u("Данную константу нельзя удалять!"));
    EXPECT_FALSE(mayOpenConstantCard(prompts, constant));
    EXPECT_EQ(prompts.asked().back().text, u("Нельзя изменять свойства данной константы!"));
    ASSERT_TRUE(shown(constant.kod));

    // The queued input answers the "Значение" prompt. A later nullopt input cancels the edit, and
    // editConstantValue then returns false.
    prompts.inputNext(u("ООО \"Ремстрой\""));
    EXPECT_TRUE(editConstantValue(*db, prompts, constant));
    EXPECT_EQ(shown(constant.kod)->value, u("ООО \"Ремстрой\""));
    EXPECT_EQ(prompts.inputPrompts().back(), u("Значение"));
    prompts.inputNext(std::nullopt);
    EXPECT_FALSE(editConstantValue(*db, prompts, constant));
}

TEST_F(ConstantsListTest, OwnConstantsAreDeletedAfterTheQuestionAndTheCardChecksItsFields) {
    const qint64 mine = addConstant(*db, u("Прораб"), u("Фамилия прораба"));
    // No answer is queued, so the question counts as No and nothing is deleted.
    EXPECT_FALSE(deleteConstant(*db, prompts, *shown(mine))); // No
    EXPECT_EQ(prompts.asked().back().text,
              u("Вы действительно хотите удалить константу \"Фамилия прораба\""));
    EXPECT_EQ(prompts.asked().back().kind, MessageKind::Warning);
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(deleteConstant(*db, prompts, *shown(mine)));
    EXPECT_FALSE(shown(mine));

    // The name is checked before the description, and whitespace alone counts as empty. The result
    // names the field that failed.
    EXPECT_EQ(checkConstantCard(prompts, " ", u("Описание")), ConstantCardField::Name);
    EXPECT_EQ(prompts.asked().back().text, u("Не введено наименование!"));
    EXPECT_EQ(checkConstantCard(prompts, u("Прораб"), " "), ConstantCardField::Description);
    EXPECT_EQ(prompts.asked().back().text, u("Не введено описание!"));
    EXPECT_EQ(checkConstantCard(prompts, u("Прораб"), u("Фамилия")), ConstantCardField::None);
}

} // namespace
} // namespace zarbin

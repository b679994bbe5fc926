/*
 * Tests indicators (pokaz), their groups (grpok, with members in pokingr) and the indicators
 * attached to an item (rabpok). It covers attaching a whole group, the picker queries, the group
 * check boxes on the indicator card, guarded deletion and the ordering of group members. Each test
 * has one item, item1, in a fresh kind. The helpers itemIndicators() and ids() turn loaded rows
 * into (key, value) pairs and key lists so tests can compare them directly.
 */
#include "CatalogueFixture.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Indicators.h"
#include "core/catalogues/ItemIndicators.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class IndicatorsTest : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // This default member initializer runs for each test, so item1 exists before the test body
    // starts.
    qint64 item1 = item(kind("K"), 10);
    std::vector<std::pair<qint64, QString>> itemIndicators() {
        std::vector<std::pair<qint64, QString>> rows;
        for (const ItemIndicatorRow& row : loadItemIndicators(*db, item1))
            rows.emplace_back(row.kodPok, row.value);
        return rows;
    }
    // Runs a query built by the code under test, using its text and parameters, and collects
    // KodPOK from each row in order.
    std::vector<qint64> ids(const SqlText& query) {
        std::vector<qint64> keys;
        for (const QVariantMap& row : readRows(*db, query.text, query.params))
            keys.push_back(row.value("KodPOK").toLongLong());
        return keys;
    }
};

} // namespace

TEST_F(IndicatorsTest, AttachingAGroupMovesAttachedIndicatorsBehindTheLast) {
    const qint64 x = indicator("X"), y = indicator("Y"), z = indicator("Z");
    const qint64 g = group("G");
    addGroupMember(*db, g, y);
    addGroupMember(*db, g, z);
    // y is attached first and x second, so x gets SortNom 2.
    addItemIndicator(*db, item1, y);
    const qint64 rowX = addItemIndicator(*db, item1, x);
    EXPECT_EQ(column("rabpok", rowX, "SortNom").toInt(), 2);
    prompts.inputNext(u("3 мм"));
    // Row 0 is y, by sort order. A single input prompt is enough to set its value.
    ASSERT_TRUE(editItemIndicatorValue(*db, prompts, loadItemIndicators(*db, item1)[0].key));
    EXPECT_EQ(prompts.inputPrompts().size(), 1u);

    // Group g holds y and z. y is already attached, so it keeps its value and is not duplicated,
    // and z is added. The order becomes x, y, z, with three rows in total. The return value is the
    // rabpok key of the row for z.
    const qint64 last = attachIndicatorGroup(*db, item1, g);
    EXPECT_EQ(itemIndicators(), (std::vector<std::pair<qint64, QString>>{{x, ""}, {y, u("3 мм")}, {z, ""}}));
    EXPECT_EQ(column("rabpok", last, "KodPOK").toLongLong(), z);
    EXPECT_EQ(count("select count(*) from rabpok where KodRAB=?", {item1}), 3);
}

TEST_F(IndicatorsTest, PickersOfferOnlyUnusedIndicatorsOfWorks) {
    const qint64 x = indicator("X"), y = indicator("Y");
    // An indicator of kind ContractCharacteristic appears in neither picker.
    indicator("Contract", ContractCharacteristic);
    const qint64 g = group("G");
    addGroupMember(*db, g, x);
    addItemIndicator(*db, item1, y);
    // y is already on the item, which leaves x. Membership in group g does not exclude an
    // indicator here.
    EXPECT_EQ(ids(unusedIndicatorsQuery(item1)), (std::vector<qint64>{x}));
    // x is already in g, which leaves y.
    EXPECT_EQ(ids(indicatorsOutsideGroupQuery(g)), (std::vector<qint64>{y}));
}

TEST_F(IndicatorsTest, CheckingAGroupOnANewIndicatorWritesItFirst) {
    const qint64 g1 = group("G1"), g2 = group("G2");
    // Key 0 opens the card for a new indicator.
    auto card = IndicatorCard::open(*db, 0, 0);
    EXPECT_EQ(card->caption(), u("Добавить показатель"));
    // Ticking a group on an indicator that is not yet written asks to save it first. Answering No
    // leaves the box unticked.
    prompts.answerNext(Answer::No);
    EXPECT_FALSE(card->toggleGroup(prompts, g1));
    EXPECT_EQ(lastAsked(), u(texts::SaveIndicatorForGroups));
    prompts.answerNext(Answer::Yes);
    EXPECT_FALSE(card->toggleGroup(prompts, g1));
    EXPECT_EQ(lastAsked(), u("Не указано наименование показателя! Сохранение невозможно."));
    // Even after a Yes, a card without a name writes nothing, so no membership row exists.
    EXPECT_EQ(count("select count(*) from pokingr"), 0);

    card->setName(u("Толщина"));
    prompts.answerNext(Answer::Yes);
    // Now the indicator is written with VidPOK 1 and g1 is ticked. Later toggles need no answer.
    EXPECT_TRUE(card->toggleGroup(prompts, g1));
    const qint64 key = card->key();
    EXPECT_EQ(column("pokaz", key, "VidPOK").toInt(), 1);
    EXPECT_TRUE(card->toggleGroup(prompts, g2));
    EXPECT_TRUE(card->groupLines()[0].checked);
    EXPECT_TRUE(card->groupLines()[1].checked);
    EXPECT_TRUE(card->toggleGroup(prompts, g1)); // unchecking leaves the other group alone
    EXPECT_FALSE(card->groupLines()[0].checked);
    EXPECT_TRUE(card->groupLines()[1].checked);
    // Cancel still returns the key, because the indicator written for its groups stays in the
    // database.
    EXPECT_EQ(card->cancel(), key); // the indicator written for its groups stays
    EXPECT_EQ(column("pokaz", key, "NamePOK").toString(), u("Толщина"));
}

TEST_F(IndicatorsTest, DeletePokRefusesWhileUsedAndTakesMembershipsAlong) {
    const qint64 used = indicator("Used"), free = indicator("Free");
    // used is referenced by one item row and two estimate rows. DeletePok refuses it with these
    // counts and asks no question.
    addItemIndicator(*db, item1, used);
    insertRow(*db, "smetpok", {{"KodSMETA", 1}, {"KodPOK", used}});
    insertRow(*db, "smetpok", {{"KodSMETA", 2}, {"KodPOK", used}});
    const qint64 g = group("G");
    addGroupMember(*db, g, free);
    addGroupMember(*db, g, used);

    EXPECT_FALSE(DeletePok(*db, prompts, 1, used));
    EXPECT_EQ(
        lastAsked(),
        u("Показатель \"Used\" используется: в работах/материалах (1), в сметах (2). Удаление невозможно."));
    prompts.answerNext(Answer::No);
    EXPECT_FALSE(DeletePok(*db, prompts, 1, free));
    prompts.answerNext(Answer::Yes);
    // After a Yes, the free indicator goes together with its group membership. The membership of
    // used stays.
    EXPECT_TRUE(DeletePok(*db, prompts, 1, free));
    EXPECT_EQ(count("select count(*) from pokaz where KodPOK=?", {free}), 0);
    EXPECT_EQ(count("select count(*) from pokingr where KodPOK=?", {free}), 0);
    EXPECT_EQ(count("select count(*) from pokingr where KodPOK=?", {used}), 1);
}

TEST_F(IndicatorsTest, GroupsAndMembers) {
    const qint64 x = indicator("X"), y = indicator("Y");
    prompts.inputNext(u("Отделка"));
    // The group name comes from the queued input.
    const qint64 g = addIndicatorGroup(*db, prompts);
    const qint64 mx = addGroupMember(*db, g, x), my = addGroupMember(*db, g, y);
    // Members get SortNom in the order they are added, so my is second.
    EXPECT_EQ(column("pokingr", my, "SortNom").toInt(), 2);
    EXPECT_TRUE(moveGroupMember(*db, g, my, MoveDirection::Up));
    EXPECT_EQ(loadGroupMembers(*db, g).front().key, my);
    // my is already at the top, so moving it up again returns false.
    EXPECT_FALSE(moveGroupMember(*db, g, my, MoveDirection::Up));

    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(deleteGroupMember(*db, prompts, mx));
    EXPECT_EQ(lastAsked(), u("Удалить показатель \"X\" из группы?"));

    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(deleteIndicatorGroup(*db, prompts, g));
    EXPECT_EQ(lastAsked(), u("Удалить группу показателей \"Отделка ?"));
    // Deleting the group removes its memberships but keeps the indicators themselves.
    EXPECT_EQ(count("select count(*) from pokingr"), 0);
    EXPECT_EQ(count("select count(*) from pokaz where KodPOK in (?,?)", {x, y}), 2);
}

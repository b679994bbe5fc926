/*
 * Checks the item catalogue functions against a database the CatalogueFixture base sets up.
 * loadItems takes a filter of kind key, work-type key (0 for any) and an archive switch. The test
 * also covers the two status-line texts and DeleteRab. With mode 1, DeleteRab first archives an
 * active item and only later removes an archived one that no estimate uses; with mode 2 it
 * restores an archived item. The prompts object replays queued answers and records what was asked,
 * so each call's question or refusal can be checked.
 */
#include "CatalogueFixture.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Items.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class ItemsTest : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // Reduces loadItems output to names in the order returned, so a case can compare the whole
    // order at once.
    std::vector<QString> names(const ItemsFilter& filter) {
        std::vector<QString> result;
        for (const ItemRow& row : loadItems(*db, filter))
            result.push_back(row.name);
        return result;
    }
};

} // namespace

TEST_F(ItemsTest, ListShowsTheKindsOwnItemsByNameWithUnitAndTypeNames) {
    // sub is a child of k; its items must not appear when k alone is listed.
    const qint64 k = kind("K"), sub = kind("Sub", k);
    const qint64 type = insertRow(*db, "trab", {{"NameTR", u("Окраска")}, {"SortNom", 9}});
    const qint64 unit = insertRow(*db, "edizm", {{"NameEI", u("м2")}});
    item(k, 10, {{"NameRAB", u("Шпаклёвка")}, {"TipRAB", type}, {"KodEI", unit}});
    // KodEI 9999 names no unit row, which is what produces the empty unit name checked below.
    item(k, 20, {{"NameRAB", u("Грунтовка")}, {"KodEI", 9999}});
    item(k, 30, {{"NameRAB", u("Архивная")}, {"Arh", true}, {"TipRAB", type}});
    item(sub, 40, {{"NameRAB", u("В подвиде")}});

    // The archived item and the sub-kind's item drop out here, leaving two rows sorted by name.
    const auto rows = loadItems(*db, {k, 0, false});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, u("Грунтовка"));
    EXPECT_EQ(rows[0].nameEI, QString()); // a unit that is gone shows empty
    EXPECT_EQ(rows[1].nameEI, u("м2"));
    EXPECT_EQ(rows[1].nameTipRab, u("Окраска"));
    // The item was given pay 10, so Money keeps 10,000 units per whole: 10 × 10000 = 100000.
    EXPECT_EQ(rows[1].pay, Money::fromUnits(100000));

    struct Case {
        ItemsFilter filter;
        std::vector<QString> expected;
    };
    // Each expected list is in name order; kind 999 has no rows and yields an empty list rather
    // than an error.
    const std::vector<Case> cases = {
        {{k, 0, true}, {u("Архивная"), u("Грунтовка"), u("Шпаклёвка")}},
        {{k, type, false}, {u("Шпаклёвка")}},
        {{k, type, true}, {u("Архивная"), u("Шпаклёвка")}},
        {{sub, 0, false}, {u("В подвиде")}},
        {{999, 0, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_EQ(names(c.filter), c.expected);
    }
    // With archives shown, the first row by name is the archived item, and its arh flag comes
    // through.
    EXPECT_TRUE(loadItems(*db, {k, 0, true})[0].arh);
}

TEST_F(ItemsTest, StatusTexts) {
    EXPECT_EQ(filterStatusText({}, false), u("Фильтр: отключен"));
    EXPECT_EQ(filterStatusText(u("Работы"), true), u("Фильтр по типу работ: Работы"));
    EXPECT_EQ(archiveStatusText(true), u("Просмотр архивных записей: включен"));
    EXPECT_EQ(archiveStatusText(false), u("Просмотр архивных записей: отключен"));
}

TEST_F(ItemsTest, DeleteArchivesFirstAndRemovesOnlyWhatNoEstimateUses) {
    const qint64 k = kind("K");
    const qint64 used = item(k, 10, {{"NameRAB", u("Занятая")}});
    const qint64 unused = item(k, 10, {{"NameRAB", u("Свободная")}});
    // Two estimate rows use this item; the refusal message below reports that count.
    insertRow(*db, "smetrab", {{"KodSMETA", 1}, {"KodRAB", used}});
    insertRow(*db, "smetrab", {{"KodSMETA", 2}, {"KodRAB", used}});
    insertRow(*db, "rabdopei", {{"KodRAB", unused}, {"KodEI", 2}});
    insertRow(*db, "rabpok", {{"KodRAB", unused}, {"KodPOK", 1}});
    insertRow(*db, "rabdopei", {{"KodRAB", used}, {"KodEI", 2}});

    // Declining the question leaves the item as it was.
    prompts.answerNext(Answer::No);
    EXPECT_FALSE(DeleteRab(*db, prompts, 1, used));
    EXPECT_FALSE(column("rab", used, "Arh").toBool());

    // On an active item, confirming archives it rather than deleting it, whether or not estimates
    // use it.
    for (qint64 key : {used, unused}) {
        prompts.answerNext(Answer::Yes);
        EXPECT_TRUE(DeleteRab(*db, prompts, 1, key));
        EXPECT_TRUE(column("rab", key, "Arh").toBool());
    }
    // A second delete of an archived item that estimates still use is refused. Neither the item
    // nor its rabdopei row is removed.
    EXPECT_FALSE(DeleteRab(*db, prompts, 1, used));
    EXPECT_EQ(lastAsked(),
              u("Работа/материал \"Занятая\" используется в строках смет (2). Удаление невозможно."));
    EXPECT_EQ(count("select count(*) from rab where KodRAB=?", {used}), 1);
    EXPECT_EQ(count("select count(*) from rabdopei where KodRAB=?", {used}), 1);

    // The unused archived item is removed for good, together with its rabdopei and rabpok rows.
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteRab(*db, prompts, 1, unused));
    EXPECT_EQ(count("select count(*) from rab where KodRAB=?", {unused}), 0);
    EXPECT_EQ(count("select count(*) from rabdopei where KodRAB=?", {unused}), 0);
    EXPECT_EQ(count("select count(*) from rabpok where KodRAB=?", {unused}), 0);

    // Mode 2 clears the archive flag again.
    EXPECT_TRUE(DeleteRab(*db, prompts, 2, used));
    EXPECT_FALSE(column("rab", used, "Arh").toBool());
    EXPECT_FALSE(DeleteRab(*db, prompts, 2, used)); // not archived: nothing to restore
    // A key with no row is refused.
    EXPECT_FALSE(DeleteRab(*db, prompts, 1, 9999));
}

/*
 * Tests the contractor and section cards against a scratch database. It covers listKontr filtering
 * and ordering by name, saveKontr inserting or updating by key, and acceptRequisites asking before
 * it accepts invalid bank details. It also checks that updateSection writes the number and name it
 * is given, even a duplicate number or an empty name.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/ContractorCard.h"
#include "core/catalogues/SectionCard.h"
#include "core/catalogues/Sections.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

TEST(ContractorCard, ListFollowsTheFilterByNameAndTheCardWritesNewAndExistingRows) {
    test::ScratchDatabase db;
    // Removes the starter contractors, so the lists below hold only the rows inserted here.
    db->exec("delete from kontr");
    // Key 0 makes saveKontr insert a row and return the new key. A nonzero key updates only the
    // columns passed in.
    const qint64 b = saveKontr(*db, 0, {{"NameKONTR", u("Бета")}, {"VidKONTR", 2}, {"Arh", false}});
    const qint64 a = saveKontr(*db, 0, {{"NameKONTR", u("Альфа")}, {"VidKONTR", 1}, {"Arh", false}});
    insertRow(*db, "kontr", {{"NameKONTR", u("Архивный")}, {"VidKONTR", 2}, {"Arh", true}});
    insertRow(*db, "kontr", {{"NameKONTR", u("Без флага")}, {"VidKONTR", 2}}); // an empty flag: not archived

    auto names = [&](const KontrFilter& filter) {
        QStringList shown;
        for (const QVariantMap& row : listKontr(*db, filter))
            shown << row.value("NameKONTR").toString();
        return shown;
    };
    // The default filter covers all kinds but hides archived rows, and sorts by name. That gives
    // three of the four rows.
    EXPECT_EQ(names({}), QStringList({u("Альфа"), u("Без флага"), u("Бета")}));
    EXPECT_EQ(names({KontrFilter::Kind::Persons, false}), QStringList({u("Без флага"), u("Бета")}));
    // Turning on archive viewing adds the archived person to the list.
    EXPECT_EQ(names({KontrFilter::Kind::Persons, true}),
              QStringList({u("Архивный"), u("Без флага"), u("Бета")}));

    EXPECT_EQ(saveKontr(*db, a, {{"NameKONTR", u("Альфа-2")}, {"KPP", 7701001}}), a);
    const QVariantMap stored = readRow(*db, "kontr", a);
    EXPECT_EQ(stored.value("NameKONTR").toString(), u("Альфа-2"));
    EXPECT_EQ(stored.value("VidKONTR").toInt(), 1); // columns not given stay
    EXPECT_EQ(stored.value("KPP").toLongLong(), 7701001);
    EXPECT_NE(a, b);
}

TEST(ContractorCard, BrokenRequisitesAreWrittenOnlyWhenTheUserSaysSo) {
    ScriptedPrompts prompts;
    // These requisites pass every check, so no question is asked for them.
    const Requisites good{"7707083893", "044525225", "40702810938000000001", "30101810400000000225"};
    EXPECT_TRUE(acceptRequisites(prompts, good));
    EXPECT_TRUE(acceptRequisites(prompts, {})); // blank requisites are not checked
    EXPECT_TRUE(prompts.asked().empty());

    Requisites broken = good;
    // One digit short of the nine the warning demands.
    broken.bik = "04452522";
    EXPECT_FALSE(acceptRequisites(prompts, broken)); // not answered: No
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(acceptRequisites(prompts, broken));
    // Two questions in total: the one answered No by default, then the one answered Yes.
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_TRUE(prompts.asked()[0].text.contains(u("БИК должен состоять из 9 цифр.")));
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
}

TEST(SectionCard, EditStoresNumberAndNameAsEntered) {
    test::ScratchDatabase db;
    const qint64 one = addSection(*db, 7, 1, u("Первый"));
    const qint64 two = addSection(*db, 7, 2, u("Второй"));
    // Writes a number that section one already has, together with an empty name. Both are stored
    // as given, and KodSMETA and the other section stay unchanged.
    updateSection(*db, two, 1, QString()); // a number another section has, an empty name
    const QVariantMap stored = readRow(*db, "razd", two);
    EXPECT_EQ(stored.value("NomerRAZD").toInt(), 1);
    EXPECT_EQ(stored.value("NameRAZD").toString(), QString());
    EXPECT_EQ(stored.value("KodSMETA").toInt(), 7);
    EXPECT_EQ(readRow(*db, "razd", one).value("NomerRAZD").toInt(), 1);
}

} // namespace

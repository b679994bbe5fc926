/*
 * Tests the contractor list and its delete command. It checks the SQL filter and the two panel
 * texts KontrFilter builds for each kind and archive setting, and countKontr on a fixed set of
 * five rows. It also checks the card layout chosen for each contractor kind and the required-name
 * check. Finally it covers the two-step DeleteKontr, which archives a contractor first and removes
 * it only when no estimate or schedule row refers to it.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Contractors.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarbin {
namespace {

using test::ScratchDatabase;

class ContractorsTest : public ::testing::Test {
protected:
    // Inserts a contractor with an explicit kind and archive flag and returns its key.
    qint64 kontr(const char* name, int kind, bool archived) {
        return insertRow(*db, "kontr", {{"NameKONTR", u(name)}, {"VidKONTR", kind}, {"Arh", archived}});
    }
    ScratchDatabase db;
    ScriptedPrompts prompts;
};

TEST_F(ContractorsTest, FilterTextsAndCounts) {
    // Removes the starter contractors, so the expected counts depend only on the five rows below.
    db->exec("delete from kontr");
    kontr("ООО Альфа", 1, false);
    kontr("ООО Бета", 1, true);
    kontr("Иванов", 2, false);
    kontr("Петров", 2, true);
    // This row has no Arh value, yet it counts as not archived. For All without archive the count
    // is 3: Альфа, Иванов and Сидоров.
    insertRow(*db, "kontr", {{"NameKONTR", u("Сидоров")}, {"VidKONTR", 2}}); // never archived: empty flag

    using Kind = KontrFilter::Kind;
    // Each case gives the expected SQL filter, both panel texts and the row count. For example,
    // Persons with archive shown yields the filter "VidKONTR=2" and three rows: Иванов, Петров and
    // Сидоров.
    struct Case {
        Kind kind;
        bool archive;
        const char* recordFilter;
        const char* panel1;
        const char* panel2;
        qint64 count;
    } cases[] = {
        {Kind::All, false, "Arh=False", "Фильтр: отключен", "Просмотр архивных записей: отключен", 3},
        {Kind::All, true, "", "Фильтр: отключен", "Просмотр архивных записей: включен", 5},
        {Kind::Organisations, false, "VidKONTR=1 and Arh=False", "Фильтр по организациям",
         "Просмотр архивных записей: отключен", 1},
        {Kind::Persons, false, "VidKONTR=2 and Arh=False", "Фильтр по физ. лицам",
         "Просмотр архивных записей: отключен", 2},
        {Kind::Persons, true, "VidKONTR=2", "Фильтр по физ. лицам", "Просмотр архивных записей: включен", 3},
    };
    for (const Case& c : cases) {
        // Tags any failure with the case it came from.
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const KontrFilter filter{c.kind, c.archive};
        EXPECT_EQ(filter.recordFilter(), u(c.recordFilter));
        EXPECT_EQ(filter.filterText(), u(c.panel1));
        EXPECT_EQ(filter.archiveText(), u(c.panel2));
        EXPECT_EQ(countKontr(*db, filter), c.count) << c.recordFilter;
    }
    EXPECT_EQ(rowCountText(2), u("Всего записей: 2"));
}

TEST_F(ContractorsTest, CardAdaptsToTheKind) {
    // An organisation gets the organisation fields and the bank page but no passport page. A
    // person gets the reverse, with different labels.
    const KontrCardLayout organisation = kontrCardLayout(KontrKind::Organisation);
    EXPECT_TRUE(organisation.organisationFields && organisation.bankPage && !organisation.passportPage);
    EXPECT_EQ(organisation.labels->fullName, u("Полное наименование"));
    EXPECT_EQ(organisation.labels->fax, u("Факс"));

    const KontrCardLayout person = kontrCardLayout(KontrKind::Person);
    EXPECT_TRUE(!person.organisationFields && !person.bankPage && person.passportPage);
    EXPECT_EQ(person.labels->fullName, u("ФИО"));
    EXPECT_EQ(person.labels->address1, u("Адрес регистрации"));
    EXPECT_EQ(person.labels->address2, u("Адрес проживания"));
    EXPECT_EQ(person.labels->fax, u("Доб.тел"));

    // With no kind, no page is shown and there are no labels at all.
    const KontrCardLayout none = kontrCardLayout(std::nullopt);
    EXPECT_TRUE(!none.organisationFields && !none.bankPage && !none.passportPage && !none.labels);
}

TEST_F(ContractorsTest, NameIsRequired) {
    // A name of spaces only fails with exactly one message.
    EXPECT_FALSE(checkKontrName(prompts, "   "));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Не введено наименование контрагента!"));
    EXPECT_TRUE(checkKontrName(prompts, u("ООО Альфа")));
}

TEST_F(ContractorsTest, DeleteArchivesFirstThenRemovesOnlyWhatNothingNames) {
    const qint64 used = kontr("ООО Альфа", 1, false);
    const qint64 unused = kontr("Иванов", 2, false);
    // One estimate and two schedule rows refer to the used contractor. The refusal text below
    // reports these counts.
    insertRow(*db, "smeta", {{"Nomer", 1}, {"KodKONTR", used}});
    insertRow(*db, "grafrab", {{"Nomer", 1}, {"KodKONTR", used}});
    insertRow(*db, "grafrab", {{"Nomer", 2}, {"KodKONTR", used}});
    auto archived = [&](qint64 kod) { return readRow(*db, "kontr", kod).value("Arh").toBool(); };

    // The first Delete on an active contractor only archives it, after a Yes.
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteKontr(*db, prompts, DeleteMode::Delete, used));
    EXPECT_TRUE(archived(used));

    // Removing an archived contractor that an estimate and two schedule rows name is refused.
    EXPECT_FALSE(DeleteKontr(*db, prompts, DeleteMode::Delete, used));
    EXPECT_EQ(prompts.asked().back().kind, MessageKind::Warning);
    EXPECT_TRUE(prompts.asked().back().text.contains(u("сметы (1) и строки графиков работ (2)")));
    EXPECT_FALSE(readRow(*db, "kontr", used).isEmpty());

    // Restore succeeds with no answer queued and clears the archive flag.
    EXPECT_TRUE(DeleteKontr(*db, prompts, DeleteMode::Restore, used));
    EXPECT_FALSE(archived(used));

    // Answering No changes nothing; an unused archived contractor is removed after the question.
    EXPECT_FALSE(DeleteKontr(*db, prompts, DeleteMode::Delete, unused));
    EXPECT_FALSE(archived(unused));
    // Two Yes answers are needed: the first Delete archives the contractor, and the second removes
    // the row.
    prompts.answerNext(Answer::Yes);
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteKontr(*db, prompts, DeleteMode::Delete, unused));
    EXPECT_TRUE(DeleteKontr(*db, prompts, DeleteMode::Delete, unused));
    EXPECT_TRUE(readRow(*db, "kontr", unused).isEmpty());
    // Once the row is gone, Restore has nothing to act on and returns false.
    EXPECT_FALSE(DeleteKontr(*db, prompts, DeleteMode::Restore, unused));
}

} // namespace
} // namespace zarbin

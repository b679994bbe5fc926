/*
 * Tests of the indicator catalogue window TfmPokaz and its card TfmEditPOK, run against the rows
 * SetUp writes into pokaz, grpok and pokingr. Each modal window is driven by a handler that
 * whenModalOpens registers before the call that opens the window. Each prompt answer is queued
 * with answerNext or inputNext before the question comes, and the questions are read back through
 * asked(). Every test checks both what the grids show and what the tables hold afterwards.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmEditPOK.h"
#include "ui/catalogues/TfmPokaz.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Two indicators of works, a contract characteristic, and two groups: "Отделка" holding "Площадь"
// and "Объём", "Электрика" empty.
class PokazWindowTest : public ::testing::Test, public test::AppFixture {
protected:
    // The tables that point at indicators are cleared before pokaz itself, so each test starts
    // from only the rows inserted below.
    void SetUp() override {
        for (const char* table : {"pokingr", "grpok", "rabpok", "smetpok", "pokaz"})
            db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // Three indicators are of kind 1 (works) and one is of kind 2. A window opened for kind 1
        // lists only the three, ordered by name.
        area = insertRow(*db, "pokaz", {{"NamePOK", u("Площадь")}, {"VidPOK", 1}});
        volume = insertRow(*db, "pokaz", {{"NamePOK", u("Объём")}, {"VidPOK", 1}});
        weight = insertRow(*db, "pokaz", {{"NamePOK", u("Масса")}, {"VidPOK", 1}});
        insertRow(*db, "pokaz", {{"NamePOK", u("Срок гарантии")}, {"VidPOK", 2}});
        // "Электрика" starts with no members. The second test gives it one to show that one
        // membership can be dropped while another stays.
        finishing = insertRow(*db, "grpok", {{"NameGRPOK", u("Отделка")}});
        electrics = insertRow(*db, "grpok", {{"NameGRPOK", u("Электрика")}});
        // Only this membership key is kept, because the groups test locates that member row to
        // move it down.
        areaInFinishing =
            insertRow(*db, "pokingr", {{"KodGRPOK", finishing}, {"KodPOK", area}, {"SortNom", 1}});
        insertRow(*db, "pokingr", {{"KodGRPOK", finishing}, {"KodPOK", volume}, {"SortNom", 2}});
    }

    qint64 count(const QString& sql) { return db->scalar(sql).toLongLong(); }
    // The last value of each row is taken as the shown name, so the tests can compare a grid's
    // display order as a plain list.
    static QStringList names(const DataGrid* grid) {
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->row(row).values.back().toString();
        return shown;
    }

    // Keys of the seeded rows, filled by SetUp before each test body runs.
    qint64 area = 0, volume = 0, weight = 0, finishing = 0, electrics = 0, areaInFinishing = 0;
};

TEST_F(PokazWindowTest, AddedIndicatorIsOfWorksAndTheCardRefusesAnEmptyName) {
    TfmPokaz w(context, 1);
    EXPECT_EQ(names(w.indicatorsGrid()), (QStringList{u("Масса"), u("Объём"), u("Площадь")}));

    // A name of spaces only counts as empty. OK then raises exactly one EmptyIndicatorName prompt
    // and leaves the card open for a second try.
    test::whenModalOpens<TfmEditPOK>([&](TfmEditPOK& card) {
        EXPECT_EQ(card.windowTitle(), u("Добавить показатель"));
        card.nameEdit()->setText(u("  "));
        card.bbtOk->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, u(texts::EmptyIndicatorName));
        EXPECT_TRUE(card.isVisible());
        card.nameEdit()->setText(u("Высота"));
        card.bbtOk->click();
    });
    w.tbtAdd->trigger();
    // After the add, the grid stands on the new row, so its current key is the new indicator. The
    // new indicator takes kind 1 from the window it was added in.
    const qint64 added = w.indicatorsGrid()->currentKey();
    ASSERT_GT(added, 0);
    EXPECT_EQ(db->scalar("select NamePOK from pokaz where KodPOK=?", {added}).toString(), u("Высота"));
    EXPECT_EQ(db->scalar("select VidPOK from pokaz where KodPOK=?", {added}).toInt(), 1);
}

TEST_F(PokazWindowTest, CheckMarksJoinAndLeaveGroupsAtOnceAndANewIndicatorIsWrittenFirst) {
    // An existing indicator: unchecking one group leaves the other membership alone.
    insertRow(*db, "pokingr", {{"KodGRPOK", electrics}, {"KodPOK", area}, {"SortNom", 1}});
    test::whenModalOpens<TfmEditPOK>([&](TfmEditPOK& card) {
        // Item 0 is "Отделка" and item 1 is "Электрика". Item 0 starts checked because Площадь is
        // its member.
        ASSERT_EQ(card.groupList()->count(), 2);
        EXPECT_EQ(card.groupList()->item(0)->checkState(), Qt::Checked);
        card.groupList()->item(0)->setCheckState(Qt::Unchecked); // "Отделка"
        EXPECT_EQ(card.groupList()->item(0)->checkState(), Qt::Unchecked);
        card.bbtCancel->click();
    });
    // Cancel does not undo the uncheck, since the row was deleted when the check mark changed.
    // EditPok still returns the existing key: 2 rows become 1.
    EXPECT_EQ(EditPok(context, 1, area), area); // stays: membership changes are written at once
    EXPECT_EQ(count(QStringLiteral("select count(*) from pokingr where KodPOK=%1").arg(area)), 1);

    // A new one: No writes nothing; Yes with an empty name warns; Yes with a name writes it and
    // its membership, which a cancelled card keeps.
    test::whenModalOpens<TfmEditPOK>([&](TfmEditPOK& card) {
        // On a new, unwritten indicator, checking a group first asks to write it. Answering No
        // writes nothing and the check mark springs back.
        prompts.answerNext(Answer::No);
        card.groupList()->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(card.groupList()->item(1)->checkState(), Qt::Unchecked);
        // Answering Yes while the name is empty only repeats the empty-name warning, and the mark
        // is still refused.
        prompts.answerNext(Answer::Yes);
        card.groupList()->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(prompts.asked().back().text, u(texts::EmptyIndicatorName));
        EXPECT_EQ(card.groupList()->item(1)->checkState(), Qt::Unchecked);
        card.nameEdit()->setText(u("Длина"));
        // With a name and Yes, the indicator and its membership are written. The mark stays, and
        // the title turns to the edit caption because the card now has a key.
        prompts.answerNext(Answer::Yes);
        card.groupList()->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(card.groupList()->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(card.windowTitle(), u("Исправить показатель"));
        card.bbtCancel->click();
    });
    // A cancelled new card still returns the key written during the check above, and the
    // "Электрика" membership stays.
    const qint64 added = EditPok(context, 0, 0);
    ASSERT_GT(added, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pokingr where KodPOK=%1 and KodGRPOK=%2")
                        .arg(added)
                        .arg(electrics)),
              1);
    // Four seeded indicators plus "Длина" make 5.
    EXPECT_EQ(count("select count(*) from pokaz"), 5);
}

TEST_F(PokazWindowTest, GroupsPageAddsPicksMovesAndDeletesMembersOfTheFocusedGrid) {
    TfmPokaz w(context, 1);
    // Page 1 is the groups page. Groups are listed by name; members are listed by SortNom (Площадь
    // 1, Объём 2).
    w.pages()->setCurrentIndex(1);
    EXPECT_EQ(names(w.groupsGrid()), (QStringList{u("Отделка"), u("Электрика")}));
    EXPECT_EQ(names(w.membersGrid()), (QStringList{u("Площадь"), u("Объём")}));

    // The picker offers only indicators of works not in the group yet.
    w.setMembersFocused(true);
    test::whenModalOpens<TfmRefs>([&](TfmRefs& list) {
        EXPECT_EQ(list.grid()->rowCount(), 1);
        list.tbtSelectClick();
    });
    w.tbtAdd->trigger();
    EXPECT_EQ(names(w.membersGrid()), (QStringList{u("Площадь"), u("Объём"), u("Масса")}));

    w.membersGrid()->locate(areaInFinishing);
    // Moving Площадь down swaps it with Объём. The current row follows the moved member, not the
    // position.
    w.sbtMovePokDown->click();
    EXPECT_EQ(names(w.membersGrid()), (QStringList{u("Объём"), u("Площадь"), u("Масса")}));
    EXPECT_EQ(w.membersGrid()->currentKey(), areaInFinishing);

    // The Yes is queued before the delete. The question names the indicator and speaks of removing
    // it from the group.
    prompts.answerNext(Answer::Yes);
    w.tbtDel->trigger();
    EXPECT_EQ(prompts.asked().back().text, u("Удалить показатель \"Площадь\" из группы?"));
    EXPECT_EQ(names(w.membersGrid()), (QStringList{u("Объём"), u("Масса")}));

    // The groups grid: a new group by name, then deleting "Отделка" takes its members, not its
    // indicators.
    w.setMembersFocused(false);
    prompts.inputNext(u("Сантехника"));
    w.tbtAdd->trigger();
    EXPECT_EQ(names(w.groupsGrid()), (QStringList{u("Отделка"), u("Сантехника"), u("Электрика")}));
    EXPECT_TRUE(names(w.membersGrid()).isEmpty());
    // Deleting "Отделка" removes its pokingr rows but leaves all 4 indicators in pokaz.
    w.groupsGrid()->locate(finishing);
    prompts.answerNext(Answer::Yes);
    w.tbtDel->trigger();
    EXPECT_EQ(names(w.groupsGrid()), (QStringList{u("Сантехника"), u("Электрика")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pokingr where KodGRPOK=%1").arg(finishing)), 0);
    EXPECT_EQ(count("select count(*) from pokaz"), 4);
}

TEST_F(PokazWindowTest, IndicatorInUseIsNotDeletedAndAFreeOneLeavesTheListOnItsNeighbour) {
    // A rabpok row makes Площадь in use. Deleting it gives one Warning and no question, and all 3
    // rows stay.
    insertRow(*db, "rabpok", {{"KodRAB", 1}, {"KodPOK", area}, {"SortNom", 1}});
    TfmPokaz w(context, 1);
    w.indicatorsGrid()->locate(area);
    w.tbtDel->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
    EXPECT_EQ(w.indicatorsGrid()->rowCount(), 3);

    w.indicatorsGrid()->locate(volume);
    // Объём is free, so it is deleted together with its membership. The grid then stands on
    // Площадь, the row that followed it in name order.
    prompts.answerNext(Answer::Yes);
    w.tbtDel->trigger();
    EXPECT_EQ(names(w.indicatorsGrid()), (QStringList{u("Масса"), u("Площадь")}));
    EXPECT_EQ(w.indicatorsGrid()->currentKey(), area);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pokingr where KodPOK=%1").arg(volume)), 0);
}

} // namespace

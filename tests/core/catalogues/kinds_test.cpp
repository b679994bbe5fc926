/*
 * Tests the tree of work kinds built from the vrab table. KindsTree::load lists kinds depth first,
 * ordered by SortNom within each parent, and reports each kind's level and whether it has
 * children. moveKind swaps SortNom with the row shown above or below in a list of visible keys.
 * EditVRab adds or renames a kind through an input prompt, and DeleteVRab refuses or asks before
 * removing one. The fixture builds the same six-kind tree before every test, so each test starts
 * from SortNom 1 to 6.
 */
#include "CatalogueFixture.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Kinds.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarbin;

namespace {

class KindsTest : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // A(1) { A1(2), A2(3) { A21(6) } }, B(4) { B1(5) }
    void SetUp() override {
        // kind() takes a name, a parent key (0 for top level) and a SortNom. A21 gets SortNom 6
        // yet is listed under A2, so SortNom orders kinds only among siblings.
        a = kind("A", 0, 1);
        a1 = kind("A1", a, 2);
        a2 = kind("A2", a, 3);
        b = kind("B", 0, 4);
        b1 = kind("B1", b, 5);
        a21 = kind("A21", a2, 6);
    }
    // Reads a kind's stored SortNom straight from the table, so tests see what moveKind wrote.
    qint64 sortNom(qint64 key) { return column("vrab", key, "SortNom").toLongLong(); }
    // Reloads the tree on every call, so the order reflects the table after any move.
    std::vector<qint64> treeOrder() {
        std::vector<qint64> keys;
        const KindsTree tree = KindsTree::load(*db);
        for (const KindNode& n : tree.nodes())
            keys.push_back(n.key);
        return keys;
    }
    qint64 a = 0, a1 = 0, a2 = 0, b = 0, b1 = 0, a21 = 0;
};

} // namespace

TEST_F(KindsTest, TreeListsDepthFirstAndOpensWithTheFirstLevelExpanded) {
    // Parent 999 does not exist. The orphan's SortNom 0 is the smallest, yet it is listed after
    // every kind whose parent chain reaches the top.
    const qint64 orphan = kind("Orphan", 999, 0);
    const KindsTree tree = KindsTree::load(*db);
    EXPECT_EQ(treeOrder(), (std::vector<qint64>{a, a1, a2, a21, b, b1, orphan}));
    EXPECT_EQ(tree.find(a21)->level, 2);
    EXPECT_EQ(tree.find(orphan)->level, 0); // a lost parent does not hide the kind
    EXPECT_TRUE(tree.find(a2)->hasChildren);
    // On opening, the top-level kinds are expanded; A21 stays hidden because its parent A2 is
    // collapsed.
    EXPECT_EQ(tree.shownKeysOnOpening(), (std::vector<qint64>{a, a1, a2, b, b1, orphan}));
    // With nothing expanded, only level-0 kinds are shown, the orphan included.
    EXPECT_EQ(tree.shownKeys({}), (std::vector<qint64>{a, b, orphan}));
    EXPECT_EQ(tree.subtree(a), (std::vector<qint64>{a, a1, a2, a21}));
}

TEST_F(KindsTest, MovesExchangeWithTheRowShownAboveOrBelowWhateverItsParent) {
    const KindsTree tree = KindsTree::load(*db);
    struct Case {
        std::vector<qint64> expanded;
        qint64 moved;
        MoveDirection direction;
        qint64 neighbour; // 0: nothing happens
    };
    // The shown list decides the neighbour. With A and B expanded it is A, A1, A2, B, B1, so B
    // moving up swaps with A2 even though A2 belongs to A.
    const std::vector<Case> cases = {
        {{a, b}, b, MoveDirection::Up, a2},      // across parents: A2 is shown above B
        {{a, a2, b}, b, MoveDirection::Up, a21}, // a deeper kind shown above
        {{}, b, MoveDirection::Up, a},           // A collapsed: its children are not shown
        {{a, b}, a2, MoveDirection::Down, b},    {{a, b}, a, MoveDirection::Up, 0}, // first row
        {{a, b}, b1, MoveDirection::Down, 0},                                       // last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const qint64 before = sortNom(c.moved);
        // other stays 0 for a case expected to change nothing, and is then never compared.
        const qint64 other = c.neighbour ? sortNom(c.neighbour) : 0;
        const bool moved = moveKind(*db, tree.shownKeys(c.expanded), c.moved, c.direction);
        EXPECT_EQ(moved, c.neighbour != 0) << c.moved;
        if (c.neighbour) {
            EXPECT_EQ(sortNom(c.moved), other);
            EXPECT_EQ(sortNom(c.neighbour), before);
            // The tree was loaded once before the loop; putting both SortNom values back keeps
            // every later case on the original order.
            updateRow(*db, "vrab", c.moved, {{"SortNom", before}}); // back for the next case
            updateRow(*db, "vrab", c.neighbour, {{"SortNom", other}});
        } else {
            EXPECT_EQ(sortNom(c.moved), before);
        }
    }
    // The tree then shows the new positions within each parent: B goes before A at the top.
    ASSERT_TRUE(moveKind(*db, tree.shownKeys({}), b, MoveDirection::Up));
    // With nothing expanded, B swapped SortNom with A (4 and 1), so B's branch now comes first
    // while the children keep their order.
    EXPECT_EQ(treeOrder(), (std::vector<qint64>{b, b1, a, a1, a2, a21}));
}

TEST_F(KindsTest, EditVRabAddsAtTheEndOfTheWholeTableAndRefusesEmptyNames) {
    // The blank name is rejected with a warning and the prompt shown again, so two inputs are
    // queued for one call.
    prompts.inputNext(QString("  "));
    prompts.inputNext(u("Окна"));
    // Mode 0 adds a child of the given key and returns the new key.
    const qint64 added = EditVRab(*db, prompts, 0, a1);
    ASSERT_GT(added, 0);
    EXPECT_EQ(prompts.asked().at(0).text, u(texts::EmptyKindName));
    EXPECT_EQ(prompts.inputPrompts().size(), 2u);
    EXPECT_EQ(column("vrab", added, "ParentKodVR").toLongLong(), a1);
    // SortNom is one past the largest in the whole table, not among A1's children: 6 + 1 = 7.
    EXPECT_EQ(sortNom(added), 7);
    EXPECT_EQ(column("vrab", added, "NameVR").toString(), u("Окна"));

    prompts.inputNext(u("Двери"));
    // Mode 1 renames the given kind and returns its own key.
    EXPECT_EQ(EditVRab(*db, prompts, 1, added), added);
    EXPECT_EQ(column("vrab", added, "NameVR").toString(), u("Двери"));

    // A cancelled input returns 0 and adds nothing; in mode 1 a key with no row also returns 0.
    prompts.inputNext(std::nullopt);
    EXPECT_EQ(EditVRab(*db, prompts, 0, 0), 0);
    EXPECT_EQ(EditVRab(*db, prompts, 1, 999), 0);
    // Six fixture kinds plus the one added.
    EXPECT_EQ(count("select count(*) from vrab"), 7);
}

TEST_F(KindsTest, EmptyKindsTableGetsATopLevelKindNumberedOne) {
    // With the table empty, the new kind gets SortNom 1.
    db->exec("delete from vrab");
    prompts.inputNext(u("Первый"));
    const qint64 first = EditVRab(*db, prompts, 0, 0);
    EXPECT_EQ(column("vrab", first, "ParentKodVR").toLongLong(), 0);
    EXPECT_EQ(sortNom(first), 1);
}

TEST_F(KindsTest, DeleteVRabRefusesWhileAnythingDependsOnTheKind) {
    struct Case {
        const char* what;
        std::function<void(qint64)> make;
        const char* warningStart;
    };
    // Each case makes a new kind named K, so every warning quotes that name while the keys differ.
    // The expected text is only a prefix of the message.
    const std::vector<Case> cases = {
        {"item", [&](qint64 k) { item(k, 10); }, "Вид работ \"K\" содержит работы/материалы"},
        {"archived item",
         [&](qint64 k) {
             // An archived item still blocks deletion of its kind.
             item(k, 10, {{"Arh", true}});
         },
         "Вид работ \"K\" содержит работы"},
        {"sub-kind", [&](qint64 k) { kind("S", k); }, "Вид работ \"K\" содержит подвиды"},
        {"calculation 7",
         [&](qint64 k) {
             // doprash rows with TipDR 7 or 8 refer to a kind through KodRef.
             insertRow(*db, "doprash", {{"KodSMETA", 1}, {"TipDR", 7}, {"KodRef", k}});
         },
         "Вид работ \"K\" используется в дополнительных расчетах"},
        {"calculation 8",
         [&](qint64 k) {
             insertRow(*db, "doprash", {{"KodSMETA", 1}, {"TipDR", 8}, {"KodRef", k}});
         },
         "Вид работ \"K\" используется"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const qint64 k = kind("K");
        c.make(k);
        // Clearing the prompts makes lastAsked report this case's warning only.
        prompts.clear();
        EXPECT_FALSE(DeleteVRab(*db, prompts, 1, k)) << c.what;
        EXPECT_TRUE(lastAsked().startsWith(u(c.warningStart))) << c.what << ": " << lastAsked().toStdString();
        // The kind row survives each refusal.
        EXPECT_EQ(count("select count(*) from vrab where KodVR=?", {k}), 1) << c.what;
    }
    prompts.clear();
}

TEST_F(KindsTest, DeleteVRabAsksThenRemovesAKindNothingUses) {
    const qint64 k = kind("K");
    insertRow(*db, "doprash", {{"KodSMETA", 1}, {"TipDR", 3}, {"KodRef", k}}); // a work type key, not a kind
    // The user is asked only once the dependency checks pass; declining keeps the kind.
    prompts.answerNext(Answer::No);
    EXPECT_FALSE(DeleteVRab(*db, prompts, 1, k));
    EXPECT_EQ(lastAsked(), u("Удалить вид работ \"K\" ?"));
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteVRab(*db, prompts, 1, k));
    EXPECT_EQ(count("select count(*) from vrab where KodVR=?", {k}), 0);
    // Once the kind is gone, a further delete returns false.
    EXPECT_FALSE(DeleteVRab(*db, prompts, 1, k));
}

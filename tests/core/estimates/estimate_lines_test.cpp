/*
 * Tests how estimate lines are appended, merged into an existing line, summed as repeats, ordered
 * by view mode, moved and captioned. LinesFixture opens an EstimateSession on the fixture's
 * estimate and adds two sections and one item. Each test builds lines with f.line, calls a free
 * function such as AppendSelRab, lineForItem with postLine, sumRepeatedLines, readEstimateLines or
 * moveLine, and then reads back smetrab, srindr or the prompts. Every case builds a fresh fixture,
 * so no rows carry over between cases.
 */
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateLines.h"
#include "core/estimates/EstimateSession.h"

#include "core/base/Text.h"
#include "core/db/LibSQL.h"

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

// The fixture's estimate opened in the editor's session, with two sections and an item priced
// 10.00 in unit 1.
struct LinesFixture : EstimateFixture {
    // Member initialisers run in declaration order, so the session is opened before the two
    // sections and the item below are inserted.
    std::unique_ptr<EstimateSession> session = EstimateSession::open(*db, prompts, 1, kodSmeta);
    qint64 razd1 = insertRow(*db, "razd", {{"KodSMETA", kodSmeta}, {"NomerRAZD", 1}, {"NameRAZD", "Стены"}});
    qint64 razd2 = insertRow(*db, "razd", {{"KodSMETA", kodSmeta}, {"NomerRAZD", 2}, {"NameRAZD", "Пол"}});
    qint64 rab = item(10.0);

    // Counts smetrab rows of every estimate: the condition is empty, so provisional lines with
    // KodSMETA 0 count as well.
    qint64 lines() { return SQLCount(*db, "smetrab", Condition("")); }
    double count(qint64 kodSR) { return lineValue(kodSR, "Count"); }
};

} // namespace

// Through the line dialog the section's line takes the item whatever its unit; through the panel
// only the line in the item's main unit does; another section or the setting off makes a new line.
TEST(EstimateLines, RepeatsGoIntoTheSectionsLine) {
    // viaPanel picks AppendSelRab, which adds quantity 3, over lineForItem with postLine, which
    // adds 1. intoExisting is the expected outcome: the existing line grows rather than a new line
    // appearing.
    struct Case {
        const char* what;
        bool viaPanel;
        bool sumRepeats;
        qint64 lineUnit;
        bool otherSection;
        bool intoExisting;
    };
    const Case cases[] = {
        {"dialog, same unit", false, true, 1, false, true},
        {"dialog, other unit", false, true, 5, false, true},
        {"dialog, other section", false, true, 1, true, false},
        {"dialog, not summing", false, false, 1, false, false},
        {"panel, main unit", true, true, 1, false, true},
        {"panel, other unit", true, true, 5, false, false},
        {"panel, other section", true, true, 1, true, false},
        {"panel, not summing", true, false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinesFixture f;
        // The line already present has Count 2 in section 1 and price 10, in the unit chosen by
        // the case.
        const qint64 existing =
            f.line(f.rab, 2, {{"KodRAZD", f.razd1}, {"KodEI", c.lineUnit}, {"PayInPrice", 10.0}});
        const qint64 target = c.otherSection ? f.razd2 : f.razd1;
        qint64 got = 0;
        if (c.viaPanel) {
            got = AppendSelRab(*f.session, f.rab, 3, target, c.sumRepeats);
        } else {
            QVariantMap line = lineForItem(*f.session, f.rab, target, c.sumRepeats);
            got = f.session->postLine(line);
        }
        if (c.intoExisting) {
            EXPECT_EQ(got, existing);
            // Worked numbers: 2 existing plus 3 from the panel give Count 5 and Pay 5 × 10 = 50;
            // the dialog adds 1, giving 3 and 30.
            EXPECT_DOUBLE_EQ(f.count(existing), c.viaPanel ? 5 : 3);
            EXPECT_DOUBLE_EQ(f.lineValue(existing, "Pay"), c.viaPanel ? 50 : 30);
            EXPECT_EQ(f.lines(), 1);
        } else {
            EXPECT_NE(got, existing);
            EXPECT_DOUBLE_EQ(f.count(existing), 2);
            // The new line holds only the appended quantity, while the existing line keeps its 2.
            EXPECT_DOUBLE_EQ(f.count(got), c.viaPanel ? 3 : 1);
            const QVariantMap added = readRow(*f.db, "smetrab", got);
            EXPECT_EQ(added.value("KodSMETA").toLongLong(), 0); // provisional until "Записать"
            EXPECT_EQ(added.value("KodRAZD").toLongLong(), target);
            // The new line takes unit 1, the item's unit, even when the existing line used unit 5.
            EXPECT_EQ(added.value("KodEI").toLongLong(), 1);
            EXPECT_GT(added.value("SortNom").toLongLong(), 0);
        }
    }
}

TEST(EstimateLines, AnItemNoLongerInTheCatalogueIsNotAppended) {
    LinesFixture f;
    // No item has this key: the call returns 0 and adds no row.
    EXPECT_EQ(AppendSelRab(*f.session, 999999, 1, 0, true), 0);
    EXPECT_EQ(f.lines(), 0);
}

// Three equal lines of which the middle one has an act: the first takes the third, the second
// stays, the third goes; another section's equal line and the base sets are looked after.
TEST(EstimateLines, SummingRepeatsKeepsLinesWithActs) {
    LinesFixture f;
    const qint64 first = f.line(f.rab, 1, {{"KodRAZD", f.razd1}, {"Pay", 10.0}, {"BPay", 4.0}});
    const qint64 second = f.line(f.rab, 2, {{"KodRAZD", f.razd1}, {"Pay", 20.0}, {"BPay", 8.0}});
    // This line is provisional (KodSMETA 0) and still joins its group.
    const qint64 third =
        f.line(f.rab, 4, {{"KodRAZD", f.razd1}, {"Pay", 40.0}, {"BPay", 16.0}, {"KodSMETA", 0}});
    const qint64 elsewhere = f.line(f.rab, 8, {{"KodRAZD", f.razd2}, {"Pay", 80.0}});
    // An act row on the second line keeps it out of the merge.
    insertRow(*f.db, "aktrab", {{"KodAKT", 1}, {"KodSR", second}, {"Count", 1.0}});
    const qint64 dr = f.dopRasch(5, 10);
    // The base row of the additional calculation points at the third line, which the merge
    // removes.
    f.base(dr, third);

    // Trace: first gets 1 + 4 = 5, Pay 10 + 40 = 50 and BPay 4 + 16 = 20. Second keeps its 2
    // because of its act. Elsewhere sits in another section and keeps 8. The base row is
    // re-pointed from third to first.
    ASSERT_TRUE(sumRepeatedLines(*f.db, f.prompts, f.kodSmeta));
    EXPECT_EQ(f.prompts.asked().back().text, u("Суммирование повторов выполнено!"));
    EXPECT_DOUBLE_EQ(f.count(first), 5);
    EXPECT_DOUBLE_EQ(f.lineValue(first, "Pay"), 50);
    EXPECT_DOUBLE_EQ(f.lineValue(first, "BPay"), 20);
    EXPECT_DOUBLE_EQ(f.count(second), 2);
    EXPECT_TRUE(readRow(*f.db, "smetrab", third).isEmpty());
    EXPECT_DOUBLE_EQ(f.count(elsewhere), 8);
    EXPECT_EQ(f.db->scalar("select KodRef from srindr where KodDR=?", {dr}).toLongLong(), first);
}

// Grouping needs the same item, section and unit: these three lines differ in section or unit. The
// function returns false and leaves all three lines in place.
TEST(EstimateLines, NoRepeatsToSum) {
    LinesFixture f;
    f.line(f.rab, 1, {{"KodRAZD", f.razd1}});
    f.line(f.rab, 1, {{"KodRAZD", f.razd2}});
    f.line(f.rab, 1, {{"KodRAZD", f.razd1}, {"KodEI", 5}});
    EXPECT_FALSE(sumRepeatedLines(*f.db, f.prompts, f.kodSmeta));
    EXPECT_EQ(f.prompts.asked().back().text, u("В данной смете нет повторяющихся работ/материалов."));
    EXPECT_EQ(f.lines(), 3);
}

// A line without a section and one in section 0 are the same group.
TEST(EstimateLines, SummingRepeatsTakesNoSectionAsSectionZero) {
    // A null KodRAZD and KodRAZD 0 fall into one group, so b merges into a and a ends with Count
    // 2.
    LinesFixture f;
    const qint64 a = f.line(f.rab, 1, {{"KodRAZD", QVariant()}, {"Pay", 10.0}});
    const qint64 b = f.line(f.rab, 1, {{"KodRAZD", 0}, {"Pay", 10.0}});
    ASSERT_TRUE(sumRepeatedLines(*f.db, f.prompts, f.kodSmeta));
    EXPECT_DOUBLE_EQ(f.count(a), 2);
    EXPECT_TRUE(readRow(*f.db, "smetrab", b).isEmpty());
}

// Two work types with sort numbers 1 and 2. Only the first has a colour. Four lines are spread
// over section 0 and both named sections.
TEST(EstimateLines, ViewModesOrderAndGroupTheLines) {
    LinesFixture f;
    const qint64 tipA = insertRow(*f.db, "trab", {{"NameTR", "work"}, {"SortNom", 1}, {"Color", 255}});
    const qint64 tipB = insertRow(*f.db, "trab", {{"NameTR", "material"}, {"SortNom", 2}});
    const qint64 work = f.item(5, 0, tipA), material = f.item(7, 0, tipB);
    const qint64 l1 = f.line(material, 1, {{"KodRAZD", f.razd2}, {"SortNom", 1}});
    const qint64 l2 = f.line(work, 1, {{"KodRAZD", f.razd1}, {"SortNom", 2}});
    const qint64 l3 = f.line(work, 1, {{"KodRAZD", f.razd2}, {"SortNom", 3}, {"ValueNDS", 20.0}});
    const qint64 l4 = f.line(material, 1, {{"KodRAZD", 0}, {"SortNom", 4}, {"KodSMETA", 0}});

    auto keys = [&](LinesViewMode mode) {
        std::vector<qint64> k;
        for (const EstimateLineRow& r : readEstimateLines(*f.db, f.kodSmeta, mode).rows)
            k.push_back(r.kodSR);
        return k;
    };
    // Plain follows SortNom alone.
    EXPECT_EQ(keys(LinesViewMode::Plain), (std::vector<qint64>{l1, l2, l3, l4}));
    // By section, section 0 (l4) comes first, then section 1 (l2), then section 2 with l1 and l3
    // in SortNom order.
    EXPECT_EQ(keys(LinesViewMode::BySection), (std::vector<qint64>{l4, l2, l1, l3}));
    // Work types in descending order of their names: "WORK" before "MATERIAL".
    EXPECT_EQ(keys(LinesViewMode::BySectionAndWorkType), (std::vector<qint64>{l4, l2, l3, l1}));

    // The captions list one entry per section, including section 0, and the work types in the same
    // descending order.
    const EstimateLinesList list = readEstimateLines(*f.db, f.kodSmeta, LinesViewMode::BySectionAndWorkType);
    EXPECT_EQ(list.sectionCaptions, (QStringList{u("<РАЗДЕЛ НЕ УКАЗАН>"), u("  1. Стены"), u("  2. Пол")}));
    EXPECT_EQ(list.typeCaptions, (QStringList{"WORK", "MATERIAL"}));
    // In this mode rows[2] is l3: l4, then l2, then the work line of section 2.
    const EstimateLineRow& third = list.rows[1 + 1];
    EXPECT_EQ(third.kodSR, l3);
    // ValueNDS 20 shows as "20%", and the colour comes from the line's work type. l4 has no VAT
    // value and shows the no-VAT text.
    EXPECT_EQ(third.stValueNDS, "20%");
    EXPECT_EQ(third.color, 255);
    EXPECT_EQ(list.rows[0].stValueNDS, u("<Без НДС>"));

    // Moves follow the order shown: in sections, l2 goes down past the sections' border.
    const auto shown = readEstimateLines(*f.db, f.kodSmeta, LinesViewMode::BySection).rows;
    // l4 is first in the shown order, so it cannot move up and nothing changes.
    EXPECT_FALSE(moveLine(*f.db, f.kodSmeta, shown, l4, MoveDirection::Up));
    // Moving l2 down swaps its SortNom with l1's, the next row shown, even though l1 lies in
    // another section: 2 and 1 trade places.
    ASSERT_TRUE(moveLine(*f.db, f.kodSmeta, shown, l2, MoveDirection::Down));
    EXPECT_EQ(f.lineValue(l2, "SortNom"), 1);
    EXPECT_EQ(f.lineValue(l1, "SortNom"), 2);
    EXPECT_EQ(keys(LinesViewMode::Plain), (std::vector<qint64>{l2, l1, l3, l4}));
}

TEST(EstimateLines, CalculatedTexts) {
    // The number is right-aligned to three characters, and longer numbers keep their last three:
    // 1234 gives "234".
    EXPECT_EQ(sectionCaption(7, "Кровля"), u("  7. Кровля"));
    EXPECT_EQ(sectionCaption(1234, "Кровля"), u("234. Кровля")); // the last three characters
    // A blank name gives the placeholder whatever the number.
    EXPECT_EQ(sectionCaption(7, "   "), u("<РАЗДЕЛ НЕ УКАЗАН>"));
    // Only the Latin letter is upper-cased: m becomes M, while the Cyrillic letters, ё included,
    // stay as they are.
    EXPECT_EQ(workTypeCaption(u("Работа m2 ёж")), u("Работа M2 ёж"));
    EXPECT_EQ(vatRateText(18), "18%");
}

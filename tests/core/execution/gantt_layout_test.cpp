/*
 * Checks layoutGantt, which turns stages into a day grid. The range runs from the earliest to the
 * latest date of any stage, and each stage gets one row and a bar rectangle. Weekend columns, the
 * today marker and dayAt's mapping from x back to a date all follow from the same scale.
 */
#include "core/execution/GanttLayout.h"

#include <gtest/gtest.h>

using namespace zarbin;

TEST(GanttLayout, BarsRunFromStartToEndDay) {
    // The scale works out to 10 per day, 20 per row and a 2 inset above and below each bar: stage
    // b on 10 March (day 8, row 1) gets x 80, y 22 and height 16.
    const GanttScale scale{10, 20, 2};
    // Monday 2 March 2026 to Sunday 15 March 2026.
    const std::vector<GanttStage> stages = {
        {QDate(2026, 3, 2), QDate(2026, 3, 4), "a"},   // three days from the first
        {QDate(2026, 3, 10), QDate(2026, 3, 10), "b"}, // one day
        {QDate(), QDate(2026, 3, 12), "c"},            // no start: no bar
        {QDate(2026, 3, 15), QDate(2026, 3, 13), "d"}, // typed the wrong way round
    };
    const GanttLayout layout = layoutGantt(stages, QDate(2026, 3, 11), scale);
    EXPECT_EQ(layout.firstDay, QDate(2026, 3, 2));
    EXPECT_EQ(layout.lastDay, QDate(2026, 3, 15));
    EXPECT_EQ(layout.days, 14);
    EXPECT_EQ(layout.size, QSizeF(140, 80));

    ASSERT_EQ(layout.bars.size(), 4u);
    EXPECT_EQ(layout.bars[0].rect, QRectF(0, 2, 30, 16));
    EXPECT_EQ(layout.bars[1].rect, QRectF(80, 22, 10, 16));
    EXPECT_FALSE(layout.bars[2].hasDates);
    EXPECT_EQ(layout.bars[2].rect, QRectF(0, 40, 140, 20));
    EXPECT_EQ(layout.bars[2].label, "c");
    // The reversed stage is drawn from 13 to 15 March: x 110, three days wide.
    EXPECT_EQ(layout.bars[3].rect, QRectF(110, 62, 30, 16));

    // Saturdays and Sundays: 7, 8, 14, 15 March.
    const std::vector<QRectF> weekends = {QRectF(50, 0, 10, 80), QRectF(60, 0, 10, 80),
                                          QRectF(120, 0, 10, 80), QRectF(130, 0, 10, 80)};
    EXPECT_EQ(layout.weekends, weekends);
    ASSERT_TRUE(layout.todayX);
    // Today is day 9, marked at its middle: 9 × 10 + 5 = 95.
    EXPECT_EQ(*layout.todayX, 95);
    EXPECT_EQ(layout.dayAt(95), QDate(2026, 3, 11));
    EXPECT_EQ(layout.dayAt(140), QDate());
}

TEST(GanttLayout, TodayOutsideAndNoDatesAtAll) {
    const GanttLayout spanning =
        layoutGantt({{QDate(2025, 12, 30), QDate(2026, 1, 2), "x"}}, QDate(2026, 1, 3), GanttScale{5, 10, 0});
    EXPECT_EQ(spanning.days, 4);
    // 30 December to 2 January is 4 days. With no inset the bar fills its 10-high row, and today
    // (3 January) falls after the range, so there is no marker.
    EXPECT_EQ(spanning.bars[0].rect, QRectF(0, 0, 20, 10));
    EXPECT_FALSE(spanning.todayX);

    // Without any date there is no range, yet every stage, even a default one, still gets a bar.
    const GanttLayout undated = layoutGantt({{QDate(), QDate(), "y"}, {}}, QDate(2026, 1, 3));
    EXPECT_FALSE(undated.firstDay.isValid());
    EXPECT_EQ(undated.days, 0);
    EXPECT_TRUE(undated.weekends.empty());
    ASSERT_EQ(undated.bars.size(), 2u);
    EXPECT_FALSE(undated.bars[0].hasDates);
    EXPECT_FALSE(undated.todayX);
}

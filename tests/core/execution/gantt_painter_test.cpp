#include "core/execution/GanttPainter.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// The printed chart shows each dated stage's bar where the layout puts it, and none for a stage
// without dates.
TEST(GanttPainter, PrintedPictureDrawsTheBarsOfTheLayout) {
    const std::vector<GanttStage> stages = {{QDate(2026, 5, 4), QDate(2026, 5, 8), "A"},
                                            {QDate(), QDate(), "B"},
                                            {QDate(2026, 5, 11), QDate(2026, 5, 12), "C"}};
    const double dpi = 100, mm = dpi / 25.4;
    const QImage image = renderGanttImage(stages, QDate(2026, 1, 1), dpi);
    const GanttStyle style;
    const double header = 10 * mm, row = 6 * mm, day = 5 * mm; // 9 days: the widest day
    auto at = [&](int dayIndex, int rowIndex) {
        return image.pixelColor(int((dayIndex + 0.5) * day), int(header + (rowIndex + 0.5) * row));
    };
    EXPECT_EQ(at(0, 0), style.barFill);
    EXPECT_EQ(at(4, 0), style.barFill);
    EXPECT_NE(at(5, 0), style.barFill);
    EXPECT_NE(at(1, 1), style.barFill);
    EXPECT_EQ(at(7, 2), style.barFill);
    EXPECT_NE(at(6, 2), style.barFill);
    EXPECT_GT(image.width(), int(9 * day)); // room for the last label
}

} // namespace

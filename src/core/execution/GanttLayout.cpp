/*
 * Turns a list of schedule stages into chart geometry. One pass finds the earliest and latest date
 * of the dated stages to fix the day columns. A second pass builds one bar per stage, in stage
 * order. Weekend bands and today's marker are added last. GanttLayout keeps dayWidth so that dayX
 * and dayAt can convert between days and x after the layout is built.
 */
#include "core/execution/GanttLayout.h"

#include <algorithm>
#include <utility>

namespace zarbin {

namespace {

// A stage takes part in the range and gets a bar only when both of its dates are set.
bool dated(const GanttStage& s) {
    return s.start.isValid() && s.end.isValid();
}

} // namespace

double GanttLayout::dayX(const QDate& day) const {
    return double(firstDay.daysTo(day)) * dayWidth;
}

// Example: dayWidth 16 and x 40 give index 2, which is firstDay plus two days. An x at or beyond
// days × dayWidth gives a null date.
QDate GanttLayout::dayAt(double x) const {
    if (!firstDay.isValid() || x < 0 || dayWidth <= 0) return {};
    const int index = int(x / dayWidth);
    return index < days ? firstDay.addDays(index) : QDate();
}

GanttLayout layoutGantt(const std::vector<GanttStage>& stages, const QDate& today, const GanttScale& scale) {
    GanttLayout layout;
    layout.dayWidth = scale.dayWidth;
    for (const GanttStage& s : stages) {
        if (!dated(s)) continue;
        // Reversed dates are swapped here and again for the bar, so a stage from the 10th back to
        // the 7th still covers 7 to 10.
        const QDate first = std::min(s.start, s.end), last = std::max(s.start, s.end);
        if (!layout.firstDay.isValid() || first < layout.firstDay) layout.firstDay = first;
        if (!layout.lastDay.isValid() || last > layout.lastDay) layout.lastDay = last;
    }
    // Both ends count: from the 1st to the 3rd makes 3 columns. With no dated stage, days stays 0
    // and the chart has no width.
    if (layout.firstDay.isValid()) layout.days = int(layout.firstDay.daysTo(layout.lastDay)) + 1;
    // Undated rows count toward the height because they still get a band.
    const double height = double(stages.size()) * scale.rowHeight;
    layout.size = QSizeF(layout.days * scale.dayWidth, height);

    for (int row = 0; row < int(stages.size()); ++row) {
        const GanttStage& s = stages[size_t(row)];
        GanttBar bar{row, dated(s), {}, s.label};
        const double top = row * scale.rowHeight;
        if (bar.hasDates) {
            const QDate first = std::min(s.start, s.end), last = std::max(s.start, s.end);
            const double left = layout.dayX(first);
            // The +1 gives a stage that starts and ends on the same day one full column.
            const double width = double(first.daysTo(last) + 1) * scale.dayWidth;
            bar.rect = QRectF(left, top + scale.barMargin, width, scale.rowHeight - 2 * scale.barMargin);
        } else {
            bar.rect = QRectF(0, top, layout.size.width(), scale.rowHeight);
        }
        layout.bars.push_back(bar);
    }

    // dayOfWeek values 6 and 7 are Saturday and Sunday. Each band spans all rows.
    for (int i = 0; i < layout.days; ++i)
        if (layout.firstDay.addDays(i).dayOfWeek() >= Qt::Saturday)
            layout.weekends.emplace_back(i * scale.dayWidth, 0, scale.dayWidth, height);
    // todayX stays empty outside the range or when no stage is dated.
    if (layout.firstDay.isValid() && today >= layout.firstDay && today <= layout.lastDay)
        layout.todayX = layout.dayX(today) + scale.dayWidth / 2;
    return layout;
}

} // namespace zarbin

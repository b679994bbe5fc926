#pragma once

#include <QDate>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace zarbin {

// The geometry of the schedule's Gantt chart, shared by the schedule window and the printed
// schedule so that screen and paper agree: one row per stage, one column per day from the earliest
// start to the latest end. Coordinates start at the chart's top left corner (below any header).
struct GanttStage {
    QDate start; // null when not given
    QDate end;   // null when not given
    QString label;
};

struct GanttScale {
    double dayWidth = 16;
    double rowHeight = 20;
    double barMargin = 3; // above and below a bar inside its row
};

struct GanttBar {
    int row = 0;
    bool hasDates = false; // false: the row lacks a date and has no bar
    QRectF rect;           // the bar; for a row without dates, the row's whole band
    QString label;
};

struct GanttLayout {
    QDate firstDay; // the first day column; null when no stage has dates
    QDate lastDay;
    int days = 0;
    QSizeF size; // of the whole chart
    std::vector<GanttBar> bars;
    std::vector<QRectF> weekends; // one full-height band per Saturday and Sunday
    std::optional<double> todayX; // the middle of today's column, when today is in the range

    // The day column under `x`, or a null date outside the range.
    QDate dayAt(double x) const;
    double dayX(const QDate& day) const; // left edge of the day's column

    double dayWidth = 0;
};

// Lays the stages out in their order. A stage whose end is before its start is drawn from the
// earlier date to the later one.
GanttLayout layoutGantt(const std::vector<GanttStage>& stages, const QDate& today,
                        const GanttScale& scale = {});

} // namespace zarbin

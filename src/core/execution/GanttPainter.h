#pragma once

#include "core/execution/GanttLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;

namespace zarbin {

// How a Gantt chart looks where it is drawn: the window takes its palette and font, paper takes
// black on white.
struct GanttStyle {
    QFont font;
    QColor text = Qt::black;
    QColor rule = Qt::gray;                 // the line under the scale
    QColor noDates = Qt::darkGray;          // the note on a row without dates
    QColor currentRow = QColor(0, 0, 0, 0); // the band of the current row (transparent: none)
    QColor weekend = QColor(0, 0, 0, 18);
    QColor barFill = QColor(70, 130, 200);
    QColor barEdge = QColor(30, 90, 160);
    QColor today = QColor(200, 40, 40);
};

// Paints a laid-out chart: a two-line day scale (months, day numbers) of `headerHeight`, then one
// band of `rowHeight` per stage with its bar and its label after it, weekends shaded, today marked.
// The one painter of the chart, for the window and for the printed schedule alike.
class GanttPainter {
public:
    GanttPainter(const GanttLayout& layout, double headerHeight, double rowHeight, GanttStyle style = {});

    // The width a chart needs with room after the last day for the label of a bar ending there.
    double width() const;
    double height() const;
    // Paints at the painter's origin, `width` wide (the bands run the whole width).
    void paint(QPainter& p, double width, int currentRow = -1) const;

private:
    const GanttLayout& m_layout;
    double m_headerHeight;
    double m_rowHeight;
    GanttStyle m_style;
};

// The chart of `stages` as a picture for paper: black on white, `dpi` dots per inch.
QImage renderGanttImage(const std::vector<GanttStage>& stages, const QDate& today, double dpi = 150);

} // namespace zarbin

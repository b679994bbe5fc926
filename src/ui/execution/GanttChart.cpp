/*
 * A widget that shows schedule stages through the shared Gantt layout and painter. setStages
 * stores the stages and the day. It rebuilds the layout at the current scale and resizes the
 * widget to fit. Sizing and painting each build a fresh GanttPainter from the layout, the header
 * height, the row height and the palette. alignRows gives the chart a neighbouring grid's title
 * and row heights so their rows line up. A click below the header reports its row.
 */
#include "ui/execution/GanttChart.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zarbin {

GanttChart::GanttChart(QWidget* parent) : QWidget(parent) {
    setObjectName("GanttChart");
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Default heights of two text lines for the header and one padded line per row. alignRows
    // replaces them with the grid's own.
    m_headerHeight = 2 * fontMetrics().height() + 4;
    m_scale.rowHeight = fontMetrics().height() + 8;
    m_scale.dayWidth = fontMetrics().horizontalAdvance("00") + 6;
}

void GanttChart::setStages(const std::vector<GanttStage>& stages, const QDate& today) {
    m_stages = stages;
    m_today = today;
    m_layout = layoutGantt(stages, today, m_scale);
    // Drops the highlight when the new stage list no longer reaches the highlighted row.
    if (m_current >= int(stages.size())) m_current = -1;
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

void GanttChart::alignRows(int headerHeight, int rowHeight) {
    // Non-positive heights are ignored. A zero row height would make the row division in
    // mousePressEvent meaningless.
    if (headerHeight <= 0 || rowHeight <= 0) return;
    m_headerHeight = headerHeight;
    m_scale.rowHeight = rowHeight;
    // The layout depends on the row height, so it is rebuilt with the stored stages.
    setStages(m_stages, m_today);
}

void GanttChart::setCurrentRow(int row) {
    if (row == m_current) return;
    m_current = row;
    update();
}

QRect GanttChart::rowRect(int row) const {
    return QRect(0, m_headerHeight + int(row * m_scale.rowHeight), width(), int(m_scale.rowHeight));
}

GanttPainter GanttChart::painter() const {
    GanttStyle style;
    const QPalette& pal = palette();
    style.font = font();
    style.text = pal.color(QPalette::Text);
    style.rule = pal.color(QPalette::Mid);
    style.noDates = pal.color(QPalette::PlaceholderText);
    style.currentRow = pal.color(QPalette::AlternateBase).darker(105);
    return GanttPainter(m_layout, m_headerHeight, m_scale.rowHeight, style);
}

QSize GanttChart::sizeHint() const {
    const GanttPainter p = painter();
    return {int(std::ceil(p.width())), int(std::ceil(p.height()))};
}

void GanttChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    painter().paint(p, width(), m_current);
}

void GanttChart::mousePressEvent(QMouseEvent* event) {
    const double y = event->position().y() - m_headerHeight;
    // This check has to come before the int conversion. int(-0.5) is 0, so a click just inside the
    // header would otherwise land on row 0.
    if (y < 0) return;
    // For example, with a header of 40 and rows of 24, a click at y=100 gives 60/24=2.5, which is
    // row 2.
    const int row = int(y / m_scale.rowHeight);
    if (row < int(m_layout.bars.size())) emit rowClicked(row);
}

} // namespace zarbin

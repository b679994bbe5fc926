#include "ui/execution/GanttChart.h"

#include "ui/execution/ExecutionWindowTexts.h"

#include <QMouseEvent>
#include <QPainter>

namespace zarbin {

GanttChart::GanttChart(QWidget* parent) : QWidget(parent) {
    setObjectName("GanttChart");
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_headerHeight = 2 * fontMetrics().height() + 4;
    m_scale.rowHeight = fontMetrics().height() + 8;
    m_scale.dayWidth = fontMetrics().horizontalAdvance("00") + 6;
}

void GanttChart::setStages(const std::vector<GanttStage>& stages, const QDate& today) {
    m_stages = stages;
    m_today = today;
    m_layout = layoutGantt(stages, today, m_scale);
    if (m_current >= int(stages.size())) m_current = -1;
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

void GanttChart::alignRows(int headerHeight, int rowHeight) {
    if (headerHeight <= 0 || rowHeight <= 0) return;
    m_headerHeight = headerHeight;
    m_scale.rowHeight = rowHeight;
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

QSize GanttChart::sizeHint() const {
    const int rows = int(m_layout.bars.size());
    // Room after the last day for the label of a bar that ends there.
    const int w = std::max(int(m_layout.size.width()) + 160, 200);
    return {w, m_headerHeight + int(rows * m_scale.rowHeight) + 1};
}

void GanttChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const double top = m_headerHeight;
    const double bottom = top + m_layout.bars.size() * m_scale.rowHeight;

    if (m_current >= 0) p.fillRect(rowRect(m_current), pal.color(QPalette::AlternateBase).darker(105));
    for (const QRectF& w : m_layout.weekends)
        p.fillRect(QRectF(w.left(), top, w.width(), bottom - top), QColor(0, 0, 0, 18));

    // The scale: months on the first line, day numbers on the second.
    const int lineHeight = fontMetrics().height() + 2;
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(QPointF(0, top - 0.5), QPointF(width(), top - 0.5));
    p.setPen(pal.color(QPalette::Text));
    for (int d = 0; d < m_layout.days; ++d) {
        const QDate day = m_layout.firstDay.addDays(d);
        const double x = m_layout.dayX(day);
        if (d == 0 || day.day() == 1)
            p.drawText(QPointF(x + 2, lineHeight - 4),
                       QLocale().standaloneMonthName(day.month()) + " " + QString::number(day.year()));
        p.drawText(QRectF(x, lineHeight, m_scale.dayWidth, lineHeight), Qt::AlignCenter,
                   QString::number(day.day()));
    }

    for (const GanttBar& bar : m_layout.bars) {
        const QRectF band(0, top + bar.row * m_scale.rowHeight, width(), m_scale.rowHeight);
        if (!bar.hasDates) {
            QFont italic = font();
            italic.setItalic(true);
            p.setFont(italic);
            p.setPen(pal.color(QPalette::PlaceholderText));
            p.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       execution_texts::NoDates + (bar.label.isEmpty() ? QString() : " — " + bar.label));
            p.setFont(font());
            continue;
        }
        const QRectF r = bar.rect.translated(0, top);
        p.setPen(QColor(30, 90, 160));
        p.setBrush(QColor(70, 130, 200));
        p.drawRoundedRect(r, 2, 2);
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QRectF(r.right() + 4, band.top(), width(), band.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, bar.label);
    }
    if (m_layout.todayX) {
        p.setPen(QPen(QColor(200, 40, 40), 1.5));
        p.drawLine(QPointF(*m_layout.todayX, top), QPointF(*m_layout.todayX, bottom));
    }
}

void GanttChart::mousePressEvent(QMouseEvent* event) {
    const double y = event->position().y() - m_headerHeight;
    if (y < 0) return;
    const int row = int(y / m_scale.rowHeight);
    if (row < int(m_layout.bars.size())) emit rowClicked(row);
}

} // namespace zarbin

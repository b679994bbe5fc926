/*
 * Draws a GanttLayout with a QPainter: row highlight and weekend shading first, then the two-line
 * scale, then the bars with their labels, then today's line. The painter keeps only a reference to
 * the layout, so the layout must outlive it. renderGanttImage builds a trial layout to choose a
 * day width that fits paper, lays the chart out again at that width, and paints it in black on
 * white into an image with the resolution recorded.
 */
#include "core/execution/GanttPainter.h"

#include "core/execution/ExecutionTexts.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zarbin {

namespace {
// Room after the last day for the label of a bar that ends there, in row heights.
constexpr double labelRoomRows = 8;
} // namespace

GanttPainter::GanttPainter(const GanttLayout& layout, double headerHeight, double rowHeight, GanttStyle style)
    : m_layout(layout), m_headerHeight(headerHeight), m_rowHeight(rowHeight), m_style(std::move(style)) {
}

double GanttPainter::width() const {
    // Example: a 48-wide chart with rowHeight 20 needs 48 + 160 = 208. An empty chart still gets
    // 10 row heights.
    return std::max(m_layout.size.width() + labelRoomRows * m_rowHeight, 10 * m_rowHeight);
}

double GanttPainter::height() const {
    return m_headerHeight + double(m_layout.bars.size()) * m_rowHeight + 1;
}

void GanttPainter::paint(QPainter& p, double width, int currentRow) const {
    // Saved and restored so the caller's pen, brush and font come back unchanged after the
    // painting.
    p.save();
    p.setFont(m_style.font);
    const double top = m_headerHeight;
    const double bottom = top + double(m_layout.bars.size()) * m_rowHeight;
    // Bands are placed under the header and use the width passed in, not the chart's own width.
    auto band = [&](int row) { return QRectF(0, top + row * m_rowHeight, width, m_rowHeight); };

    // The default of -1, or any out-of-range row, draws no highlight.
    if (currentRow >= 0 && currentRow < int(m_layout.bars.size()))
        p.fillRect(band(currentRow), m_style.currentRow);
    // The layout gives only x and width; the shading runs from below the header to the bottom of
    // the last band.
    for (const QRectF& w : m_layout.weekends)
        p.fillRect(QRectF(w.left(), top, w.width(), bottom - top), m_style.weekend);

    // The scale: months on the first line (in Russian, as every text of the program), day numbers on
    // the second.
    const double lineHeight = m_headerHeight / 2;
    p.setPen(m_style.rule);
    p.drawLine(QPointF(0, top - 0.5), QPointF(width, top - 0.5));
    p.setPen(m_style.text);
    // Day numbers too wide for their column are written every few days only.
    const double numberWidth =
        QFontMetricsF(p.font(), p.device()).horizontalAdvance(QStringLiteral("00")) + 2;
    // Example: numbers 14 wide in 5-wide days give ceil(2.8) = 3, so every third day gets a
    // number. A zero dayWidth writes every day.
    const int every =
        m_layout.dayWidth > 0 ? std::max(1, int(std::ceil(numberWidth / m_layout.dayWidth))) : 1;
    for (int d = 0; d < m_layout.days; ++d) {
        const QDate day = m_layout.firstDay.addDays(d);
        const double x = m_layout.dayX(day);
        // The month and year appear at the first column and at each 1st of a month; the text may
        // run to the right edge.
        if (d == 0 || day.day() == 1)
            p.drawText(QRectF(x + 2, 0, width - x, lineHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       QLocale(QLocale::Russian, QLocale::Russia).standaloneMonthName(day.month()) + " " +
                           QString::number(day.year()));
        // The step counts from the first column, not from the day of the month.
        if (d % every == 0)
            p.drawText(QRectF(x, lineHeight, m_layout.dayWidth * every, lineHeight),
                       Qt::AlignVCenter | Qt::AlignLeft, QString::number(day.day()));
    }

    const double gap = m_rowHeight / 5;
    for (const GanttBar& bar : m_layout.bars) {
        const QRectF row = band(bar.row);
        // A row without dates gets an italic note in place of a bar. The font is reset afterwards
        // so later rows are drawn upright.
        if (!bar.hasDates) {
            QFont italic = m_style.font;
            italic.setItalic(true);
            p.setFont(italic);
            p.setPen(m_style.noDates);
            p.drawText(row.adjusted(gap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       ExecutionText::ganttNoDates + (bar.label.isEmpty() ? QString() : " — " + bar.label));
            p.setFont(m_style.font);
            continue;
        }
        // Bar rectangles are in chart coordinates, so they are moved down by the header height.
        const QRectF r = bar.rect.translated(0, top);
        p.setPen(m_style.barEdge);
        p.setBrush(m_style.barFill);
        p.drawRoundedRect(r, 2, 2);
        p.setPen(m_style.text);
        // The label starts just past the bar's end; width() leaves room for this.
        p.drawText(QRectF(r.right() + gap, row.top(), width, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   bar.label);
    }
    if (m_layout.todayX) {
        // The line is at least 1.5 wide, so it stays visible at small row heights.
        p.setPen(QPen(m_style.today, std::max(1.5, m_rowHeight / 12)));
        p.drawLine(QPointF(*m_layout.todayX, top), QPointF(*m_layout.todayX, bottom));
    }
    p.restore();
}

QImage renderGanttImage(const std::vector<GanttStage>& stages, const QDate& today, double dpi) {
    // Dots per millimetre: 150 dpi gives about 5.9.
    const double mm = dpi / 25.4;
    GanttScale scale;
    scale.rowHeight = 6 * mm;
    scale.barMargin = 1.2 * mm;
    // A long schedule gets narrower days so that the picture keeps a printable width.
    GanttLayout probe = layoutGantt(stages, today, scale);
    // This aims at about 240 mm of days. For example, 40 days give 6 mm, clamped to 5 mm; 200 days
    // give 1.2 mm, raised to 1.5 mm; no dated stage divides by 1 and gives 5 mm.
    scale.dayWidth = std::clamp(240.0 / std::max(probe.days, 1), 1.5, 5.0) * mm;
    const GanttLayout layout = layoutGantt(stages, today, scale);

    GanttStyle style;
    style.font.setFamily(QStringLiteral("Liberation Sans"));
    style.font.setPixelSize(std::max(1, qRound(2.6 * mm)));
    GanttPainter painter(layout, 10 * mm, scale.rowHeight, style);
    QImage image(std::max(1, qRound(painter.width())), std::max(1, qRound(painter.height())),
                 QImage::Format_RGB32);
    // Example: 150 dpi gives 150 / 0.0254 ≈ 5906 dots per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The QPainter p belongs to this function and ends at the return, after the painting has
    // finished.
    painter.paint(p, image.width());
    return image;
}

} // namespace zarbin

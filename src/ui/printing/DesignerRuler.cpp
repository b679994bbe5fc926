/*
 * Paints a millimetre ruler beside the design page, either horizontal or vertical.
 * setGeometryOfPage stores where the page's zero lies in pixels, how many pixels make a millimetre
 * and how long the page is, then asks for a repaint. paintEvent draws a grey strip, a white
 * stretch over the page's own length, ticks for the millimetres in view, centimetre numbers and a
 * closing edge line.
 */
#include "ui/printing/DesignerRuler.h"

#include <QPainter>

#include <cmath>

namespace zarbin::designer {

DesignerRuler::DesignerRuler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    QFont f = font();
    f.setPointSizeF(7);
    setFont(f);
}

void DesignerRuler::setGeometryOfPage(double origin, double scale, double lengthMm) {
    m_origin = origin;
    m_scale = scale;
    m_length = lengthMm;
    update();
}

void DesignerRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf3, 0xf3, 0xf3));
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int thickness = horizontal ? height() : width();
    const double extent = horizontal ? width() : height();
    // The page's own part of the ruler is white, as on a sheet.
    const double pageStart = m_origin, pageEnd = m_origin + m_length * m_scale;
    if (horizontal)
        p.fillRect(QRectF(pageStart, 0, pageEnd - pageStart, thickness), Qt::white);
    else
        p.fillRect(QRectF(0, pageStart, thickness, pageEnd - pageStart), Qt::white);
    p.setPen(QColor(0x70, 0x70, 0x70));
    // Fewer ticks when they would crowd.
    const int step = m_scale < 2 ? 5 : 1;
    // first and last limit the loop to millimetres that are both on the page and on screen, and
    // the loop start is rounded down to the step. Example: origin −100 px at 1.5 px per mm gives
    // first 66, so the loop starts at 65 with a step of 5.
    const int first = std::max(0, int(std::floor(-m_origin / m_scale)));
    const int last = std::min(int(m_length), int(std::ceil((extent - m_origin) / m_scale)));
    for (int mm = first - first % step; mm <= last; mm += step) {
        const double at = m_origin + mm * m_scale;
        // Tick length comes from the strip's thickness: half at each 10 mm, a third at each 5 mm,
        // a sixth otherwise.
        const int tick = mm % 10 == 0 ? thickness / 2 : mm % 5 == 0 ? thickness / 3 : thickness / 6;
        if (horizontal)
            p.drawLine(QPointF(at, thickness - tick), QPointF(at, thickness));
        else
            p.drawLine(QPointF(thickness - tick, at), QPointF(thickness, at));
        // Numbers are centimetres (mm / 10). Below 2 px per millimetre only every second one is
        // written, so 20 mm shows "2" and 30 mm shows nothing.
        if (mm % 10 == 0 && mm > 0 && (m_scale >= 2 || mm % 20 == 0)) {
            const QString label = QString::number(mm / 10);
            if (horizontal) {
                p.drawText(QPointF(at + 2, thickness / 2.0), label);
            } else {
                p.drawText(QPointF(2, at + p.fontMetrics().ascent() + 1), label);
            }
        }
    }
    p.setPen(QColor(0xb0, 0xb0, 0xb0));
    if (horizontal)
        p.drawLine(0, thickness - 1, width(), thickness - 1);
    else
        p.drawLine(thickness - 1, 0, thickness - 1, height());
}

} // namespace zarbin::designer

/*
 * Paints prepared report pages with QPainter, and builds on that a raster image per page, a PDF,
 * PNG files and paged printing. Report positions are millimetres, and each function turns them
 * into device units with scale = dpi / 25.4; at 150 dpi one millimetre is about 5.9 dots.
 * paintPage draws a page's primitives in their stored order, so later ones lie over earlier ones,
 * and keeps fonts in a FontCache for that one call. writePdf and writePngs write through
 * writeOutputFile.
 */
#include "core/printing/PageRenderer.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/printing/OutputFile.h"
#include "core/printing/PrintingTexts.h"
#include "core/printing/TextMeasure.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <map>

namespace zarbin::printing {

namespace {

// Fonts and their metrics on the device being painted, made once per page for each text style.
class FontCache {
public:
    // Fonts are keyed by the spec's cacheKey, and their metrics are measured against the device
    // given here.
    explicit FontCache(QPaintDevice* device) : m_device(device) {}
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };
    // The returned reference stays valid while the cache lives, because inserting into a std::map
    // moves no existing entry.
    const Entry& get(const FontSpec& fontSpec) {
        const QString key = fontSpec.cacheKey();
        auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            const QFont font = TextMeasure::font(fontSpec);
            it = m_entries.emplace(key, Entry{font, QFontMetricsF(font, m_device)}).first;
        }
        return it->second;
    }

private:
    QPaintDevice* m_device;
    std::map<QString, Entry> m_entries;
};

// Each line's text is resolved through the report at paint time and drawn on its baseline: the
// primitive's top plus the line's y, scaled, plus the font ascent. Font and pen are set only when
// they differ from the painter's.
void drawTextLines(QPainter& painter, FontCache& fonts, const PreparedReport& report, const Primitive& p,
                   double scale) {
    const FontCache::Entry& f = fonts.get(p.font);
    if (painter.font() != f.font) painter.setFont(f.font);
    if (painter.pen().color() != p.color || painter.pen().style() != Qt::SolidLine) painter.setPen(p.color);
    const QFontMetricsF& fm = f.metrics;
    const double ascent = fm.ascent();
    const double left = (p.rect.left() + p.padding) * scale;
    const double right = (p.rect.right() - p.padding) * scale;
    for (const TextLine& line : p.lines) {
        const QString text = report.resolve(line.text);
        if (text.isEmpty()) continue;
        const double baseline = (p.rect.top() + line.y) * scale + ascent;
        // Spreads a marked line's words over the width between the paddings. For example, a width
        // of 100, words totalling 70 and four words give gaps of 10. A gap that is not positive or
        // reaches six space widths falls through to left alignment, as do one-word lines.
        if (line.justify && p.align == HAlign::Justify) {
            const QStringList words = text.split(' ', Qt::SkipEmptyParts);
            if (words.size() > 1) {
                double wordsWidth = 0;
                for (const QString& w : words)
                    wordsWidth += fm.horizontalAdvance(w);
                const double gap = (right - left - wordsWidth) / (words.size() - 1);
                if (gap > 0 && gap < fm.horizontalAdvance(' ') * 6) {
                    double x = left;
                    for (const QString& w : words) {
                        painter.drawText(QPointF(x, baseline), w);
                        x += fm.horizontalAdvance(w) + gap;
                    }
                    continue;
                }
            }
        }
        double x = left;
        // Centring with left 10, right 110 and a text 40 wide starts the text at 10 + (100 - 40) /
        // 2 = 40. A text wider than the space starts left of the left padding.
        if (p.align == HAlign::Right || p.align == HAlign::Center) {
            const double width = fm.horizontalAdvance(text);
            x = p.align == HAlign::Right ? right - width : left + (right - left - width) / 2;
        }
        painter.drawText(QPointF(x, baseline), text);
    }
}

// The width is scaled to device units but never below half a dot, so hairlines still show. Square
// caps extend each side so frame sides meet at the corners.
QPen penOf(const Primitive& p, double scale) {
    QPen pen(p.color);
    pen.setWidthF(std::max(0.5, p.lineWidth * scale));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

// An index out of range paints nothing. save and restore keep the caller's painter state, since
// the loop changes the font, pen and brush.
void paintPage(QPainter& painter, const PreparedReport& report, int pageIndex, double dpi) {
    if (pageIndex < 0 || pageIndex >= int(report.pages.size())) return;
    const double scale = dpi / 25.4;
    painter.save();
    FontCache fonts(painter.device());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Primitive& p : report.pages[pageIndex].items) {
        const QRectF r(p.rect.left() * scale, p.rect.top() * scale, p.rect.width() * scale,
                       p.rect.height() * scale);
        switch (p.kind) {
        case ObjectKind::Text:
            // Fill first, then the text, then the frame sides on top.
            if (p.fill.isValid()) painter.fillRect(r, p.fill);
            drawTextLines(painter, fonts, report, p, scale);
            if (p.frame) {
                painter.setPen(penOf(p, scale));
                if (p.frame & FrameLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
                if (p.frame & FrameTop) painter.drawLine(r.topLeft(), r.topRight());
                if (p.frame & FrameRight) painter.drawLine(r.topRight(), r.bottomRight());
                if (p.frame & FrameBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
            }
            break;
        case ObjectKind::Line:
            painter.setPen(penOf(p, scale));
            // The line runs from the rect's top-left to its bottom-right, so the rect's extent
            // gives its direction.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Rect:
            painter.setPen(penOf(p, scale));
            painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : Qt::NoBrush);
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjectKind::Image:
            if (!p.image.isNull()) {
                // Scaled to fit with its aspect ratio and anchored at the top-left, so spare space
                // stays on the right or bottom.
                QSizeF size = QSizeF(p.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), size), p.image);
            }
            break;
        }
    }
    painter.restore();
}

// Unlike paintPage, pages.at throws std::out_of_range for a bad index. At 150 dpi a 210 mm width
// gives qRound(1240.16) = 1240 pixels. The dots per metre (about 5906) are stored in the image so
// saved files carry the resolution.
QImage renderPageImage(const PreparedReport& report, int pageIndex, double dpi) {
    ensureReportFonts();
    const Page& page = report.pages.at(pageIndex);
    const double scale = dpi / 25.4;
    QImage image(qRound(page.width * scale), qRound(page.height * scale), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, report, pageIndex, dpi);
    return image;
}

// The size is given portrait-wise and the orientation turns it, so a 297 x 210 page becomes a 210
// x 297 size in landscape.
QPageLayout pageLayoutOf(const Page& page) {
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QString printInterruptedMessage() {
    return u(texts::PrintInterrupted);
}

// The writer's resolution is TextMeasure::Dpi, so paintPage scales with the same dpi the layout
// measured with. The first page's layout is set before the painter begins. Each later page sets
// its own layout before newPage, so mixed sizes and orientations are kept. Throwing inside the
// callback leaves writeOutputFile before its commit.
void writePdf(const PreparedReport& report, const QString& path, const QString& title) {
    ensureReportFonts();
    writeOutputFile(path, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setResolution(int(TextMeasure::Dpi));
        writer.setTitle(title);
        writer.setCreator(u(texts::ProgramName));
        if (!report.pages.empty()) writer.setPageLayout(pageLayoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) throw Error(u(texts::CannotWrite).arg(path));
        for (int i = 0; i < int(report.pages.size()); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutOf(report.pages[i]));
                writer.newPage();
            }
            paintPage(painter, report, i, TextMeasure::Dpi);
        }
        if (!painter.end()) throw Error(u(texts::CannotWrite).arg(path));
    });
}

QStringList writePngs(const PreparedReport& report, const QString& path, double dpi) {
    const QFileInfo info(path);
    const QString base = info.path() + '/' + info.completeBaseName();
    QStringList files;
    for (int i = 0; i < int(report.pages.size()); ++i) {
        const QString file = QString("%1-%2.png").arg(base).arg(i + 1);
        const QImage page = renderPageImage(report, i, dpi);
        writeOutputFile(file, [&](QIODevice& device) {
            if (!page.save(&device, "PNG")) throw Error(u(texts::CannotWrite).arg(file));
        });
        files << file;
    }
    return files;
}

// A copy count below 1 counts as 1. setCopies is always called first, even for one copy. When the
// device does not make copies, the order is built here: three pages and two copies give 0 1 2 0 1
// 2 collated, or 0 0 1 1 2 2 uncollated. newPage is called only between pages, and a refusal
// throws the interrupted message.
void printReport(PagedOutput& out, const PreparedReport& report, int copies, bool collate) {
    copies = std::max(1, copies);
    const int pages = int(report.pages.size());
    std::vector<int> order;
    if (out.setCopies(copies, collate) || copies == 1) {
        for (int p = 0; p < pages; ++p)
            order.push_back(p);
    } else if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = 0; p < pages; ++p)
                order.push_back(p);
    } else {
        for (int p = 0; p < pages; ++p)
            for (int c = 0; c < copies; ++c)
                order.push_back(p);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !out.newPage()) throw Error(printInterruptedMessage());
        paintPage(out.painter(), report, order[i], out.dpi());
    }
}

} // namespace zarbin::printing

/*
 * Measures and breaks report text at a fixed 1200 dpi against a small offscreen image, so that
 * widths and line breaks in millimetres come out the same wherever the text is painted. The
 * constructor registers the report fonts and sets the image's resolution. Each FontSpec's font and
 * metrics are built once and cached by its key. lineHeight, textWidth and breakLines measure in
 * pixels and divide by pxPerMm to return millimetres. breakLines splits on newlines, passes short
 * or unwrapped paragraphs through as single lines, and lays out longer ones with QTextLayout.
 */
#include "core/printing/TextMeasure.h"

#include <QDir>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextLayout>

namespace zarbin::printing {

namespace {

// The spaces a line must not break at, made non-breaking for the layout only: between an amount
// and its currency ("196,16 руб.", "41 копейка"), before a per cent sign and after "№", so that
// no unit is left alone at the start of a line.
QString bindUnits(const QString& paragraph) {
    static const QRegularExpression glue(QStringLiteral("(?<=\\d) (?=(?:руб|коп|тыс\\.|млн|млрд|%))|(?<=№) "),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    QString bound = paragraph;
    // Each match is one space replaced by one character, so the bound text keeps the paragraph's
    // length and offsets. breakLines depends on this when it cuts pieces from the unbound
    // paragraph.
    bound.replace(glue, QString(QChar(0x00A0)));
    return bound;
}

} // namespace

void ensureReportFonts() {
    // The lambda runs once per process through static initialisation. Every .ttf in the directory
    // is registered, but only when the family is not already known.
    static const bool done = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Serif"))) {
            const QDir dir(QStringLiteral("/usr/share/fonts/truetype/liberation2"));
            for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}))
                QFontDatabase::addApplicationFont(dir.filePath(file));
        }
        return true;
    }();
    (void)done;
}

// Only the image's resolution matters; it serves as the paint device the metrics and layouts
// measure against.
TextMeasure::TextMeasure() : m_device(8, 8, QImage::Format_ARGB32) {
    ensureReportFonts();
    // For example, 1200 / 0.0254 = 47244.09, which rounds to 47244 dots per metre on both axes.
    const int dotsPerMeter = qRound(Dpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

QFont TextMeasure::font(const FontSpec& fontSpec) {
    QFont f(fontSpec.family);
    f.setPointSizeF(fontSpec.size);
    f.setBold(fontSpec.bold);
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    // Unhinted outlines measure the same at every resolution, so lines break alike on screen and paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Entries are held through shared_ptr, so a returned reference stays valid when later inserts make
// the hash reallocate. The metrics are bound to m_device, so they measure at Dpi.
TextMeasure::CachedFont& TextMeasure::cached(const FontSpec& fontSpec) {
    const QString key = fontSpec.cacheKey();
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        auto entry = std::make_shared<CachedFont>();
        entry->font = font(fontSpec);
        entry->metrics = std::make_unique<QFontMetricsF>(entry->font, &m_device);
        it = m_fonts.insert(key, entry);
    }
    return **it;
}

double TextMeasure::lineHeight(const FontSpec& fontSpec) {
    return cached(fontSpec).metrics->lineSpacing() / pxPerMm();
}

double TextMeasure::textWidth(const QString& text, const FontSpec& fontSpec) {
    return cached(fontSpec).metrics->horizontalAdvance(text) / pxPerMm();
}

std::vector<TextLine> TextMeasure::breakLines(const QString& text, const FontSpec& fontSpec, double widthMm,
                                              bool wrap, bool justify, double* heightMm) {
    CachedFont& f = cached(fontSpec);
    const double lineH = f.metrics->lineSpacing() / pxPerMm();
    const double widthPx = widthMm * pxPerMm();
    std::vector<TextLine> lines;
    double y = 0;
    const QStringList paragraphs = text.split('\n');
    // The paragraph is taken by value because a trailing carriage return is chopped from it, which
    // handles CRLF text.
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith('\r')) paragraph.chop(1);
        // An empty paragraph still takes one line height, and lines from this path are never
        // justified.
        if (!wrap || paragraph.isEmpty() || f.metrics->horizontalAdvance(paragraph) <= widthPx) {
            lines.push_back({paragraph, y, false});
            y += lineH;
            continue;
        }
        // Same length as the paragraph: the lines are cut from the paragraph as written.
        QTextLayout layout(bindUnits(paragraph), f.font, &m_device);
        QTextOption option;
        // A word wider than the whole width is split inside the word rather than overflowing.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const size_t firstOfParagraph = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            // The piece is taken from the original paragraph, so the no-break spaces added by
            // bindUnits never reach the output.
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces are dropped so that they do not count in justification or drawn
            // width.
            while (piece.endsWith(' '))
                piece.chop(1);
            lines.push_back({piece, y, justify});
            y += lineH;
        }
        layout.endLayout();
        // The last line of a wrapped paragraph is left unjustified. The size check keeps an empty
        // layout from touching the previous paragraph's line.
        if (lines.size() > firstOfParagraph) lines.back().justify = false;
    }
    *heightMm = y;
    return lines;
}

} // namespace zarbin::printing

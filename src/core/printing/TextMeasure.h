#pragma once

#include "core/printing/PreparedReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>

namespace zarbin::printing {

// Breaks texts into lines the way the painter will draw them. Measures at the PDF resolution
// (1200 dpi) with QTextLayout; a text that fits on one line skips the layout altogether.
class TextMeasure {
public:
    TextMeasure();

    static QFont font(const FontSpec& fontSpec);
    // The text broken to the width (mm), top of each line relative to the first; total height in *height.
    std::vector<TextLine> breakLines(const QString& text, const FontSpec& fontSpec, double widthMm, bool wrap,
                                     bool justify, double* heightMm);
    double lineHeight(const FontSpec& fontSpec);
    double textWidth(const QString& text, const FontSpec& fontSpec);

    static constexpr double Dpi = 1200;
    static constexpr double pxPerMm() { return Dpi / 25.4; }

private:
    struct CachedFont {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };
    CachedFont& cached(const FontSpec& fontSpec);

    QImage m_device;
    QHash<QString, std::shared_ptr<CachedFont>> m_fonts;
};

// Makes the Liberation fonts known to Qt even where fontconfig does not list them.
void ensureReportFonts();

} // namespace zarbin::printing

#pragma once

#include "core/printing/PreparedReport.h"
#include "core/printing/Template.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace zarbin::printing {

constexpr double CellPaddingX = 1.0; // mm between a cell's frame and its text
constexpr double CellPaddingY = 0.6;
constexpr double LayoutEpsilon = 0.01;

// One object of a band laid out for this band's data: its place in the band (mm) and its lines.
struct LaidItem {
    const ReportObject* obj = nullptr;
    double x = 0, y = 0, w = 0, h = 0;
    std::vector<TextLine> lines;
    double textHeight = 0;
    double lineHeight = 0;
    FontSpec font; // the object's font, set smaller for a number that would not fit
    QString text;
    QVariant value;
};

struct LaidBand {
    const Band* band = nullptr;
    double height = 0;
    std::vector<LaidItem> items;
};

// Grows the band for texts that need more room (`grow` per object): whatever lies below a grown
// object moves down, and cells that ended on one line still end on one line.
void stretchBand(const Band& band, LaidBand& lb, const std::vector<double>& grow);
// Places the lines of each text by its vertical alignment in its (final) height.
void alignTextLines(LaidBand& lb);
// Cuts a laid band at `cut` mm, moving the cut up to a line boundary of every text it crosses.
// False when not even one line fits.
bool splitBand(const LaidBand& lb, double cut, LaidBand* first, LaidBand* rest);

} // namespace zarbin::printing

#pragma once

#include "core/printing/Template.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <vector>

namespace zarbin::printing {

// One laid-out line of a text primitive, its top relative to the primitive's top (mm).
struct TextLine {
    QString text;
    double y = 0;
    bool justify = false; // stretched to the full width (a justified line that is not a paragraph's last)
};

struct FontSpec {
    QString family;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // Tells fonts apart in the caches of measuring and painting.
    QString cacheKey() const {
        return family + '|' + QString::number(size) + '|' + QChar('0' + bold) + QChar('0' + italic) +
               QChar('0' + underline);
    }
};

// A positioned piece of a page, in millimetres from the page's top left corner.
struct Primitive {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect; // text, rectangle, image; a line runs from rect.topLeft() to rect.bottomRight()
    std::vector<TextLine> lines;
    FontSpec font;
    HAlign align = HAlign::Left;
    double padding = 0; // horizontal padding inside the rectangle
    int frame = 0;
    double lineWidth = 0.2;
    QColor fill;
    QColor color = Qt::black;
    QImage image;
};

struct Page {
    double width = 210;
    double height = 297;
    std::vector<Primitive> items;
};

// A text cell of a rendered band, for the exports that work by rows and columns: its place in
// the band as laid out (mm, grown with its text), its text and how it is shown.
struct BandCell {
    double x = 0, y = 0, w = 0, h = 0;
    QString text;
    // The value behind a cell that shows one value, for spreadsheets: a number (double) or a date.
    QVariant value;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    FontSpec font;  // as laid out: a number too wide for its cell is set smaller
    int frame = 0;  // FrameSide bits
    QColor fill;    // invalid: none
    QString format; // the object's display format, "#,##0.00" or "dd.mm.yyyy"; empty for none
};

struct RenderedBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 0;
    int page = 0;              // the page (from 0) the band starts on
    bool newPage = false;      // the band starts a new page
    bool keepWithNext = false; // a heading kept on one page with what follows
    bool reprinted = false;    // a header printed again at the top of each following page
    std::vector<BandCell> cells;
};

// What a document says of itself in its file's properties.
struct DocumentInfo {
    QString name;    // the report's name, "Акт о приемке выполненных работ"
    QString number;  // the document's number, when it has one
    QString company; // the firm that issues it

    // The name followed by the number: "Смета № 12".
    QString title() const;
};

struct Fault {
    QString object; // the template object (or band, or variable) that holds the faulty expression
    QString message;
    bool operator==(const Fault&) const = default;
};

// The result of preparing a report: the pages to paint and, from the same run, the bands in order.
struct PreparedReport {
    PageSettings page; // the template's paper, orientation and margins
    DocumentInfo info;
    std::vector<Page> pages;
    std::vector<RenderedBand> bands;
    std::vector<Fault> faults;

    // Texts carry this marker where the total number of pages goes; it is filled in when painting.
    static QString totalPagesMarker();
    QString resolve(const QString& text) const;
};

// What a template expression shows in place of a value it cannot compute.
QString faultMarker();

} // namespace zarbin::printing

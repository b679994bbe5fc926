#include "core/base/CNumericLocale.h"
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/printing/CellGrid.h"
#include "core/printing/Exporters.h"
#include "core/printing/OutputFile.h"
#include "core/printing/PrintingTexts.h"
#include "core/printing/ZipPackage.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace zarbin::printing {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerMm = 72.0 / MmPerInch;
// The sheet's own font. Its digit is the unit of column widths in the file: LibreOffice measures
// it (half an em of Liberation Serif), Excel takes 7 pixels for it.
constexpr const char* SheetFont = "Liberation Serif";
constexpr double SheetFontSize = 10;
constexpr double DigitWidthMm = SheetFontSize / 2 / PointsPerMm;
constexpr int ExcelMaxPageBreaks = 1023;

// Excel's codes of the paper sizes a template may have: width and height in portrait (mm).
struct Paper {
    uint8_t code;
    double width, height;
};
constexpr Paper Papers[] = {
    {9, 210, 297}, {8, 297, 420}, {11, 148, 210}, {1, 215.9, 279.4}, {5, 215.9, 355.6}};

uint8_t paperCode(const PageSettings& page) {
    const double w = std::min(page.width, page.height), h = std::max(page.width, page.height);
    for (const Paper& p : Papers)
        if (std::fabs(p.width - w) < 1.5 && std::fabs(p.height - h) < 1.5) return p.code;
    return 0; // the printer's default
}

// The spreadsheet number format for a cell shown in a report format: whole numbers as "0" (or
// "#,##0" when grouped), a format with fixed decimals as itself ("#,##0.00"), and General for a
// cell with no number format or with only optional decimals (Excel would leave "12." for 12).
QString xlsxNumberFormat(const QString& format) {
    const QString section = format.split(';').value(0);
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (section[i] == '#' || section[i] == '0') {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0) return {};
    QString pattern = section.mid(first, last - first + 1);
    pattern.replace(' ', ',').replace(QChar(0x00A0), ',');
    static const QRegularExpression plain("^[#0,]*(\\.[#0]*)?$");
    if (!plain.match(pattern).hasMatch()) return {};
    const int point = int(pattern.indexOf('.'));
    const QString intPart = point >= 0 ? pattern.left(point) : pattern;
    const QString fracPart = point >= 0 ? pattern.mid(point + 1) : QString();
    const QString whole = intPart.contains(',') ? "#,##0" : "0";
    if (!fracPart.contains('0')) return fracPart.isEmpty() ? whole : QString();
    return whole + '.' + QString(fracPart.count('0'), '0') + QString(fracPart.count('#'), '#');
}

constexpr const char* DateFormat = "dd.mm.yyyy";

enum class CellKind { Text, Number, Date };

// A number as a spreadsheet keeps it, to 15 significant digits: a sum of amounts made in a wider
// type is the amount shown (538862.67), not its nearest neighbour 538862.6699999999.
double spreadsheetNumber(double v) {
    return QString::number(v, 'g', 15).toDouble();
}

CellKind kindOf(const BandCell& cell, const QString& text) {
    if (text.trimmed().isEmpty()) return CellKind::Text;
    if (cell.value.typeId() == QMetaType::Double) return CellKind::Number;
    if (cell.value.typeId() == QMetaType::QDate && cell.value.toDate().isValid()) return CellKind::Date;
    return CellKind::Text;
}

class SheetWriter {
public:
    SheetWriter(const PreparedReport& report, lxw_workbook* book, lxw_worksheet* sheet)
        : m_report(report), m_book(book), m_sheet(sheet) {}

    void write() {
        std::vector<const RenderedBand*> bands;
        for (const RenderedBand& band : m_report.bands)
            bands.push_back(&band);
        m_edges = columnEdges(bands);
        if (m_edges.size() < 2) return;
        for (size_t c = 0; c + 1 < m_edges.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), widthUnits(m_edges[c + 1] - m_edges[c]),
                                 nullptr);
        int page = 0;
        std::vector<lxw_row_t> breaks;
        for (const RenderedBand& band : m_report.bands) {
            if (band.page > page && m_row > 0 && breaks.size() < ExcelMaxPageBreaks) breaks.push_back(m_row);
            page = std::max(page, band.page);
            writeBand(band);
        }
        setUpPages(breaks);
    }

private:
    // libxlsxwriter takes a width in digits less the 5 pixels of a column's padding, and below one
    // digit in twelfths of it; it writes whole pixels of 7 to the digit.
    static double widthUnits(double mm) {
        const long pixels = std::max(1L, std::lround(mm / DigitWidthMm * 7));
        return pixels >= 12 ? double(pixels - 5) / 7 : double(pixels) / 12;
    }

    void writeBand(const RenderedBand& band) {
        const BandGrid grid = layOnGrid(band, m_edges, true);
        const lxw_row_t first = m_row;
        for (double h : grid.rowHeights)
            worksheet_set_row(m_sheet, m_row++, h * PointsPerMm, nullptr);
        if (band.reprinted && !m_repeating && m_row > first) {
            worksheet_repeat_rows(m_sheet, first, m_row - 1);
            m_repeating = true;
        }
        for (const GridCell& g : grid.cells)
            writeCell(*g.cell, first + lxw_row_t(g.row), lxw_col_t(g.column), first + lxw_row_t(g.lastRow),
                      lxw_col_t(g.lastColumn));
        // Objects that overlap others keep their texts, each in a row of its own below the band.
        for (const auto& [cell, over] : grid.overlapping) {
            const int column =
                std::clamp(int(std::lower_bound(m_edges.begin(), m_edges.end(), cell->x) - m_edges.begin()),
                           0, int(m_edges.size()) - 2);
            worksheet_set_row(m_sheet, m_row, cell->h * PointsPerMm, nullptr);
            writeCell(*cell, m_row, lxw_col_t(column), m_row, lxw_col_t(column));
            ++m_row;
        }
    }

    void writeCell(const BandCell& cell, lxw_row_t row, lxw_col_t column, lxw_row_t lastRow,
                   lxw_col_t lastColumn) {
        const QString text = plainCellText(m_report, cell);
        const CellKind kind = kindOf(cell, text);
        lxw_format* f = formatFor(cell, kind);
        // A value spans its object's width as a text does: a number in the first of three narrow
        // columns would show as "###".
        if (lastRow > row || lastColumn > column)
            worksheet_merge_range(m_sheet, row, column, lastRow, lastColumn, "", f);
        switch (kind) {
        case CellKind::Number:
            worksheet_write_number(m_sheet, row, column, spreadsheetNumber(cell.value.toDouble()), f);
            break;
        case CellKind::Date: {
            const QDate d = cell.value.toDate();
            lxw_datetime when{d.year(), uint8_t(d.month()), uint8_t(d.day()), 0, 0, 0};
            worksheet_write_datetime(m_sheet, row, column, &when, f);
            break;
        }
        case CellKind::Text:
            if (!text.isEmpty()) {
                const QByteArray utf8 = text.toUtf8();
                worksheet_write_string(m_sheet, row, column, utf8.constData(), f);
            } else if (lastRow == row && lastColumn == column) {
                worksheet_write_blank(m_sheet, row, column, f);
            }
            break;
        }
    }

    lxw_format* formatFor(const BandCell& cell, CellKind kind) {
        const QString numberFormat = kind == CellKind::Number ? xlsxNumberFormat(cell.format)
                                     : kind == CellKind::Date ? QString(DateFormat)
                                                              : QString();
        const QString key = QStringList{cell.font.cacheKey(),
                                        QString::number(int(cell.align)),
                                        QString::number(int(cell.valign)),
                                        QString::number(cell.frame),
                                        cell.fill.name(QColor::HexArgb),
                                        QString::number(int(kind)),
                                        numberFormat}
                                .join('\x1f');
        lxw_format*& f = m_formats[key];
        if (f) return f;
        f = workbook_add_format(m_book);
        const QByteArray family = cell.font.family.toUtf8();
        format_set_font_name(f, family.constData());
        format_set_font_size(f, cell.font.size);
        if (cell.font.bold) format_set_bold(f);
        if (cell.font.italic) format_set_italic(f);
        if (cell.font.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        format_set_align(f, cell.align == HAlign::Right                               ? LXW_ALIGN_RIGHT
                            : cell.align == HAlign::Center                            ? LXW_ALIGN_CENTER
                            : cell.align == HAlign::Justify && kind == CellKind::Text ? LXW_ALIGN_JUSTIFY
                                                                                      : LXW_ALIGN_LEFT);
        format_set_align(f, cell.valign == VAlign::Center   ? LXW_ALIGN_VERTICAL_CENTER
                            : cell.valign == VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                            : LXW_ALIGN_VERTICAL_TOP);
        if (cell.frame & FrameLeft) format_set_left(f, LXW_BORDER_THIN);
        if (cell.frame & FrameTop) format_set_top(f, LXW_BORDER_THIN);
        if (cell.frame & FrameRight) format_set_right(f, LXW_BORDER_THIN);
        if (cell.frame & FrameBottom) format_set_bottom(f, LXW_BORDER_THIN);
        if (cell.fill.isValid() && cell.fill.alpha() > 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(cell.fill.rgb() & 0xFFFFFF));
        }
        if (kind == CellKind::Text) format_set_text_wrap(f);
        if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toLatin1().constData());
        return f;
    }

    // The template's paper, orientation and margins, one page wide; a new page where ours begins.
    void setUpPages(std::vector<lxw_row_t>& breaks) {
        const PageSettings& page = m_report.page;
        worksheet_set_paper(m_sheet, paperCode(page));
        if (page.landscape)
            worksheet_set_landscape(m_sheet);
        else
            worksheet_set_portrait(m_sheet);
        worksheet_set_margins(m_sheet, page.marginLeft / MmPerInch, page.marginRight / MmPerInch,
                              page.marginTop / MmPerInch, page.marginBottom / MmPerInch);
        worksheet_fit_to_pages(m_sheet, 1, 0);
        if (!breaks.empty()) {
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(m_sheet, breaks.data());
        }
    }

    const PreparedReport& m_report;
    lxw_workbook* m_book;
    lxw_worksheet* m_sheet;
    std::vector<double> m_edges;
    std::map<QString, lxw_format*> m_formats;
    lxw_row_t m_row = 0;
    bool m_repeating = false;
};

QString sheetNameOf(const QString& title) {
    QString name = title.left(31);
    for (const char* bad : {"[", "]", ":", "*", "?", "/", "\\"})
        name.remove(QLatin1String(bad));
    return name.trimmed().isEmpty() ? u(texts::SheetName) : name;
}

// The workbook's own font: the unit of its column widths and the font of empty cells.
void setSheetFont(lxw_workbook* book) {
    if (lxw_format* normal = STAILQ_FIRST(book->formats)) {
        format_set_font_name(normal, SheetFont);
        format_set_font_size(normal, SheetFontSize);
    }
}

// libxlsxwriter names itself as the application; the document says it was made by us.
QByteArray withOurApplication(const QByteArray& xlsx) {
    const auto members = readZip(xlsx);
    if (!members) return {};
    static const QRegularExpression application("<Application>[^<]*</Application>");
    ZipPackage package;
    for (const ZipMember& m : *members) {
        QByteArray bytes = m.bytes;
        if (m.name == "docProps/app.xml")
            bytes = QString::fromUtf8(bytes)
                        .replace(application,
                                 "<Application>" + u(texts::ProgramName).toHtmlEscaped() + "</Application>")
                        .toUtf8();
        if (!package.put(m.name, bytes, m.stored)) return {};
    }
    return package.finish();
}

QByteArray workbookBytes(const PreparedReport& report, const QString& sheetName, const QString& path) {
    // libxlsxwriter prints numbers, widths and heights with printf: a point in the file, whatever the locale.
    const CNumericLocale numbersWithPoint;
    QTemporaryFile temp;
    if (!temp.open()) throw Error(u(texts::CannotWrite).arg(path));
    temp.close(); // libxlsxwriter writes the file by its name
    const QByteArray file = QFile::encodeName(temp.fileName());
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) throw Error(u(texts::CannotWrite).arg(path));
    setSheetFont(book);
    const QByteArray title = (report.info.name.isEmpty() ? sheetName : report.info.title()).toUtf8();
    const QByteArray company = report.info.company.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    properties.company = const_cast<char*>(company.constData());
    workbook_set_properties(book, &properties);
    const QByteArray sheetUtf8 = sheetNameOf(sheetName).toUtf8();
    SheetWriter(report, book, workbook_add_worksheet(book, sheetUtf8.constData())).write();
    if (workbook_close(book) != LXW_NO_ERROR) throw Error(u(texts::CannotWrite).arg(path));
    QFile written(temp.fileName());
    if (!written.open(QIODevice::ReadOnly)) throw Error(u(texts::CannotWrite).arg(path));
    const QByteArray bytes = withOurApplication(written.readAll());
    if (bytes.isEmpty()) throw Error(u(texts::CannotWrite).arg(path));
    return bytes;
}

} // namespace

void exportXlsx(const PreparedReport& report, const QString& path, const QString& sheetName) {
    writeOutputFile(path, workbookBytes(report, sheetName, path));
}

} // namespace zarbin::printing

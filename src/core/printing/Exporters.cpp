#include "core/printing/Exporters.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/printing/CellGrid.h"
#include "core/printing/OutputFile.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/PrintingTexts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace zarbin::printing {

namespace {

struct Row {
    std::vector<const BandCell*> cells; // by x
};

// The rows of one band: its cells grouped by their y position.
void appendRowsOf(const RenderedBand& band, std::vector<Row>* rows) {
    std::map<long, Row> byY;
    for (const BandCell& cell : band.cells)
        byY[std::lround(cell.y * 10)].cells.push_back(&cell);
    for (auto& [y, row] : byY) {
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const BandCell* a, const BandCell* b) { return a->x < b->x; });
        rows->push_back(std::move(row));
    }
}

// The rows of the report, band after band.
std::vector<Row> rowsOf(const PreparedReport& report) {
    std::vector<Row> rows;
    for (const RenderedBand& band : report.bands)
        appendRowsOf(band, &rows);
    return rows;
}

QString cellText(const PreparedReport& report, const BandCell& cell) {
    return report.resolve(cell.text);
}

} // namespace

QByteArray exportHtml(const PreparedReport& report, const QString& title) {
    QString html;
    html += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            title.toHtmlEscaped() +
            "</title>\n<style>\nbody{font-family:'Liberation Serif','Times New Roman',serif;font-size:10pt}\n"
            "table{border-collapse:collapse;table-layout:fixed}\ntd{padding:1px 4px;vertical-align:top}\n"
            "td.r{text-align:right}\ntd.c{text-align:center}\ntd.b{font-weight:bold}\n</style>\n</"
            "head>\n<body>\n";
    for (const Row& row : rowsOf(report)) {
        html += "<table><tr>";
        double x = 0;
        for (const BandCell* cell : row.cells) {
            if (cell->x > x + 0.5)
                html += QString("<td style=\"width:%1mm\"></td>").arg(cell->x - x, 0, 'f', 1);
            QStringList classes;
            if (cell->align == HAlign::Right) classes << "r";
            if (cell->align == HAlign::Center) classes << "c";
            if (cell->font.bold) classes << "b";
            QString borders;
            if (cell->frame & FrameLeft) borders += ";border-left:1px solid #000";
            if (cell->frame & FrameTop) borders += ";border-top:1px solid #000";
            if (cell->frame & FrameRight) borders += ";border-right:1px solid #000";
            if (cell->frame & FrameBottom) borders += ";border-bottom:1px solid #000";
            html += QString("<td%1 style=\"width:%2mm%3\">")
                        .arg(classes.isEmpty() ? QString() : " class=\"" + classes.join(' ') + "\"")
                        .arg(cell->w, 0, 'f', 1)
                        .arg(borders);
            html += cellText(report, *cell).toHtmlEscaped().replace('\n', "<br>");
            html += "</td>";
            x = cell->x + cell->w;
        }
        html += "</tr></table>\n";
    }
    html += "</body>\n</html>\n";
    return html.toUtf8();
}

namespace {

// The columns of a table: the cells of one data band, left to right.
using ColumnGrid = std::vector<std::pair<double, double>>; // left and right edge

bool isDataBand(BandType t) {
    return t == BandType::MasterData || t == BandType::DetailData;
}
bool isHeaderBand(BandType t) {
    return t == BandType::MasterHeader || t == BandType::DetailHeader || t == BandType::GroupHeader;
}

ColumnGrid gridOf(const RenderedBand& band) {
    ColumnGrid grid;
    for (const BandCell& cell : band.cells)
        grid.push_back({cell.x, cell.x + cell.w});
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    return grid;
}

// A data band with a few cells (the additional calculations' name and sum) is a list of totals
// under the table above it, not a table of its own.
constexpr size_t TableColumns = 3;

// For each band, the columns of the data band it belongs under: a header's are those of the data
// band that follows it, a footer's or a summary's those of the data band before it. The title and
// the page header and footer stand outside any table.
std::vector<ColumnGrid> gridsOfBands(const PreparedReport& report) {
    const auto& bands = report.bands;
    std::vector<ColumnGrid> grids(bands.size());
    ColumnGrid current;
    for (size_t i = 0; i < bands.size(); ++i) {
        const BandType t = bands[i].type;
        if (t == BandType::Title || t == BandType::PageHeader || t == BandType::PageFooter) continue;
        if (isHeaderBand(t)) {
            for (size_t j = i + 1; j < bands.size(); ++j)
                if (isDataBand(bands[j].type)) {
                    if (bands[j].cells.size() >= TableColumns) current = gridOf(bands[j]);
                    break;
                }
        } else if (isDataBand(t) && (bands[i].cells.size() >= TableColumns || current.empty())) {
            current = gridOf(bands[i]);
        }
        grids[i] = current;
    }
    return grids;
}

// The column a cell goes into: the one under its text's anchor (its right edge when it is
// aligned right, its left edge otherwise), or the nearest one.
size_t columnOf(const ColumnGrid& grid, const BandCell& cell) {
    constexpr double inside = 0.5;
    const double anchor = cell.align == HAlign::Right ? cell.x + cell.w - inside : cell.x + inside;
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t c = 0; c < grid.size(); ++c) {
        if (anchor >= grid[c].first && anchor <= grid[c].second) return c;
        const double d = std::min(std::fabs(anchor - grid[c].first), std::fabs(anchor - grid[c].second));
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

QString csvField(QString s) {
    if (s.contains(';') || s.contains('"') || s.contains('\n') || s.contains('\r'))
        s = '"' + s.replace('"', "\"\"") + '"';
    return s;
}

} // namespace

QByteArray exportCsv(const PreparedReport& report) {
    const std::vector<ColumnGrid> grids = gridsOfBands(report);
    QString csv;
    for (size_t b = 0; b < report.bands.size(); ++b) {
        std::vector<Row> rows;
        appendRowsOf(report.bands[b], &rows);
        for (const Row& row : rows) {
            QStringList fields;
            for (const BandCell* cell : row.cells) {
                // Two cells over one column keep their order: the second takes the next column.
                size_t column = grids[b].empty() ? size_t(fields.size()) : columnOf(grids[b], *cell);
                column = std::max(column, size_t(fields.size()));
                while (size_t(fields.size()) < column)
                    fields << QString();
                fields << csvField(plainCellText(report, *cell));
            }
            csv += fields.join(';') + "\r\n";
        }
    }
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

// A cell's text broken into lines of at most `width` characters, at blanks where it can.
QStringList wrapText(const QString& text, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QString line;
        for (QString word : paragraph.split(' ', Qt::SkipEmptyParts)) {
            while (word.size() > width) {
                if (!line.isEmpty()) {
                    lines << line;
                    line.clear();
                }
                lines << word.left(width);
                word = word.mid(width);
            }
            if (line.isEmpty())
                line = word;
            else if (line.size() + 1 + word.size() <= width)
                line += ' ' + word;
            else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray exportText(const PreparedReport& report) {
    // Cells stand at their x positions; a text wider than its cell continues on the next lines of the row.
    constexpr double mmPerChar = 2.2;
    QString out;
    for (const Row& row : rowsOf(report)) {
        std::vector<QStringList> cells;
        size_t height = 1;
        for (const BandCell* cell : row.cells) {
            const int width = std::max(1, int(std::lround(cell->w / mmPerChar)) - 1);
            cells.push_back(wrapText(cellText(report, *cell).replace(QChar(0x00A0), ' ').trimmed(), width));
            height = std::max<size_t>(height, cells.back().size());
        }
        for (size_t l = 0; l < height; ++l) {
            QString line;
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const BandCell* cell = row.cells[c];
                const QString text = l < size_t(cells[c].size()) ? cells[c][l] : QString();
                const int column = int(std::lround(cell->x / mmPerChar));
                const int width = std::max(1, int(std::lround(cell->w / mmPerChar)) - 1);
                if (line.size() < column)
                    line += QString(column - line.size(), ' ');
                else if (!line.isEmpty() && !line.endsWith(' '))
                    line += ' ';
                if (cell->align == HAlign::Right && text.size() < width)
                    line += QString(width - text.size(), ' ') + text;
                else if (cell->align == HAlign::Center && text.size() < width)
                    line += QString((width - text.size()) / 2, ' ') + text;
                else
                    line += text;
            }
            while (line.endsWith(' '))
                line.chop(1);
            out += line + '\n';
        }
    }
    return out.toUtf8();
}

namespace {

QByteArray odtOrFailure(const PreparedReport& report, const QString& path, const QString& title) {
    const QByteArray odt = exportOdt(report, title);
    if (odt.isEmpty()) throw Error(u(texts::CannotWrite).arg(path));
    return odt;
}

} // namespace

QStringList exportByExtension(const PreparedReport& report, const QString& path, const QString& title) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "pdf") {
        writePdf(report, path, title);
        return {path};
    }
    if (ext == "png") return writePngs(report, path);
    if (ext == "html" || ext == "htm")
        writeOutputFile(path, exportHtml(report, title));
    else if (ext == "csv")
        writeOutputFile(path, exportCsv(report));
    else if (ext == "txt")
        writeOutputFile(path, exportText(report));
    else if (ext == "xlsx")
        exportXlsx(report, path, title);
    else if (ext == "odt")
        writeOutputFile(path, odtOrFailure(report, path, title));
    else
        throw Error(u(texts::UnknownFormat).arg(path));
    return {path};
}

} // namespace zarbin::printing

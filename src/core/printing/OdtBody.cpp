/*
 * Turns the rendered bands of a prepared report into the body XML of an OpenDocument text. It also
 * collects the automatic styles and font names that body refers to. write groups neighbouring
 * bands that joinsTable links into runs. A run in which no band has texts side by side becomes
 * paragraphs; any other run becomes one table laid on columns shared by all its bands. Vertical
 * space left over by one band is carried in m_space and becomes the top margin of whatever comes
 * next. m_written counts what was written, so that a page break is never placed before the first
 * item and an empty report still gets one paragraph.
 */
#include "core/printing/OdtBody.h"

#include "core/base/Text.h"
#include "core/printing/BandLayout.h"
#include "core/printing/CellGrid.h"
#include "core/printing/PrintingTexts.h"

#include <algorithm>
#include <map>

namespace zarbin::printing::odt {

namespace {

// Two texts whose vertical spans overlap by no more than this still count as one below the other.
constexpr double Tolerance = 0.25;      // mm
constexpr double EmptySlotFontSize = 2; // pt: a slot without a cell must not make its row taller

// How a paragraph looks: its cell's font and alignment, and where it stands.
struct ParagraphLook {
    // Set before the look is used; paragraphStyle dereferences it.
    const BandCell* cell = nullptr;
    double marginLeft = 0, marginRight = 0, marginTop = 0;
    int frame = 0;
    bool keepWithNext = false;
    bool breakBefore = false;
};

// Paragraphs and tables of the bands, in order, with the styles they need.
class OdtBody {
public:
    explicit OdtBody(const PreparedReport& report) : m_report(report) {}

    // For bands Title, Header, Data, Data, Footer, Summary, the runs are [Title], [Header, Data,
    // Data, Footer] and [Summary].
    void write(QXmlStreamWriter& xml) {
        const auto& bands = m_report.bands;
        for (size_t i = 0; i < bands.size();) {
            size_t end = i + 1;
            while (end < bands.size() && joinsTable(bands[end - 1], bands[end]))
                ++end;
            std::vector<const RenderedBand*> run;
            bool stacked = true;
            for (size_t b = i; b < end; ++b) {
                run.push_back(&bands[b]);
                // A single band with texts side by side makes the whole run a table, so its
                // columns line up with the rest of the block.
                stacked = stacked && isStacked(bands[b]);
            }
            if (stacked)
                for (const RenderedBand* band : run)
                    writeParagraphBand(xml, *band);
            else
                writeTable(xml, run);
            i = end;
        }
        // A report that writes nothing still needs one paragraph to form a valid text body.
        if (m_written == 0) writeEmptyParagraph(xml);
    }

    AutomaticStyles& styles() { return m_styles; }
    const std::set<QString>& fonts() const { return m_fonts; }

private:
    // Bands of one block (a header, its data rows, footers) make one table; a title and a summary
    // stand alone.
    static bool joinsTable(const RenderedBand& previous, const RenderedBand& next) {
        // A title or a summary ends any table before it and starts none of its own.
        auto alone = [](BandType t) { return t == BandType::Title || t == BandType::Summary; };
        if (alone(previous.type) || alone(next.type)) return false;
        // A master header opens a new block, and a master footer followed by master data ends one.
        if (next.type == BandType::MasterHeader) return false;
        return !(previous.type == BandType::MasterFooter && next.type == BandType::MasterData);
    }

    // A band whose texts stand one below another reads as paragraphs.
    static bool isStacked(const RenderedBand& band) {
        // Only texts that show something take part. Each pair is tested for vertical overlap
        // beyond Tolerance. For example, a text at y 0, h 5 and another at y 4.9 do not overlap,
        // since 4.9 < 4.75 is false. With the second at y 4 they do overlap, and the band is not
        // stacked.
        std::vector<const BandCell*> cells;
        for (const BandCell& cell : band.cells)
            if (showsSomething(cell)) cells.push_back(&cell);
        for (size_t a = 0; a < cells.size(); ++a)
            for (size_t b = a + 1; b < cells.size(); ++b)
                if (cells[a]->y < cells[b]->y + cells[b]->h - Tolerance &&
                    cells[b]->y < cells[a]->y + cells[a]->h - Tolerance)
                    return false;
        return true;
    }

    QString paragraphStyle(const ParagraphLook& look) {
        const BandCell& cell = *look.cell;
        AutomaticStyles::Attributes paragraph{{"fo:text-align", alignmentOf(cell.align)},
                                              {"fo:margin-left", mm(look.marginLeft)},
                                              {"fo:margin-right", mm(look.marginRight)},
                                              {"fo:margin-top", mm(look.marginTop)},
                                              {"fo:margin-bottom", mm(0)}};
        // The last line of a justified paragraph starts at the left instead of being stretched
        // across.
        if (cell.align == HAlign::Justify) paragraph.push_back({"fo:text-align-last", "start"});
        if (look.keepWithNext) paragraph.push_back({"fo:keep-with-next", "always"});
        if (look.breakBefore) paragraph.push_back({"fo:break-before", "page"});
        // A framed text gets its borders, with padding so the text does not touch them.
        if (look.frame) {
            addBorders(paragraph, look.frame);
            paragraph.push_back({"fo:padding", mm(CellPaddingY)});
        }
        return m_styles.name("P", {"paragraph",
                                   {{"style:paragraph-properties", paragraph},
                                    {"style:text-properties", textProperties(cell.font)}}});
    }

    AutomaticStyles::Attributes textProperties(const FontSpec& font) {
        // Every family used is recorded for the font declarations; an empty family falls back to
        // DefaultFont.
        const QString family = font.family.isEmpty() ? QString(DefaultFont) : font.family;
        m_fonts.insert(family);
        AutomaticStyles::Attributes text{{"style:font-name", family}, {"fo:font-size", pt(font.size)}};
        if (font.bold) text.push_back({"fo:font-weight", "bold"});
        if (font.italic) text.push_back({"fo:font-style", "italic"});
        if (font.underline) {
            text.push_back({"style:text-underline-style", "solid"});
            text.push_back({"style:text-underline-width", "auto"});
            text.push_back({"style:text-underline-color", "font-color"});
        }
        return text;
    }

    // One paragraph per line of the text; an empty text still gives one (a line to write on).
    void writeParagraphs(QXmlStreamWriter& xml, const BandCell& cell, const QString& firstStyle,
                         const QString& otherStyle,
                         const std::vector<std::pair<const BandCell*, int>>& frames = {}) {
        // Splitting an empty text gives one empty string, so one paragraph is still written.
        // Frames go only into the first paragraph, which anchors them.
        const QStringList lines = xmlSafe(m_report.resolve(cell.text)).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            xml.writeStartElement("text:p");
            xml.writeAttribute("text:style-name", i == 0 ? firstStyle : otherStyle);
            if (i == 0)
                for (const auto& [over, index] : frames)
                    writeFrame(xml, *over, cell);
            writeText(xml, lines[i]);
            xml.writeEndElement();
        }
        // Counted once per cell, whatever its number of lines.
        ++m_written;
    }

    // Runs of spaces and tabs as the format keeps them (a plain run of blanks would collapse).
    static void writeText(QXmlStreamWriter& xml, const QString& line) {
        // The first space of a run is written literally unless it opens the line or follows a tab;
        // the rest become a text:s element carrying a count. For example, "a   b" gives "a ", then
        // text:s with text:c="2", then "b". Two leading blanks give only a text:s with text:c="2".
        QString run;
        auto flush = [&] {
            if (!run.isEmpty()) xml.writeCharacters(run);
            run.clear();
        };
        for (qsizetype i = 0; i < line.size();) {
            if (line[i] == '\t') {
                flush();
                xml.writeEmptyElement("text:tab");
                ++i;
                continue;
            }
            if (line[i] != ' ') {
                run += line[i++];
                continue;
            }
            qsizetype end = i;
            while (end < line.size() && line[end] == ' ')
                ++end;
            int count = int(end - i);
            if (i > 0 && line[i - 1] != '\t') {
                run += ' ';
                --count;
            }
            if (count > 0) {
                flush();
                xml.writeEmptyElement("text:s");
                if (count > 1) xml.writeAttribute("text:c", QString::number(count));
            }
            i = end;
        }
        flush();
    }

    void writeEmptyParagraph(QXmlStreamWriter& xml) {
        xml.writeStartElement("text:p");
        xml.writeAttribute("text:style-name", "Standard");
        xml.writeEndElement();
        ++m_written;
    }

    double contentWidth() const { return m_report.page.contentWidth(); }

    // Texts are sorted by their top, and stable_sort keeps cells with equal tops in their original
    // order. Each text becomes a paragraph with side margins that place it horizontally. For a
    // content width of 180 with a cell at x 20, w 100, the left margin is 20 plus CellPaddingX and
    // the right margin is 60 plus CellPaddingX.
    void writeParagraphBand(QXmlStreamWriter& xml, const RenderedBand& band) {
        std::vector<const BandCell*> cells;
        for (const BandCell& cell : band.cells)
            if (showsSomething(cell)) cells.push_back(&cell);
        std::stable_sort(cells.begin(), cells.end(),
                         [](const BandCell* a, const BandCell* b) { return a->y < b->y; });
        // A band that wants a new page breaks only if something is already written, so the
        // document never starts with a blank page.
        bool breakBefore = band.newPage && m_written > 0;
        double bottom = 0; // of the last text placed, from the band's top
        for (const BandCell* cell : cells) {
            ParagraphLook look;
            look.cell = cell;
            look.marginLeft = cell->x + CellPaddingX;
            look.marginRight = contentWidth() - (cell->x + cell->w) + CellPaddingX;
            // The top margin is the space owed from earlier bands plus the gap between the
            // previous text's bottom and this text's top. A text starting above that bottom adds
            // nothing.
            look.marginTop = m_space + std::max(0.0, cell->y + CellPaddingY - bottom);
            look.frame = cell->frame;
            look.keepWithNext = band.keepWithNext;
            look.breakBefore = breakBefore;
            // The first line carries the top margin and any page break. Its other lines use a
            // second style without them, so those lines do not repeat the gap or the break.
            const QString first = paragraphStyle(look);
            look.marginTop = 0;
            look.breakBefore = false;
            writeParagraphs(xml, *cell, first, paragraphStyle(look));
            m_space = 0;
            breakBefore = false;
            // The bottom edge of the text, without its padding; it is measured from the band's
            // top.
            bottom = cell->y + cell->h - CellPaddingY;
        }
        // Space below the last text is handed on to whatever follows the band.
        m_space += std::max(0.0, band.height - bottom);
    }

    QString cellStyle(const BandCell& cell) {
        AutomaticStyles::Attributes a;
        addBorders(a, cell.frame);
        // The text as wide as on paper: the border takes its line from the padding. No padding above
        // and below: the row's height keeps the space, and a word processor's line is a little taller.
        a.push_back({"fo:padding-left", mm(CellPaddingX - BorderWidth)});
        a.push_back({"fo:padding-right", mm(CellPaddingX - BorderWidth)});
        a.push_back({"fo:padding-top", mm(0)});
        a.push_back({"fo:padding-bottom", mm(0)});
        // A fill is written only when it is valid and not fully transparent.
        if (cell.fill.isValid() && cell.fill.alpha() > 0)
            a.push_back({"fo:background-color", cell.fill.name()});
        a.push_back({"style:vertical-align", cell.valign == VAlign::Center   ? "middle"
                                             : cell.valign == VAlign::Bottom ? "bottom"
                                                                             : "top"});
        return m_styles.name("Cell", {"table-cell", {{"style:table-cell-properties", a}}});
    }

    QString cellParagraphStyle(const BandCell& cell) {
        return m_styles.name("P", {"paragraph",
                                   {{"style:paragraph-properties",
                                     {{"fo:text-align", alignmentOf(cell.align)},
                                      {"fo:margin-left", mm(0)},
                                      {"fo:margin-right", mm(0)},
                                      {"fo:margin-top", mm(0)},
                                      {"fo:margin-bottom", mm(0)}}},
                                    {"style:text-properties", textProperties(cell.font)}}});
    }

    // Used in table slots that hold no text. The tiny font keeps such a slot's paragraph from
    // making its row taller.
    QString emptySlotStyle() {
        FontSpec tiny;
        tiny.family = DefaultFont;
        tiny.size = EmptySlotFontSize;
        return m_styles.name(
            "P", {"paragraph",
                  {{"style:paragraph-properties", {{"fo:margin-top", mm(0)}, {"fo:margin-bottom", mm(0)}}},
                   {"style:text-properties", textProperties(tiny)}}});
    }

    // A text over another keeps its place in a frame anchored at the text it lies on.
    void writeFrame(QXmlStreamWriter& xml, const BandCell& cell, const BandCell& under) {
        // The frame runs through the text in front of it, so it covers the text beneath without
        // pushing it aside. Its position is measured from the paragraph it is anchored in.
        AutomaticStyles::Attributes graphic{
            {"style:wrap", "run-through"},         {"style:run-through", "foreground"},
            {"style:vertical-pos", "from-top"},    {"style:vertical-rel", "paragraph"},
            {"style:horizontal-pos", "from-left"}, {"style:horizontal-rel", "paragraph"},
            {"fo:padding", mm(CellPaddingY)}};
        addBorders(graphic, cell.frame);
        xml.writeStartElement("draw:frame");
        xml.writeAttribute("draw:style-name",
                           m_styles.name("Fr", {"graphic", {{"style:graphic-properties", graphic}}}));
        xml.writeAttribute("text:anchor-type", "paragraph");
        // The offset is taken from the cell the text lies on. With that cell at x 10 and the text
        // at x 25, svg:x is 15.00mm.
        xml.writeAttribute("svg:x", QString::number(cell.x - under.x, 'f', 2) + "mm");
        xml.writeAttribute("svg:y", QString::number(cell.y - under.y, 'f', 2) + "mm");
        xml.writeAttribute("svg:width", mm(cell.w));
        // A minimum height lets the frame grow with longer text while never being shorter than the
        // cell.
        xml.writeAttribute("fo:min-height", mm(cell.h));
        xml.writeStartElement("draw:text-box");
        const QString style = cellParagraphStyle(cell);
        writeParagraphs(xml, cell, style, style);
        xml.writeEndElement();
        xml.writeEndElement();
    }

    void writeTable(QXmlStreamWriter& xml, const std::vector<const RenderedBand*>& bands) {
        // All bands of the run share one set of column edges, so their cells line up in a single
        // table.
        const std::vector<double> edges = columnEdges(bands);
        std::vector<BandGrid> grids;
        for (const RenderedBand* band : bands)
            grids.push_back(layOnGrid(*band, edges, false));
        const int columns = int(edges.size()) - 1;
        // The first row's top within its band is added to the owed space, so the table starts
        // where the band's first cells stand.
        const double firstTop = grids.front().rowTops.empty() ? 0 : grids.front().rowTops.front();

        AutomaticStyles::Attributes table{{"style:width", mm(edges.back() - edges.front())},
                                          {"table:align", "left"},
                                          {"fo:margin-left", mm(edges.front())},
                                          {"fo:margin-top", mm(m_space + firstTop)},
                                          {"fo:margin-bottom", mm(0)}};
        if (bands.front()->newPage && m_written > 0) table.push_back({"fo:break-before", "page"});
        if (bands.back()->keepWithNext) table.push_back({"fo:keep-with-next", "always"});
        xml.writeStartElement("table:table");
        // Tables are numbered in the order written, starting at 1.
        xml.writeAttribute("table:name", u(texts::OdtTableName).arg(++m_tables));
        xml.writeAttribute("table:style-name",
                           m_styles.name("Tbl", {"table", {{"style:table-properties", table}}}));
        for (int c = 0; c < columns; ++c) {
            xml.writeEmptyElement("table:table-column");
            xml.writeAttribute(
                "table:style-name",
                m_styles.name("Col",
                              {"table-column",
                               {{"style:table-column-properties",
                                 {{"style:column-width", mm(edges[size_t(c) + 1] - edges[size_t(c)])}}}}}));
        }
        for (size_t b = 0; b < bands.size(); ++b) {
            // A header printed on every page is the table's heading row, repeated on every page.
            const bool heading = b == 0 && bands[b]->reprinted;
            if (heading) xml.writeStartElement("table:table-header-rows");
            writeRows(xml, grids[b], columns);
            if (heading) xml.writeEndElement();
        }
        xml.writeEndElement();
        ++m_written;
        const BandGrid& last = grids.back();
        // A run ending in a band with no rows owes that band's whole height to what follows;
        // otherwise nothing is owed.
        m_space = last.rowTops.empty() ? bands.back()->height : 0;
    }

    void writeRows(QXmlStreamWriter& xml, const BandGrid& grid, int columns) {
        const int rows = int(grid.rowTops.size());
        // What stands in each slot: the index of the cell that starts there, -2 a slot it covers.
        std::vector<int> owners(size_t(rows) * size_t(columns), -1);
        for (size_t i = 0; i < grid.cells.size(); ++i) {
            const GridCell& g = grid.cells[i];
            for (int r = g.row; r <= g.lastRow; ++r)
                for (int c = g.column; c <= g.lastColumn; ++c)
                    owners[size_t(r) * size_t(columns) + size_t(c)] = -2;
            owners[size_t(g.row) * size_t(columns) + size_t(g.column)] = int(i);
        }
        // Overlapping texts are keyed by the index of the cell they lie on, so each cell finds its
        // frames.
        std::multimap<int, std::pair<const BandCell*, int>> framesOn;
        for (const auto& overlap : grid.overlapping)
            framesOn.insert({overlap.second, overlap});
        for (int r = 0; r < rows; ++r) {
            xml.writeStartElement("table:table-row");
            xml.writeAttribute(
                "table:style-name",
                m_styles.name("Row", {"table-row",
                                      {{"style:table-row-properties",
                                        {{"style:min-row-height", mm(grid.rowHeights[size_t(r)])}}}}}));
            for (int c = 0; c < columns; ++c) {
                const int slot = owners[size_t(r) * size_t(columns) + size_t(c)];
                // A spanned-over position still needs its own covered-cell element, which keeps
                // the row's column count right.
                if (slot == -2) {
                    xml.writeEmptyElement("table:covered-table-cell");
                    continue;
                }
                xml.writeStartElement("table:table-cell");
                // An empty slot gets an unstyled cell holding only a tiny paragraph.
                if (slot < 0) {
                    xml.writeEmptyElement("text:p");
                    xml.writeAttribute("text:style-name", emptySlotStyle());
                } else {
                    const GridCell& g = grid.cells[size_t(slot)];
                    xml.writeAttribute("table:style-name", cellStyle(*g.cell));
                    if (g.lastColumn > g.column)
                        xml.writeAttribute("table:number-columns-spanned",
                                           QString::number(g.lastColumn - g.column + 1));
                    if (g.lastRow > g.row)
                        xml.writeAttribute("table:number-rows-spanned",
                                           QString::number(g.lastRow - g.row + 1));
                    xml.writeAttribute("office:value-type", "string");
                    std::vector<std::pair<const BandCell*, int>> frames;
                    for (auto [it, end] = framesOn.equal_range(slot); it != end; ++it)
                        frames.push_back(it->second);
                    // An empty box keeps its row as low as its neighbours on paper.
                    const QString style =
                        g.cell->text.isEmpty() ? emptySlotStyle() : cellParagraphStyle(*g.cell);
                    writeParagraphs(xml, *g.cell, style, style, frames);
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        // Texts over a band without a grid (nothing beside them) follow as paragraphs.
        for (const auto& [cell, over] : grid.overlapping)
            if (over < 0) {
                const QString style = cellParagraphStyle(*cell);
                writeParagraphs(xml, *cell, style, style);
            }
    }

    const PreparedReport& m_report;
    AutomaticStyles m_styles;
    std::set<QString> m_fonts{DefaultFont};
    double m_space = 0; // vertical space owed to the next paragraph or table (mm)
    int m_written = 0;  // paragraphs and tables so far
    int m_tables = 0;
};

} // namespace

// The writer exists only inside the inner block, so it is gone before out is returned. The styles
// are moved out because body ends with this call.
BodyXml writeBody(const PreparedReport& report) {
    OdtBody body(report);
    BodyXml out;
    {
        QXmlStreamWriter xml(&out.xml);
        body.write(xml);
    }
    out.styles = std::move(body.styles());
    out.fonts = body.fonts();
    return out;
}

} // namespace zarbin::printing::odt

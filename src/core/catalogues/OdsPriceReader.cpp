/*
 * Reads an OpenDocument spreadsheet through its content.xml: the names of its top-level tables,
 * and the rows of one table as SourceRows of typed, trimmed cell texts. Each call streams the XML
 * once; readOds streams it twice, first for the names to choose the sheet's index, then up to that
 * table. Repeat counts expand into copies of non-blank rows and cells, capped near the sheet's
 * limits, and every text kept is charged to the ReadBudget.
 */
#include "core/catalogues/OdsPriceReader.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/ZipArchive.h"

#include <QDate>

namespace zarbin {

namespace ti = texts::import;

namespace {

using Token = QXmlStreamReader::TokenType;

const QString Content = QStringLiteral("content.xml");

// A repeat count; past the sheet's size it cannot matter, so it is cut there and no position
// can overflow.
qint64 repeatOf(const ZipXml& xml, QStringView attribute) {
    bool ok = false;
    const qint64 count = xml.attribute(attribute).toLongLong(&ok);
    // A missing, unreadable, zero or one count gives 1; for example 5 stays 5, and a count far
    // above MaxSheetRows becomes MaxSheetRows + 1.
    return ok && count > 1 ? std::min<qint64>(count, MaxSheetRows + 1) : 1;
}

// The top-level tables of the document, each visited by `visit(index, name)` standing on its
// start; a visit may read the table through (to its end element) or leave it to be skipped.
template <typename Visit> void forEachTable(ZipXml& xml, Visit visit) {
    int index = 0, cellDepth = 0;
    for (Token token = xml.next(); token != Token::EndDocument; token = xml.next()) {
        const auto name = xml.xml().name();
        // The cell depth tells a sheet apart from a table placed inside a cell, which is neither
        // counted nor visited.
        if (name == u"table-cell" || name == u"covered-table-cell")
            cellDepth += token == Token::StartElement ? 1 : token == Token::EndElement ? -1 : 0;
        if (token == Token::StartElement && name == u"table" && cellDepth == 0)
            if (!visit(index++, xml.attribute(u"name").toString())) return;
    }
}

class TableReader {
public:
    TableReader(ZipXml& xml, ReadBudget& budget) : m_xml(xml), m_budget(budget) {}

    // From the table's start element to its end.
    std::vector<SourceRow> read() {
        int depth = 0;
        for (Token token = m_xml.next(); token != Token::EndDocument; token = m_xml.next()) {
            const auto name = m_xml.xml().name();
            // A table nested in a cell raises depth, so its end does not end this table and its
            // rows are not read as sheet rows.
            if (token == Token::StartElement && name == u"table") ++depth; // a table inside a cell
            if (token == Token::EndElement && name == u"table" && depth-- == 0) break;
            if (token == Token::StartElement && name == u"table-row" && depth == 0) readRow();
        }
        return std::move(m_rows);
    }

private:
    void readRow() {
        const qint64 repeat = repeatOf(m_xml, u"number-rows-repeated");
        // Lines are 1-based sheet row numbers and never pass MaxSheetRows + 1.
        SourceRow row{int(std::min<qint64>(m_nextLine, MaxSheetRows + 1)), {}, {}};
        qint64 column = 0;
        for (Token token = m_xml.next(); token != Token::EndDocument; token = m_xml.next()) {
            const auto name = m_xml.xml().name();
            if (token == Token::EndElement && name == u"table-row") break;
            if (token == Token::StartElement && (name == u"table-cell" || name == u"covered-table-cell"))
                column = readCell(row, column);
        }
        // A blank row stores nothing but still advances the line count, so later rows keep their
        // sheet numbers.
        if (!row.isBlank()) {
            if (m_nextLine + repeat - 1 > MaxSheetRows)
                m_xml.damaged(ti::RowOutsideSheet.arg(m_nextLine + repeat - 1));
            for (qint64 i = 0; i < repeat; ++i) {
                row.line = int(m_nextLine + i);
                for (const SourceCell& cell : row.cells)
                    m_budget.holdText(cell.text);
                m_budget.hold(ReadBudget::CellOverhead);
                m_rows.push_back(row);
            }
        }
        m_nextLine = std::min<qint64>(m_nextLine + repeat, MaxSheetRows + 1); // empty rows only move on
    }

    // Reads one cell (repeated as it says) at `column`; the column after it.
    qint64 readCell(SourceRow& row, qint64 column) {
        // The attributes are read while the reader still stands on the cell's start element,
        // because paragraphs() moves past it.
        const qint64 repeat = repeatOf(m_xml, u"number-columns-repeated");
        const QString type = m_xml.attribute(u"value-type").toString();
        QString value = m_xml.attribute(u"value").toString();
        const QString dateValue = m_xml.attribute(u"date-value").toString();
        const QString booleanValue = m_xml.attribute(u"boolean-value").toString();
        const QString text = paragraphs(m_xml.xml().name().toString());

        CellKind kind = CellKind::Text;
        QString shown = text;
        if (type == "float" || type == "currency" || type == "percentage") {
            kind = CellKind::Number;
            // A number is shown from its value attribute, not from the formatted text the cell
            // displays.
            shown = numberCellText(value);
        } else if (type == "date") {
            kind = CellKind::Date;
            const QDate date = QDate::fromString(dateValue.left(10), Qt::ISODate);
            // Only the date part of the ISO value is used; an unreadable date falls back to the
            // displayed text.
            shown = date.isValid() ? date.toString(ti::DateFormat) : text;
        } else if (type == "time") {
            kind = CellKind::Date;
        } else if (type == "boolean") {
            kind = CellKind::Boolean;
            // Any value other than "true" reads as false.
            shown = booleanValue == "true" ? ti::TrueText : ti::FalseText;
        }
        shown = shown.trimmed();
        if (!shown.isEmpty()) {
            if (column + repeat > MaxSheetColumns)
                m_xml.damaged(ti::CellOutsideSheet.arg(QString::number(column + repeat)));
            for (qint64 i = 0; i < repeat; ++i)
                row.set(int(column + i), shown, kind);
        }
        return std::min<qint64>(column + repeat, MaxSheetColumns + 1); // empty cells only move on
    }

    // The text of a cell's paragraphs, one a line, up to the end of the cell element `end`;
    // notes attached to the cell are not its text.
    QString paragraphs(const QString& end) {
        QString text;
        int paragraphs = 0, annotation = 0;
        bool inParagraph = false;
        for (Token token = m_xml.next(); token != Token::EndDocument; token = m_xml.next()) {
            const auto name = m_xml.xml().name();
            if (token == Token::EndElement && name == end) break;
            if (name == u"annotation")
                annotation += token == Token::StartElement ? 1 : token == Token::EndElement ? -1 : 0;
            if (annotation > 0) continue;
            if (token == Token::StartElement && name == u"p") {
                // Each paragraph after the first starts a new line; text outside a paragraph is
                // ignored.
                if (paragraphs++ > 0) text += '\n';
                inParagraph = true;
            } else if (token == Token::EndElement && name == u"p") {
                inParagraph = false;
            } else if (token == Token::StartElement && inParagraph) {
                if (name == u"s") {
                    const qint64 spaces = repeatOf(m_xml, u"c");
                    // Spaces and characters are charged at two budget units each before they are
                    // appended.
                    m_budget.hold(spaces * 2);
                    text += QString(qsizetype(spaces), ' ');
                } else if (name == u"tab") {
                    text += '\t';
                } else if (name == u"line-break") {
                    text += '\n';
                }
            } else if (token == Token::Characters && inParagraph) {
                m_budget.hold(m_xml.xml().text().size() * 2);
                text += m_xml.xml().text();
            }
        }
        return text;
    }

    ZipXml& m_xml;
    ReadBudget& m_budget;
    std::vector<SourceRow> m_rows;
    qint64 m_nextLine = 1;
};

} // namespace

QStringList odsSheetNames(const ZipArchive& book, ReadBudget& budget) {
    if (!book.has(Content)) throw Error(ti::NotAnOdsWorkbook.arg(book.path(), Content));
    ZipXml xml(book, Content, budget);
    QStringList names;
    forEachTable(xml, [&](int, const QString& name) {
        budget.holdText(name);
        names << name;
        return true;
    });
    return names;
}

std::vector<SourceRow> readOds(const ZipArchive& book, const QString& sheet, ReadBudget& budget) {
    // The first walk supplies the names for chooseSheet; a negative index means the sheet does not
    // exist, and an error is thrown.
    const int chosen = chooseSheet(odsSheetNames(book, budget), sheet);
    if (chosen < 0) throw Error(ti::NoSuchSheet.arg(book.path(), sheet));
    ZipXml xml(book, Content, budget);
    std::vector<SourceRow> rows;
    forEachTable(xml, [&](int index, const QString&) {
        if (index != chosen) return true;
        rows = TableReader(xml, budget).read();
        // Returning false ends the walk once the chosen table has been read.
        return false;
    });
    return rows;
}

} // namespace zarbin

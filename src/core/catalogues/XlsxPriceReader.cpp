/*
 * Reads one sheet of an .xlsx workbook from a ZipArchive into SourceRows, and lists the workbook's
 * sheet names. workbookInfo maps each sheet's name to its worksheet part through the workbook's
 * relationships; readXlsx picks one with chooseSheet and hands its part to SheetReader, which
 * streams that XML once. Before streaming, SheetReader loads the shared-string table and the list
 * of cell styles that show dates, so each cell's text, type and style can be turned into a value
 * and a CellKind. Strings, rows, styles and sheet entries are charged to the caller's ReadBudget
 * as they are read.
 */
#include "core/catalogues/XlsxPriceReader.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/ZipArchive.h"

#include <QDate>
#include <QHash>

#include <cmath>

namespace zarbin {

namespace ti = texts::import;

namespace {

using Token = QXmlStreamReader::TokenType;

// One sheet, in workbook order; member is the full path inside the archive, as has() and ZipXml
// take it.
struct SheetEntry {
    QString name;
    QString member; // "xl/worksheets/sheet1.xml"
};

struct WorkbookInfo {
    std::vector<SheetEntry> sheets;
    // Set from workbookPr; selects the base date that serial numbers count from.
    bool date1904 = false;
};

// True only on a start tag whose local name matches, so namespace prefixes do not matter.
bool isStart(const ZipXml& xml, QStringView name) {
    return xml.xml().tokenType() == Token::StartElement && xml.xml().name() == name;
}

WorkbookInfo workbookInfo(const ZipArchive& book, ReadBudget& budget) {
    // A workbook without its main part is refused, naming that part; the relationships part is
    // optional.
    if (!book.has("xl/workbook.xml")) throw Error(ti::NotAWorkbook.arg(book.path(), "xl/workbook.xml"));
    QHash<QString, QString> targets;
    if (book.has("xl/_rels/workbook.xml.rels")) {
        ZipXml xml(book, "xl/_rels/workbook.xml.rels", budget);
        // Maps each relationship Id to its Target, so sheets can be found by their r:id.
        while (xml.next() != Token::EndDocument)
            if (isStart(xml, u"Relationship"))
                targets.insert(xml.attribute(u"Id").toString(), xml.attribute(u"Target").toString());
    }
    WorkbookInfo info;
    ZipXml xml(book, "xl/workbook.xml", budget);
    while (xml.next() != Token::EndDocument) {
        if (isStart(xml, u"workbookPr")) {
            const QStringView date1904 = xml.attribute(u"date1904");
            // Only "1" or "true" select the 1904 system; a missing attribute leaves the 1900 one.
            info.date1904 = date1904 == u"1" || date1904 == u"true";
        }
        if (!isStart(xml, u"sheet")) continue;
        QString target = targets.value(xml.attribute(u"id").toString(), // r:id, whatever its prefix
                                       QString("worksheets/sheet%1.xml").arg(info.sheets.size() + 1));
        // An absolute target drops its leading slash and a relative one is taken under xl/, so
        // "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml" both become
        // "xl/worksheets/sheet2.xml".
        target = target.startsWith('/') ? target.mid(1) : "xl/" + target;
        budget.hold(ReadBudget::CellOverhead);
        info.sheets.push_back({xml.attribute(u"name").toString(), target});
    }
    return info;
}

// The text of an <si> or <is> element: its <t> pieces, rich-text runs included, phonetic hints
// not. The reader stands on the element's start.
QString inlineText(ZipXml& xml, ReadBudget& budget) {
    // The element's own name ends the loop, so the same code serves <si> and <is>. phonetic counts
    // open <rPh> elements so that <t> inside them is skipped. Example:
    // <si><r><t>ab</t></r><rPh><t>x</t></rPh></si> gives "ab".
    const QString end = xml.xml().name().toString();
    QString text;
    int phonetic = 0;
    bool inText = false;
    for (Token token = xml.next(); token != Token::EndDocument; token = xml.next()) {
        const auto name = xml.xml().name();
        if (token == Token::StartElement) {
            if (name == u"rPh") ++phonetic;
            if (name == u"t") inText = phonetic == 0;
        } else if (token == Token::EndElement) {
            if (name == u"rPh") --phonetic;
            if (name == u"t") inText = false;
            if (name == end) break;
        } else if (token == Token::Characters && inText) {
            // Charged at two bytes per UTF-16 unit before the text is appended.
            budget.hold(xml.xml().text().size() * 2);
            text += xml.xml().text();
        }
    }
    return text;
}

// Index i of the result is the i-th <si>, the number a cell of type s holds. Without the part the
// list is empty, so every shared-string cell then fails its index check.
std::vector<QString> sharedStrings(const ZipArchive& book, ReadBudget& budget) {
    std::vector<QString> strings;
    if (!book.has("xl/sharedStrings.xml")) return strings;
    ZipXml xml(book, "xl/sharedStrings.xml", budget);
    while (xml.next() != Token::EndDocument)
        if (isStart(xml, u"si")) {
            budget.hold(ReadBudget::CellOverhead);
            strings.push_back(inlineText(xml, budget));
        }
    return strings;
}

// Whether a number format shows dates or times: its codes outside quotes, escapes and brackets
// hold d, m, y, h or s ("dd.mm.yyyy", "[$-419]d mmmm yyyy"; not "0.00 \"м\"").
bool isDateFormat(const QString& code) {
    // Characters are lower-cased before the checks, and a backslash skips the character it
    // escapes. Example: "[h]:mm" skips the bracketed h and then finds m; "General" has none of the
    // letters and gives false.
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\')
            ++i;
        else if (c == '[')
            bracket = true;
        else if (c == ']')
            bracket = false;
        else if (!bracket && QStringView(u"dmyhs").contains(c))
            return true;
    }
    return false;
}

// For each cell style (the "s" of a cell), whether it shows a date.
std::vector<bool> dateStyles(const ZipArchive& book, ReadBudget& budget) {
    // Index i is the i-th <xf> inside <cellXfs>, the number a cell's s attribute gives; xf
    // elements elsewhere, such as in cellStyleXfs, are ignored.
    std::vector<bool> styles;
    if (!book.has("xl/styles.xml")) return styles;
    QHash<int, bool> customDates;
    bool inCellXfs = false;
    ZipXml xml(book, "xl/styles.xml", budget);
    for (Token token = xml.next(); token != Token::EndDocument; token = xml.next()) {
        const auto name = xml.xml().name();
        if (token == Token::EndElement && name == u"cellXfs") inCellXfs = false;
        if (token != Token::StartElement) continue;
        // The file is read once, so custom formats count only when they come before cellXfs. A
        // custom entry overrides the built-in ranges for the same id.
        if (name == u"numFmt") {
            customDates.insert(xml.attribute(u"numFmtId").toInt(),
                               isDateFormat(xml.attribute(u"formatCode").toString()));
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"xf" && inCellXfs) {
            const int id = xml.attribute(u"numFmtId").toInt();
            // The built-in date and time formats: 14-22, 27-36, 45-47, 50-58.
            const bool builtIn = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
                                 (id >= 50 && id <= 58);
            budget.hold(1);
            styles.push_back(customDates.value(id, builtIn));
        }
    }
    return styles;
}

// "AB12" → column 27, row 12 (columns from 0, rows from 1); false for anything that is not a
// reference within XFD1048576.
bool parseReference(QStringView reference, int* column, int* row) {
    // At most four letters and eight digits are read, and the whole reference must be consumed, so
    // "A1:B2", "a1" and "AB" all fail. Letters count in base 26 from A = 1: AB is 1 × 26 + 2 = 28,
    // column 27.
    qsizetype i = 0;
    int c = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 4; ++i)
        c = c * 26 + (reference[i].unicode() - 'A' + 1);
    if (i == 0 || c > MaxSheetColumns) return false;
    qint64 r = 0;
    const qsizetype letters = i;
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && i - letters < 8; ++i)
        r = r * 10 + (reference[i].unicode() - '0');
    // Row 0, rows past MaxSheetRows and references without digits are rejected.
    if (i == letters || i != reference.size() || r < 1 || r > MaxSheetRows) return false;
    *column = c - 1;
    *row = int(r);
    return true;
}

// A serial date of the workbook as the user sees it.
QString dateText(double serial, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465) return numberCellText(serial); // 31.12.9999
    // Day 0 is the base, and the fraction, the time of day, is floored away: serial 45000.75 gives
    // the same day as 45000.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return base.addDays(qint64(std::floor(serial))).toString(ti::DateFormat);
}

// Streams one worksheet part once, turning <row> and <c> elements into SourceRows. Shared strings
// and date styles are loaded whole in the constructor, before any cell is read.
class SheetReader {
public:
    SheetReader(const ZipArchive& book, const QString& member, ReadBudget& budget, bool date1904)
        : m_xml(book, member, budget), m_budget(budget), m_strings(sharedStrings(book, budget)),
          m_dateStyles(dateStyles(book, budget)), m_date1904(date1904) {}

    // Only start tags drive the reader: a <row> closes the previous row and opens the next, and
    // <c> is read only after a row has started. The last row is closed once the document ends.
    std::vector<SourceRow> read() {
        for (Token token = m_xml.next(); token != Token::EndDocument; token = m_xml.next()) {
            if (token != Token::StartElement) continue;
            const auto name = m_xml.xml().name();
            if (name == u"row")
                startRow();
            else if (name == u"c" && m_inRow)
                readCell();
        }
        endRow();
        return std::move(m_rows);
    }

private:
    void startRow() {
        endRow();
        const QStringView r = m_xml.attribute(u"r");
        bool ok = true;
        // A row without r follows the previous one: after r="5" it is row 6, and the first such
        // row of a sheet is 1.
        const qint64 number = r.isEmpty() ? qint64(m_lastRow) + 1 : r.toLongLong(&ok);
        // An r that is not a number, or a number outside 1 to MaxSheetRows, is reported as
        // damaged.
        if (!ok || number < 1 || number > MaxSheetRows)
            m_xml.damaged(ti::RowOutsideSheet.arg(r.isEmpty() ? QString::number(number) : r.toString()));
        m_row = SourceRow{int(number), {}, {}};
        m_lastRow = int(number);
        // Resetting the column lets cells without r start at column A in each row.
        m_nextColumn = 0;
        m_inRow = true;
    }

    void endRow() {
        // Blank rows are not kept, and only kept rows are charged overhead.
        if (m_inRow && !m_row.isBlank()) {
            m_budget.hold(ReadBudget::CellOverhead);
            m_rows.push_back(std::move(m_row));
        }
        m_row = SourceRow{};
    }

    void readCell() {
        const QString type = m_xml.attribute(u"t").toString();
        const int style = m_xml.attribute(u"s").toInt();
        const QStringView reference = m_xml.attribute(u"r");
        // A cell without r takes the column after the previous cell of the row: after B3, two
        // cells without r get columns 2 and 3.
        int column = m_nextColumn, row = 0;
        if (!reference.isEmpty() && !parseReference(reference, &column, &row))
            m_xml.damaged(ti::CellOutsideSheet.arg(reference.left(40).toString()));
        // Checked apart from parseReference because a run of cells without r can carry the column
        // past the edge of the sheet.
        if (column >= MaxSheetColumns) m_xml.damaged(ti::CellOutsideSheet.arg(reference.toString()));
        m_nextColumn = column + 1;

        QString value;
        bool inValue = false;
        // Reads up to the cell's own end tag, concatenating <v> text and taking inline <is> text,
        // so the nested elements are consumed here and read never sees them.
        for (Token token = m_xml.next(); token != Token::EndDocument; token = m_xml.next()) {
            const auto name = m_xml.xml().name();
            if (token == Token::StartElement && name == u"v") {
                inValue = true;
            } else if (token == Token::StartElement && name == u"is") {
                value = inlineText(m_xml, m_budget);
            } else if (token == Token::EndElement) {
                if (name == u"v") inValue = false;
                if (name == u"c") break;
            } else if (token == Token::Characters && inValue) {
                m_budget.hold(m_xml.xml().text().size() * 2);
                value += m_xml.xml().text();
            }
        }
        store(column, type, style, value);
    }

    void store(int column, const QString& type, int style, const QString& value) {
        CellKind kind = CellKind::Text;
        QString text = value;
        // A shared-string cell's value is an index into m_strings; a non-number or an index
        // outside the list is reported as damaged.
        if (type == "s") {
            bool ok = false;
            const qint64 index = value.trimmed().toLongLong(&ok);
            if (!ok || index < 0 || index >= qint64(m_strings.size()))
                m_xml.damaged(ti::NoSuchSharedString.arg(value.left(20)));
            text = m_strings[size_t(index)].trimmed(); // shares the string's characters
            // Its characters were charged when the shared strings were loaded, so only the cell
            // overhead is charged here and this path returns early.
            m_budget.hold(ReadBudget::CellOverhead);
            m_row.set(column, text, kind);
            return;
        } else if (type == "b") {
            kind = CellKind::Boolean;
            // Only "1" or "true" read as true; every other value is false.
            text = value.trimmed() == "1" || value.trimmed() == "true" ? ti::TrueText : ti::FalseText;
        } else if (type == "d") {
            kind = CellKind::Date;
            const QDate date = QDate::fromString(value.trimmed().left(10), Qt::ISODate);
            // Only the first ten characters are parsed as an ISO date; a value that does not parse
            // is kept as written.
            text = date.isValid() ? date.toString(ti::DateFormat) : value;
        } else if (type.isEmpty() || type == "n") {
            bool ok = false;
            const double number = value.trimmed().toDouble(&ok);
            // A number becomes a date only when its style's entry in m_dateStyles says so. A style
            // outside that list, or a missing styles part, keeps it a number; a value that does
            // not parse stays text.
            if (ok && style >= 0 && size_t(style) < m_dateStyles.size() && m_dateStyles[size_t(style)]) {
                kind = CellKind::Date;
                text = dateText(number, m_date1904);
            } else if (ok) {
                kind = CellKind::Number;
                text = numberCellText(number);
            }
        }
        // Other types, such as "str", "inlineStr" or "e", reach this point with their text as read
        // and kind Text; every value is trimmed before it is stored.
        text = text.trimmed();
        // Only non-empty text is charged to the budget.
        if (!text.isEmpty()) m_budget.holdText(text);
        m_row.set(column, text, kind);
    }

    ZipXml m_xml;
    ReadBudget& m_budget;
    std::vector<QString> m_strings;
    std::vector<bool> m_dateStyles;
    bool m_date1904 = false;
    std::vector<SourceRow> m_rows;
    SourceRow m_row;
    bool m_inRow = false;
    // The number of the last row started, the base for a row without r.
    int m_lastRow = 0;
    // The column given to a cell without r: reset for each row and one past the last cell read.
    int m_nextColumn = 0;
};

} // namespace

QStringList xlsxSheetNames(const ZipArchive& book, ReadBudget& budget) {
    QStringList names;
    // Only the workbook part and its relationships are read; no sheet is opened.
    for (const SheetEntry& s : workbookInfo(book, budget).sheets)
        names << s.name;
    return names;
}

std::vector<SourceRow> readXlsx(const ZipArchive& book, const QString& sheet, ReadBudget& budget) {
    const WorkbookInfo info = workbookInfo(book, budget);
    QStringList names;
    for (const SheetEntry& s : info.sheets)
        names << s.name;
    // chooseSheet picks from the names in workbook order; a negative result means the sheet is not
    // there.
    const int chosen = chooseSheet(names, sheet);
    if (chosen < 0) throw Error(ti::NoSuchSheet.arg(book.path(), sheet));
    // A sheet whose part is missing from the archive is reported as a damaged workbook, naming
    // that part.
    if (!book.has(info.sheets[size_t(chosen)].member))
        throw Error(ti::DamagedWorkbook.arg(book.path(), info.sheets[size_t(chosen)].member));
    return SheetReader(book, info.sheets[size_t(chosen)].member, budget, info.date1904).read();
}

} // namespace zarbin

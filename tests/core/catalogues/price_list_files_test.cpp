// Reading suppliers' files that are damaged, hostile or not what their names say: each is refused
// with a message or read within its limits, never a crash or memory taken without bound.
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/catalogues/PriceListReader.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

using namespace zarbin;

namespace {

using Members = std::vector<std::pair<const char*, QByteArray>>;

class PriceListFiles : public ::testing::Test {
protected:
    // Writes the bytes to a file in the temporary directory and returns its path. A failed open is
    // recorded as a test failure, but the path is still returned, so the reader then meets a
    // missing or empty file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A zip archive of the members, deflated as office suites write them.
    QString zipped(const QString& name, const Members& members) {
        const QString path = dir.file(name);
        int error = 0;
        // ZIP_CREATE | ZIP_TRUNCATE starts a fresh archive even when a file of that name already
        // exists, as when xlsx() is called twice in one test with the default "book.xlsx".
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(archive, nullptr);
        for (const auto& [member, bytes] : members) {
            // With freep 0, libzip does not own or free the bytes, so they must outlive zip_close.
            // Each caller's Members vector holds them until zipped returns.
            zip_source_t* source =
                zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            EXPECT_GE(zip_file_add(archive, member, source, ZIP_FL_ENC_UTF_8), 0);
        }
        EXPECT_EQ(zip_close(archive), 0); // the buffers are read here
        return path;
    }
    // A one-sheet XLSX whose sheet data is `sheetData` and shared strings `strings` (<si> elements).
    QString xlsx(const QByteArray& sheetData, const QByteArray& strings = {},
                 const QString& name = "book.xlsx") {
        // The sheet's r:id rId1 is mapped by the relations to worksheets/sheet1.xml, which is
        // relative to xl/. That is the member name given to the sheet below.
        static const QByteArray workbook = "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Прайс\" "
                                           "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        static const QByteArray relations =
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
        // m_keep is replaced on each call. The buffers of an earlier call are freed then, which is
        // harmless: zip_close has already copied them into the finished file.
        m_keep = {workbook, relations, "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>",
                  "<sst>" + strings + "</sst>"};
        return zipped(name, {{"xl/workbook.xml", m_keep[0]},
                             {"xl/_rels/workbook.xml.rels", m_keep[1]},
                             {"xl/worksheets/sheet1.xml", m_keep[2]},
                             {"xl/sharedStrings.xml", m_keep[3]}});
    }
    // A one-table ODS whose table holds `rows`.
    QString ods(const QByteArray& rows) {
        // The mimetype member's text is what separates a spreadsheet from other OpenDocument
        // files, as the .odt case in the format test shows.
        m_keep = {
            "application/vnd.oasis.opendocument.spreadsheet",
            "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\"><office:body>"
            "<office:spreadsheet><table:table table:name=\"Лист1\">" +
                rows + "</table:table></office:spreadsheet></office:body></office:document-content>"};
        return zipped("book.ods", {{"mimetype", m_keep[0]}, {"content.xml", m_keep[1]}});
    }
    // Returns the Error's text, or "no error" when the call returns normally, so a contains()
    // check against a reader that wrongly succeeds fails and shows a readable value. Exceptions of
    // other types are not caught here and fail the test.
    static QString errorOf(const std::function<void()>& read) {
        try {
            read();
        } catch (const Error& e) {
            return e.text();
        }
        return "no error";
    }

    test::TempDir dir;
    std::vector<QByteArray> m_keep; // zip_source_buffer reads the members when the archive closes
};

// Flattens rows into "line:column=text", with cells joined by commas and rows by " / ". Lines
// count from 1 and columns from 0, so the CSV case's first row reads "1:0=Наименование,1=Цена" and
// column XFD prints as 16383.
QString describe(const std::vector<SourceRow>& rows) {
    QStringList out;
    for (const SourceRow& row : rows) {
        QStringList cells;
        for (const SourceCell& cell : row.cells)
            cells << QString("%1=%2").arg(cell.column).arg(cell.text);
        out << QString::number(row.line) + ":" + cells.join(',');
    }
    return out.join(" / ");
}

// Every case is one sheet whose only fault is a position. The reader must call the book damaged
// and the position beyond the sheet, rather than wrap, overflow or allocate for it.
TEST_F(PriceListFiles, ACellReferenceBeyondTheSheetMakesTheWorkbookDamaged) {
    const struct {
        const char* what;
        const char* sheetData;
    } cases[] = {
        {"a column number past any integer", "<row r=\"2\"><c r=\"ZZZZZZZZZ2\"><v>1</v></c></row>"},
        {"a column past XFD", "<row r=\"2\"><c r=\"ZZZZZZ2\"><v>1</v></c></row>"},
        {"the column after XFD", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"},
        {"the row after the last", "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"},
        {"a row number past any integer", "<row r=\"99999999999999999999\"><c><v>1</v></c></row>"},
        {"not a reference", "<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"},
        {"cells without references past XFD", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For the null case the row gets MaxSheetColumns + 1 cells without references, hence <= in
        // the loop. The implied position of the last cell is then one past the last column.
        QByteArray sheet = c.sheetData ? QByteArray(c.sheetData) : QByteArray("<row r=\"1\">");
        if (!c.sheetData) {
            for (int i = 0; i <= MaxSheetColumns; ++i)
                sheet += "<c><v>1</v></c>";
            sheet += "</row>";
        }
        const QString path = xlsx(sheet);
        const QString error = errorOf([&] { readPriceList(path); });
        EXPECT_TRUE(error.contains(u("повреждена")) && error.contains(u("за пределами листа")))
            << error.toStdString();
    }
}

// The one shared string, index 0, fills XFD1048576. describe gives column 16383, and width()
// equals MaxSheetColumns, which is the last index plus one.
TEST_F(PriceListFiles, TheLastCellOfASheetIsReadWithoutTheEmptyOnesBeforeIt) {
    const auto rows = readPriceList(
        xlsx("<row r=\"1048576\"><c r=\"XFD1048576\" t=\"s\"><v>0</v></c></row>", "<si><t>Кирпич</t></si>"));
    EXPECT_EQ(describe(rows), u("1048576:16383=Кирпич"));
    EXPECT_EQ(rows.front().width(), MaxSheetColumns);
}

TEST_F(PriceListFiles, AWorkbookThatUnpacksPastTheLimitIsRefused) {
    ReadLimits small;
    // heldBytes is 1 MiB and unpackedBytes 4 MiB; the limits go in as the third member of the
    // options, {{}, {}, small}.
    small.heldBytes = 1 << 20;
    small.unpackedBytes = 4 << 20;
    const QString tooLarge = u("слишком велик");
    // Shared strings of 2 MB of text, a 1 MB budget.
    QByteArray strings;
    // 2048 strings of 1024 repeated letters are 2 MiB of held text, twice heldBytes. The
    // repetition deflates the archive to under 100 KiB, which the next check makes sure of.
    for (int i = 0; i < 2048; ++i)
        strings += "<si><t>" + QByteArray(1024, 'a') + "</t></si>";
    const QString bomb = xlsx("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", strings, "bomb.xlsx");
    EXPECT_LT(QFileInfo(bomb).size(), 100 * 1024);
    EXPECT_TRUE(errorOf([&] { readPriceList(bomb, {{}, {}, small}); }).contains(tooLarge));
    // Rows of empty cells hold nothing, but unpacking them is bounded too.
    QByteArray empty;
    // Each "<row><c/></row>" is 15 bytes, so 400000 of them unpack to 6,000,000 bytes of sheet
    // XML. That is over the 4,194,304-byte unpackedBytes budget, though no cell holds text.
    for (int i = 1; i <= 400000; ++i)
        empty += "<row><c/></row>";
    EXPECT_TRUE(errorOf([&] { readPriceList(xlsx(empty), {{}, {}, small}); }).contains(tooLarge));
    // One text longer than any cell holds, refused with the default limits.
    const QString longText =
        xlsx("<row r=\"1\"><c t=\"inlineStr\"><is><t>" + QByteArray(20 << 20, 'a') + "</t></is></c></row>");
    EXPECT_TRUE(errorOf([&] { readPriceList(longText); }).contains(tooLarge));
    // Within the limits the same reader reads.
    EXPECT_EQ(readPriceList(bomb).size(), 1u);
}

TEST_F(PriceListFiles, RepeatedEmptyRowsAndCellsOfAnOdsSheetOnlyMoveThePositionOn) {
    const QByteArray cell =
        "<table:table-cell office:value-type=\"string\"><text:p>Кирпич</text:p></table:table-cell>";
    const QByteArray rows = "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
                            "table:number-columns-repeated=\"16384\"/></table:table-row>"
                            "<table:table-row><table:table-cell table:number-columns-repeated=\"16380\"/>" +
                            cell +
                            "<table:table-cell office:value-type=\"float\" "
                            "office:value=\"12.5\"><text:p>12,5</text:p></table:table-cell>"
                            "<table:table-cell table:number-columns-repeated=\"2\"/></table:table-row>"
                            "<table:table-row table:number-rows-repeated=\"5\"><table:table-cell "
                            "table:number-columns-repeated=\"16384\"/></table:table-row>";
    EXPECT_EQ(describe(readPriceList(ods(rows))), u("1048571:16380=Кирпич,16381=12.5"));

    // Repeated values are values: past the sheet they make it damaged.
    const QString pastTheSheet =
        ods("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell/></table:table-row>"
            "<table:table-row>" +
            cell + "</table:table-row>");
    EXPECT_TRUE(errorOf([&] { readPriceList(pastTheSheet); }).contains(u("повреждена")));
    // 20000 repeated cells, each holding the value 1, run past 16384 columns.
    const QString tooWide = ods("<table:table-row><table:table-cell table:number-columns-repeated=\"20000\" "
                                "office:value-type=\"float\" office:value=\"1\"/></table:table-row>");
    EXPECT_TRUE(errorOf([&] { readPriceList(tooWide); }).contains(u("повреждена")));
    // Repeated values within the limits, against the budget.
    const QString repeated =
        ods("<table:table-row table:number-rows-repeated=\"3\">" + cell + "</table:table-row>");
    EXPECT_EQ(describe(readPriceList(repeated)), u("1:0=Кирпич / 2:0=Кирпич / 3:0=Кирпич"));
    ReadLimits small;
    small.heldBytes = 1 << 20;
    // A million copies of a row with text lie within the sheet's rows, but each copy is charged to
    // the 1 MiB heldBytes budget.
    const QString many =
        ods("<table:table-row table:number-rows-repeated=\"1000000\">" + cell + "</table:table-row>");
    EXPECT_TRUE(errorOf([&] { readPriceList(many, {{}, {}, small}); }).contains(u("слишком велик")));
}

TEST_F(PriceListFiles, TheContentDecidesTheFormatAndOtherBinaryFilesAreRefused) {
    const QString unsupported = u("формат не поддерживается: сохраните файл как XLSX, ODS или CSV");
    // Binary content named .csv and binary bytes named .txt are refused by what they contain, not
    // read as text.
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    png += QByteArray(300, '\x01');
    EXPECT_TRUE(errorOf([&] { readPriceList(write("price.csv", png)); }).contains(unsupported));
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 251);
    EXPECT_TRUE(errorOf([&] { readPriceList(write("price.txt", garbage)); }).contains(unsupported));
    // A zip named .ods without spreadsheet members, and an OpenDocument text, are refused with the
    // same message.
    const QString document = zipped("letter.ods", {{"word/document.xml", "<w/>"}});
    EXPECT_TRUE(errorOf([&] { readPriceList(document); }).contains(unsupported));
    const QString text = zipped("letter.odt", {{"mimetype", "application/vnd.oasis.opendocument.text"},
                                               {"content.xml", "<office:document-content/>"}});
    EXPECT_TRUE(errorOf([&] { readPriceList(text); }).contains(unsupported));
    // An ODS named .xls, a CSV named .xls (as web shops export): read by what they are.
    const QString odsAsXls =
        ods("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>x</text:p>"
            "</table:table-cell></table:table-row>");
    // After the rename the extension says .xls, yet priceListFormat reports Ods.
    QFile::rename(odsAsXls, dir.file("ods.xls"));
    EXPECT_EQ(priceListFormat(dir.file("ods.xls")), PriceListFormat::Ods);
    // Tab-separated text named .xls is read as delimited text, with tabs splitting the columns.
    EXPECT_EQ(describe(readPriceList(write("export.xls", "Наименование\tЦена\nКирпич\t12\n"))),
              u("1:0=Наименование,1=Цена / 2:0=Кирпич,1=12"));
    // Plain text named .ods is not read as CSV. It gets the "не является книгой" message instead
    // of the unsupported one.
    EXPECT_TRUE(
        errorOf([&] { readPriceList(write("fake.ods", "a;b\n")); }).contains(u("не является книгой")));
}

// An XLS file the fuzzer made on which FreeXL reads past a buffer (AddressSanitizer sees it; without
// it the program could crash or read garbage): the program goes on, the workbook is damaged.
TEST_F(PriceListFiles, AnXlsFileThatBreaksTheLibraryIsADamagedWorkbook) {
    QFile finding(ZARBIN_PRICE_LIST_CORPUS "/freexl-overflow.xls");
    ASSERT_TRUE(finding.open(QIODevice::ReadOnly));
    // The stored file's first byte is dropped before the rest is written as an .xls.
    const QString path = write("price.xls", finding.readAll().mid(1)); // the first byte is the fuzzer's
    EXPECT_EQ(priceListFormat(path), PriceListFormat::Xls);
    // Both reading the rows and listing the sheets must report damage.
    EXPECT_TRUE(errorOf([&] { readPriceList(path); }).contains(u("повреждена")));
    EXPECT_TRUE(errorOf([&] { priceListSheets(path); }).contains(u("повреждена")));
}

TEST_F(PriceListFiles, OdsCellsReadAsTheirTypesWithTheirParagraphs) {
    // In the first cell, text:s c="2" adds two spaces and the span's text joins in line. The
    // second paragraph follows after a newline, and the annotation's paragraph is left out. The
    // currency cell gives its office:value, and the date cell gives its date-value as 01.02.2024.
    // The boolean keeps its display text. The covered cell takes column 4 without becoming a cell,
    // so the plain cell lands at 5 as Text.
    const auto rows = readPriceList(ods(
        "<table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>Кирпич<text:s text:c=\"2\"/>М<text:span>100"
        "</text:span></text:p><text:p>красный</text:p><office:annotation><text:p>заметка</text:p>"
        "</office:annotation></table:table-cell>"
        "<table:table-cell office:value-type=\"currency\" office:value=\"1234.5\"><text:p>1 234,50 "
        "₽</text:p>"
        "</table:table-cell>"
        "<table:table-cell office:value-type=\"date\" "
        "office:date-value=\"2024-02-01\"><text:p>01.02.24</text:p>"
        "</table:table-cell>"
        "<table:table-cell office:value-type=\"boolean\" "
        "office:boolean-value=\"true\"><text:p>ИСТИНА</text:p>"
        "</table:table-cell>"
        "<table:covered-table-cell/><table:table-cell><text:p>5</text:p></table:table-cell>"
        "</table:table-row>"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(describe(rows), u("1:0=Кирпич  М100\nкрасный,1=1234.5,2=01.02.2024,3=ИСТИНА,5=5"));
    const CellKind kinds[] = {CellKind::Text, CellKind::Number, CellKind::Date, CellKind::Boolean,
                              CellKind::Text};
    // kinds is indexed by position in cells, which has five entries because the covered cell
    // yields none.
    for (size_t i = 0; i < rows[0].cells.size(); ++i)
        EXPECT_EQ(rows[0].cells[i].kind, kinds[i]) << i;
}

} // namespace

/*
 * Prepares the default documents from the demo database through the DemoReports fixture (prepare,
 * allText, db, out) and checks what they show. It also exports them to CSV, HTML, plain text,
 * XLSX, ODT, PDF and PNG and reads the files back. Other checks cover: files replaced only when
 * complete; full-disk failures reported with the path; copies made by the printer or sent again;
 * drawing onto a page image; and numbers in files keeping a decimal point under a Russian C
 * locale. Checks that unpack XLSX files run the external `unzip` and are skipped when it is
 * absent.
 */
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/DefaultReports.h"
#include "core/printing/DemoReports.h"
#include "core/printing/Exporters.h"
#include "core/printing/OutputFile.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/ReportHost.h"
#include "core/printing/ZipPackage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <clocale>
#include <cstdio>
#include <map>

using namespace zarbin;
using namespace zarbin::printing;

// Each of the eight default reports is prepared in the context it is printed from. Each must
// record no fault, produce a page, show a characteristic text, and never show the fault marker.
TEST_F(DemoReports, EveryDefaultDocumentPreparesWithoutFaults) {
    const PrintContext estimate{PrintContext::Place::Estimates, 1, 0};
    const PrintContext act{PrintContext::Place::Acts, 0, 1};
    struct Case {
        qint64 kodRep;
        PrintContext context;
        const char* mustShow;
    } cases[] = {
        {1, estimate, "ВСЕГО ПО СМЕТЕ"},
        {2, act, "О ПРИЕМКЕ ВЫПОЛНЕННЫХ РАБОТ"},
        {3, {PrintContext::Place::Catalogue, 0, 0}, "Демонтаж штукатурки стен"},
        {4, {}, "РЕЕСТР СМЕТ"},
        {5, {PrintContext::Place::Contractors, 0, 0}, "ИНН 7710158813"},
        {6, estimate, "Четыреста одиннадцать тысяч четыреста пятьдесят один рубль 41 копейка"},
        {7, estimate, "ГРАФИК ПРОИЗВОДСТВА РАБОТ"},
        {8, act, "О СТОИМОСТИ ВЫПОЛНЕННЫХ РАБОТ И ЗАТРАТ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kodRep);
        const PreparedReport r = prepare(c.kodRep, c.context);
        // Each fault becomes its own failure, so one run lists them all.
        for (const Fault& f : r.faults)
            ADD_FAILURE() << f.object.toStdString() << ": " << f.message.toStdString();
        ASSERT_FALSE(r.pages.empty());
        EXPECT_TRUE(allText(r).contains(u(c.mustShow)));
        EXPECT_FALSE(allText(r).contains(faultMarker()));
    }
}

// The price list's sentence about its prices is the firm's own constant.
TEST_F(DemoReports, ThePriceListSaysWhatTheFirmSetsAboutItsPrices) {
    const PrintContext catalogue{PrintContext::Place::Catalogue, 0, 0};
    const QString closing = u("Окончательная стоимость работ определяется сметой.");
    // The note is the first sentence and the fixed closing sentence follows it after one space.
    EXPECT_TRUE(allText(prepare(3, catalogue)).contains(u("Цены указаны в рублях, включая НДС. ") + closing));
    db->exec("update \"values\" set VALUE=? where NAME=?",
             {u("Цены в рублях, НДС не облагается (УСН)."), ConstName::PriceListNote});
    EXPECT_TRUE(
        allText(prepare(3, catalogue)).contains(u("Цены в рублях, НДС не облагается (УСН). ") + closing));
    // With an empty note the closing sentence starts its line, with no leading blank.
    db->exec("update \"values\" set VALUE='' where NAME=?", {ConstName::PriceListNote});
    const QString blank = allText(prepare(3, catalogue));
    EXPECT_TRUE(blank.contains('\n' + closing)) << "no sentence and no blank before the closing one";
}

// "в лице" takes the genitive: the firm's head from its constants, the customer's from the estimate
// (or from the estimate's characteristic "РуководительВЛице" when it has one).
TEST_F(DemoReports, TheContractNamesBothHeadsInTheGenitive) {
    const PrintContext estimate{PrintContext::Place::Estimates, 1, 0};
    const auto preamble = [&] { return allText(prepare(6, estimate)).simplified(); };
    // With both constants blank, the firm's head is printed as underscore blanks.
    db->exec("update \"values\" set VALUE='' where NAME in (?, ?)",
             {u("ДолжностьРуководителя"), u("РуководительОрганизации")}); // the demo's head, forgotten
    EXPECT_TRUE(
        preamble().contains(u("«Подрядчик», в лице ______________________ _________________, действующего")));
    // A position and full name from the constants come out in the genitive with a lower-case
    // position: "генерального директора Кузнецовой Ирины Павловны".
    SetConst(*db, u("ДолжностьРуководителя"), u("Генеральный директор"), 0);
    SetConst(*db, u("РуководительОрганизации"), u("Кузнецова Ирина Павловна"), 0);
    QString text = preamble();
    EXPECT_TRUE(text.contains(u("в лице генерального директора Кузнецовой Ирины Павловны, действующего")))
        << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(u("«Заказчик», в лице генерального директора Петрова С. И., действующего")));

    // Removes the estimate's own characteristic rows so the one inserted below is the only one.
    db->exec("delete from smetpok where KodSMETA=1"); // the demo's own, filled by its calculation
    const qint64 pok = insertRow(*db, "pokaz", {{"NamePOK", u("РуководительВЛице")}, {"VidPOK", 2}});
    const qint64 row = insertRow(
        *db, "smetpok",
        {{"KodSMETA", 1}, {"KodPOK", pok}, {"ValuePOK", u("Директора Волкова А. Н.")}, {"SortNom", 1}});
    // A characteristic's value is used as it stands; only its first letter is lowered.
    EXPECT_TRUE(preamble().contains(u("«Заказчик», в лице директора Волкова А. Н., действующего")));
    // An empty characteristic falls back to the underscore blanks, not to the estimate's customer
    // head.
    updateRow(*db, "smetpok", row, {{"ValuePOK", QString()}});
    EXPECT_TRUE(
        preamble().contains(u("«Заказчик», в лице ______________________ _________________, действующего")));
}

TEST_F(DemoReports, TheEstimateShowsItsLinesSectionsAndTotals) {
    // Estimate 1 has VAT added on top, and its totals carry no-break-space grouping. It fills two
    // pages.
    const QString text = allText(prepare(1, {PrintContext::Place::Estimates, 1, 0}));
    for (const char* part :
         {"ЛОКАЛЬНАЯ СМЕТА № 1", "Раздел 1. Демонтажные работы", "Итого по разделу 1", "25\u00A0650,00",
          "Итого прямые затраты", "315\u00A0005,00", "Накладные расходы (8%)", "-9\u00A0450,15", "НДС 22%",
          "74\u00A0196,16", "411\u00A0451,41", "Страница 1 из 2"})
        EXPECT_TRUE(text.contains(u(part))) << part;
    // Without VAT on top there is no line "Итого без НДС"; the bathroom has VAT inside its prices.
    const QString bathroom = allText(prepare(1, {PrintContext::Place::Estimates, 2, 0}));
    EXPECT_TRUE(bathroom.contains(u("в том числе НДС")));
    EXPECT_FALSE(bathroom.contains(u("Итого без НДС")));
    EXPECT_TRUE(bathroom.contains(u("Районный коэффициент (15%)")));
}

// In CSV each band's cells stand in the columns of the data band they belong under: a section's
// total and the additional calculations under the lines' costs, an act's totals under its costs.
TEST_F(DemoReports, CsvPutsTotalsUnderTheColumnsOfTheirTable) {
    // Values in CSV carry a decimal comma and no grouping. Leading empty fields place a total's
    // label and sum under the last two columns of the lines above.
    const struct {
        qint64 kodRep;
        PrintContext context;
        std::vector<const char*> lines;
    } cases[] = {
        {1,
         {PrintContext::Place::Estimates, 1, 0},
         {"1;2;3;4;5;6", "Раздел 1. Демонтажные работы", "1;Демонтаж штукатурки стен;м²;86,5;180,00;15570,00",
          ";;;;Итого по разделу 1;25650,00", ";;;;Накладные расходы (8%);25200,40", ";;;;НДС 22%;74196,16"}},
        {2,
         {PrintContext::Place::Acts, 0, 1},
         {"Номер;;Наименование работ;Номер единичной расценки;Единица измерения;Выполнено работ",
          "по порядку;позиции по смете;;;;количество;цена за единицу, руб.;стоимость, руб.",
          "4;4;Вынос строительного мусора;01-005;т;2,4;1500,00;3600,00", ";;;;;;Итого;25650,00",
          ";;;;;;Всего с НДС;31293,00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kodRep);
        // mid(3) drops the UTF-8 byte order mark; rows end with CRLF.
        const QStringList lines =
            QString::fromUtf8(exportCsv(prepare(c.kodRep, c.context)).mid(3)).split("\r\n");
        for (const char* line : c.lines)
            EXPECT_TRUE(lines.contains(u(line))) << line;
    }
}

TEST_F(DemoReports, ExportsReadBack) {
    QString name;
    const PreparedReport r = prepare(1, {PrintContext::Place::Estimates, 1, 0}, &name);

    const QByteArray csv = exportCsv(r);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList csvLines = QString::fromUtf8(csv.mid(3)).split("\r\n");
    EXPECT_TRUE(csvLines.contains(u("1;Демонтаж штукатурки стен;м²;86,5;180,00;15570,00")));
    EXPECT_TRUE(csvLines.contains(u(";;;;Итого прямые затраты;315005,00")));

    const QString html = QString::fromUtf8(exportHtml(r, name));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains(u("ответственностью «Домострой»")));
    EXPECT_TRUE(html.contains(u(">Демонтаж штукатурки стен</td>")));

    const QStringList txt = QString::fromUtf8(exportText(r)).split('\n');
    const QString row = txt.filter(u("Демонтаж штукатурки стен")).value(0);
    // Plain text pads each column with spaces, so a line row matches a regular expression of its
    // columns.
    EXPECT_TRUE(row.contains(QRegularExpression(u("^ 1 +Демонтаж штукатурки стен +м² +86,5 +180,00 "))))
        << row.toStdString();
    EXPECT_TRUE(row.endsWith(u("15 570,00")));
    // A name wider than its column goes on in the same column on the next line.
    const int wrapped = txt.indexOf(txt.filter(u("Штукатурка стен по маякам")).value(0));
    ASSERT_GT(wrapped, 0);
    EXPECT_EQ(txt[wrapped + 1].trimmed(), u("смесью"));
    EXPECT_EQ(txt[wrapped + 1].indexOf(u("смесью")), txt[wrapped].indexOf(u("Штукатурка")));

    const QString xlsx = out.file("smeta.xlsx");
    exportXlsx(r, xlsx, name);
    ASSERT_TRUE(read(xlsx).startsWith("PK"));
    // Everything above has already been checked; only the XLSX contents need `unzip`.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(xml.contains(u("Демонтаж штукатурки стен")));
    // The sum is stored as a bare number, not as formatted text.
    EXPECT_TRUE(xml.contains("<v>15570</v>"));
    EXPECT_TRUE(xml.contains(u("ЛОКАЛЬНАЯ СМЕТА № 1")));
}

// Every format replaces its file whole: an earlier file stays as it was until the new one is
// complete, and nothing is left beside it.
TEST_F(DemoReports, ExportsReplaceTheirFileOnlyWhenItIsComplete) {
    const PreparedReport r = prepare(1, {PrintContext::Place::Estimates, 1, 0});
    // Each export replaces an existing file, returns exactly that path, and leaves it readable by
    // others.
    for (const char* name : {"a.pdf", "a.html", "a.csv", "a.txt", "a.xlsx", "a.odt"}) {
        SCOPED_TRACE(name);
        const QString path = out.file(name);
        writeOutputFile(path, QByteArray("earlier"));
        EXPECT_EQ(exportByExtension(r, path, "x"), QStringList{path});
        EXPECT_NE(read(path), QByteArray("earlier"));
        EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    }
    // PNG export writes one file per page, so the folder holds the six files plus the page images.
    exportByExtension(r, out.file("p.png"), "x");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 6 + r.pages.size());

    // A writer that fails half-way leaves the earlier file and no temporary one.
    const QString good = out.file("a.csv");
    const QByteArray before = read(good);
    // A writer throwing midway must propagate the Error and leave the earlier bytes.
    EXPECT_THROW(writeOutputFile(good,
                                 [](QIODevice& d) {
                                     d.write("half a document");
                                     throw Error("interrupted");
                                 }),
                 Error);
    // The same holds when the writer writes to a temporary file by name.
    EXPECT_THROW(writeOutputFileByName(good,
                                       [](const QString& temp) {
                                           QFile f(temp);
                                           f.open(QIODevice::WriteOnly);
                                           f.write("half");
                                           throw Error("interrupted");
                                       }),
                 Error);
    EXPECT_EQ(read(good), before);
    // No temporary file is left beside the earlier one.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 6 + r.pages.size());
}

// A full disk is a failure, for every format, and says so.
TEST_F(DemoReports, AFullDiskIsReportedAsAFailure) {
    if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const PreparedReport r = prepare(1, {PrintContext::Place::Estimates, 1, 0});
    for (const char* format : {"csv", "txt", "html", "pdf", "xlsx", "odt"}) {
        SCOPED_TRACE(format);
        const QString path = out.file(QString("full.") + format);
        // Each target is a link to /dev/full, where every write fails for lack of space.
        ASSERT_TRUE(QFile::link("/dev/full", path));
        try {
            exportByExtension(r, path, "x");
            ADD_FAILURE() << "written to a full disk";
        } catch (const Error& e) {
            // Every format's error begins with the same "could not write" text and the path.
            EXPECT_TRUE(e.text().startsWith(u("Не удалось записать файл \"") + path))
                << e.text().toStdString();
        }
    }
    try {
        writeOutputFile(out.file("full.csv"), exportCsv(r));
        ADD_FAILURE() << "written to a full disk";
    } catch (const Error& e) {
        // writeOutputFile names the cause: no space on the disk.
        EXPECT_EQ(e.text(),
                  u("Не удалось записать файл \"%1\": на диске нет места.").arg(out.file("full.csv")));
    }
}

namespace {

// Concatenates the named member from the archive; an empty string if unzip fails or the member is
// absent.
QString unzipped(const QString& zip, const char* member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, member});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The number format of each cell of an xlsx sheet ("A1" -> "#,##0.00"), read through its style.
std::map<QString, QString> xlsxCellFormats(const QString& path) {
    // Resolves a cell's format by chaining three indexes. A cell's s attribute indexes the `<xf>`
    // list inside cellXfs, and each xf's numFmtId selects a built-in code (0–4) or a custom
    // numFmt. Example: s="2" → the third xf → numFmtId 4 → "#,##0.00".
    const QString styles = unzipped(path, "xl/styles.xml");
    const QString sheet = unzipped(path, "xl/worksheets/sheet1.xml");
    std::map<int, QString> codes{{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
    QRegularExpression custom("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"");
    for (auto m = custom.globalMatch(styles); m.hasNext();) {
        const auto match = m.next();
        codes[match.captured(1).toInt()] = match.captured(2);
    }
    std::vector<int> xfs;
    const QString cellXfs = styles.section("<cellXfs", 1).section("</cellXfs>", 0, 0);
    // Matches only xf elements whose first attribute is numFmtId.
    QRegularExpression xf("<xf numFmtId=\"(\\d+)\"");
    for (auto m = xf.globalMatch(cellXfs); m.hasNext();)
        xfs.push_back(m.next().captured(1).toInt());
    std::map<QString, QString> cells;
    QRegularExpression cell("<c r=\"([A-Z]+\\d+)\"(?: s=\"(\\d+)\")?");
    for (auto m = cell.globalMatch(sheet); m.hasNext();) {
        const auto match = m.next();
        // A cell with no s attribute captures an empty string, which toUInt turns into 0: the
        // first xf. An index past the list gives "?".
        const size_t style = match.captured(2).toUInt();
        cells[match.captured(1)] = style < xfs.size() ? codes[xfs[style]] : QString("?");
    }
    return cells;
}

} // namespace

// One number object per case, side by side on the title band, so case i lands in column A+i of row
// 1. The expected formats show how object formats translate. The grouping space becomes ','. The
// negative section is dropped. A date format or an unformatted number stays General, and so does a
// quantity format, so 86 is not shown as "86.".
TEST(XlsxExport, NumbersKeepTheirObjectsFormat) {
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    Template t;
    t.page = {210, 297, false, 10, 10, 10, 10};
    Band title;
    title.type = BandType::Title;
    title.height = 6;
    struct Case {
        const char* text;
        const char* format;
        const char* xlsx;
    } cases[] = {
        {"[1]", "", "General"},              // a line number
        {"[12]", "0", "0"},                  // an estimate number
        {"[86.5]", "#,##0.###", "General"},  // a quantity: Excel would show "86." for 86
        {"[15570]", "#,##0.00", "#,##0.00"}, // money
        {"[1500]", "# ##0", "#,##0"},
        {"[0.125]", "0.0##;-0.0##", "0.0##"},
        {"[2]", "dd.mm.yyyy", "General"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ReportObject o;
        // Objects sit 20 mm apart, each 20 mm wide, so each takes its own sheet column.
        o.x = 20.0 * double(i);
        o.w = 20;
        o.h = 6;
        o.text = cases[i].text;
        o.format = cases[i].format;
        title.objects.push_back(o);
    }
    t.bands = {title};
    DataSets none;
    test::TempDir out;
    const QString path = out.file("formats.xlsx");
    exportXlsx(prepareReport(t, none, nullptr), path, "Formats");
    const auto formats = xlsxCellFormats(path);
    ASSERT_EQ(formats.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(formats.at(QString(QChar('A' + int(i))) + "1"), cases[i].xlsx)
            << cases[i].text << " " << cases[i].format;
}

TEST_F(DemoReports, PdfEmbedsItsFontsAndPngsComeOnePerPage) {
    const PreparedReport r = prepare(1, {PrintContext::Place::Estimates, 1, 0});
    // The PNG expectation below depends on this page count.
    ASSERT_EQ(r.pages.size(), 2u);
    const QString pdf = out.file(u("смета.pdf"));
    EXPECT_EQ(exportByExtension(r, pdf, u("Смета")), QStringList{pdf});
    const QByteArray bytes = read(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("FontFile2"));
    EXPECT_TRUE(bytes.contains("LiberationSerif"));
    // Page objects are counted with each terminator that can follow "/Type /Page". The trailing
    // character keeps "/Type /Pages" out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);

    const QStringList pngs = exportByExtension(r, out.file("act.png"), {});
    // A PNG path gets a page number before its extension: act.png → act-1.png, act-2.png.
    ASSERT_EQ(pngs, (QStringList{out.file("act-1.png"), out.file("act-2.png")}));
    const QImage page(pngs.first());
    // 210 mm / 25.4 × 150 = 1240.2 and 297 mm / 25.4 × 150 = 1753.9, rounded to 1240 × 1754.
    EXPECT_EQ(page.size(), QSize(1240, 1754)); // A4 at 150 dpi
    int inked = 0;
    // Every fourth pixel in each direction is sampled for dark ones.
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            inked += page.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(inked, 1000) << "the page has text and lines on it";

    // An unknown extension and a missing folder each raise Error instead of writing nothing.
    EXPECT_THROW(exportByExtension(r, out.file("x.doc"), {}), Error);
    for (const char* name : {"x.pdf", "x.csv", "x.html", "x.txt", "x.xlsx", "x.png"})
        EXPECT_THROW(exportByExtension(r, out.file(QString("no-such-folder/") + name), {}), Error) << name;
}

namespace {

// A paged output that records rather than prints. It draws into a 10×10 image. It counts each
// `painter()` call as one painted page. It accepts copies only when built with `copiesByDevice`.
class RecordingOutput : public PagedOutput {
public:
    explicit RecordingOutput(bool copiesByDevice)
        : m_image(10, 10, QImage::Format_RGB32), m_byDevice(copiesByDevice) {
        m_painter.begin(&m_image);
    }
    bool setCopies(int copies, bool) override {
        // When the device cannot make copies it records 1 and returns false, so the caller must
        // send the pages again itself.
        deviceCopies = m_byDevice ? copies : 1;
        return m_byDevice;
    }
    QPainter& painter() override {
        ++paintedPages;
        return m_painter;
    }
    double dpi() const override { return 10; }
    bool newPage() override { return true; }

    int deviceCopies = 0;
    int paintedPages = 0;

private:
    QImage m_image;
    QPainter m_painter;
    bool m_byDevice;
};

} // namespace

// With three pages and two copies, the device path paints each page once and the device copies it.
// Otherwise the pages are painted twice, six times in all.
TEST(PrintCopies, ThePrinterMakesTheCopiesOrTheyAreSentRepeatedly) {
    PreparedReport r;
    r.pages.resize(3);
    RecordingOutput printer(true);
    printReport(printer, r, 2, true);
    EXPECT_EQ(printer.deviceCopies, 2);
    EXPECT_EQ(printer.paintedPages, 3);

    RecordingOutput plain(false);
    printReport(plain, r, 2, false);
    EXPECT_EQ(plain.paintedPages, 6);
}

TEST(Painter, DrawsTextLinesRectanglesAndImages) {
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");

    Template t;
    // No margins, so page coordinates in millimetres equal the objects' own.
    t.page = {100, 100, false, 0, 0, 0, 0};
    ReportObject image;
    image.kind = ObjectKind::Image;
    image.x = 10;
    image.y = 10;
    image.w = 20;
    image.h = 20;
    image.image = png;
    ReportObject rect;
    rect.kind = ObjectKind::Rect;
    rect.x = 50;
    rect.y = 10;
    rect.w = 20;
    rect.h = 20;
    rect.fill = Qt::blue;
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.x = 10;
    line.y = 60;
    line.w = 80;
    line.h = 0;
    line.lineWidth = 1;
    ReportObject text;
    text.x = 10;
    text.y = 70;
    text.w = 80;
    text.h = 20;
    text.text = QString::fromUtf8("ЖЖЖЖЖЖ");
    text.fontSize = 30;
    text.bold = true;
    Band title;
    title.type = BandType::Title;
    title.height = 100;
    title.objects = {image, rect, line, text};
    t.bands = {title};
    DataSets none;
    // Rendered at 100 dpi; `mm` converts millimetres to pixels, e.g. 20 mm → int(78.7) = 78.
    const QImage page = renderPageImage(prepareReport(t, none, nullptr), 0, 100);
    auto mm = [](double v) { return int(v * 100 / 25.4); };
    // The centres of the image (20, 20) and of the rectangle (60, 20) must carry their colours.
    EXPECT_EQ(page.pixelColor(mm(20), mm(20)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(mm(60), mm(20)), QColor(Qt::blue));
    // A point on the horizontal line at y = 60 mm must be dark.
    EXPECT_LT(page.pixelColor(mm(50), mm(60)).lightness(), 100);
    int dark = 0;
    for (int y = mm(70); y < mm(90); ++y)
        for (int x = mm(10); x < mm(90); ++x)
            dark += page.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 500) << "the Cyrillic letters are drawn";
}

// File formats define their numbers with a point; under ru_RU a printf-based writer would put
// "86,5" into the sheet, which LibreOffice reads as 86.
TEST_F(DemoReports, UnderARussianLocaleNumbersInFilesKeepTheirPoint) {
    const PreparedReport r = prepare(1, {PrintContext::Place::Estimates, 1, 0});
    RussianLocale russian;
    // Only the C locale used by printf-style functions changes here; the check below proves it is
    // in force.
    ASSERT_TRUE(russian.ok) << "the locale ru_RU.UTF-8 is missing: `make deps` generates it";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f",
                  86.5); // as a printf-based writer would (Qt's formats its own way)
    ASSERT_STREQ(printed, "86,5") << "the locale is not in force";

    const QString xlsx = out.file("smeta.xlsx");
    exportXlsx(r, xlsx, "Smeta");
    const QString sheet = unzipped(xlsx, "xl/worksheets/sheet1.xml");
    // The quantity 86,5 shows in the sheet as 86.5.
    EXPECT_TRUE(sheet.contains("<v>86.5</v>"));
    EXPECT_FALSE(sheet.contains(QRegularExpression("<v>[-0-9]*,[0-9]*</v>"))) << sheet.toStdString();
    // No attribute value holds a decimal comma, and row heights carry a point.
    EXPECT_FALSE(sheet.contains(QRegularExpression("=\"-?[0-9]+,[0-9]+\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression("<row r=\"1\"[^>]* ht=\"[0-9]+\\.[0-9]+\"")));

    // ODT's lengths: "12.50mm", which a comma would make unreadable.
    const auto odt = readZip(exportOdt(r, "Smeta"));
    ASSERT_TRUE(odt);
    for (const ZipMember& m : *odt) {
        SCOPED_TRACE(m.name.toStdString());
        // No length in any ODT member is written with a comma.
        EXPECT_FALSE(QString::fromUtf8(m.bytes).contains(QRegularExpression("[0-9],[0-9]+(mm|pt)")));
        if (m.name == "content.xml") {
            // The estimate's first column is 10 mm wide, written with a point.
            EXPECT_TRUE(m.bytes.contains("style:column-width=\"10.00mm\"")) << "the estimate's first column";
        }
    }

    const QString html = QString::fromUtf8(exportHtml(r, "Smeta"));
    EXPECT_FALSE(html.contains(QRegularExpression("[0-9],[0-9]+mm")));
    // HTML widths are written in millimetres with a point and one decimal.
    EXPECT_TRUE(html.contains(QRegularExpression("width:[0-9]+\\.[0-9]mm")));
}

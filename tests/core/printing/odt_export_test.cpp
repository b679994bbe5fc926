#include "core/base/Text.h"
#include "core/db/Rows.h"
#include "core/printing/DemoReports.h"
#include "core/printing/Exporters.h"
#include "core/printing/ZipPackage.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

namespace {

std::map<QString, QByteArray> membersOf(const QByteArray& odt) {
    std::map<QString, QByteArray> byName;
    if (const auto members = readZip(odt))
        for (const ZipMember& m : *members)
            byName[m.name] = m.bytes;
    return byName;
}

// An OpenDocument body as a word processor reads it: its texts in order (a line for each paragraph),
// and every table row whose cells do not fill the columns its table declares (a reader drops the
// cells beyond them).
struct OdtReading {
    QString text;
    QStringList badRows;
    int tables = 0;
    QString error;

    explicit OdtReading(const QByteArray& contentXml) {
        QXmlStreamReader xml(contentXml);
        std::vector<int> columns; // of the tables open, innermost last
        int cells = 0;
        auto repeated = [&](const char* attribute) {
            return std::max(1, xml.attributes().value(QLatin1String(attribute)).toInt());
        };
        while (!xml.atEnd()) {
            xml.readNext();
            const auto name = xml.name();
            if (xml.isCharacters()) {
                text += xml.text();
            } else if (xml.isStartElement()) {
                if (name == QLatin1String("table")) {
                    columns.push_back(0);
                    ++tables;
                } else if (name == QLatin1String("table-column") && !columns.empty()) {
                    columns.back() += repeated("table:number-columns-repeated");
                } else if (name == QLatin1String("table-row")) {
                    cells = 0;
                } else if (name == QLatin1String("table-cell") ||
                           name == QLatin1String("covered-table-cell")) {
                    cells += repeated("table:number-columns-repeated");
                } else if (name == QLatin1String("s")) {
                    text += QString(std::max(1, xml.attributes().value("text:c").toInt()), ' ');
                } else if (name == QLatin1String("tab")) {
                    text += '\t';
                }
            } else if (xml.isEndElement()) {
                if (name == QLatin1String("p")) text += '\n';
                if (name == QLatin1String("table")) columns.pop_back();
                if (name == QLatin1String("table-row") && !columns.empty() && cells != columns.back())
                    badRows << QString("table %1: %2 cells for %3 columns")
                                   .arg(tables)
                                   .arg(cells)
                                   .arg(columns.back());
            }
        }
        if (xml.hasError()) error = xml.errorString();
    }
};

const PrintContext estimate{PrintContext::Place::Estimates, 1, 0};
const PrintContext act{PrintContext::Place::Acts, 0, 1};

} // namespace

// Every default document as ODT: a package a word processor opens (its media type first and
// stored), well-formed, every row of every table as many cells as the table has columns, and every
// text the pages show, line by line, in its body.
TEST_F(DemoReports, EveryDocumentInOdtKeepsItsTextsInWholeRows) {
    const std::pair<qint64, PrintContext> reports[] = {{1, estimate},
                                                       {2, act},
                                                       {3, {PrintContext::Place::Catalogue, 0, 0}},
                                                       {4, {}},
                                                       {5, {PrintContext::Place::Contractors, 0, 0}},
                                                       {6, estimate},
                                                       {7, estimate},
                                                       {8, act}};
    for (const auto& [kodRep, context] : reports) {
        SCOPED_TRACE(kodRep);
        const PreparedReport report = prepare(kodRep, context);
        const QByteArray odt = exportOdt(report, "x");
        const auto members = readZip(odt);
        ASSERT_TRUE(members);
        ASSERT_FALSE(members->empty());
        EXPECT_EQ(members->front().name, "mimetype");
        EXPECT_TRUE(members->front().stored);
        EXPECT_EQ(members->front().bytes, "application/vnd.oasis.opendocument.text");

        const OdtReading body(membersOf(odt)["content.xml"]);
        ASSERT_TRUE(body.error.isEmpty()) << body.error.toStdString();
        EXPECT_TRUE(body.badRows.isEmpty()) << body.badRows.join('\n').toStdString();
        const QStringList paragraphs = body.text.split('\n');
        const QString all = body.text.simplified();
        for (const RenderedBand& band : report.bands)
            for (const BandCell& cell : band.cells)
                for (const QString& line : report.resolve(cell.text).split('\n'))
                    EXPECT_TRUE(all.contains(line.simplified())) << line.toStdString();
        for (const char* member : {"styles.xml", "meta.xml", "META-INF/manifest.xml"})
            EXPECT_FALSE(membersOf(odt)[member].isEmpty()) << member;
    }
}

// The contract is a text to edit: its clauses are paragraphs of their own, justified; a heading
// stays with its clause; the parties' requisites stand in one cell each, line by line; the page is
// the template's; the file names the document and the program that made it.
TEST_F(DemoReports, TheContractInOdtIsATextToEdit) {
    const PreparedReport contract = prepare(6, estimate);
    auto members = membersOf(exportOdt(contract, "x"));
    const QString content = QString::fromUtf8(members["content.xml"]);
    const OdtReading body(members["content.xml"]);
    const QStringList paragraphs = body.text.split('\n');
    for (const char* clause :
         {"1.2. Состав, объем и стоимость работ определены сметой", "2.1. Начало выполнения работ",
          "10.2. Договор составлен в двух экземплярах"}) {
        const auto it = std::find_if(paragraphs.begin(), paragraphs.end(),
                                     [&](const QString& p) { return p.startsWith(u(clause)); });
        EXPECT_NE(it, paragraphs.end()) << clause << " begins a paragraph";
    }
    EXPECT_TRUE(content.contains("fo:text-align=\"justify\""));
    EXPECT_TRUE(content.contains("fo:keep-with-next=\"always\""));

    const QVariantMap customer =
        readRow(*db, "kontr", db->scalar("select KodKONTR from smeta where KodSMETA=1").toLongLong());
    const QString cellOfCustomer =
        content.section(u("ИНН ") + customer.value("INN").toString(), 0, 0).section("<table:table-cell", -1);
    EXPECT_TRUE(cellOfCustomer.contains(customer.value("FullNameKONTR").toString().toHtmlEscaped()) ||
                cellOfCustomer.contains(customer.value("NameKONTR").toString().toHtmlEscaped()))
        << "the customer's name and ИНН in one cell";
    EXPECT_TRUE(body.text.contains(u("Тел. ") + customer.value("Telefon").toString()));

    const QString styles = QString::fromUtf8(members["styles.xml"]);
    for (const char* page : {"fo:page-width=\"210.00mm\"", "fo:page-height=\"297.00mm\"",
                             "fo:margin-left=\"25.00mm\"", "style:print-orientation=\"portrait\""})
        EXPECT_TRUE(styles.contains(page)) << page;
    const QString meta = QString::fromUtf8(members["meta.xml"]);
    EXPECT_TRUE(meta.contains(u("<meta:generator>Зарбин</meta:generator>")));
    EXPECT_TRUE(meta.contains(u("<dc:title>Договор подряда")));

    const auto act = membersOf(exportOdt(prepare(2, ::act), "x"));
    EXPECT_TRUE(QString::fromUtf8(act.at("styles.xml")).contains("style:print-orientation=\"landscape\""));
}

// Texts from the data may hold what XML cannot carry (control characters pasted with a name) and
// runs of blanks that a plain text would collapse: the file stays readable, the blanks stay.
TEST(OdtExport, ControlCharactersAreLeftOutAndBlanksKept) {
    Template t;
    Band band;
    band.type = BandType::Title;
    ReportObject o;
    o.w = 100;
    o.h = 5;
    o.text = QString("a\x01") + "b\x1f   c\td" + QChar(0xD800);
    band.objects = {o};
    t.bands = {band};
    DataSets none;
    const OdtReading body(membersOf(exportOdt(prepareReport(t, none, nullptr), "x"))["content.xml"]);
    ASSERT_TRUE(body.error.isEmpty()) << body.error.toStdString();
    EXPECT_TRUE(body.text.contains("ab   c\td")) << body.text.toStdString();
}

#include "core/base/Text.h"
#include "core/db/Rows.h"
#include "core/printing/DemoReports.h"
#include "core/printing/Exporters.h"
#include "core/printing/TemplateParts.h"
#include "core/printing/ZipPackage.h"

#include <QRegularExpression>

#include <map>

namespace {

// A member of a package written to a file, as text; empty when there is none.
QString packageMember(const QString& path, const QString& name) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto members = readZip(f.readAll());
    if (!members) return {};
    for (const ZipMember& m : *members)
        if (m.name == name) return QString::fromUtf8(m.bytes);
    return {};
}

// What a spreadsheet makes of the sheet's layout: merged ranges, row heights (pt), column widths.
struct SheetLayout {
    QString xml;
    QStringList merges;
    std::map<int, double> rowHeights; // by row number from 1
    std::vector<double> columnWidths; // in the sheet's units, from column A

    explicit SheetLayout(const QString& path) : xml(packageMember(path, "xl/worksheets/sheet1.xml")) {
        static const QRegularExpression merge("<mergeCell ref=\"([A-Z]+\\d+:[A-Z]+\\d+)\"");
        for (auto m = merge.globalMatch(xml); m.hasNext();)
            merges << m.next().captured(1);
        static const QRegularExpression row("<row r=\"(\\d+)\"[^>]* ht=\"([0-9.]+)\"");
        for (auto m = row.globalMatch(xml); m.hasNext();) {
            const auto match = m.next();
            rowHeights[match.captured(1).toInt()] = match.captured(2).toDouble();
        }
        static const QRegularExpression col("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\"");
        for (auto m = col.globalMatch(xml); m.hasNext();) {
            const auto match = m.next();
            for (int c = match.captured(1).toInt(); c <= match.captured(2).toInt(); ++c) {
                columnWidths.resize(size_t(c));
                columnWidths[size_t(c) - 1] = match.captured(3).toDouble();
            }
        }
    }

    // The value written in a cell ("B3"), or nothing.
    QString value(const QString& cell) const {
        const QRegularExpression v("<c r=\"" + cell + "\"[^>]*><v>([^<]*)</v>");
        return v.match(xml).captured(1);
    }
};

constexpr double PointsPerMm = 72 / 25.4;

} // namespace

// A two-level heading over narrow columns: the amount under "Стоимость" spans the heading's three
// columns as the heading does (in its first column alone it would show as "###"), the cell over two
// heading rows spans both, and each row is as high as its band laid out.
TEST(XlsxExport, ValuesSpanTheirObjectsAndRowsKeepTheLaidOutHeights) {
    Template t;
    t.page = {210, 297, false, 10, 10, 10, 10};
    Band heading;
    heading.type = BandType::Title;
    heading.height = 10;
    heading.objects = {textObject("", 0, 0, 100, 10, u("№ п/п и наименование")),
                       textObject("", 100, 0, 60, 5, u("Стоимость")),
                       textObject("", 100, 5, 20, 5, u("кол.")), textObject("", 120, 5, 20, 5, u("цена")),
                       textObject("", 140, 5, 20, 5, u("сумма"))};
    Band line;
    line.type = BandType::Summary;
    line.height = 5;
    line.stretch = true;
    line.objects = {textObject("", 0, 0, 100, 5,
                               u("Очень длинное наименование работ, которое не умещается в одну строку "
                                 "и переносится на следующие строки ячейки")),
                    textObject("", 100, 0, 60, 5, "[411451.41]")};
    line.objects[1].format = "#,##0.00";
    line.objects[1].align = HAlign::Right;
    t.bands = {heading, line};
    DataSets none;
    const PreparedReport report = prepareReport(t, none, nullptr);
    ASSERT_EQ(report.bands.size(), 2u);
    ASSERT_GT(report.bands[1].height, 5) << "the long name grows its band";

    test::TempDir out;
    const QString path = out.file("heading.xlsx");
    exportXlsx(report, path, "Heading");
    const SheetLayout sheet(path);
    EXPECT_TRUE(sheet.merges.contains("A1:A2")) << sheet.merges.join(' ').toStdString();
    EXPECT_TRUE(sheet.merges.contains("B1:D1"));
    EXPECT_TRUE(sheet.merges.contains("B3:D3")) << "the amount spans its object's width";
    EXPECT_EQ(sheet.value("B3"), "411451.41");
    EXPECT_NEAR(sheet.rowHeights.at(1), 5 * PointsPerMm, 0.01);
    EXPECT_NEAR(sheet.rowHeights.at(3), report.bands[1].height * PointsPerMm, 0.01);
    ASSERT_EQ(sheet.columnWidths.size(), 4u);
    // The amount's columns together are as wide as its object, the name's column as its own.
    const double amount = sheet.columnWidths[1] + sheet.columnWidths[2] + sheet.columnWidths[3];
    EXPECT_NEAR(amount / sheet.columnWidths[0], 60.0 / 100.0, 0.01);
}

// КС-2 as a spreadsheet prints as the form does: landscape A4 with the template's margins, one page
// wide; its date a date cell; its properties name the document and the firm.
TEST_F(DemoReports, TheActSheetPrintsAsItsFormAndNamesItself) {
    const PreparedReport act = prepare(2, {PrintContext::Place::Acts, 0, 1});
    const QString path = out.file("act.xlsx");
    exportXlsx(act, path, u("Акт"));
    const SheetLayout sheet(path);
    EXPECT_TRUE(
        sheet.xml.contains("<pageSetup paperSize=\"9\" fitToHeight=\"0\" orientation=\"landscape\"/>"))
        << sheet.xml.section("<pageSetup", 1).left(200).toStdString();
    EXPECT_TRUE(sheet.xml.contains("<pageSetUpPr fitToPage=\"1\"/>"));
    EXPECT_TRUE(sheet.xml.contains(
        QRegularExpression("<pageMargins left=\"0.59055[0-9]*\" right=\"0.39370[0-9]*\"")));

    const QVariantMap akt = readRow(*db, "akt", 1);
    const double serial = double(QDate(1899, 12, 30).daysTo(akt.value("Data").toDate()));
    EXPECT_TRUE(sheet.xml.contains(QString("<v>%1</v>").arg(serial))) << "the act's date as a date cell";
    EXPECT_TRUE(packageMember(path, "xl/styles.xml").contains("formatCode=\"dd.mm.yyyy\""));

    const QString core = packageMember(path, "docProps/core.xml");
    EXPECT_TRUE(core.contains(
        u("<dc:title>Акт о приемке выполненных работ № %1</dc:title>").arg(akt.value("Nomer").toString())))
        << core.toStdString();
    const QString app = packageMember(path, "docProps/app.xml");
    EXPECT_TRUE(app.contains(u("<Application>Зарбин</Application>"))) << app.toStdString();
    EXPECT_TRUE(app.contains(u("<Company>ООО «СтройРемонт»</Company>")));
}

// The estimate goes on a new page where ours does, its table heading repeated on every page.
TEST_F(DemoReports, TheEstimateSheetBreaksWhereItsPagesDo) {
    const PreparedReport estimate = prepare(1, {PrintContext::Place::Estimates, 1, 0});
    ASSERT_EQ(estimate.pages.size(), 2u);
    const QString path = out.file("smeta.xlsx");
    exportXlsx(estimate, path, u("Смета"));
    const SheetLayout sheet(path);
    EXPECT_TRUE(sheet.xml.contains("<rowBreaks count=\"1\" manualBreakCount=\"1\">"));
    EXPECT_TRUE(sheet.xml.contains("orientation=\"portrait\""));
    const QString workbook = packageMember(path, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("_xlnm.Print_Titles")) << "the heading repeated on each page";
}

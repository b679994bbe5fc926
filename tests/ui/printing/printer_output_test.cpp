/*
 * Checks printOn, which sends a PreparedReport to a QPrinter, by printing to PDF files and
 * counting their pages. pagesOf builds a report of a given page count and size, and pdfPageCount
 * reads the written file back; one test checks repeated copies and orientation, the other that an
 * empty report writes no file.
 */
#include "ui/printing/PrinterOutput.h"

#include "support/TempDir.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zarbin::printing;

namespace {

// Every page gets one text primitive numbered from 1, so each page has something to paint.
PreparedReport pagesOf(int count, double width, double height) {
    PreparedReport r;
    for (int i = 0; i < count; ++i) {
        Page page;
        page.width = width;
        page.height = height;
        Primitive text;
        text.rect = QRectF(20, 20, 100, 10);
        text.lines = {{QString::fromUtf8("Страница %1").arg(i + 1), 0, false}};
        text.font.family = "Liberation Serif";
        page.items.push_back(text);
        r.pages.push_back(page);
    }
    return r;
}

int pdfPageCount(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The lookahead stops "/Type /Pages" tree nodes from matching, so only leaf page objects are
    // counted; a file that cannot be opened gives -1.
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page\\b(?!s)")));
}

} // namespace

// A PDF "printer" cannot make copies itself, so they are sent one after another; the printer takes
// the report's page size and orientation.
TEST(PrinterOutput, CopiesAreSentRepeatedlyWhenThePrinterCannotMakeThem) {
    zarbin::test::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("copies.pdf"));
    // Two pages of 297 by 210, three copies: 2 × 3 = 6 pages are expected, and a width above the
    // height should give landscape.
    printOn(printer, pagesOf(2, 297, 210), 3, true);
    EXPECT_EQ(pdfPageCount(dir.file("copies.pdf")), 6);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 1) << "the printer was not asked for copies on top of the repeated pages";
}

TEST(PrinterOutput, AnEmptyReportStartsNoJob) {
    zarbin::test::TempDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("empty.pdf"));
    printOn(printer, PreparedReport{}, 2, false);
    EXPECT_FALSE(QFile::exists(dir.file("empty.pdf")));
}

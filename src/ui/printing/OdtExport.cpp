/*
 * Builds a QTextDocument from the prepared report's bands and writes it as OpenDocument text
 * through writeOutputFileByName. A band of one cell becomes a paragraph, while consecutive bands
 * with the same number of cells (two or more) share one table, one row per band. Every cell's text
 * goes through report.resolve and takes the cell's alignment and boldness.
 */
#include "ui/printing/OdtExport.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/printing/OutputFile.h"
#include "ui/printing/PrintingUiTexts.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

namespace zarbin {

namespace {

// Any alignment other than Center or Right, Left included, gives AlignLeft.
Qt::Alignment alignmentOf(printing::HAlign align) {
    switch (align) {
    case printing::HAlign::Center:
        return Qt::AlignHCenter;
    case printing::HAlign::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// The block format is set on the cursor's current block, so the alignment covers the whole
// paragraph or table cell the cursor stands in.
void writeCell(QTextCursor& cursor, const printing::PreparedReport& report, const printing::BandCell& cell) {
    QTextBlockFormat block;
    block.setAlignment(alignmentOf(cell.align));
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setFontWeight(cell.bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(report.resolve(cell.text), chars);
}

} // namespace

void exportOdt(const printing::PreparedReport& report, const QString& path) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable* table = nullptr; // the table that consecutive bands of as many cells extend
    for (const printing::RenderedBand& band : report.bands) {
        const int cells = int(band.cells.size());
        // An empty band is skipped without closing the current table, so bands of 3, 0 and 3 cells
        // still give one table of two rows.
        if (cells == 0) continue;
        if (cells == 1) {
            // After insertTable the main cursor sits inside the table, so it moves to the
            // document's end to put the paragraph after the table.
            if (table) cursor.movePosition(QTextCursor::End);
            // Bands of 3, 3, 1 and 3 cells give a two-row table, a paragraph, then a new one-row
            // table.
            table = nullptr;
            writeCell(cursor, report, band.cells.front());
            cursor.insertBlock();
            continue;
        }
        if (table && table->columns() == cells) {
            table->appendRows(1);
        } else {
            cursor.movePosition(QTextCursor::End);
            QTextTableFormat format;
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setCellPadding(2);
            format.setBorder(0.5);
            table = cursor.insertTable(1, cells, format);
        }
        // The last row is the one just added, whether appended or newly created with one row.
        const int row = table->rows() - 1;
        for (int c = 0; c < cells; ++c) {
            QTextCursor at = table->cellAt(row, c).firstCursorPosition();
            writeCell(at, report, band.cells[size_t(c)]);
        }
    }
    // The document is written to the temporary path handed in, while the error message names the
    // target path.
    printing::writeOutputFileByName(path, [&](const QString& tempPath) {
        QTextDocumentWriter writer(tempPath, "odf");
        if (!writer.write(&document)) throw Error(u(printing::ui_texts::CannotWrite).arg(path));
    });
}

} // namespace zarbin

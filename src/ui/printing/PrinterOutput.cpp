#include "ui/printing/PrinterOutput.h"

#include "core/base/Error.h"

#include <QPrinter>

namespace zarbin::printing {

PrinterOutput::PrinterOutput(QPrinter& printer, const PreparedReport& report) : m_printer(printer) {
    if (report.pages.empty()) return;
    // The report's own margins are part of its pages: the printer adds none of its own.
    m_printer.setFullPage(true);
    m_printer.setPageLayout(pageLayoutOf(report.pages.front()));
}

PrinterOutput::~PrinterOutput() {
    if (m_painter.isActive()) m_painter.end();
}

bool PrinterOutput::setCopies(int copies, bool collate) {
    const bool deviceCopies = copies > 1 && m_printer.supportsMultipleCopies();
    m_printer.setCopyCount(deviceCopies ? copies : 1);
    m_printer.setCollateCopies(collate);
    return deviceCopies;
}

QPainter& PrinterOutput::painter() {
    // Begun on first use: the copy count must be settled before the job starts.
    if (!m_painter.isActive() && !m_painter.begin(&m_printer))
        throw Error(
            QString::fromUtf8("Не удалось начать печать на принтере \"%1\".").arg(m_printer.printerName()));
    return m_painter;
}

double PrinterOutput::dpi() const {
    return m_printer.resolution();
}

bool PrinterOutput::newPage() {
    return m_printer.newPage();
}

void printOn(QPrinter& printer, const PreparedReport& report, int copies, bool collate) {
    if (report.pages.empty()) return; // nothing to send: no empty job on the printer
    PrinterOutput out(printer, report);
    printReport(out, report, copies, collate);
    if (out.painter().isActive() && !out.painter().end()) throw Error(printInterruptedMessage());
}

} // namespace zarbin::printing

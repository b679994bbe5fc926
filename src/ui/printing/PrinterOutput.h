#pragma once

#include "core/printing/PageRenderer.h"

#include <QPainter>

class QPrinter;

namespace zarbin::printing {

// Sends a prepared report to a printer. The printer makes the copies itself when it can; otherwise
// printReport sends them one after another and the printer is asked for one copy only, so that
// nothing comes out copies × copies times.
class PrinterOutput : public PagedOutput {
public:
    // The page size and orientation come from the report's first page.
    PrinterOutput(QPrinter& printer, const PreparedReport& report);
    ~PrinterOutput() override;

    bool setCopies(int copies, bool collate) override;
    QPainter& painter() override;
    double dpi() const override;
    bool newPage() override;

private:
    QPrinter& m_printer;
    QPainter m_painter;
};

// Prints the report on the printer (copies as asked, 1 at the least); throws Error when the printer
// cannot be opened or refuses a page.
void printOn(QPrinter& printer, const PreparedReport& report, int copies, bool collate);

} // namespace zarbin::printing

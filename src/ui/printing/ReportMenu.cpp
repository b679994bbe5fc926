/*
 * Runs a report registry entry: runReport prepares the print and, by the job's action, prints it
 * at once, opens the designer, or shows a preview. fillReportMenu adds one action per entry, each
 * holding its own copy of the context, the entry code and the print context. Immediate printing
 * goes through a replaceable function kept in a function-local static that setPrintNowOutput
 * swaps.
 */
#include "ui/printing/ReportMenu.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"
#include "ui/common/CommandGuard.h"
#include "ui/printing/DesignerWindow.h"
#include "ui/printing/PrinterOutput.h"
#include "ui/printing/PrintingUiTexts.h"
#include "ui/printing/TfmPreview.h"

#include <QCursor>
#include <QMenu>
#include <QPrinter>

namespace zarbin {

namespace {

namespace T = printing::ui_texts;

// A default-constructed QPrinter targets the system's default printer, with no dialog.
void printOnDefaultPrinter(const printing::PreparedReport& report, int copies, bool collate) {
    QPrinter printer(QPrinter::HighResolution);
    printing::printOn(printer, report, copies, collate);
}

// The static is set up on first call, so every caller shares the one output.
PrintNowOutput& printNowOutput() {
    static PrintNowOutput output = printOnDefaultPrinter;
    return output;
}

// Returns an empty string when the report has no faults.
QString faultList(const printing::PreparedReport& report) {
    QStringList lines;
    for (const printing::Fault& f : report.faults)
        lines << QStringLiteral("%1: %2").arg(f.object, f.message);
    return lines.join('\n');
}

void showPreview(const AppContext& context, printing::PreparedPrint& prepared,
                 const printing::PrintContext& where) {
    // The report is moved into the preview, so prepared.report must not be used afterwards.
    auto* preview =
        new TfmPreview(context, std::move(prepared.report), prepared.job.name, prepared.job.copies);
    // Nothing keeps the pointer, so the window frees itself when closed.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 kodRep = prepared.job.kodRep;
    // Captured by value so that the designer command still works after runReport has returned.
    preview->setDesignerCommand([context, kodRep, where] { openDesigner(context, kodRep, where); });
    preview->show();
}

} // namespace

// An empty function puts back the default printer output; the previous output is returned so that
// a caller can restore it.
PrintNowOutput setPrintNowOutput(PrintNowOutput output) {
    PrintNowOutput previous = std::move(printNowOutput());
    printNowOutput() = output ? std::move(output) : PrintNowOutput(printOnDefaultPrinter);
    return previous;
}

void runReport(const AppContext& context, qint64 kodRep, const printing::PrintContext& where) {
    auto prepared = printing::preparePrint(context.db, context.prompts, kodRep, where);
    if (!prepared) return;
    switch (prepared->job.action) {
    case printing::PrintAction::PrintNow:
        // The faults stop an immediate print only when the user declines the confirmation.
        if (!prepared->report.faults.empty() &&
            !context.prompts.confirm(
                u(T::PrintWithFaults).arg(prepared->job.name, faultList(prepared->report))))
            return;
        // A job with 0 or fewer copies still prints one, and copies are always collated.
        printNowOutput()(prepared->report, std::max(1, prepared->job.copies), true);
        return;
    case printing::PrintAction::Designer:
        openDesigner(context, prepared->job.kodRep, where);
        return;
    case printing::PrintAction::Preview:
        showPreview(context, *prepared, where);
        return;
    }
}

void fillReportMenu(QMenu& menu, const AppContext& context, int kind, const printing::PrintContext& where) {
    for (const printing::ReportMenuItem& r : printing::BuildReportMenu(context.db, kind, where.kodSmeta)) {
        const qint64 kodRep = r.kodRep;
        QAction* item = menu.addAction(r.name);
        connectCommand(item, &menu, context.prompts,
                       [context, kodRep, where] { runReport(context, kodRep, where); });
    }
}

// An empty menu only warns and is never shown.
void popUpReportMenu(QMenu& menu, Prompts& prompts) {
    if (menu.isEmpty()) {
        prompts.warning(u(printing::texts::NoReports));
        return;
    }
    menu.exec(QCursor::pos());
}

} // namespace zarbin

namespace zarbin {

// exec is modal and blocks until the menu closes, so the menu on the stack outlives every action
// it runs.
void popUpReportMenu(const AppContext& context, int kind, const printing::PrintContext& where) {
    QMenu menu;
    fillReportMenu(menu, context, kind, where);
    popUpReportMenu(menu, context.prompts);
}

} // namespace zarbin

#pragma once

#include "core/base/AppContext.h"
#include "core/printing/PreparedReport.h"
#include "core/printing/ReportHost.h"

#include <functional>

class QMenu;

namespace zarbin {

// The "Печать" menu of a window: one item per report of `kind`; choosing one runs runReport.
void fillReportMenu(QMenu& menu, const AppContext& context, int kind, const printing::PrintContext& where);

// "Печать": the menu at the mouse position, or the warning "Нет отчётов!" when it has no items.
void popUpReportMenu(QMenu& menu, Prompts& prompts);
// Both in one: the report menu of `kind` over `where`, at the mouse position.
void popUpReportMenu(const AppContext& context, int kind, const printing::PrintContext& where);

// One report menu item's click: prepares the report over `where` and, as its entry says, shows
// the preview, prints at once, or opens the designer over the same data.
void runReport(const AppContext& context, qint64 kodRep, const printing::PrintContext& where);

// Where "print at once" sends its pages: the default printer, or a test's recorder.
using PrintNowOutput = std::function<void(const printing::PreparedReport&, int copies, bool collate)>;
// Replaces the output of "print at once"; an empty function restores the default printer.
// Returns the output it replaces.
PrintNowOutput setPrintNowOutput(PrintNowOutput output);

} // namespace zarbin

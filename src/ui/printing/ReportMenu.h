#pragma once

#include "core/base/AppContext.h"
#include "core/printing/ReportHost.h"

class QMenu;

namespace zarbin {

// The "Печать" menu of a window: one item per report of `kind`; choosing one prepares
// it over `where` and, until the print window comes, writes it to a PDF file the user names.
void fillReportMenu(QMenu& menu, const AppContext& context, int kind, const printing::PrintContext& where);

// "Печать": the menu at the mouse position, or the warning "Нет отчётов!" when it has no items.
void popUpReportMenu(QMenu& menu, Prompts& prompts);

} // namespace zarbin

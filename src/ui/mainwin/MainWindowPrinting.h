#pragma once

#include "core/base/AppContext.h"
#include "ui/mainwin/MainWindow.h"

namespace zarbin {

// Connects the main window's printing to the report menus: "Печать" on the estimates page (kinds 1
// and 7, and the estimate's contract), on the acts page (kind 2), and the general reports' items.
void connectPrinting(MainWindowLaunchers& launchers, const AppContext& context);

} // namespace zarbin

#pragma once

#include "core/lists/LauncherModes.h"

#include <QtGlobal>

class QWidget;

namespace zarbin {

struct AppContext;

// The act editor as the main window opens it: a new act of the estimate `code`, or the act `code`.
// Returns the saved act's key, or 0 when nothing was saved.
qint64 EditAkt(const AppContext& context, EditMode mode, qint64 code, QWidget* parent = nullptr);

} // namespace zarbin

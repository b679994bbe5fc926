#pragma once

#include "core/lists/LauncherModes.h"

#include <QtGlobal>

class QWidget;

namespace zarbin {

struct AppContext;

// The estimate editor as the main window opens it: a new estimate, or the estimate `key`.
// Returns the saved estimate's key, or 0 when nothing was saved.
qint64 EditSmeta(const AppContext& context, EditMode mode, qint64 key, QWidget* parent = nullptr);

} // namespace zarbin

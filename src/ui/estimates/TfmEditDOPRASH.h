#pragma once

#include "core/lists/LauncherModes.h"

#include <QtGlobal>

class QWidget;

namespace zarbin {

struct AppContext;
class EstimateSession;

// `EditDopRasch`: the additional-calculation dialog for a new calculation of the session's estimate
// or the stored one `kodDR`. Returns the saved calculation's key, or 0 when nothing was saved.
qint64 EditDopRasch(const AppContext& context, EstimateSession& session, EditMode mode, qint64 kodDR,
                    bool readOnly, QWidget* parent = nullptr);

} // namespace zarbin

#pragma once

#include "core/printing/ReportHost.h"

namespace zarbin {

class Database;

namespace printing {

// Where a template opened from the print forms previews: the latest estimate for estimates,
// contracts and schedules, the latest act for acts, the window of the kind for the others.
PrintContext sampleContext(Database& db, int tipRep);

} // namespace printing

} // namespace zarbin

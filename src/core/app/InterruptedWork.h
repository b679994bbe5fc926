#pragma once

#include <QString>

namespace zarbin {

class Database;
class Prompts;

// What a run that ended without closing its editors (killed, power cut) left behind, set right by
// the next run that takes the data folder, before anything else is done on it: the files of a killed
// restore or backup are removed, provisional rows are removed (they would join the next parent
// saved), and the stored estimate that was open in the
// editor (its OpenEstimateMark) is recalculated with its stored settings when rows of it were
// written during that session, so that its lines add up to its totals again. The user is told
// which estimate lost its unsaved changes. An archived or deleted estimate only loses its mark.
// Call with the folder locked.
void recoverInterruptedWork(Database& db, const QString& dataPath, Prompts& prompts);

} // namespace zarbin

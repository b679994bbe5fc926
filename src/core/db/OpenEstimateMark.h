#pragma once

#include <QString>

#include <optional>

namespace zarbin {

// The stored estimate open in the editor, remembered in the file "smeta.editing" beside the folder
// lock while its editor is open. The editor writes recalculated lines of a stored estimate at once
// and its totals only on "Записать"; a run that ends without closing the editor (killed, power cut)
// leaves the mark behind, and the next run that takes the folder sets that estimate right again.
// The file is separate from the lock file, whose content and protocol stay as they are.
struct OpenEstimateMark {
    qint64 kodSmeta = 0;
    // Rows of the stored estimate may have been written during the session (a calculation, a line
    // changed or removed), so that its lines may no longer agree with its stored totals.
    bool storedRowsChanged = false;
};

QString openEstimateMarkFile(const QString& dataPath);
// Written whole or not at all and flushed to the disk, so that it survives a power cut. False when
// it could not be written; the editor works on without it.
bool writeOpenEstimateMark(const QString& dataPath, const OpenEstimateMark& mark);
// Nothing when there is no mark (or only an unreadable one).
std::optional<OpenEstimateMark> readOpenEstimateMark(const QString& dataPath);
void clearOpenEstimateMark(const QString& dataPath);

} // namespace zarbin

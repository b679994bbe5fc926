/*
 * Puts right what a killed run left in the data folder, in a fixed order: leftovers of a killed
 * backup or restore, then provisional rows, then the open-estimate mark. The mark is kept until
 * the estimate is settled, so a run killed during recovery repeats it.
 */
#include "core/app/InterruptedWork.h"

#include "core/app/BackupLeftovers.h"
#include "core/app/StartupTexts.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/OpenEstimateMark.h"
#include "core/db/ProvisionalRows.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/RowValues.h"

#include <QDate>

namespace zarbin {

namespace {

// With Nomer 12 and no valid Data the title is "№ 12"; a valid date adds " от " and the date as
// dd.MM.yyyy.
QString estimateTitle(const QVariantMap& smeta) {
    const QDate date = smeta.value("Data").toDate();
    QString title = QString::fromUtf8("№ %1").arg(smeta.value("Nomer").toLongLong());
    if (date.isValid()) title += QString::fromUtf8(" от ") + date.toString("dd.MM.yyyy");
    return title;
}

} // namespace

void recoverInterruptedWork(Database& db, const QString& dataPath, Prompts& prompts) {
    removeLeftoversOfKilledRuns(dataPath);
    removeLeftoverProvisionalRows(db);
    const auto mark = readOpenEstimateMark(dataPath);
    const QVariantMap smeta = mark ? readRow(db, "smeta", mark->kodSmeta) : QVariantMap();
    // No mark gives an empty map, which takes the same path as an estimate whose row reads empty
    // or is archived.
    if (smeta.isEmpty() || flagOf(smeta, "Arh")) {
        clearOpenEstimateMark(dataPath);
        return;
    }
    QString message = interruptedEstimateDiscarded(estimateTitle(smeta));
    // Recalculation is tried only when stored rows were written; any result other than
    // Recalculated keeps the discarded message.
    if (mark->storedRowsChanged) {
        try {
            if (recalculateStoredEstimate(db, prompts, mark->kodSmeta) == StoredRecalculation::Recalculated)
                message = interruptedEstimateRecalculated(estimateTitle(smeta));
        } catch (const Error& e) {
            // Nothing was written; telling once is enough, the estimate can be recalculated by hand.
            clearOpenEstimateMark(dataPath);
            prompts.warning(interruptedEstimateNotRecalculated(estimateTitle(smeta), e.text()));
            return;
        }
    }
    // The mark goes only once the estimate is right: a run killed before this point repeats it.
    clearOpenEstimateMark(dataPath);
    prompts.information(message);
}

} // namespace zarbin

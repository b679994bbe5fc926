/*
 * Lists contractors through KontrFilter's condition, saves the card in a transaction, and asks
 * before writing requisites that fail their checks.
 */
#include "core/catalogues/ContractorCard.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Requisites.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

namespace zarbin {

std::vector<QVariantMap> listKontr(Database& db, const KontrFilter& filter) {
    const Condition condition = filter.condition();
    return readRows(db,
                    "select K.* from kontr K" + wherePart(condition) + " order by K.NameKONTR, K.KodKONTR",
                    condition.params);
}

qint64 saveKontr(Database& db, qint64 kodKontr, const QVariantMap& values) {
    Transaction transaction(db);
    // Any key of 0 or below is treated as a new contractor.
    if (kodKontr > 0)
        updateRow(db, "kontr", kodKontr, values);
    else
        kodKontr = insertRow(db, "kontr", values);
    transaction.commit();
    return kodKontr;
}

bool acceptRequisites(Prompts& prompts, const Requisites& requisites) {
    const QStringList warnings = requisiteWarnings(requisites);
    if (warnings.isEmpty()) return true;
    // All warnings are joined one per line into the question, and only Yes accepts.
    return prompts.message(MessageKind::Warning, texts::kontr::RequisitesQuestion.arg(warnings.join('\n')),
                           Buttons::YesNo) == Answer::Yes;
}

} // namespace zarbin

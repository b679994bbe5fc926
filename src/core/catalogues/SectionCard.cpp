/*
 * Writes an edited section's number and name back to its razd row, committing only after updateRow
 * returns.
 */
#include "core/catalogues/SectionCard.h"

#include "core/db/Database.h"
#include "core/db/Rows.h"

namespace zarbin {

void updateSection(Database& db, qint64 kodRazd, qint64 nomer, const QString& name) {
    Transaction transaction(db);
    updateRow(db, "razd", kodRazd, {{"NomerRAZD", nomer}, {"NameRAZD", name}});
    transaction.commit();
}

} // namespace zarbin

/*
 * Creates the two rab indexes, if they are missing, in one transaction that commits after both
 * statements.
 */
#include "core/catalogues/CatalogueIndexes.h"

#include "core/db/Database.h"

namespace zarbin {

void ensureCatalogueIndexes(Database& db) {
    Transaction tx(db);
    db.exec("create index if not exists rab_by_kind on rab (KodVR, NameRAB)");
    db.exec("create index if not exists rab_by_type on rab (TipRAB)");
    tx.commit();
}

} // namespace zarbin

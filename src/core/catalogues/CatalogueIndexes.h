#pragma once

namespace zarbin {

class Database;

// The indexes the catalogue's lists need at the size of a national price base (items by kind in
// name order, items by work type). Creating them is idempotent and cheap once they exist; start-up
// or the database update is the place to run it.
void ensureCatalogueIndexes(Database& db);

} // namespace zarbin

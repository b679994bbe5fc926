#pragma once

namespace zarbin {

class Database;

// Provisional rows are children written before their parent is saved (parent key 0 or NULL).

// Deletes the provisional rows of the six estimate child tables, in the order cancelling the
// estimate editor uses, together with the base rows of provisional additional calculations.
void deleteProvisionalEstimateRows(Database& db);

// At start-up, while no editor is open: removes every provisional row an editor left behind when
// the program was killed or the machine lost power, so that none of them attaches itself to the
// next estimate, act or work/material saved. Estimate children, base rows of additional
// calculations never saved, act lines and additional units. One transaction; returns the number of
// rows removed.
int removeLeftoverProvisionalRows(Database& db);

} // namespace zarbin

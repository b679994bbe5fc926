#pragma once

#include <QVariantMap>

namespace zarbin {

class Database;
class Prompts;

// Recalculates the act whose row is `akt` (held unsaved by its editor; `KodAKT` 0 while new)
// against its estimate row `smeta`: every act line takes the estimate line's current unit price and
// costs its quantity at that price (or, with no positive quantity, the estimate line's whole cost);
// then the direct costs, the regional coefficient, the total with the act's `ProchRash` and the VAT
// in the estimate's way. The lines are written in one transaction; the results go into `akt`, which
// is not written. Warnings about constants that are not numbers are shown after the lines are
// written. On a database error nothing is written and `akt` is left as it was.
void CalcAkt(Database& db, Prompts& prompts, QVariantMap& akt, const QVariantMap& smeta);

} // namespace zarbin

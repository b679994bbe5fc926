#pragma once

#include "core/base/Money.h"
#include "core/db/LibSQL.h"
#include "core/estimates/EstimateLines.h" // vatRateText

#include <QString>

#include <vector>

namespace zarbin {

class Database;

// The lines of the act being edited: its own (`KodAKT` = `kodAkt`) and the provisional ones of its
// estimate (`KodAKT` 0 or NULL). A new act has key 0 and only provisional lines. `alias` prefixes the
// columns ("A." or empty).
Condition actLinesCondition(qint64 kodAkt, qint64 kodSmeta, const QString& alias = {});

// One act line as the editor's grid and line dialog show it.
struct ActLine {
    qint64 kodAR = 0;
    qint64 kodSR = 0;
    QString nameRAB;
    QString nameEI;
    double count = 0;
    Money payInPrice;
    Money pay;
    double valueNDS = 0; // the catalogue item's VAT rate
    Money summaNDS;      // "Сумма НДС"
    QString stValueNDS;  // "Ставка НДС"
};

// VAT of an act line at its item's rate `valueNDS`, included in its cost or added on top.
Money actLineVat(Money pay, double valueNDS, bool vklNDS);

// The act's lines in the estimate's order (`SortNom`), with the VAT columns for `vklNDS`.
std::vector<ActLine> actLines(Database& db, qint64 kodAkt, qint64 kodSmeta, bool vklNDS);

} // namespace zarbin

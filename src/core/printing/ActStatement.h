#pragma once

#include "core/base/Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zarbin {
class Database;
}

namespace zarbin::printing {

// Amounts of a run of acts as the cost certificate (КС-3) shows them.
struct ActAmounts {
    Money withoutVat; // "Итого"
    Money vat;        // "Сумма НДС" (0 when the estimate computes no VAT)
    Money total;      // "Всего с учетом НДС"

    ActAmounts& operator+=(const ActAmounts& o);
    bool operator==(const ActAmounts&) const = default;
};

// What an act's documents say beyond the act row itself, worked out over the acts of its estimate
// in the order of their dates (then numbers): the reporting period and the amounts from the start
// of works, from the start of the act's year and for the period (the act itself).
struct ActStatement {
    QDate periodFrom; // the day after the estimate's previous act, else the start of works, else the
                      // estimate's date
    QDate periodTo;   // the act's date
    ActAmounts fromStart;
    ActAmounts fromYearStart;
    ActAmounts forPeriod;
    QString investor; // the estimate's contract characteristic "Инвестор"; empty when it has none
};

// Nothing when there is no such act.
std::optional<ActStatement> actStatement(Database& db, qint64 kodAkt);

} // namespace zarbin::printing

#pragma once

#include "core/base/Money.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;

// An additional unit of measure of an item, with the name of its unit.
struct AdditionalUnitRow {
    qint64 key = 0;
    qint64 kodRab = 0; // 0 while provisional
    qint64 kodEI = 0;
    QString nameEI;
    double cnt = 0; // main units in one additional unit
    Money pay;
    Money bpay;
};

// The additional units the card of item `kodRab` lists: its own and the provisional ones.
std::vector<AdditionalUnitRow> loadAdditionalUnits(Database& db, qint64 kodRab);

// The rule applied before every write of an additional unit: a price left at 0 becomes the item's
// price (four decimals) times Cnt, and the same for the base price; a price of its own stays.
void completeAdditionalUnitPrices(QVariantMap& row, Money itemPay, Money itemBPay);

// Writes a new provisional unit (KodRAB 0) with the rule applied; returns its key.
qint64 insertAdditionalUnit(Database& db, QVariantMap row, Money itemPay, Money itemBPay);
// Changes a unit: the stored row with `changes` over it, the rule applied.
void updateAdditionalUnit(Database& db, qint64 key, const QVariantMap& changes, Money itemPay,
                          Money itemBPay);

// What the card does with its provisional units: they take the item's key on save and are removed
// on cancel. Rows with an empty KodRAB count as provisional too.
void attachProvisionalUnits(Database& db, qint64 kodRab);
void removeProvisionalUnits(Database& db);

} // namespace zarbin

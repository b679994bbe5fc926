#pragma once

#include "core/base/Money.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;
class EstimateSession;

// What the estimate line dialog's drop-downs list, each read in one query, and the rules its fields
// follow while the user types (on top of the session's field handlers).

// An item of the catalogue as the item drop-down shows it.
struct ItemChoice {
    qint64 key = 0;
    QString name;
    QString kind; // the name of its kind of works
    Money pay;
};

// The items that are not archived, by kind of works and name; an archived `alsoKey` (the line's own
// item) is listed too, so the line still shows what it holds.
std::vector<ItemChoice> loadItemChoices(Database& db, qint64 alsoKey = 0);

// A unit of the chosen item: its main unit first, then its additional units.
struct UnitChoice {
    qint64 kodEI = 0;
    QString name;
    Money pay;
    double cnt = 0; // main units in one additional unit; 0 for the main unit
    bool main = false;
};

std::vector<UnitChoice> loadUnitChoices(Database& db, qint64 kodRab);
// The unit `kodEI` among `units`; nothing when the item has no such unit.
const UnitChoice* findUnit(const std::vector<UnitChoice>& units, qint64 kodEI);

namespace LineRules {
// A unit chosen: a line that is not manual takes the unit's price; the cost follows the quantity.
void unitChosen(EstimateSession& session, QVariantMap& line, const UnitChoice& unit);
// "Обновить цену из прайса": the price of the line's unit, manual line or not; the cost follows.
void refreshPrice(EstimateSession& session, QVariantMap& line, const std::vector<UnitChoice>& units);
// The unit price or the quantity changed: with a price and a positive quantity the cost follows.
void priceOrCountChanged(EstimateSession& session, QVariantMap& line);
// "При рассчете не брать цену из прайса" switched off: a line without a unit takes the main one;
// the cost follows the quantity. The price itself comes from the catalogue at the next calculation.
void manualSwitchedOff(EstimateSession& session, QVariantMap& line, const std::vector<UnitChoice>& units);
} // namespace LineRules

} // namespace zarbin

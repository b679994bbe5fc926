#pragma once

#include "core/db/LibSQL.h"
#include "core/lists/OrderedList.h"

#include <QString>

#include <vector>

namespace zarbin {

class Database;
class Prompts;

// An indicator value of an item, as the card's indicators page lists it.
struct ItemIndicatorRow {
    qint64 key = 0; // KodRPOK
    qint64 kodPok = 0;
    QString namePok;
    QString value;
    qint64 sortNom = 0;
};

std::vector<ItemIndicatorRow> loadItemIndicators(Database& db, qint64 kodRab);
std::vector<qint64> itemIndicatorKeys(Database& db, qint64 kodRab);

// The picker lists: indicators of works not used by the item yet, and all groups by name.
SqlText unusedIndicatorsQuery(qint64 kodRab);
SqlText indicatorGroupsQuery();

// "Показатель": the indicator goes behind the item's last one. Returns the new row's key.
qint64 addItemIndicator(Database& db, qint64 kodRab, qint64 kodPok);
// "Группу показателей": every member of the group, in the group's order, goes behind the item's
// last indicator; a member the item has already moves there keeping its value. One transaction.
// Returns the key of the last row written (0 for an empty group).
qint64 attachIndicatorGroup(Database& db, qint64 kodRab, qint64 kodGrpok);
// "Изменить": asks for the value. False when cancelled or the row is gone.
bool editItemIndicatorValue(Database& db, Prompts& prompts, qint64 kodRpok);
// "Удалить": asked first. True when removed.
bool deleteItemIndicator(Database& db, Prompts& prompts, qint64 kodRpok);
bool moveItemIndicator(Database& db, qint64 kodRab, qint64 kodRpok, MoveDirection direction);

} // namespace zarbin

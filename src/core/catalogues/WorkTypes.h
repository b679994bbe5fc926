#pragma once

#include "core/lists/OrderedList.h"

#include <QColor>
#include <QString>

#include <vector>

namespace zarbin {

class Database;
class Prompts;

struct WorkTypeRow {
    qint64 key = 0;
    QString name;
    qint64 colour = 0; // a Windows colour value (red in the lowest byte); 0: none, drawn black
    qint64 sortNom = 0;
};

// The work types by SortNom, as the list shows them.
std::vector<WorkTypeRow> loadWorkTypes(Database& db);
std::vector<qint64> workTypeKeys(Database& db);

// Colours are stored as Windows colour values.
QColor colourOfWorkType(qint64 windowsColour); // black for 0
qint64 windowsColourValue(const QColor& colour);

// "Добавить": asks for the name; the new type goes to the end. Returns its key, 0 when cancelled.
qint64 addWorkType(Database& db, Prompts& prompts);
// "Изменить": asks for the new name. False when cancelled or the type is gone.
bool renameWorkType(Database& db, Prompts& prompts, qint64 key);
// "Удалить": asks twice; takes the type out of the base sets of additional calculations of kinds
// 3 and 4 and away from every item, then removes it; one transaction. True when removed.
bool deleteWorkType(Database& db, Prompts& prompts, qint64 key);
// The row the list stands on after `removed` left it: the next one, or the previous for the last.
qint64 rowAfterRemoval(const std::vector<qint64>& shownBefore, qint64 removed);

bool moveWorkType(Database& db, qint64 key, MoveDirection direction);
// Positions 1, 2, 3, ... in the list's order; one transaction.
void renumberWorkTypes(Database& db);

// "Установить цвет": the colour dialog, preset from the type's colour when it has one.
bool chooseWorkTypeColour(Database& db, Prompts& prompts, qint64 key);
void clearWorkTypeColour(Database& db, qint64 key);

} // namespace zarbin

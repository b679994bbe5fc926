#pragma once

#include "core/db/LibSQL.h"

#include <QString>

#include <vector>

namespace zarbin {

class Database;

// A list the user orders by hand: rows of `table` carry an integer position; `scope` selects the
// rows among which a new row's position is taken.
struct OrderedList {
    QString table;
    QString keyColumn;
    QString positionColumn;
    Condition scope;

    // The program's ordered lists, each with its scope.
    static OrderedList estimateLines(qint64 kodSmeta);
    static OrderedList additionalCalculations(qint64 kodSmeta);
    static OrderedList contractCharacteristics(qint64 kodSmeta);
    static OrderedList sections(qint64 kodSmeta);
    static OrderedList scheduleRows(qint64 kodSmeta);
    static OrderedList kindsOfWorks();
    static OrderedList workTypes();
    static OrderedList workIndicators(qint64 kodRab);
    static OrderedList groupIndicators(qint64 kodGrpok);
    static OrderedList reports(int tipRep);
    static OrderedList gridColumns(int tipShcol);
};

enum class MoveDirection { Up, Down };

// The position a new row of the list gets: the largest in its scope plus 1 (1 for an empty scope).
qint64 nextPosition(Database& db, const OrderedList& list);

// Moves `current` one place up or down in `displayOrder` (the keys as the list shows them) by
// exchanging its position with the neighbour shown there, whatever group that neighbour is in.
// Returns false when there is no neighbour (first row up, last row down, or the key not shown).
bool moveRow(Database& db, const OrderedList& list, const std::vector<qint64>& displayOrder, qint64 current,
             MoveDirection direction);

// Gives the rows positions 1, 2, 3, ... in the order shown, in one transaction.
void renumber(Database& db, const OrderedList& list, const std::vector<qint64>& displayOrder);

} // namespace zarbin

#pragma once

#include "core/base/Money.h"
#include "core/lists/OrderedList.h"

#include <QString>

#include <optional>
#include <vector>

namespace zarbin {

class Database;
class Prompts;

// Sections belong to one estimate; the sections of an estimate are always listed together with
// the provisional ones (no estimate yet: `KodSMETA` 0 or empty).
struct SectionRow {
    qint64 kodRazd = 0;
    qint64 kodSmeta = 0;
    qint64 nomer = 0;
    QString name;
    std::optional<Money> sumPay; // the cost of the estimate's lines in the section; none without lines
};

// The sections window's list, by number, with each section's cost, in one query.
std::vector<SectionRow> listSections(Database& db, qint64 kodSmeta);

// The number a new section of the estimate gets: the largest among its own and the provisional
// sections plus 1 (1 for the first).
qint64 nextSectionNumber(Database& db, qint64 kodSmeta);

// The numbers the editor's drop-down offers: every number from 1 to `upTo` that no section of the
// estimate (own or provisional) has, in ascending order: the gaps and the next number.
std::vector<qint64> freeSectionNumbers(Database& db, qint64 kodSmeta, qint64 upTo);

// The name of another section of the estimate that already has `nomer` (the editor shows it, as
// numbers are not forced to be unique), or nothing.
std::optional<QString> sectionWithNumber(Database& db, qint64 kodSmeta, qint64 nomer, qint64 exceptKodRazd);

// A new section of the estimate (0 for a provisional one) with the given number and name.
qint64 addSection(Database& db, qint64 kodSmeta, qint64 nomer, const QString& name);

// Moves a section up or down the list by exchanging numbers with its neighbour as shown.
bool moveSection(Database& db, qint64 kodSmeta, qint64 kodRazd, MoveDirection direction);

// Asks first (naming how many estimate lines are in the section); on Yes the section is removed
// and its lines lose their section in the same transaction. True when the section was removed.
bool DeleteRazd(Database& db, Prompts& prompts, qint64 kodRazd);

} // namespace zarbin

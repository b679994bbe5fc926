#pragma once

#include <QString>

#include <vector>

namespace zarbin {

class Database;

// An entry of a reference as a drop-down lists it.
struct PickEntry {
    qint64 key = 0;
    QString name;
};

// The drop-downs of references follow one rule: the entries that are not archived, plus the archived
// entry the record already points to (`current`), so a record still shows what it holds.
std::vector<PickEntry> unitPickList(Database& db, qint64 current = 0);       // by name
std::vector<PickEntry> contractorPickList(Database& db, qint64 current = 0); // by name
std::vector<PickEntry> vatRatePickList(Database& db, qint64 current = 0);    // by key

// The name of one entry, archived or not; empty when there is none.
QString unitName(Database& db, qint64 kodEI);
QString contractorName(Database& db, qint64 kodKontr);
QString itemName(Database& db, qint64 kodRab);
QString workTypeName(Database& db, qint64 kodTr);

} // namespace zarbin

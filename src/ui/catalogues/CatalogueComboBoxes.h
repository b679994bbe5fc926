#pragma once

#include <QtGlobal>

class QComboBox;

namespace zarbin {

class Database;

// Fills a drop-down with the kinds of works as the catalogue's tree lists them, indented by level,
// each with its key as the item's data.
void fillKindsBox(QComboBox& box, Database& db);

// Refill a drop-down with a reference's pick list (the entries that are not archived, and `current`
// whatever its state) after an empty item for none, and select `current`.
void fillUnitsBox(QComboBox& box, Database& db, qint64 current);
void fillContractorsBox(QComboBox& box, Database& db, qint64 current);
void fillVatRatesBox(QComboBox& box, Database& db, qint64 current);

} // namespace zarbin

#pragma once

#include <QtGlobal>

class QComboBox;

namespace zarbin {

class Database;

// Fills a drop-down with the kinds of works as the catalogue's tree lists them, indented by level,
// each with its key as the item's data.
void fillKindsBox(QComboBox& box, Database& db);

// Refills a drop-down with the units that are not archived (and `current` whatever its state) by
// name after an empty item for none, and selects `current`.
void fillUnitsBox(QComboBox& box, Database& db, qint64 current);

} // namespace zarbin

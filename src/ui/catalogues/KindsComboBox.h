#pragma once

class QComboBox;

namespace zarbin {

class Database;

// Fills a drop-down with the kinds of works as the catalogue's tree lists them, indented by level,
// each with its key as the item's data.
void fillKindsBox(QComboBox& box, Database& db);

} // namespace zarbin

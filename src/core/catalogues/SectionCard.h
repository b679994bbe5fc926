#pragma once

#include <QString>

namespace zarbin {

class Database;

// The section editor's write for an existing section: number and name stored as entered (numbers
// are not forced to be unique, names not to be filled in).
void updateSection(Database& db, qint64 kodRazd, qint64 nomer, const QString& name);

} // namespace zarbin

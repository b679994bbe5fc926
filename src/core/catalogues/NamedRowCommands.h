#pragma once

#include <QString>

namespace zarbin {

class Database;
class Prompts;

// Commands the catalogue's small lists share.

// Asks for a new name in an input dialog (prompt "Наименование", the stored name to start with)
// and stores it. False when cancelled or the row is gone.
bool renameRowByInput(Database& db, Prompts& prompts, const QString& table, const QString& nameColumn,
                      qint64 key, const QString& caption);

// Reads the name the question shows with `nameQuery` (one "?" for the key), asks `question` with
// it (its "%1"), and removes the row of `table`. False when the row is gone or the user says No.
bool deleteRowAsked(Database& db, Prompts& prompts, const QString& table, qint64 key,
                    const QString& nameQuery, const QString& question);

} // namespace zarbin

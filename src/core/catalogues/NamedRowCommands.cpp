/*
 * Two dialog-driven commands for the catalogue's small lists: rename a row from an input dialog,
 * and delete a row after a yes/no question that names it.
 */
#include "core/catalogues/NamedRowCommands.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Rows.h"

namespace zarbin {

bool renameRowByInput(Database& db, Prompts& prompts, const QString& table, const QString& nameColumn,
                      qint64 key, const QString& caption) {
    const QVariantMap row = readRow(db, table, key);
    if (row.isEmpty()) return false;
    const auto name = prompts.input(caption, u(texts::NamePrompt), row.value(nameColumn).toString());
    // The new name is not checked, so an empty one is stored too.
    if (!name) return false;
    updateRow(db, table, key, {{nameColumn, *name}});
    return true;
}

bool deleteRowAsked(Database& db, Prompts& prompts, const QString& table, qint64 key,
                    const QString& nameQuery, const QString& question) {
    const auto rows = readRows(db, nameQuery, {key});
    if (rows.empty()) return false;
    // first() takes the value under the map's alphabetically first column name, so nameQuery
    // should select exactly one column.
    if (!prompts.confirm(question.arg(rows.front().first().toString()))) return false;
    deleteRow(db, table, key);
    return true;
}

} // namespace zarbin

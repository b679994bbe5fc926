/*
 * Manages the work-type catalogue in the trab table: loading it in list order, converting its
 * stored colours to and from QColor, and the add, rename, delete, move, renumber and colour
 * commands, which ask the user through Prompts. Moving and renumbering are given the keys in the
 * order loadWorkTypes returns, so they act on the list as it is displayed.
 */
#include "core/catalogues/WorkTypes.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/NamedRowCommands.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

#include <algorithm>

namespace zarbin {

std::vector<WorkTypeRow> loadWorkTypes(Database& db) {
    // KodTR breaks ties between equal SortNom values, so the order is the same on every load.
    Statement st = db.prepare("select KodTR, NameTR, Color, SortNom from trab order by SortNom, KodTR");
    const int cKey = st.column(col::trab::KodTR), cName = st.column(col::trab::NameTR);
    const int cColour = st.column(col::trab::Color), cSort = st.column(col::trab::SortNom);
    std::vector<WorkTypeRow> rows;
    while (st.next())
        rows.push_back({st.integer(cKey), st.text(cName), st.integer(cColour), st.integer(cSort)});
    return rows;
}

std::vector<qint64> workTypeKeys(Database& db) {
    std::vector<qint64> keys;
    for (const WorkTypeRow& row : loadWorkTypes(db))
        keys.push_back(row.key);
    return keys;
}

QColor colourOfWorkType(qint64 windowsColour) {
    // Negative values are treated like 0 and also give black.
    if (windowsColour <= 0) return QColor(Qt::black);
    // Example: 255 gives red 255, green 0, blue 0; 65280 gives pure green.
    return QColor(int(windowsColour & 0xFF), int((windowsColour >> 8) & 0xFF),
                  int((windowsColour >> 16) & 0xFF));
}

qint64 windowsColourValue(const QColor& colour) {
    // Alpha is dropped. Example: QColor(0, 0, 255) gives 255 << 16 = 16711680. Black gives 0, the
    // same value that means no colour.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

qint64 addWorkType(Database& db, Prompts& prompts) {
    const auto name = prompts.input(u(texts::AddWorkTypeCaption), u(texts::NamePrompt), QString());
    if (!name) return 0;
    return insertRow(db, "trab",
                     {{"NameTR", *name}, {"SortNom", nextPosition(db, OrderedList::workTypes())}});
}

bool renameWorkType(Database& db, Prompts& prompts, qint64 key) {
    return renameRowByInput(db, prompts, "trab", "NameTR", key, u(texts::EditWorkTypeCaption));
}

bool deleteWorkType(Database& db, Prompts& prompts, qint64 key) {
    const QVariantMap row = readRow(db, "trab", key);
    // A row that has already gone returns false before either question.
    if (row.isEmpty()) return false;
    if (!prompts.confirm(u(texts::DeleteRecordQuestion).arg(row.value("NameTR").toString()))) return false;
    // The second question is asked only after the first is answered Yes; either No leaves
    // everything untouched.
    if (!prompts.confirm(u(texts::WorkTypeDeleteWarning))) return false;
    Transaction tx(db);
    SQLDelete(db, "srindr",
              {"KodRef=? and KodDR in (select D.KodDR from doprash D where D.TipDR in (3,4))", {key}});
    // Items of this type are set to type 0 instead of being removed.
    SQLUpdate(db, "rab", {"TipRAB=0"}, {"TipRAB=?", {key}});
    // The references are cleared before the type's own row is deleted, all inside one transaction.
    deleteRow(db, "trab", key);
    tx.commit();
    return true;
}

qint64 rowAfterRemoval(const std::vector<qint64>& shownBefore, qint64 removed) {
    // Examples with {4, 7, 9}: removing 7 gives 9, removing 9 gives 7, and with {7} alone,
    // removing 7 gives 0.
    const auto it = std::find(shownBefore.begin(), shownBefore.end(), removed);
    // A key that was not in the list gives the first row, or 0 for an empty list.
    if (it == shownBefore.end()) return shownBefore.empty() ? 0 : shownBefore.front();
    if (std::next(it) != shownBefore.end()) return *std::next(it);
    return it == shownBefore.begin() ? 0 : *std::prev(it);
}

bool moveWorkType(Database& db, qint64 key, MoveDirection direction) {
    return moveRow(db, OrderedList::workTypes(), workTypeKeys(db), key, direction);
}

void renumberWorkTypes(Database& db) {
    renumber(db, OrderedList::workTypes(), workTypeKeys(db));
}

bool chooseWorkTypeColour(Database& db, Prompts& prompts, qint64 key) {
    const QVariantMap row = readRow(db, "trab", key);
    if (row.isEmpty()) return false;
    const qint64 stored = row.value("Color").toLongLong();
    // With no stored colour, an invalid QColor is passed, leaving the dialog at its own default.
    const auto chosen = prompts.chooseColour(stored > 0 ? colourOfWorkType(stored) : QColor());
    // A cancelled dialog changes nothing and returns false.
    if (!chosen) return false;
    updateRow(db, "trab", key, {{"Color", windowsColourValue(*chosen)}});
    return true;
}

void clearWorkTypeColour(Database& db, qint64 key) {
    // 0 is the stored value for no colour, drawn black by colourOfWorkType.
    updateRow(db, "trab", key, {{"Color", 0}});
}

} // namespace zarbin

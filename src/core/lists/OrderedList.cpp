/*
 * Describes lists that the user orders by hand, each given by a table, a key column, a position
 * column and a scope, and rewrites the positions of their rows. The factory functions fix those
 * names for each list. Lists bound to an estimate also take in provisional rows, whose KodSMETA is
 * NULL (and, in most of them, 0). nextPosition takes the largest position in scope plus one.
 * moveRow swaps positions with the neighbour shown, and renumber writes 1..n. Table and column
 * names are spliced into the SQL text, while keys and positions are bound.
 */
#include "core/lists/OrderedList.h"

#include "core/db/Database.h"

#include <algorithm>

namespace zarbin {

namespace {

// Converts the UTF-8 literals into the struct's strings and moves the scope in.
OrderedList make(const char* table, const char* key, const char* position, Condition scope) {
    return {QString::fromUtf8(table), QString::fromUtf8(key), QString::fromUtf8(position), std::move(scope)};
}

} // namespace

OrderedList OrderedList::estimateLines(qint64 kodSmeta) {
    // With no estimate yet (key 0 or less), the scope is only the provisional rows, and no
    // parameter is bound.
    if (kodSmeta > 0)
        return make("smetrab", "KodSR", "SortNom",
                    {"KodSMETA=0 or KodSMETA is NULL or KodSMETA=?", {kodSmeta}});
    return make("smetrab", "KodSR", "SortNom", {"KodSMETA=0 or KodSMETA is NULL"});
}

OrderedList OrderedList::additionalCalculations(qint64 kodSmeta) {
    // Unlike the other estimate lists, a KodSMETA of 0 is not counted as provisional here.
    return make("doprash", "KodDR", "SortNom", {"KodSMETA is NULL or KodSMETA=?", {kodSmeta}});
}

OrderedList OrderedList::contractCharacteristics(qint64 kodSmeta) {
    // With the provisional rows: characteristics added in one session each get a place of their own.
    return make("smetpok", "KodSPOK", "SortNom",
                {"KodSMETA=0 or KodSMETA is NULL or KodSMETA=?", {kodSmeta}});
}

OrderedList OrderedList::sections(qint64 kodSmeta) {
    // Sections are ordered by their number column rather than a SortNom.
    return make("razd", "KodRAZD", "NomerRAZD", {"KodSMETA=0 or KodSMETA is NULL or KodSMETA=?", {kodSmeta}});
}

OrderedList OrderedList::scheduleRows(qint64 kodSmeta) {
    return make("grafrab", "KodGRAFRAB", "Nomer",
                {"KodSMETA=0 or KodSMETA is NULL or KodSMETA=?", {kodSmeta}});
}

// An empty condition puts the whole table in scope.
OrderedList OrderedList::kindsOfWorks() {
    return make("vrab", "KodVR", "SortNom", {});
}

OrderedList OrderedList::workTypes() {
    return make("trab", "KodTR", "SortNom", {});
}

OrderedList OrderedList::workIndicators(qint64 kodRab) {
    return make("rabpok", "KodRPOK", "SortNom", {"KodRAB=?", {kodRab}});
}

OrderedList OrderedList::groupIndicators(qint64 kodGrpok) {
    return make("pokingr", "KodPIG", "SortNom", {"KodGRPOK=?", {kodGrpok}});
}

OrderedList OrderedList::reports(int tipRep) {
    return make("reports", "KodREP", "SortREP", {"TipREP=?", {tipRep}});
}

OrderedList OrderedList::gridColumns(int tipShcol) {
    return make("shcolumn", "KodSHCOL", "SortNom", {"TipSHCOL=?", {tipShcol}});
}

qint64 nextPosition(Database& db, const OrderedList& list) {
    // Example: positions 1, 2 and 5 in scope give 6. An empty scope yields a sum of 0 + 1 = 1.
    return SQLMax(db, list.positionColumn, list.table, list.scope).toLongLong() + 1;
}

bool moveRow(Database& db, const OrderedList& list, const std::vector<qint64>& displayOrder, qint64 current,
             MoveDirection direction) {
    const auto it = std::find(displayOrder.begin(), displayOrder.end(), current);
    // Guards against a key the list does not show, the top row moving up and the bottom row moving
    // down.
    if (it == displayOrder.end()) return false;
    if (direction == MoveDirection::Up && it == displayOrder.begin()) return false;
    if (direction == MoveDirection::Down && std::next(it) == displayOrder.end()) return false;
    const qint64 neighbour = direction == MoveDirection::Up ? *std::prev(it) : *std::next(it);

    const QString read =
        QString("select %1 from %2 where %3=?").arg(list.positionColumn, list.table, list.keyColumn);
    // Positions are read by key alone, outside the scope, before the transaction starts.
    const QVariant positionA = db.scalar(read, {current});
    const QVariant positionB = db.scalar(read, {neighbour});
    const QString write =
        QString("update %1 set %2=? where %3=?").arg(list.table, list.positionColumn, list.keyColumn);
    Transaction tx(db);
    // Example: current at 4 and neighbour at 7 end at 7 and 4. Equal positions leave the order
    // unchanged.
    db.exec(write, {positionB, current});
    db.exec(write, {positionA, neighbour});
    tx.commit();
    return true;
}

void renumber(Database& db, const OrderedList& list, const std::vector<qint64>& displayOrder) {
    const QString write =
        QString("update %1 set %2=? where %3=?").arg(list.table, list.positionColumn, list.keyColumn);
    Transaction tx(db);
    // Pre-increment gives the first key 1. Rows missing from `displayOrder` keep their old
    // positions.
    qint64 position = 0;
    for (qint64 key : displayOrder)
        db.exec(write, {++position, key});
    tx.commit();
}

} // namespace zarbin

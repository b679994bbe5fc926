/*
 * Fills catalogue drop-downs from the database: the kinds tree with indentation, and reference
 * pick lists led by an empty item for none.
 */
#include "ui/catalogues/CatalogueComboBoxes.h"

#include "core/catalogues/Kinds.h"
#include "core/catalogues/PickLists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace zarbin {

namespace {

void fillPickBox(QComboBox& box, const std::vector<PickEntry>& entries, qint64 current) {
    // Blocking signals keeps clearing, refilling and reselecting from reaching handlers of the
    // box's index changes.
    const QSignalBlocker quiet(&box);
    box.clear();
    box.addItem(QString(), qint64(0));
    for (const PickEntry& entry : entries)
        box.addItem(entry.name, entry.key);
    // findData gives -1 when current is not listed, and max turns that into index 0, the empty
    // item whose data is 0.
    box.setCurrentIndex(std::max(0, box.findData(current)));
}

} // namespace

void fillKindsBox(QComboBox& box, Database& db) {
    const KindsTree tree = KindsTree::load(db);
    for (const KindNode& node : tree.nodes())
        box.addItem(QString(node.level * 3, QLatin1Char(' ')) + node.name, node.key);
}

void fillUnitsBox(QComboBox& box, Database& db, qint64 current) {
    fillPickBox(box, unitPickList(db, current), current);
}

void fillContractorsBox(QComboBox& box, Database& db, qint64 current) {
    fillPickBox(box, contractorPickList(db, current), current);
}

void fillVatRatesBox(QComboBox& box, Database& db, qint64 current) {
    fillPickBox(box, vatRatePickList(db, current), current);
}

} // namespace zarbin

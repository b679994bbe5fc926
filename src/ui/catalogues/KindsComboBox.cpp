/*
 * Appends the kinds tree to a drop-down, with three spaces of indent per level and each item
 * carrying its kind's key.
 */
#include "ui/catalogues/KindsComboBox.h"

#include "core/catalogues/Kinds.h"

#include <QComboBox>

namespace zarbin {

void fillKindsBox(QComboBox& box, Database& db) {
    const KindsTree tree = KindsTree::load(db);
    for (const KindNode& node : tree.nodes())
        box.addItem(QString(node.level * 3, QLatin1Char(' ')) + node.name, node.key);
}

} // namespace zarbin

/*
 * Shows the kinds tree in a QTreeWidget, with each row's kind key kept in Qt::UserRole of column
 * 0. load rebuilds every row and keeps the open branches across reloads. The lookup and
 * positioning methods search rows by that key.
 */
#include "ui/catalogues/KindsTreeWidget.h"

#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Kinds.h"

#include <set>

namespace zarbin {

namespace {
constexpr int KeyRole = Qt::UserRole;
}

KindsTreeWidget::KindsTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderLabels({u(texts::KindsColumn)});
    setUniformRowHeights(true);
}

// A null item gives 0.
qint64 KindsTreeWidget::keyOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, KeyRole).toLongLong() : 0;
}

void KindsTreeWidget::load(Database& db) {
    std::set<qint64> expanded;
    // This is read before clear, since isLoaded just counts top-level rows.
    const bool first = !isLoaded();
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded()) expanded.insert(keyOf(*it));

    const KindsTree tree = KindsTree::load(db);
    QSignalBlocker block(this);
    clear();
    std::vector<QTreeWidgetItem*> parents; // the open branch, by level
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> opened;
    for (const KindNode& node : tree.nodes()) {
        auto* item = new QTreeWidgetItem({node.name});
        item->setData(0, KeyRole, node.key);
        // Truncating to the node's level leaves parents.back() at the previous level, so a node's
        // level must be at most one more than the level before it. For example, with levels
        // 0,1,2,1 the list shrinks to one item at the last node, and that node becomes its child.
        parents.resize(size_t(node.level));
        if (node.level == 0)
            top.append(item);
        else
            parents.back()->addChild(item);
        parents.push_back(item);
        const bool open = first ? tree.expandedOnOpening(node) : expanded.count(node.key) > 0;
        if (open && node.hasChildren) opened.push_back(item);
    }
    // Items are expanded only after they are in the tree, as setExpanded has no effect on an item
    // that is not yet in a view.
    addTopLevelItems(top);
    for (QTreeWidgetItem* item : opened)
        item->setExpanded(true);
}

QTreeWidgetItem* KindsTreeWidget::kindItem(qint64 key) const {
    for (QTreeWidgetItemIterator it(const_cast<KindsTreeWidget*>(this)); *it; ++it)
        if (keyOf(*it) == key) return *it;
    return nullptr;
}

bool KindsTreeWidget::positionOn(qint64 key) {
    QTreeWidgetItem* at = kindItem(key);
    if (!at) at = topLevelItem(0);
    if (!at) return false;
    QSignalBlocker block(this);
    for (QTreeWidgetItem* p = at->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(at);
    scrollToItem(at);
    return true;
}

std::vector<qint64> KindsTreeWidget::shownKinds() const {
    std::vector<qint64> keys;
    // itemBelow follows only visible rows, so children of closed branches are skipped.
    for (QTreeWidgetItem* it = topLevelItem(0); it; it = itemBelow(it))
        keys.push_back(keyOf(it));
    return keys;
}

} // namespace zarbin

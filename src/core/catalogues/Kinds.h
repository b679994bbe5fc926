#pragma once

#include "core/lists/OrderedList.h"

#include <QString>

#include <vector>

namespace zarbin {

class Database;
class Prompts;

// One kind of works as the catalogue's tree shows it.
struct KindNode {
    qint64 key = 0;
    qint64 parent = 0; // 0 at the top level, and for a kind whose parent no longer exists
    QString name;
    qint64 sortNom = 0;
    int level = 0; // 0 for the top level
    bool hasChildren = false;
};

// The whole tree of kinds in display order (depth first, siblings by SortNom), read in one query.
class KindsTree {
public:
    static KindsTree load(Database& db);

    const std::vector<KindNode>& nodes() const { return m_nodes; }
    int indexOf(qint64 key) const; // -1 when absent
    const KindNode* find(qint64 key) const;

    // The tree as it opens: kinds of the first level expanded, every deeper kind collapsed.
    bool expandedOnOpening(const KindNode& node) const { return node.level == 0; }
    // The keys of the rows shown, in order, when exactly the kinds in `expanded` are expanded.
    std::vector<qint64> shownKeys(const std::vector<qint64>& expanded) const;
    std::vector<qint64> shownKeysOnOpening() const;
    // The kind and every kind below it.
    std::vector<qint64> subtree(qint64 key) const;

private:
    std::vector<KindNode> m_nodes;
};

// EditVRab. Mode 0 adds a kind under `code` (0: the top level) at the end of the whole table's
// order; mode 1 renames kind `code`. Asks for the name, again after refusing an empty one. Returns
// the stored kind's key, or 0 when nothing was stored.
qint64 EditVRab(Database& db, Prompts& prompts, int mode, qint64 code);

// DeleteVRab (mode 1): refused with a warning while the kind has items (archived ones too),
// sub-kinds, or additional calculations over it; otherwise asked and removed. True when removed.
bool DeleteVRab(Database& db, Prompts& prompts, int mode, qint64 code);

// Moves a kind one row up or down the tree as shown (`shown`: keys of the visible rows in order),
// exchanging SortNom with the shown neighbour whatever its parent. False when there is none.
bool moveKind(Database& db, const std::vector<qint64>& shown, qint64 key, MoveDirection direction);

} // namespace zarbin

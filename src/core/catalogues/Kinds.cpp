/*
 * Builds the tree of kinds of works from vrab in display order and answers which rows show, where
 * a kind sits and what lies below it; the add, rename, delete and move commands act on vrab. load
 * places kinds depth first, so each kind's descendants follow it as one run of deeper levels, and
 * shownKeys and subtree rely on this. A broken parent link never hides a kind: a missing or self
 * parent goes to the top, and cycles are cut.
 */
#include "core/catalogues/Kinds.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace zarbin {

KindsTree KindsTree::load(Database& db) {
    struct Row {
        qint64 key, parent, sortNom;
        QString name;
    };
    std::vector<Row> rows;
    // Ordering by parent first makes each parent's list of children come out already sorted by
    // SortNom, then by key.
    Statement st = db.prepare("select V.KodVR, V.ParentKodVR, V.NameVR, V.SortNom from vrab V "
                              "order by V.ParentKodVR, V.SortNom, V.KodVR");
    const int cKey = st.column(col::vrab::KodVR), cParent = st.column(col::vrab::ParentKodVR);
    const int cName = st.column(col::vrab::NameVR), cSort = st.column(col::vrab::SortNom);
    QSet<qint64> keys;
    while (st.next()) {
        rows.push_back({st.integer(cKey), st.integer(cParent), st.integer(cSort), st.text(cName)});
        keys.insert(rows.back().key);
    }

    // A kind whose parent is gone (or is itself) shows at the top level rather than vanishing.
    QHash<qint64, std::vector<const Row*>> children;
    for (const Row& r : rows) {
        const qint64 parent = keys.contains(r.parent) && r.parent != r.key ? r.parent : 0;
        // children holds pointers into rows, so rows must not grow after this point.
        children[parent].push_back(&r);
    }

    KindsTree tree;
    tree.m_nodes.reserve(rows.size());
    QSet<qint64> placed;
    std::function<void(qint64, int)> place = [&](qint64 parent, int level) {
        const auto it = children.constFind(parent);
        if (it == children.constEnd()) return;
        for (const Row* r : *it) {
            // Guards the descent started by the loop below, where following a cycle leads back to
            // the kind it started from.
            if (placed.contains(r->key)) continue; // a cycle in the parents
            placed.insert(r->key);
            tree.m_nodes.push_back({r->key, parent, r->name, r->sortNom, level, children.contains(r->key)});
            place(r->key, level + 1);
        }
    };
    place(0, 0);
    // Kinds caught in a cycle of parents reach no top-level kind: show them at the top.
    for (const Row& r : rows) {
        if (placed.contains(r.key)) continue;
        placed.insert(r.key);
        tree.m_nodes.push_back({r.key, 0, r.name, r.sortNom, 0, children.contains(r.key)});
        place(r.key, 1);
    }
    return tree;
}

int KindsTree::indexOf(qint64 key) const {
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].key == key) return int(i);
    return -1;
}

const KindNode* KindsTree::find(qint64 key) const {
    const int i = indexOf(key);
    return i < 0 ? nullptr : &m_nodes[i];
}

std::vector<qint64> KindsTree::shownKeys(const std::vector<qint64>& expanded) const {
    const QSet<qint64> open(expanded.begin(), expanded.end());
    std::vector<qint64> shown;
    // Example: nodes A(0), B(1), C(2), D(0) with only A expanded give A, B, D: B is collapsed, so
    // C (deeper than 1) is skipped, and D at level 0 ends the hidden run.
    int hiddenBelow = -1; // rows deeper than this level are inside a collapsed kind
    for (const KindNode& n : m_nodes) {
        if (hiddenBelow >= 0 && n.level > hiddenBelow) continue;
        hiddenBelow = -1;
        shown.push_back(n.key);
        if (!open.contains(n.key)) hiddenBelow = n.level;
    }
    return shown;
}

std::vector<qint64> KindsTree::shownKeysOnOpening() const {
    std::vector<qint64> expanded;
    for (const KindNode& n : m_nodes)
        if (expandedOnOpening(n)) expanded.push_back(n.key);
    return shownKeys(expanded);
}

std::vector<qint64> KindsTree::subtree(qint64 key) const {
    std::vector<qint64> keys;
    const int i = indexOf(key);
    if (i < 0) return keys;
    keys.push_back(key);
    // The descendants are the run right after the kind whose rows are deeper than it; the first
    // row at its level or above ends the run.
    for (size_t j = i + 1; j < m_nodes.size() && m_nodes[j].level > m_nodes[i].level; ++j)
        keys.push_back(m_nodes[j].key);
    return keys;
}

qint64 EditVRab(Database& db, Prompts& prompts, int mode, qint64 code) {
    QString name;
    // Only a rename reads the stored name; a missing kind returns 0 before any dialog opens.
    if (mode == 1) {
        const QVariantMap kind = readRow(db, "vrab", code);
        if (kind.isEmpty()) return 0;
        name = kind.value("NameVR").toString();
    }
    const QString caption = u(mode == 1 ? texts::EditKindCaption : texts::AddKindCaption);
    // Each new prompt starts from the text last entered, so a blank entry can be corrected; a
    // cancel at any point stores nothing.
    for (;;) {
        const std::optional<QString> entered = prompts.input(caption, u(texts::NamePrompt), name);
        if (!entered) return 0;
        name = *entered;
        // The check trims the text, but the name is stored exactly as typed.
        if (!name.trimmed().isEmpty()) break;
        prompts.warning(u(texts::EmptyKindName));
    }
    if (mode == 1) {
        updateRow(db, "vrab", code, {{"NameVR", name}});
        return code;
    }
    // Any mode other than 1 adds a kind; a code of 0 or below puts it at the top level.
    return insertRow(db, "vrab",
                     {{"NameVR", name},
                      {"ParentKodVR", code > 0 ? code : 0},
                      {"SortNom", nextPosition(db, OrderedList::kindsOfWorks())}});
}

bool DeleteVRab(Database& db, Prompts& prompts, int mode, qint64 code) {
    if (mode != 1) return false;
    const QVariantMap kind = readRow(db, "vrab", code);
    if (kind.isEmpty()) return false;
    const QString name = kind.value("NameVR").toString();

    const qint64 items = SQLCount(db, "rab", {"KodVR=?", {code}});
    if (items > 0) {
        prompts.warning(u(texts::KindHasItems).arg(name).arg(items));
        return false;
    }
    // A kind listed as its own parent is not counted, matching load, which shows such a kind at
    // the top level.
    const qint64 subkinds = SQLCount(db, "vrab", {"ParentKodVR=? and KodVR<>?", {code, code}});
    if (subkinds > 0) {
        prompts.warning(u(texts::KindHasSubkinds).arg(name).arg(subkinds));
        return false;
    }
    const qint64 calculations = SQLCount(db, "doprash", {"TipDR in (7,8) and KodRef=?", {code}});
    if (calculations > 0) {
        prompts.warning(u(texts::KindInCalculations).arg(name).arg(calculations));
        return false;
    }
    // Every blocking check runs before the question, so the user is asked only when the deletion
    // can go ahead.
    if (!prompts.confirm(u(texts::DeleteKindQuestion).arg(name))) return false;
    deleteRow(db, "vrab", code);
    return true;
}

bool moveKind(Database& db, const std::vector<qint64>& shown, qint64 key, MoveDirection direction) {
    // The neighbour is taken from the shown order, so kinds inside collapsed branches are stepped
    // over.
    return moveRow(db, OrderedList::kindsOfWorks(), shown, key, direction);
}

} // namespace zarbin

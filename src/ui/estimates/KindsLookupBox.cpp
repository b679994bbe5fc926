#include "ui/estimates/KindsLookupBox.h"

#include "core/catalogues/Kinds.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>

#include <unordered_map>

namespace zarbin {

namespace {
constexpr int KeyRole = Qt::UserRole + 1;

// The row after `index` in the whole tree, depth first.
QModelIndex nextInDepth(const QModelIndex& index) {
    const QAbstractItemModel* model = index.model();
    if (model->rowCount(index) > 0) return model->index(0, 0, index);
    for (QModelIndex at = index; at.isValid(); at = at.parent()) {
        const QModelIndex sibling = at.sibling(at.row() + 1, 0);
        if (sibling.isValid()) return sibling;
    }
    return {};
}
} // namespace

KindsLookupBox::KindsLookupBox(QWidget* parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this)), m_tree(new QTreeView) {
    m_tree->header()->hide();
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    setModel(m_model);
    setView(m_tree);
    setMaxVisibleItems(15);
    // Installed after the drop-down's own filter, so it sees the clicks first.
    m_tree->viewport()->installEventFilter(this);
    // A click on a branch opens or closes it and leaves the drop-down open; a click on a kind, or
    // Enter, chooses it.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this] { chooseIndex(m_tree->currentIndex()); });
}

void KindsLookupBox::load(Database& db) {
    const QSignalBlocker quiet(this);
    m_model->clear();
    auto* none = new QStandardItem;
    none->setData(qint64(0), KeyRole);
    m_model->appendRow(none);
    std::unordered_map<qint64, QStandardItem*> items;
    const KindsTree kinds = KindsTree::load(db);
    for (const KindNode& node : kinds.nodes()) {
        auto* item = new QStandardItem(node.name);
        item->setData(node.key, KeyRole);
        const auto parent = items.find(node.parent);
        (parent == items.end() ? m_model->invisibleRootItem() : parent->second)->appendRow(item);
        items.emplace(node.key, item);
    }
    setCurrentKey(m_key);
}

QModelIndex KindsLookupBox::indexOfKey(qint64 key) const {
    const QModelIndexList found =
        m_model->match(m_model->index(0, 0), KeyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? m_model->index(0, 0) : found.front();
}

void KindsLookupBox::setCurrentKey(qint64 key) {
    const QModelIndex index = indexOfKey(key);
    m_key = index.isValid() ? index.data(KeyRole).toLongLong() : 0;
    const QSignalBlocker quiet(this);
    // The box stands on a row of the level it is rooted at: root it at the kind's parent for a moment.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
}

void KindsLookupBox::chooseIndex(const QModelIndex& index) {
    if (!index.isValid()) return;
    const qint64 key = index.data(KeyRole).toLongLong();
    const bool changed = key != m_key;
    setCurrentKey(key);
    if (changed) emit kindChosen(key);
}

void KindsLookupBox::showPopup() {
    // Open on the current kind, its parents unfolded.
    const QModelIndex current = indexOfKey(m_key);
    for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
        m_tree->expand(up);
    QComboBox::showPopup();
    // The drop-down measures the top level only: give it room for 15 rows of the whole tree.
    int rows = 0;
    for (QModelIndex i = m_model->index(0, 0); i.isValid() && rows < maxVisibleItems(); ++rows)
        i = nextInDepth(i);
    if (QWidget* popup = m_tree->parentWidget(); popup && rows > 0) {
        const int wanted = rows * m_tree->sizeHintForRow(0) + 2 * m_tree->frameWidth() +
                           (popup->height() - m_tree->viewport()->height() - 2 * m_tree->frameWidth());
        if (wanted > popup->height()) popup->resize(popup->width(), wanted);
    }
    m_tree->setCurrentIndex(current);
    m_tree->scrollTo(current);
}

void KindsLookupBox::keyPressEvent(QKeyEvent* event) {
    // A closed box would step through the top level only: open the tree instead.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event->modifiers() & Qt::AltModifier) break;
        showPopup();
        return;
    default:
        if (!event->text().isEmpty() && event->text().front().isLetterOrNumber()) {
            showPopup();
            m_tree->keyboardSearch(event->text());
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

bool KindsLookupBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_tree->viewport()) return QComboBox::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Left of a row's text lies its branch: the press opens or closes it in the tree.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = m_tree->indexAt(at);
        m_branchClicked = index.isValid() && at.x() < m_tree->visualRect(index).left();
    } else if (event->type() == QEvent::MouseButtonRelease && m_branchClicked) {
        m_branchClicked = false;
        return true; // not a choice: the drop-down stays open
    }
    return QComboBox::eventFilter(watched, event);
}

void KindsLookupBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace zarbin

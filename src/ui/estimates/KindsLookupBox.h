#pragma once

#include <QComboBox>

class QStandardItemModel;
class QTreeView;

namespace zarbin {

class Database;

// The additional-calculation dialog's kind-of-works lookup: the kinds as a tree that opens and
// closes by its branches inside the drop-down, 15 rows at a time; any kind, at any depth, can be
// chosen. The first row is blank: no kind.
class KindsLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit KindsLookupBox(QWidget* parent = nullptr);

    void load(Database& db);
    // Shows kind `key` (0 or an unknown key: the blank row).
    void setCurrentKey(qint64 key);
    qint64 currentKey() const { return m_key; }
    QTreeView* tree() const { return m_tree; }
    // What choosing a row of the tree does (a click or Enter in the drop-down).
    void chooseIndex(const QModelIndex& index);
    void showPopup() override;

signals:
    void kindChosen(qint64 key);

protected:
    // Moving through the kinds happens in the tree: the arrows and typed letters open it.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex indexOfKey(qint64 key) const;

    QStandardItemModel* m_model;
    QTreeView* m_tree;
    qint64 m_key = 0;
    bool m_branchClicked = false;
};

} // namespace zarbin

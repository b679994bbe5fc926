#pragma once

#include <QTreeWidget>

#include <vector>

namespace zarbin {

class Database;

// The kinds of works as a tree, one column "Виды работ/материалов": the catalogue window and the
// estimate's selection panel show it alike. Each row carries its kind's key.
class KindsTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit KindsTreeWidget(QWidget* parent = nullptr);

    // Re-reads the kinds in one query. The first reading opens the first level and closes the
    // rest; later ones keep the branches the user opened. Emits no signals.
    void load(Database& db);
    bool isLoaded() const { return topLevelItemCount() > 0; }

    static qint64 keyOf(const QTreeWidgetItem* item);
    qint64 currentKind() const { return keyOf(currentItem()); }
    QTreeWidgetItem* kindItem(qint64 key) const; // nullptr when absent
    // Makes the kind current (the first row when it is absent), opening the branches above it and
    // scrolling to it; emits no signals. False when the tree is empty.
    bool positionOn(qint64 key);
    // The keys of the rows shown, top to bottom.
    std::vector<qint64> shownKinds() const;
};

} // namespace zarbin

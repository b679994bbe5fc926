#pragma once

#include "ui/estimates/LineDialogData.h"

#include <QComboBox>

#include <vector>

class QCompleter;

namespace zarbin {

class ItemChoicesModel;

// The line dialog's item drop-down: the catalogue in three columns with titles, 15 rows at a time;
// typing narrows the list to the items whose name holds the typed text.
class ItemLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit ItemLookupBox(QWidget* parent = nullptr);
    ~ItemLookupBox() override;

    // Replaces the list, standing on `key`.
    void setItems(std::vector<ItemChoice> items, qint64 key);
    void setCurrentKey(qint64 key);
    qint64 currentKey() const { return m_key; }
    int itemCountInList() const;
    const ItemChoice* choice(int row) const;
    // The names the list offers for `typed`, as typing narrows it.
    QStringList narrowedNames(const QString& typed);

signals:
    // The user chose another item, in the drop-down or among the narrowed names.
    void itemChosen(qint64 key);

private:
    void choose(int row);
    void showCurrent();

    ItemChoicesModel* m_model;
    QCompleter* m_completer;
    qint64 m_key = 0;
};

} // namespace zarbin

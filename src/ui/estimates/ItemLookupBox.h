#pragma once

#include "core/estimates/LineChoices.h"

#include <QComboBox>

#include <functional>
#include <vector>

class QCompleter;

namespace zarbin {

class ItemChoicesModel;

// The line dialog's item drop-down: the catalogue in three columns with titles, 15 rows at a time;
// typing narrows the list to the items whose name holds the typed text. The list is read when the
// box is first entered or opened, so that the dialog shows at once over a large catalogue.
class ItemLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit ItemLookupBox(QWidget* parent = nullptr);
    ~ItemLookupBox() override;

    // Where the list comes from; it is read again on the next use. `key` and `name`: the item shown.
    void setItemsLoader(std::function<std::vector<ItemChoice>()> loader, qint64 key, const QString& name);
    // Shows another item (read from the list, which is read first when it has not been).
    void setCurrentKey(qint64 key);
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    qint64 currentKey() const { return m_key; }
    int itemCountInList();
    const ItemChoice* choice(int row) const;
    // The names the list offers for `typed`, as typing narrows it.
    QStringList narrowedNames(const QString& typed);
    void showPopup() override;

signals:
    // The user chose another item, in the drop-down or among the narrowed names.
    void itemChosen(qint64 key);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void choose(int row);
    void showCurrent();

    ItemChoicesModel* m_model;
    QCompleter* m_completer;
    std::function<std::vector<ItemChoice>()> m_loader;
    bool m_loaded = false;
    qint64 m_key = 0;
    QString m_name;
};

} // namespace zarbin

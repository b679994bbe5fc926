/*
 * Implements the line dialog's item combo box. One three-column ItemChoicesModel backs both the
 * titled drop-down table and a QCompleter whose untitled popup matches names by containment. The
 * catalogue is read lazily through the loader given to setItemsLoader, on the first focus, popup,
 * count or narrowing; until then the box shows the stored name as plain text. Choices from either
 * path end in choose, which updates m_key, redraws through showCurrent and emits itemChosen only
 * when the key changed.
 */
#include "ui/estimates/ItemLookupBox.h"

#include "core/base/Text.h"
#include "core/estimates/TotalsSummary.h"
#include "ui/estimates/EstimateWindowTexts.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace zarbin {

namespace t = estimate_window_texts::line_dialog;

// The items as a table: name, kind of works, price.
class ItemChoicesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A full reset rather than row inserts: the whole list is replaced, so the drop-down and the
    // completer's proxy drop any index into the old list.
    void setItems(std::vector<ItemChoice> items) {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }
    const std::vector<ItemChoice>& items() const { return m_items; }

    // A flat table: a valid parent has no rows and no columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override {
        // Rows past the list's end give no data rather than reading out of range.
        if (!index.isValid() || index.row() >= int(m_items.size())) return {};
        const ItemChoice& item = m_items[size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            switch (index.column()) {
            case 0:
                return item.name;
            case 1:
                return item.kind;
            default:
                // Column 2, and any higher column, shows the price formatted by formatTotal.
                return formatTotal(item.pay);
            }
        }
        if (role == Qt::TextAlignmentRole && index.column() == 2)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const titles[] = {t::ItemColumnName, t::ItemColumnKind, t::ItemColumnPay};
        // Sections outside 0..2 get no title.
        return section >= 0 && section < 3 ? u(titles[section]) : QVariant();
    }

private:
    std::vector<ItemChoice> m_items;
};

namespace {

// Widths of the three columns, in pixels.
constexpr int NameWidth = 380, KindWidth = 150, PayWidth = 90;

// `titles` decides whether the column header shows; the drop-down gets one, the completer's popup
// none. Rows are the font height plus 6 px, and the minimum width is 380 + 150 + 90 + 24 = 644 px.
QTableView* makeTable(bool titles) {
    auto* table = new QTableView;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setVisible(titles);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setMinimumWidth(NameWidth + KindWidth + PayWidth + 24);
    return table;
}

// ensureLoaded calls this again after filling the model.
void setWidths(QTableView* table) {
    table->setColumnWidth(0, NameWidth);
    table->setColumnWidth(1, KindWidth);
    table->setColumnWidth(2, PayWidth);
}

} // namespace

ItemLookupBox::ItemLookupBox(QWidget* parent)
    : QComboBox(parent), m_model(new ItemChoicesModel(this)), m_completer(new QCompleter(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    // Measuring every name of a large catalogue for the box's width would take seconds.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the box is sized for 40 characters whatever the items are.
    setMinimumContentsLength(40);
    setModel(m_model);
    setModelColumn(0);
    auto* table = makeTable(true);
    setView(table);
    // The widths go on after setView, once the table shows the combo's model and has its columns.
    setWidths(table);

    m_completer->setModel(m_model);
    m_completer->setCompletionColumn(0);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matching is by containment and ignores case: typed "ab" also offers "Cab".
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(15);
    auto* narrowed = makeTable(false);
    m_completer->setPopup(narrowed);
    setCompleter(m_completer);

    // The drop-down's activated row is already a row of m_model.
    connect(this, qOverload<int>(&QComboBox::activated), this, &ItemLookupBox::choose);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                // The completer's index points into its filtered proxy; mapToSource turns it back
                // into a row of m_model. Without the mapping, picking the second narrowed name
                // would pick the second catalogue item.
                const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_completer->completionModel());
                if (proxy) choose(proxy->mapToSource(index).row());
            });
    // A typed text that names no item gives way to the item the line holds.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Skipped while the completer's popup is visible, so the typed text stays while names are
        // still offered.
        if (!m_completer->popup()->isVisible()) showCurrent();
    });
}

ItemLookupBox::~ItemLookupBox() = default;

void ItemLookupBox::setItemsLoader(std::function<std::vector<ItemChoice>()> loader, qint64 key,
                                   const QString& name) {
    // Clears the list and m_loaded so the next use reads through the new loader; until then
    // showCurrent finds no row and shows `name` as text.
    m_loader = std::move(loader);
    m_loaded = false;
    m_model->setItems({});
    m_key = key;
    m_name = name;
    showCurrent();
}

void ItemLookupBox::ensureLoaded() {
    if (m_loaded || !m_loader) return;
    // Set before the loader runs, so a call made meanwhile returns at once; with no loader the box
    // stays unloaded.
    m_loaded = true;
    m_model->setItems(m_loader());
    if (auto* table = qobject_cast<QTableView*>(view())) setWidths(table);
    if (auto* table = qobject_cast<QTableView*>(m_completer->popup())) setWidths(table);
    // Now the row can be found, so the list's name replaces the stored one.
    showCurrent();
}

void ItemLookupBox::setCurrentKey(qint64 key) {
    // The same key needs no list, since its name is already held; only another key forces the
    // read.
    if (key != m_key) ensureLoaded();
    m_key = key;
    showCurrent();
}

// A linear search by key over the whole list, run on every redraw.
void ItemLookupBox::showCurrent() {
    const auto& items = m_model->items();
    int row = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key == m_key) {
            row = int(i);
            break;
        }
    // Keeps the list's name, so it still shows after setItemsLoader empties the list.
    if (row >= 0) m_name = items[size_t(row)].name;
    const QSignalBlocker quiet(this);
    // Row -1 clears the selection, and the code below then writes the text by hand: the stored
    // name for a positive key, empty text for a key of 0 or below.
    setCurrentIndex(row);
    // Before the list is read, or for an item it does not hold, the name is shown as it is.
    if (row < 0) lineEdit()->setText(m_key > 0 ? m_name : QString());
}

void ItemLookupBox::showPopup() {
    // Loads first, so the drop-down never opens on an empty list.
    ensureLoaded();
    QComboBox::showPopup();
}

// Only the first focus schedules the read; later focus-ins find m_loaded true.
void ItemLookupBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Read once the dialog has been painted; keys typed meanwhile wait for it.
    if (!m_loaded) QTimer::singleShot(0, this, &ItemLookupBox::ensureLoaded);
}

// Forces the load, so the count is the whole catalogue, never 0 for a list that has not been read
// yet.
int ItemLookupBox::itemCountInList() {
    ensureLoaded();
    return m_model->rowCount();
}

// Returns nullptr for -1 and any row past the end.
const ItemChoice* ItemLookupBox::choice(int row) const {
    const auto& items = m_model->items();
    return row >= 0 && row < int(items.size()) ? &items[size_t(row)] : nullptr;
}

// Sets the completer's prefix and reads its filtered model directly, without showing the popup;
// the load comes first so the names are drawn from the whole catalogue.
QStringList ItemLookupBox::narrowedNames(const QString& typed) {
    ensureLoaded();
    m_completer->setCompletionPrefix(typed);
    QStringList names;
    QAbstractItemModel* shown = m_completer->completionModel();
    for (int r = 0; r < shown->rowCount(); ++r)
        names << shown->index(r, 0).data().toString();
    return names;
}

void ItemLookupBox::choose(int row) {
    const ItemChoice* item = choice(row);
    // A row with no item, such as -1, only redraws the current item.
    if (!item) {
        showCurrent();
        return;
    }
    // Compared before m_key is overwritten; choosing the item already shown emits nothing.
    const bool changed = item->key != m_key;
    m_key = item->key;
    showCurrent();
    if (changed) emit itemChosen(m_key);
}

} // namespace zarbin

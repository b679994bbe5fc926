/*
 * Builds and runs the catalogue selection panel: a title bar, a search bar, and two tabs, the
 * kinds tree over the items grid and the settings. openData fills the type filter and marks the
 * data open, and ShowPodbor then reads the lists. loadItems is the single path that reads items;
 * it records what it read in m_itemsShown, so ShowPodbor skips the read when nothing changed. The
 * kind captions in m_kindNames are rebuilt on each read and serve the grid's grouping. The event
 * filter routes Enter and double clicks into picks, focus moves and searches, and it refits the
 * name column on resize.
 */
#include "ui/estimates/SelectionPanel.h"

#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/Items.h"
#include "core/catalogues/Kinds.h"
#include "core/catalogues/WorkTypes.h"
#include "core/db/Columns.h"
#include "ui/catalogues/KindsTreeWidget.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/RabDrag.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_map>

namespace zarbin {

namespace t = estimate_window_texts::podbor;

namespace {

// The selection page is the first tab the constructor adds.
constexpr int SelectionPageIndex = 0;
// A kinds tree no higher than this is left as the user made it.
constexpr int KindsTreeFitAbove = 80;
// The names never get narrower than this: the panel keeps room for them and the other columns.
constexpr int NameMinWidth = 150;
constexpr int CellPadding = 14;
// The type and unit columns grow with their texts up to this many average characters; a longer
// type is cut (its whole text in the cell's tool tip) rather than squeezing the names.
constexpr int TypeMaxChars = 11, UnitMaxChars = 7;

// Both the main Return key and the keypad Enter count.
bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QToolButton* SelectionPanel::panelButton(QWidget* parent, const char* icon, const char* hint) {
    auto* button = new QToolButton(parent);
    button->setIcon(appIcon(QString::fromLatin1(icon)));
    button->setToolTip(u(hint));
    button->setAutoRaise(true);
    return button;
}

SelectionPanel::SelectionPanel(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildSelectionPage(), u(t::SelectionPage));
    m_pages->addTab(buildSettingsPage(), u(t::SettingsPage));
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Coming back to the selection tab re-applies ShowPodbor, which reads the items only if
        // what they must show has changed.
        if (page == SelectionPageIndex && m_dataOpen)
            runCommand(m_context.prompts, [this] { ShowPodbor(m_byKind); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildTitle());
    layout->addWidget(buildSearchBar());
    layout->addWidget(m_pages, 1);
}

SelectionPanel::~SelectionPanel() {
    // The children outlive this object's own part; their events must no longer come here.
    m_items->view()->removeEventFilter(this);
    m_items->view()->viewport()->removeEventFilter(this);
    m_searchText->removeEventFilter(this);
    m_kinds->removeEventFilter(this);
}

QWidget* SelectionPanel::buildTitle() {
    auto* title = new QWidget(this);
    auto* label = new QLabel(u(t::Title), title);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setMinimumWidth(0);
    sbtCloseSelRAB = panelButton(title, "close", t::CloseSelection);
    sbtRefresh = panelButton(title, "refresh", t::RefreshCatalogue);
    sbtSearch = panelButton(title, "find", t::ToggleSearch);
    sbtSearch->setCheckable(true);
    connect(sbtCloseSelRAB, &QToolButton::clicked, this, &SelectionPanel::closeRequested);
    connect(sbtRefresh, &QToolButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { refreshCatalogue(); }); });
    connect(sbtSearch, &QToolButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { toggleSearch(); }); });

    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(4, 2, 2, 0);
    row->addWidget(label, 1);
    row->addWidget(sbtSearch);
    row->addWidget(sbtRefresh);
    row->addWidget(sbtCloseSelRAB);
    return title;
}

QWidget* SelectionPanel::buildSelectionPage() {
    m_kinds = new KindsTreeWidget(this);
    // The tree is hidden until ShowPodbor shows it for the by-kind view. Each change of the
    // current kind re-reads the items and stands on the first one.
    m_kinds->setVisible(false);
    m_kinds->installEventFilter(this);
    connect(m_kinds, &QTreeWidget::currentItemChanged, this,
            [this] { runCommand(m_context.prompts, [this] { loadItems(0); }); });

    m_items = new DataGrid(this);
    // The order of these columns is the order of the values loadItems puts in each row.
    m_items->setColumns({
        {.field = col::rab::KodRAB, .visible = false},
        {.field = "KindPlace", .visible = false},
        {.field = col::rab::NameRAB,
         .title = u(t::NameColumn),
         .width = NameMinWidth,
         .minWidth = NameMinWidth},
        {.field = "NameTipRAB", .title = u(t::TypeColumn), .width = 64},
        {.field = col::edizm::NameEI, .title = u(t::UnitColumn), .width = 58},
        {.field = col::rab::Pay, .title = u(t::PriceColumn), .width = 76, .format = GridFormat::Money},
    });
    m_items->setKeyField(col::rab::KodRAB);
    m_items->setMultiSelect(true);
    m_items->setDragRows(true);
    m_items->setDragData(
        [](const std::vector<qint64>& keys) { return makeRabDrag(QList<qint64>(keys.begin(), keys.end())); });
    // KindPlace is an index into m_kindNames: place 3 gets m_kindNames[3]. A place of -1, or any
    // place out of range, gets an empty caption.
    m_items->setGrouping({{.field = "KindPlace", .caption = [this](const QVariant& place) {
                               const qsizetype at = place.toLongLong();
                               return at >= 0 && size_t(at) < m_kindNames.size() ? m_kindNames[size_t(at)]
                                                                                 : QString();
                           }}});
    // The view receives the Enter keys; the viewport receives the resizes and the double clicks.
    m_items->view()->installEventFilter(this);
    m_items->view()->viewport()->installEventFilter(this);
    m_items->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_items->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        fillPopup(menu);
        menu.exec(m_items->view()->viewport()->mapToGlobal(at));
    });

    miAddToEstimate = new QAction(appIcon("add"), u(t::AddToEstimate), this);
    miAddWithCount = new QAction(u(t::AddWithCount), this);
    miEditItem = new QAction(appIcon("edit"), u(t::EditItem), this);
    // The actions check the item and the read-only state again when triggered, not only through
    // the enabled state fillPopup sets.
    connectCommand(miAddToEstimate, this, m_context.prompts, [this] {
        if (currentKodRab() > 0 && !m_readOnly) emit pickRequested(currentKodRab(), false);
    });
    connectCommand(miAddWithCount, this, m_context.prompts, [this] {
        if (currentKodRab() > 0 && !m_readOnly) emit pickRequested(currentKodRab(), true);
    });
    connectCommand(miEditItem, this, m_context.prompts, [this] { editCurrentItem(); });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_kinds);
    m_splitter->addWidget(m_items);
    // The kinds tree and the items share the height 2 to 3, and neither can be collapsed to
    // nothing.
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setChildrenCollapsible(false);
    return m_splitter;
}

QWidget* SelectionPanel::buildSettingsPage() {
    auto* page = new QWidget(this);
    chbOpenInsForm = new QCheckBox(u(t::OpenDialogOnPick), page);
    ehdbnedCount = new NumberSpinBox(page);
    ehdbnedCount->setDecimals(3);
    // A quantity never goes below 0.001, so it is never zero.
    ehdbnedCount->setRange(0.001, 999999999);
    ehdbnedCount->setValue(1);
    cbTypeFilter = new QComboBox(page);
    // The "all types" entry carries 0, which typeFilter reports as no filter; fillTypeFilter keeps
    // this first entry.
    cbTypeFilter->addItem(u(t::AllTypes), 0);
    connect(cbTypeFilter, &QComboBox::activated, this,
            [this] { runCommand(m_context.prompts, [this] { loadItems(0); }); });
    chbSumEcvivalents = new QCheckBox(u(t::SumRepeats), page);
    chbSumEcvivalents->setChecked(true);
    chbViewByKind = new QCheckBox(u(t::ByKind), page);
    // This only records and reports the switch; it does not read the items itself.
    connect(chbViewByKind, &QCheckBox::toggled, this, [this](bool on) {
        m_byKind = on;
        emit viewByKindChanged(on);
    });

    auto* form = new QFormLayout;
    form->addRow(u(t::Quantity), ehdbnedCount);
    form->addRow(u(t::ByType), cbTypeFilter);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chbOpenInsForm);
    layout->addLayout(form);
    layout->addWidget(chbSumEcvivalents);
    layout->addWidget(chbViewByKind);
    layout->addStretch(1);
    return page;
}

// --- data --------------------------------------------------------------------------------------

void SelectionPanel::fillTypeFilter() {
    // The chosen type survives the refill. When it has gone from the catalogue, findData gives -1
    // and the box falls back to "all types". The blocker keeps the combo's change signals quiet
    // during the refill.
    const qint64 chosen = typeFilter();
    QSignalBlocker block(cbTypeFilter);
    while (cbTypeFilter->count() > 1)
        cbTypeFilter->removeItem(1);
    for (const WorkTypeRow& type : loadWorkTypes(m_context.db))
        cbTypeFilter->addItem(type.name, type.key);
    cbTypeFilter->setCurrentIndex(std::max(0, cbTypeFilter->findData(chosen)));
}

void SelectionPanel::openData() {
    // The filter is filled before the data counts as open, so the first read of the items already
    // uses it.
    fillTypeFilter();
    m_dataOpen = true;
    ShowPodbor(m_byKind);
}

void SelectionPanel::closeData() {
    m_dataOpen = false;
    // With m_itemsShown empty, the next ShowPodbor always differs from what is wanted and reads
    // the items.
    m_itemsShown.reset();
    m_items->setRows({});
    // Blocked so that clearing the tree does not run the currentItemChanged handler.
    QSignalBlocker block(m_kinds);
    m_kinds->clear();
    m_search.close();
}

void SelectionPanel::ShowPodbor(bool byKind) {
    m_byKind = byKind;
    {
        // Blocked so that setting the box from code does not emit viewByKindChanged as if the user
        // had switched it.
        QSignalBlocker block(chbViewByKind);
        chbViewByKind->setChecked(byKind);
    }
    // The tree's visibility is set even while the data is closed, so the layout is right when the
    // data opens.
    m_kinds->setVisible(byKind);
    if (!m_dataOpen) return;
    // The tree is read once, on the first by-kind view; refreshCatalogue reads it again.
    if (byKind && !m_kinds->isLoaded()) {
        m_kinds->load(m_context.db);
        m_kinds->positionOn(0);
    }
    if (m_itemsShown != itemsWanted()) loadItems(0);
}

SelectionPanel::ItemsShown SelectionPanel::itemsWanted() const {
    // The current kind counts only in the by-kind view, so moving in a hidden tree never forces a
    // read.
    return {.byKind = m_byKind, .kind = m_byKind ? m_kinds->currentKind() : 0, .type = typeFilter()};
}

void SelectionPanel::fitKindsHeight() {
    if (!m_kinds->isVisibleTo(this) || m_kinds->height() <= KindsTreeFitAbove) return;
    // With a panel 300 high and splitter parts of 120 and 400, the tree gets 100 and the list 420;
    // the total of 520 stays the same.
    const int kinds = int(roundHalfEven(height() / 3.0L, 0));
    const QList<int> sizes = m_splitter->sizes();
    const int both = sizes.value(0) + sizes.value(1);
    m_splitter->setSizes({kinds, std::max(0, both - kinds)});
}

void SelectionPanel::loadItems(qint64 kodRab) {
    if (!m_dataOpen) return;
    // The tree is read on each load so that a kind's place, and the caption at that place in
    // m_kindNames, match the current catalogue.
    const KindsTree kinds = KindsTree::load(m_context.db);
    std::unordered_map<qint64, qint64> placeOfKind;
    m_kindNames.clear();
    for (const KindNode& node : kinds.nodes()) {
        // With a repeated key, emplace keeps the first place.
        placeOfKind.emplace(node.key, qint64(m_kindNames.size()));
        m_kindNames.push_back(node.name);
    }
    // Outside the by-kind view, allKinds asks for every kind, and the current kind is passed along
    // as well.
    const ItemsFilter filter{
        .kodVR = m_kinds->currentKind(), .tipRab = typeFilter(), .archiveView = false, .allKinds = !m_byKind};
    const std::vector<ItemRow> items = zarbin::loadItems(m_context.db, filter);
    std::vector<GridRow> rows;
    rows.reserve(items.size());
    for (const ItemRow& r : items) {
        const auto place = placeOfKind.find(r.kodVR);
        // An item whose kind is not in the tree gets place -1, which groups it under an empty
        // caption.
        rows.push_back({.values = {r.key, place == placeOfKind.end() ? qint64(-1) : place->second, r.name,
                                   r.nameTipRab, r.nameEI, r.pay.toDouble()}});
    }
    fitColumnsToContents(items);
    m_items->reread(std::move(rows), kodRab);
    m_itemsShown = itemsWanted();
    // A list read before the panel is laid out scrolls its first row to the top, hiding the
    // caption of the first kind above it.
    QTreeView* view = m_items->view();
    const QModelIndex above = view->indexAbove(view->currentIndex());
    // The list scrolls to the top when the current row has no row above it, or only one (its
    // kind's caption).
    if (!above.isValid() || !view->indexAbove(above).isValid()) view->scrollToTop();
}

void SelectionPanel::fitColumnsToContents(const std::vector<ItemRow>& items) {
    // The type, unit and price take what their texts need; the names take the rest (fitNames).
    const QFontMetrics metrics(m_items->view()->font());
    const QFontMetrics titles(m_items->view()->header()->font());
    // Each width starts at its column title, so a column is never narrower than its title.
    int type = titles.horizontalAdvance(u(t::TypeColumn));
    int unit = titles.horizontalAdvance(u(t::UnitColumn));
    int price = titles.horizontalAdvance(u(t::PriceColumn));
    double dearest = 0;
    for (const ItemRow& r : items) {
        type = std::max(type, metrics.horizontalAdvance(r.nameTipRab));
        unit = std::max(unit, metrics.horizontalAdvance(r.nameEI));
        dearest = std::max(dearest, std::abs(r.pay.toDouble()));
    }
    // The price column is sized for the largest magnitude with a minus sign, covering every price
    // in the list.
    price = std::max(price, metrics.horizontalAdvance(QLocale().toString(-dearest, 'f', 2)));
    // The cap is TypeMaxChars average characters but never below the title. With 7-pixel
    // characters and a 40-pixel title the cap is 77, so a 120-pixel type is cut to 77.
    type = std::min(type, std::max(titles.horizontalAdvance(u(t::TypeColumn)),
                                   metrics.averageCharWidth() * TypeMaxChars));
    unit = std::min(unit, std::max(titles.horizontalAdvance(u(t::UnitColumn)),
                                   metrics.averageCharWidth() * UnitMaxChars));
    m_items->setColumnWidth("NameTipRAB", type + CellPadding);
    m_items->setColumnWidth(col::edizm::NameEI, unit + CellPadding);
    m_items->setColumnWidth(col::rab::Pay, price + CellPadding);
    // The list never gets so narrow that the price goes out of sight.
    const int others = type + unit + price + 3 * CellPadding;
    // The minimum also leaves room for the vertical scroll bar, the frame on both sides and the
    // tree's indentation.
    m_items->setMinimumWidth(others + NameMinWidth +
                             m_items->view()->verticalScrollBar()->sizeHint().width() +
                             2 * m_items->view()->frameWidth() + m_items->view()->indentation());
    fitNames();
}

void SelectionPanel::fitNames() {
    int others = 0;
    for (const char* field : {"NameTipRAB", col::edizm::NameEI, col::rab::Pay})
        others += m_items->columnWidth(field);
    // The names take what the viewport leaves: 500 wide with 200 for the others gives 300. A
    // 300-wide viewport gives 150, and the row then scrolls sideways.
    const int names = std::max(NameMinWidth, m_items->view()->viewport()->width() - others);
    // Set only on a change, since each setting lays the columns out again.
    if (names != m_items->columnWidth(col::rab::NameRAB)) m_items->setColumnWidth(col::rab::NameRAB, names);
}

void SelectionPanel::refreshCatalogue() {
    if (!m_dataOpen) return;
    // The item, and the kind below, are taken before the reloads so that both can be found again
    // afterwards.
    const qint64 item = currentKodRab();
    if (m_byKind) {
        const qint64 kind = m_kinds->currentKind();
        m_kinds->load(m_context.db);
        m_kinds->positionOn(kind);
    }
    fillTypeFilter();
    loadItems(item);
    // The search list is re-read only while the search is open.
    if (m_search.isOpen()) {
        m_search.load(m_context.db);
        m_search.positionOn(item);
    }
}

// --- state -------------------------------------------------------------------------------------

qint64 SelectionPanel::currentKodRab() const {
    return m_items->recordKey();
}

qint64 SelectionPanel::currentKind() const {
    return m_kinds->currentKind();
}

bool SelectionPanel::openDialogOnPick() const {
    return chbOpenInsForm->isChecked();
}

double SelectionPanel::quantity() const {
    return ehdbnedCount->value();
}

bool SelectionPanel::sumRepeats() const {
    return chbSumEcvivalents->isChecked();
}

bool SelectionPanel::viewByKind() const {
    return m_byKind;
}

void SelectionPanel::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // A read-only panel no longer drags rows out onto the lines.
    m_items->setDragRows(!readOnly);
}

qint64 SelectionPanel::typeFilter() const {
    return cbTypeFilter->currentData().toLongLong();
}

void SelectionPanel::setTypeFilter(qint64 kodTR) {
    // A box holding only "all types" has not been filled yet (before openData), so it is filled
    // now and kodTR can be found. loadItems still does nothing while the data is closed.
    if (cbTypeFilter->count() == 1) fillTypeFilter();
    cbTypeFilter->setCurrentIndex(std::max(0, cbTypeFilter->findData(kodTR)));
    loadItems(0);
}

QList<qint64> SelectionPanel::selectedKodRabs() const {
    QList<qint64> keys;
    // Negative rows are skipped and never give a key.
    for (int row : m_items->selectedRows())
        if (row >= 0) keys.append(m_items->keyOf(row));
    return keys;
}

QMimeData* SelectionPanel::dragData() const {
    return makeRabDrag(selectedKodRabs());
}

// --- commands ----------------------------------------------------------------------------------

void SelectionPanel::pickCurrent(bool shiftHeld) {
    const qint64 item = currentKodRab();
    if (item > 0 && !m_readOnly) emit pickRequested(item, pickWithDialog(shiftHeld));
}

void SelectionPanel::fillPopup(QMenu& menu) {
    const bool onItem = currentKodRab() > 0;
    // Editing the catalogue item stays possible on a read-only estimate; only the two adding
    // actions depend on read-only.
    miAddToEstimate->setEnabled(onItem && !m_readOnly);
    miAddWithCount->setEnabled(onItem && !m_readOnly);
    miEditItem->setEnabled(onItem);
    menu.addActions({miAddToEstimate, miAddWithCount});
    menu.addSeparator();
    menu.addAction(miEditItem);
}

void SelectionPanel::editCurrentItem() {
    const qint64 item = currentKodRab();
    // The catalogue is refreshed only when EditRab returns a positive value.
    if (item > 0 && EditRab(m_context, 1, item, this) > 0) refreshCatalogue();
}

// --- keys and mouse ----------------------------------------------------------------------------

bool SelectionPanel::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the lists or the search box is the panel's own: it never closes the editor through
    // its default button.
    if (watched == m_items->view() && isEnterKey(event)) {
        // Enter is taken even without a current row, so it never reaches the dialog's default
        // button.
        if (m_items->currentRow() >= 0)
            runCommand(m_context.prompts,
                       [&] { pickCurrent(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier); });
        return true;
    }
    // Enter on a kind goes on to its items.
    if (watched == m_kinds && isEnterKey(event)) {
        // Focus moves to the items, so that Enter there then picks one.
        m_items->view()->setFocus();
        return true;
    }
    if (watched == m_searchText && isEnterKey(event)) {
        runCommand(m_context.prompts, [&] {
            // Shift-Enter searches backwards, plain Enter forwards.
            static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier ? findPrevious() : findNext();
        });
        return true;
    }
    // A resize is not taken; after the names are refitted it goes on to the viewport.
    if (watched == m_items->view()->viewport() && event->type() == QEvent::Resize) fitNames();
    if (watched == m_items->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A double click on a group row opens or closes the group, as in any list.
        if (mouse->button() == Qt::LeftButton &&
            m_items->view()->indexAt(mouse->position().toPoint()).isValid() && m_items->currentRow() >= 0) {
            runCommand(m_context.prompts, [&] { pickCurrent(mouse->modifiers() & Qt::ShiftModifier); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarbin

/*
 * Builds and runs the works-and-materials catalogue window: a kinds tree beside a grid of the
 * current kind's items, with a tool bar, a filter menu and a two-panel status bar. The constructor
 * builds the tool bar and lists, then loads the tree. The first show applies the filter and stands
 * on the initial item's kind, or on the first kind. Focus changes and the shared pop-up menu set
 * m_kindsFocused, which decides whether add, edit and delete work on kinds or on items, and which
 * commands are enabled. Commands that change the catalogue end in reread, which positions the tree
 * and then refills the grid through loadItems with the current filter.
 */
#include "ui/catalogues/TfmRab.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Kinds.h"
#include "core/catalogues/PickLists.h"
#include "core/catalogues/Reindex.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/lists/Refs.h"
#include "ui/catalogues/ImportWizardTexts.h"
#include "ui/catalogues/KindsTreeWidget.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/catalogues/TfmImportPrices.h"
#include "ui/catalogues/TfmRab_Pereind.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/common/TfmRefs.h"
#include "ui/printing/ReportMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarbin {

namespace {

// Starting width of the kinds tree in the splitter; the items grid takes the rest of the window
// width.
constexpr int KindsWidth = 217;
constexpr int StatusPanelWidth = 250;
// Width given back to the archive column each time applyFilter shows it again; it equals the width
// declared for that column in buildLists.
constexpr int ArhWidth = 34;

} // namespace

TfmRab::TfmRab(const AppContext& context, Mode mode, qint64 initialItem, QWidget* parent)
    : ModalWindow(parent, QStringLiteral("TfmRab"), &context.settings), m_context(context), m_db(context.db),
      m_prompts(context.prompts), m_mode(mode), m_initialItem(initialItem > 0 ? initialItem : 0) {
    const bool picking = mode == Mode::Pick;
    setWindowTitle(u(picking ? texts::SelectRabCaption : texts::RabCaption));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(picking ? 670 : 753, 489);

    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    buildToolBar(bar);
    buildLists();

    auto* status = new QStatusBar(this);
    m_filterStatus = new QLabel(status);
    m_archiveStatus = new QLabel(status);
    m_filterStatus->setMinimumWidth(StatusPanelWidth);
    m_archiveStatus->setMinimumWidth(StatusPanelWidth);
    status->addWidget(m_filterStatus);
    status->addWidget(m_archiveStatus, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_kinds);
    splitter->addWidget(m_items);
    splitter->setStretchFactor(1, 1);
    // The window has already been resized, so in browse mode this gives 217 to the tree and 753 -
    // 217 = 536 to the grid; in pick mode the grid gets 670 - 217 = 453.
    splitter->setSizes({KindsWidth, width() - KindsWidth});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 4, 4);
    body->addWidget(splitter, 1);
    // Only browsing gets a Close button; a picker is closed through the "Выбрать" and "Отменить"
    // tool bar actions.
    if (!picking) {
        bbtClose = makeCloseButton(u(texts::rab::Close));
        QHBoxLayout* buttons = buttonRowAtRight(bbtClose);
        buttons->setContentsMargins(0, 4, 0, 0);
        body->addLayout(buttons);
    }
    layout->addLayout(body, 1);
    layout->addWidget(status);

    // currentItemChanged is already connected in buildLists, so making the first kind current also
    // loads its items.
    runCommand(m_prompts, [this] {
        m_kinds->load(m_db);
        if (QTreeWidgetItem* first = m_kinds->topLevelItem(0)) m_kinds->setCurrentItem(first);
    });
}

TfmRab::~TfmRab() = default;

void TfmRab::buildToolBar(QToolBar* bar) {
    namespace t = texts::rab;
    const bool picking = m_mode == Mode::Pick;
    // A shortcut is registered on the window itself as well as on the bar, with
    // WidgetWithChildrenShortcut, so the key works from any child of this window. A null command
    // leaves the action unconnected.
    auto add = [&](const char* icon, const char* text, const char* hint, std::function<void()> command,
                   QKeySequence key = {}) {
        auto* action = new QAction(appIcon(QString::fromLatin1(icon)), u(text), this);
        action->setToolTip(u(hint));
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        if (command) connectCommand(action, this, m_prompts, std::move(command));
        bar->addAction(action);
        return action;
    };
    tbtAdd = add(
        "add", t::Add, t::Add, [this] { addClick(); }, Qt::Key_Insert);
    tbtAddCopy = add(
        "copy", t::AddCopy, t::AddCopyHint, [this] { addCopyClick(); }, Qt::CTRL | Qt::Key_Insert);
    tbtEdit = add("edit", t::Edit, t::Edit, [this] { editClick(); });
    tbtDel = add(
        "delete", t::Delete, t::Delete, [this] { deleteClick(); }, Qt::Key_Delete);
    // Separators are hidden in pick mode together with the buttons they set apart.
    bar->addSeparator()->setVisible(!picking);
    tbtMoveUpVR = add("up", t::MoveUp, t::MoveUp, [this] { moveKind(true); });
    tbtMoveDownVR = add("down", t::MoveDown, t::MoveDown, [this] { moveKind(false); });
    bar->addSeparator()->setVisible(!picking);
    tbtPereind = add("refresh", t::Reindex, t::Reindex, [this] { reindexClick(); });
    tbtImport =
        add("new", texts::importwizard::MenuItem, texts::importwizard::MenuItem, [this] { importClick(); });
    // Filter has no command of its own; its button opens m_filterMenu straight away, as set up
    // further down.
    tbtFilter = add("find", t::Filter, t::Filter, nullptr);
    tbtPrint = add("print", t::Print, t::Print, [this] { printClick(); });
    bar->addSeparator();
    tbtOk = add("select", t::Choose, t::Choose, [this] { chooseClick(); });
    tbtCancel = add("cancel", t::Cancel, t::Cancel, nullptr);
    connect(tbtCancel, &QAction::triggered, this, &QDialog::reject);

    // "Выбрать" and "Отменить" say what they do; the other buttons show their hints.
    for (QAction* a : {tbtOk, tbtCancel})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_filterMenu = new QMenu(this);
    // The group makes "all" and "by type" exclusive. The archive entry stays outside the group as
    // an independent toggle.
    auto* group = new QActionGroup(this);
    miFilterAll = m_filterMenu->addAction(u(t::FilterAll));
    miFilterByType = m_filterMenu->addAction(u(t::FilterByType));
    for (QAction* a : {miFilterAll, miFilterByType}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    miFilterAll->setChecked(true);
    m_filterMenu->addSeparator();
    miFilterArchive = m_filterMenu->addAction(u(t::FilterArchive));
    miFilterArchive->setCheckable(true);
    connectCommand(miFilterAll, this, m_prompts, [this] { filterAllClick(); });
    connectCommand(miFilterByType, this, m_prompts, [this] { filterByTypeClick(); });
    connectCommand(miFilterArchive, this, m_prompts,
                   [this] { setArchiveView(miFilterArchive->isChecked()); });
    tbtFilter->setMenu(m_filterMenu);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(tbtFilter)))
        button->setPopupMode(QToolButton::InstantPopup);

    // Popped up by addClick when the tree has focus; its two entries create a kind or a subkind.
    m_kindMenu = new QMenu(this);
    connectCommand(m_kindMenu->addAction(u(t::Kind)), this, m_prompts, [this] { addKind(false); });
    connectCommand(m_kindMenu->addAction(u(t::SubKind)), this, m_prompts, [this] { addKind(true); });

    // Restore is not on the tool bar. It appears only in the pop-up menu, and updateCommands shows
    // it only for an archived row.
    miRestore = new QAction(appIcon("restore"), u(t::Restore), this);
    connectCommand(miRestore, this, m_prompts, [this] { restoreClick(); });

    // Picking shows Choose/Cancel and hides the kind moving, reindex, print and import buttons.
    // Add, edit, delete and filter stay in both modes.
    tbtOk->setVisible(picking);
    tbtCancel->setVisible(picking);
    tbtMoveUpVR->setVisible(!picking);
    tbtMoveDownVR->setVisible(!picking);
    tbtPereind->setVisible(!picking);
    tbtPrint->setVisible(!picking);
    tbtImport->setVisible(!picking);
}

void TfmRab::buildReportMenu(QMenu& menu) {
    // The print menu lists the price-list report kind, placed as called from a catalogue.
    printing::PrintContext where;
    where.place = printing::PrintContext::Place::Catalogue;
    fillReportMenu(menu, m_context, printing::KindPrice, where);
}

void TfmRab::printClick() {
    QMenu menu(this);
    buildReportMenu(menu);
    popUpReportMenu(menu, m_prompts);
}

void TfmRab::buildLists() {
    namespace t = texts::rab;
    m_kinds = new KindsTreeWidget(this);
    m_kinds->setMinimumWidth(120);
    // The same event filter is installed on the tree and on the grid's view. It tracks which list
    // has focus and turns Enter on the tree into a command.
    m_kinds->installEventFilter(this);
    connect(m_kinds, &QTreeWidget::currentItemChanged, this,
            [this] { runCommand(m_prompts, [this] { loadItems(0); }); });
    connect(m_kinds, &QTreeWidget::itemDoubleClicked, this,
            [this] { runCommand(m_prompts, [this] { setKindsFocused(true), editClick(); }); });

    m_items = new DataGrid(this);
    // Column order must match the order of values built in loadItems: key, archive flag, name,
    // unit, pay, type name, price-list flag.
    m_items->setColumns({
        {.field = col::rab::KodRAB, .visible = false},
        {.field = col::rab::Arh,
         .title = u(t::ArhColumn),
         .hint = u(t::ArhHint),
         .width = 34,
         .visible = false,
         .kind = GridColumnKind::CheckBox},
        {.field = col::rab::NameRAB, .title = u(t::NameColumn), .width = 220},
        {.field = col::edizm::NameEI, .title = u(t::UnitColumn), .width = 60},
        {.field = col::rab::Pay, .title = u(t::PayColumn), .width = 90, .format = GridFormat::Money},
        {.field = "NameTipRAB", .title = u(t::TypeColumn), .width = 90},
        {.field = col::rab::ShowInPrice,
         .title = u(t::PriceListColumn),
         .hint = u(t::PriceListHint),
         .width = 30,
         .kind = GridColumnKind::CheckBox},
    });
    m_items->setKeyField(col::rab::KodRAB);
    // A picker does not show the type and price-list columns.
    if (m_mode == Mode::Pick) {
        m_items->setColumnVisible("NameTipRAB", false);
        m_items->setColumnVisible(col::rab::ShowInPrice, false);
    }
    m_items->view()->installEventFilter(this);
    connect(m_items, &DataGrid::rowActivated, this,
            [this] { runCommand(m_prompts, [this] { itemActivated(); }); });
    // AddCopy and Restore depend on the current row, so the commands are updated on every row
    // change.
    connect(m_items, &DataGrid::currentRowChanged, this, [this] { updateCommands(); });

    // One pop-up menu for both lists.
    for (QWidget* list : {static_cast<QWidget*>(m_kinds), static_cast<QWidget*>(m_items->view())}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The focus flag follows the list that was right-clicked, so the shared actions work on
        // it. For scroll areas the click position is taken in viewport coordinates, hence the
        // mapping through viewport().
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            setKindsFocused(list == m_kinds);
            QMenu menu(this);
            menu.addActions({tbtAdd, tbtAddCopy, tbtEdit, tbtDel, miRestore});
            auto* view = qobject_cast<QAbstractScrollArea*>(list);
            menu.exec((view ? view->viewport() : list)->mapToGlobal(at));
        });
    }
}

// --- reading and positioning -------------------------------------------------------------------

void TfmRab::loadItems(qint64 item) {
    // m_typeFilter 0 means no type restriction. applyFilter forces it to 0 whenever "by type" is
    // not in effect.
    const ItemsFilter filter{.kodVR = currentKind(), .tipRab = m_typeFilter, .archiveView = m_archiveView};
    m_rows = zarbin::loadItems(m_db, filter);
    std::vector<GridRow> rows;
    rows.reserve(m_rows.size());
    for (const ItemRow& r : m_rows)
        rows.push_back(
            {.values = {r.key, r.arh, r.name, r.nameEI, r.pay.toDouble(), r.nameTipRab, r.showInPrice},
             .textColour = r.arh ? QColor(Qt::gray) : QColor()});
    m_items->reread(std::move(rows), item);
    updateCommands();
}

void TfmRab::reread(qint64 kind, qint64 item) {
    // kind < 0 selects the first top-level kind without reloading the tree. Signals are blocked so
    // the items are loaded once, below, and not also through currentItemChanged.
    if (kind < 0) {
        if (QTreeWidgetItem* first = m_kinds->topLevelItem(0)) {
            QSignalBlocker block(m_kinds);
            m_kinds->setCurrentItem(first);
        }
    } else {
        // The current kind is read before load, which rebuilds the tree, so that kind 0 can stand
        // on the same kind again afterwards.
        const qint64 target = kind == 0 ? currentKind() : kind;
        m_kinds->load(m_db);
        m_kinds->positionOn(target);
    }
    loadItems(item);
}

QTreeWidget* TfmRab::kindsTree() const {
    return m_kinds;
}

qint64 TfmRab::currentKind() const {
    return m_kinds->currentKind();
}

qint64 TfmRab::currentItem() const {
    return m_items->recordKey();
}

// --- filter --------------------------------------------------------------------------------------

void TfmRab::applyFilter() {
    // "By type" is in effect only when its entry is checked and a type has been picked. For
    // example, checked with m_typeFilter 0 falls back to all types.
    const bool byType = miFilterByType->isChecked() && m_typeFilter > 0;
    if (!byType) m_typeFilter = 0;
    m_filterStatus->setText(filterStatusText(m_typeName, byType));
    m_archiveStatus->setText(archiveStatusText(m_archiveView));
    // The archive column is shown or hidden only when its visibility differs from the archive
    // view.
    if (m_items->isColumnVisible(col::rab::Arh) != m_archiveView) {
        m_items->setColumnVisible(col::rab::Arh, m_archiveView);
        m_items->setColumnWidth(col::rab::Arh,
                                ArhWidth); // a column shown again comes back at the default width
    }
    loadItems(0);
}

void TfmRab::filterAllClick() {
    miFilterAll->setChecked(true);
    m_typeFilter = 0;
    applyFilter();
}

void TfmRab::filterByTypeClick() {
    miFilterByType->setChecked(true);
    RefsDataset types(m_db, refs::workTypes());
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_prompts;
    // The type picker returns the chosen type's key, or 0 or less when nothing was chosen.
    const qint64 type =
        ShowRefs(u(texts::WorkTypesPickCaption), types, 0, QString(), QStringLiteral("R"), extras);
    if (type <= 0) return; // the previous filter stays
    m_typeFilter = type;
    m_typeName = workTypeName(m_db, type);
    applyFilter();
}

void TfmRab::setArchiveView(bool on) {
    m_archiveView = on;
    miFilterArchive->setChecked(on);
    applyFilter();
}

// Panel 0 is the filter text; any other value gives the archive text.
QString TfmRab::statusText(int panel) const {
    return panel == 0 ? m_filterStatus->text() : m_archiveStatus->text();
}

// --- activation, focus, commands -----------------------------------------------------------------

void TfmRab::showEvent(QShowEvent* event) {
    ModalWindow::showEvent(event);
    // m_activated limits the start-up positioning to the first show, so showing the window again
    // keeps the user's place.
    if (m_activated) return;
    m_activated = true;
    runCommand(m_prompts, [this] {
        applyFilter();
        // An initial item whose kind lookup gives 0 or less is treated like no initial item: the
        // window starts on the first kind, with the tree focused.
        const qint64 kind = m_initialItem > 0 ? kindOfItem(m_db, m_initialItem) : 0;
        if (kind > 0) {
            reread(kind, m_initialItem);
            m_items->setFocus();
            setKindsFocused(false);
        } else {
            reread(-1, 0);
            m_kinds->setFocus();
            setKindsFocused(true);
        }
    });
}

bool TfmRab::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the tree sets the flag, and focus entering the grid view clears it.
    if (event->type() == QEvent::FocusIn) setKindsFocused(watched == m_kinds);
    if (watched == m_kinds && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // In pick mode Enter on the tree chooses the current item; otherwise it edits the
            // current kind. Returning true keeps Enter from reaching the tree or the dialog.
            runCommand(m_prompts, [this] { tbtOk->isVisible() ? chooseClick() : editClick(); });
            return true;
        }
    }
    return ModalWindow::eventFilter(watched, event);
}

void TfmRab::setKindsFocused(bool on) {
    m_kindsFocused = on;
    updateCommands();
}

void TfmRab::updateCommands() {
    // Moving is enabled only for kinds, and AddCopy only for the grid when it has a current item.
    // Restore is shown only when the grid's current row has the archive flag set.
    tbtMoveUpVR->setEnabled(m_kindsFocused);
    tbtMoveDownVR->setEnabled(m_kindsFocused);
    tbtAddCopy->setEnabled(!m_kindsFocused && currentItem() > 0);
    const int row = m_items->recordRow();
    miRestore->setVisible(!m_kindsFocused && row >= 0 && m_items->value(row, col::rab::Arh).toBool());
}

void TfmRab::addClick() {
    if (m_kindsFocused) {
        m_kindMenu->popup(QCursor::pos());
        return;
    }
    // A positive key means the card saved a new item; reread keeps the current kind and stands on
    // that item.
    const qint64 key = EditRab(m_context, ItemCard::New, currentKind(), this);
    if (key > 0) reread(0, key);
}

void TfmRab::addKind(bool asChild) {
    const KindsTree tree = KindsTree::load(m_db);
    const KindNode* current = tree.find(currentKind());
    // With no current kind the new kind goes to the top. "Подвид" puts it under the current kind;
    // "Вид" makes it a sibling. For example, current kind 5 under parent 2 gives parent 5 or 2.
    const qint64 parent = !current ? 0 : asChild ? current->key : current->parent;
    const qint64 key = EditVRab(m_db, m_prompts, 0, parent);
    if (key > 0) reread(key, 0);
}

void TfmRab::addCopyClick() {
    if (m_kindsFocused || currentItem() <= 0) return;
    const qint64 key = EditRab(m_context, ItemCard::Copy, currentItem(), this);
    if (key > 0) reread(0, key);
}

void TfmRab::editClick() {
    if (m_kindsFocused) {
        // On success reread keeps the edited kind current, since kind 0 means stay.
        if (currentKind() > 0 && EditVRab(m_db, m_prompts, 1, currentKind()) > 0) reread(0, 0);
        return;
    }
    if (currentItem() <= 0) return;
    const qint64 key = EditRab(m_context, ItemCard::Edit, currentItem(), this);
    if (key > 0) reread(0, key);
}

void TfmRab::itemActivated() {
    if (m_mode == Mode::Pick)
        chooseClick();
    else
        editClick();
}

void TfmRab::deleteClick() {
    if (m_kindsFocused) {
        const qint64 kind = currentKind();
        if (kind <= 0) return;
        const std::vector<qint64> shown = m_kinds->shownKinds();
        const auto at = std::find(shown.begin(), shown.end(), kind);
        qint64 next = 0;
        // The kind to stand on next is the following shown kind, else the preceding one. For shown
        // [3, 7, 9], deleting 9 gives 7 and deleting 3 gives 7; deleting the only kind gives 0.
        if (at != shown.end()) next = at + 1 != shown.end() ? *(at + 1) : at != shown.begin() ? *(at - 1) : 0;
        if (DeleteVRab(m_db, m_prompts, 1, kind)) reread(next, 0); // 0: the kind is gone, so the first row
        return;
    }
    const qint64 item = currentItem();
    if (item <= 0) return;
    // The neighbour's key is taken before deleting, while its row still exists in the grid.
    const int neighbour = m_items->neighbourRow(m_items->recordRow());
    const qint64 next = neighbour >= 0 ? m_items->keyOf(neighbour) : 0;
    if (!DeleteRab(m_db, m_prompts, 1, item)) return;
    // reread first tries the deleted key. If the grid did not land on it, the remembered neighbour
    // becomes current instead.
    reread(0, item);
    if (m_items->currentKey() != item && next > 0) m_items->locate(next);
}

void TfmRab::restoreClick() {
    const qint64 item = currentItem();
    // Restore goes through DeleteRab; on success reread stands on the restored item.
    if (item > 0 && DeleteRab(m_db, m_prompts, 2, item)) reread(0, item);
}

void TfmRab::moveKind(bool up) {
    const qint64 kind = currentKind();
    // The move uses the tree's shown order. On success the tree is re-read and the moved kind
    // stays current.
    if (kind > 0 &&
        zarbin::moveKind(m_db, m_kinds->shownKinds(), kind, up ? MoveDirection::Up : MoveDirection::Down))
        reread(kind, 0);
}

void TfmRab::reindexClick() {
    const std::optional<ReindexRequest> request = askReindex(m_context, currentKind(), this);
    if (!request) return;
    const int count = runReindex(m_db, *request);
    // currentItem() is evaluated before reread runs, so the grid tries to come back to the same
    // item under the first kind.
    reread(-1, currentItem());
    m_prompts.information(reindexDoneMessage(count));
}

void TfmRab::importClick() {
    // After a successful import the current kind and item are kept.
    if (ImportPrices(m_context, currentKind(), this)) reread(0, currentItem());
}

void TfmRab::chooseClick() {
    // The result is the current item's key, which can be 0 when the grid has no current row.
    setResultKey(currentItem());
    accept();
}

// --- launchers ---------------------------------------------------------------------------------

void ShowRab(const AppContext& context, QWidget* parent) {
    // Browsing uses a window on the stack. Without a parent, it is shown over the window returned
    // by activeWindowForDialogs.
    TfmRab window(context, TfmRab::Mode::Browse, 0, parent ? parent : activeWindowForDialogs());
    window.exec();
}

qint64 SelectRab(const AppContext& context, qint64 code, QWidget* parent) {
    // The picker starts on `code`; the constructor turns values of 0 or less into no start item.
    return runModal<TfmRab>(context, TfmRab::Mode::Pick, code, parent ? parent : activeWindowForDialogs());
}

} // namespace zarbin

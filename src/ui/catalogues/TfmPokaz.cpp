/*
 * Shows two tabs: the indicators of the kind m_vidPok, and the indicator groups with the
 * indicators in each group. refresh re-reads only the tab that is shown, and switching tabs calls
 * it again. On the groups tab, Add, Edit and Delete act on the groups grid or the members grid
 * depending on which one last took focus; eventFilter keeps track of this in m_membersFocused. The
 * members grid follows the current group through currentRowChanged, and the move buttons reorder
 * members within a group.
 */
#include "ui/catalogues/TfmPokaz.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Indicators.h"
#include "core/catalogues/WorkTypes.h"
#include "core/db/Columns.h"
#include "core/lists/Refs.h"
#include "ui/catalogues/PokazWindowTexts.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/catalogues/TfmEditPOK.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/common/TfmRefs.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace {

// The starting width of the groups pane; the group-name column is 20 pixels narrower so that it
// fits inside.
constexpr int GroupsWidth = 217;

// Keys in the order shown, which rowAfterRemoval uses to pick the row to stand on after a
// deletion.
std::vector<qint64> keysShown(const DataGrid* grid) {
    std::vector<qint64> keys;
    for (int row = 0; row < grid->rowCount(); ++row)
        keys.push_back(grid->keyOf(row));
    return keys;
}

} // namespace

TfmPokaz::TfmPokaz(const AppContext& context, int vidPok, QWidget* parent)
    : ModalWindow(parent, QStringLiteral("TfmPokaz"), &context.settings), m_context(context),
      m_vidPok(vidPok) {
    namespace t = texts::rab;
    setWindowTitle(u(texts::PokazCaption));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    // A shortcut is set only when a key is given. The action is then added to the window with a
    // widget-with-children context, so Insert and Delete work wherever focus is inside it.
    auto action = [this](const char* icon, const char* text, std::function<void()> command,
                         QKeySequence key = {}) {
        auto* a = new QAction(appIcon(QString::fromLatin1(icon)), u(text), this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connectCommand(a, this, m_context.prompts, std::move(command));
        return a;
    };
    tbtAdd = action(
        "add", t::Add, [this] { addClick(); }, Qt::Key_Insert);
    tbtEdit = action("edit", t::Edit, [this] { editClick(); });
    tbtDel = action(
        "delete", t::Delete, [this] { deleteClick(); }, Qt::Key_Delete);
    tbtClose = new QAction(appIcon("close"), u(t::Close), this);
    connect(tbtClose, &QAction::triggered, this, &QDialog::reject);

    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    bar->addActions({tbtAdd, tbtEdit, tbtDel});
    bar->addSeparator();
    bar->addAction(tbtClose);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(tbtClose)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Every grid is built by makeGrid, so all of them share the same three-column layout.
    dbgrehPokaz = makeGrid(col::pokaz::NamePOK, texts::pokaz::NameColumn, col::pokaz::KodPOK, 540);
    dbgrehGrPok = makeGrid(col::grpok::NameGRPOK, texts::pokaz::GroupNameColumn, col::grpok::KodGRPOK,
                           GroupsWidth - 20);
    // Member rows are keyed by the membership row (KodPIG), not by the indicator; the indicator
    // sits in the hidden IndicatorKey column.
    dbgrehPokInGr = makeGrid(col::pokaz::NamePOK, texts::pokaz::MemberColumn, col::pokingr::KodPIG, 300);
    // A change of group shows that group's members with the first row current.
    connect(dbgrehGrPok, &DataGrid::currentRowChanged, this,
            [this] { runCommand(m_context.prompts, [this] { refreshMembers(0); }); });

    auto moveButton = [this](const char* icon, const char* hint, bool up) {
        auto* button = new QToolButton(this);
        button->setIcon(appIcon(QString::fromLatin1(icon)));
        button->setToolTip(u(hint));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this,
                [this, up] { runCommand(m_context.prompts, [this, up] { moveMemberClick(up); }); });
        return button;
    };
    sbtMovePokUp = moveButton("up", texts::pokaz::MoveMemberUp, true);
    sbtMovePokDown = moveButton("down", texts::pokaz::MoveMemberDown, false);

    auto* membersPane = new QWidget(this);
    auto* membersLayout = new QHBoxLayout(membersPane);
    membersLayout->setContentsMargins(0, 0, 0, 0);
    membersLayout->addWidget(dbgrehPokInGr, 1);
    auto* moves = new QVBoxLayout;
    moves->addWidget(sbtMovePokUp);
    moves->addWidget(sbtMovePokDown);
    moves->addStretch(1);
    membersLayout->addLayout(moves);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(dbgrehGrPok);
    splitter->addWidget(membersPane);
    splitter->setStretchFactor(1, 1);
    // The two sizes add up to the window's starting width of 586.
    splitter->setSizes({GroupsWidth, 586 - GroupsWidth});

    pcPokaz = new QTabWidget(this);
    pcPokaz->addTab(dbgrehPokaz, u(texts::pokaz::IndicatorsPage));
    pcPokaz->addTab(splitter, u(texts::pokaz::GroupsPage));
    connect(pcPokaz, &QTabWidget::currentChanged, this,
            [this] { runCommand(m_context.prompts, [this] { refresh(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 4, 4);
    body->addWidget(pcPokaz, 1);
    layout->addLayout(body, 1);
    resize(586, 400);
    // The first read goes through runCommand, so a database failure during construction is
    // reported through the prompts.
    runCommand(m_context.prompts, [this] { refresh(); });
}

// The values of each row must be given as {key, indicator, name}. For indicators and groups the
// second value repeats the key, and for members it holds the included indicator.
DataGrid* TfmPokaz::makeGrid(const char* field, const char* title, const char* key, int width) {
    auto* grid = new DataGrid(this);
    grid->setColumns({
        {.field = key, .visible = false},
        {.field = "IndicatorKey", .visible = false}, // the indicator of a row, a member's included
        {.field = field, .title = u(title), .width = width, .minWidth = 120},
    });
    grid->setKeyField(key);
    grid->setFitToWidth(true);
    connect(grid, &DataGrid::rowActivated, this,
            [this] { runCommand(m_context.prompts, [this] { editClick(); }); });
    QTreeView* view = grid->view();
    // The filter sits on the view, not on its viewport, because the view is what receives focus.
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu offers the toolbar actions, so it acts on whichever grid had focus last.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        QMenu menu(this);
        menu.addActions({tbtAdd, tbtEdit, tbtDel});
        menu.exec(view->viewport()->mapToGlobal(at));
    });
    return grid;
}

// Only focus entering the member or group view changes the flag. Focus elsewhere, such as on the
// toolbar, leaves the last choice in place.
bool TfmPokaz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == dbgrehPokInGr->view()) m_membersFocused = true;
        if (watched == dbgrehGrPok->view()) m_membersFocused = false;
    }
    return ModalWindow::eventFilter(watched, event);
}

// Index 1 is the groups tab added second in the constructor.
bool TfmPokaz::onGroupsPage() const {
    return pcPokaz->currentIndex() == 1;
}

// Each key is the row to stand on after the re-read, in the indicators, groups and members grids.
void TfmPokaz::refresh(qint64 indicator, qint64 group, qint64 member) {
    if (!onGroupsPage()) {
        std::vector<GridRow> rows;
        for (const NamedRow& r : loadIndicators(m_context.db, m_vidPok))
            rows.push_back({.values = {r.key, r.key, r.name}});
        dbgrehPokaz->reread(std::move(rows), indicator);
        return;
    }
    std::vector<GridRow> rows;
    for (const NamedRow& r : loadIndicatorGroups(m_context.db))
        rows.push_back({.values = {r.key, r.key, r.name}});
    // This blocks currentRowChanged during the re-read. Without it, refreshMembers(0) would run
    // first and lose `member`, and the members would be read twice.
    const QSignalBlocker quiet(dbgrehGrPok); // the members are read once, below
    dbgrehGrPok->reread(std::move(rows), group);
    refreshMembers(member);
}

// With no current group, the members grid is emptied.
void TfmPokaz::refreshMembers(qint64 member) {
    std::vector<GridRow> rows;
    if (const qint64 group = dbgrehGrPok->recordKey(); group > 0)
        for (const GroupMemberRow& r : loadGroupMembers(m_context.db, group))
            rows.push_back({.values = {r.key, r.kodPok, r.namePok}});
    dbgrehPokInGr->reread(std::move(rows), member);
}

// Offers only the indicators not yet in `group`, starting on `start`. Its result is used as an
// indicator key, and 0 or less is treated as nothing chosen.
qint64 TfmPokaz::pickIndicator(qint64 group, qint64 start) {
    RefsSource source;
    source.table = QStringLiteral("pokaz");
    source.select = indicatorsOutsideGroupQuery(group);
    source.shown = {{QString(col::pokaz::NamePOK), u(texts::pokaz::NameColumn), 0}};
    RefsDataset indicators(m_context.db, source);
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    return ShowRefs(u(texts::IndicatorsPickCaption), indicators, start, QString(), QStringLiteral("R"),
                    extras);
}

// There are three cases: a new indicator on the first tab, a new group when the groups grid had
// focus, and otherwise a new member picked for the current group.
void TfmPokaz::addClick() {
    if (!onGroupsPage()) {
        if (const qint64 key = EditPok(m_context, 0, m_vidPok, this); key > 0) refresh(key);
        return;
    }
    const qint64 group = dbgrehGrPok->recordKey();
    if (!m_membersFocused) {
        if (const qint64 key = addIndicatorGroup(m_context.db, m_context.prompts); key > 0) refresh(0, key);
        return;
    }
    if (group <= 0) return;
    // The key that addGroupMember returns is the new membership row, and the grid then stands on
    // it.
    if (const qint64 indicator = pickIndicator(group, 0); indicator > 0)
        refresh(0, group, addGroupMember(m_context.db, group, indicator));
}

// Editing a member replaces its indicator in place; the picker starts on the indicator the member
// holds now.
void TfmPokaz::editClick() {
    if (!onGroupsPage()) {
        const qint64 key = dbgrehPokaz->recordKey();
        if (key > 0 && EditPok(m_context, 1, key, this) > 0) refresh(key);
        return;
    }
    const qint64 group = dbgrehGrPok->recordKey();
    if (group <= 0) return;
    if (!m_membersFocused) {
        if (renameIndicatorGroup(m_context.db, m_context.prompts, group)) refresh(0, group);
        return;
    }
    const qint64 member = dbgrehPokInGr->recordKey();
    if (member <= 0) return;
    const qint64 indicator = pickIndicator(group, dbgrehPokInGr->currentValue("IndicatorKey").toLongLong());
    if (indicator <= 0) return;
    replaceGroupMember(m_context.db, member, indicator);
    refresh(0, group, member);
}

void TfmPokaz::deleteClick() {
    if (!onGroupsPage()) {
        const qint64 key = dbgrehPokaz->recordKey();
        if (key > 0 && DeletePok(m_context.db, m_context.prompts, 1, key))
            refresh(rowAfterRemoval(keysShown(dbgrehPokaz), key));
        return;
    }
    const qint64 group = dbgrehGrPok->recordKey();
    if (group <= 0) return;
    if (!m_membersFocused) {
        if (deleteIndicatorGroup(m_context.db, m_context.prompts, group))
            refresh(0, rowAfterRemoval(keysShown(dbgrehGrPok), group));
        return;
    }
    const qint64 member = dbgrehPokInGr->recordKey();
    if (member > 0 && deleteGroupMember(m_context.db, m_context.prompts, member))
        refresh(0, group, rowAfterRemoval(keysShown(dbgrehPokInGr), member));
}

// The same member stays current after the move, so repeated clicks keep moving it.
void TfmPokaz::moveMemberClick(bool up) {
    const qint64 group = dbgrehGrPok->recordKey();
    const qint64 member = dbgrehPokInGr->recordKey();
    if (group <= 0 || member <= 0) return;
    if (moveGroupMember(m_context.db, group, member, up ? MoveDirection::Up : MoveDirection::Down))
        refresh(0, group, member);
}

void ShowPokaz(const AppContext& context, QWidget* parent) {
    // Without a parent, the window opens over the active window.
    TfmPokaz window(context, IndicatorOfWorks, parent ? parent : activeWindowForDialogs());
    window.exec();
}

} // namespace zarbin

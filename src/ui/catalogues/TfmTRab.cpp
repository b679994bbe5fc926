/*
 * Shows the work types in a grid with their name, sort number, a colour sample and key, and edits
 * them through actions on a toolbar and a context menu. Each action runs through connectCommand
 * and calls a work-types function on the database. When that function reports a change, the grid
 * is re-read standing on a key. The window passes its name and the settings to ModalWindow. The
 * first refresh runs inside runCommand, like every later command.
 */
#include "ui/catalogues/TfmTRab.h"

#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/WorkTypes.h"
#include "core/db/Columns.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

TfmTRab::TfmTRab(const AppContext& context, QWidget* parent)
    : ModalWindow(parent, QStringLiteral("TfmTRab"), &context.settings), m_context(context) {
    namespace t = texts::rab;
    setWindowTitle(u(texts::WorkTypesCaption));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    // Makes one action. When a shortcut is given, the action is also added to the window with a
    // WidgetWithChildren context, so the key works anywhere inside it. Actions without a shortcut
    // are reached only from the toolbar or the menu.
    auto action = [this](const char* icon, const char* text, std::function<void()> command,
                         QKeySequence key = {}) {
        auto* a = new QAction(icon ? appIcon(QString::fromLatin1(icon)) : QIcon(), u(text), this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connectCommand(a, this, m_context.prompts, std::move(command));
        return a;
    };
    // Insert adds and Delete removes, through the window-level shortcuts set by the helper.
    tbtAdd = action(
        "add", t::Add, [this] { addClick(); }, Qt::Key_Insert);
    tbtEdit = action("edit", t::Edit, [this] { editClick(); });
    tbtDel = action(
        "delete", t::Delete, [this] { deleteClick(); }, Qt::Key_Delete);
    tbtMoveUp = action("up", t::MoveRowUp, [this] { moveClick(true); });
    tbtMoveDown = action("down", t::MoveRowDown, [this] { moveClick(false); });
    // The move actions get a tooltip text separate from their caption.
    tbtMoveUp->setToolTip(u(t::MoveUp));
    tbtMoveDown->setToolTip(u(t::MoveDown));
    // The colour and renumber actions have no icon and are not on the toolbar. F3 and Ctrl+Delete
    // still reach the colour actions without the menu.
    miSetColour = action(
        nullptr, t::SetColour, [this] { setColourClick(); }, Qt::Key_F3);
    miClearColour = action(
        nullptr, t::ClearColour, [this] { clearColourClick(); }, Qt::CTRL | Qt::Key_Delete);
    miRenumber = action(nullptr, t::Renumber, [this] { renumberClick(); });

    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    bar->addActions({tbtAdd, tbtEdit, tbtDel});
    bar->addSeparator();
    bar->addActions({tbtMoveUp, tbtMoveDown});

    m_grid = new DataGrid(this);
    // StColor has no column constant; refresh finds this column by its name.
    m_grid->setColumns({
        {.field = col::trab::NameTR, .title = u(t::TypeNameColumn), .width = 250, .minWidth = 200},
        {.field = col::trab::SortNom,
         .title = u(t::SortNomColumn),
         .width = 55,
         .format = GridFormat::Integer},
        {.field = "StColor", .title = u(t::ColourColumn), .hint = u(t::ColourHint), .width = 90},
        {.field = col::trab::KodTR, .title = u(t::KeyColumn), .width = 50, .format = GridFormat::Integer},
    });
    m_grid->setKeyField(col::trab::KodTR);
    m_grid->setFitToWidth(true);
    // Activating a row renames the work type, through the same path as the Edit action.
    connect(m_grid, &DataGrid::rowActivated, this,
            [this] { runCommand(m_context.prompts, [this] { editClick(); }); });
    QTreeView* view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu groups all eight actions with separators and is built anew for each request.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        QMenu menu(this);
        menu.addActions({tbtAdd, tbtEdit, tbtDel});
        menu.addSeparator();
        menu.addActions({tbtMoveUp, tbtMoveDown});
        menu.addSeparator();
        menu.addActions({miSetColour, miClearColour});
        menu.addSeparator();
        menu.addAction(miRenumber);
        menu.exec(view->viewport()->mapToGlobal(at));
    });

    // The close button comes from ModalWindow's helper and is placed at the right of a button row.
    bbtClose = makeCloseButton(u(t::Close));
    QHBoxLayout* buttons = buttonRowAtRight(bbtClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 4, 4);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(494, 300);
    // The first load goes through runCommand as well, using the same prompts as the actions.
    runCommand(m_context.prompts, [this] { refresh(0); });
}

void TfmTRab::refresh(qint64 key) {
    std::vector<GridRow> rows;
    // The colour column's index sizes cellTextColours, so only that cell gets the type's colour.
    // The entries before it stay default-constructed.
    const int colourColumn = m_grid->columnIndex("StColor");
    for (const WorkTypeRow& type : loadWorkTypes(m_context.db)) {
        // Every row shows the same sample text in its colour cell; only the text colour, from
        // colourOfWorkType, differs per type.
        GridRow row{.values = {type.name, type.sortNom, u(texts::ColourText), type.key}};
        row.cellTextColours.resize(size_t(colourColumn) + 1);
        row.cellTextColours[size_t(colourColumn)] = colourOfWorkType(type.colour);
        rows.push_back(std::move(row));
    }
    m_grid->reread(std::move(rows), key);
}

void TfmTRab::addClick() {
    // addWorkType's result is used as the key to stand on, and a result of 0 skips the refresh.
    if (const qint64 key = addWorkType(m_context.db, m_context.prompts)) refresh(key);
}

void TfmTRab::editClick() {
    const qint64 key = m_grid->recordKey();
    if (key > 0 && renameWorkType(m_context.db, m_context.prompts, key)) refresh(key);
}

void TfmTRab::deleteClick() {
    const qint64 key = m_grid->recordKey();
    if (key <= 0) return;
    // The shown keys are collected before the delete, so rowAfterRemoval can pick the key to stand
    // on from the old order.
    std::vector<qint64> shown;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        shown.push_back(m_grid->keyOf(row));
    if (deleteWorkType(m_context.db, m_context.prompts, key)) refresh(rowAfterRemoval(shown, key));
}

void TfmTRab::moveClick(bool up) {
    const qint64 key = m_grid->recordKey();
    // Refreshes on the same key only when moveWorkType reports that the type moved.
    if (key > 0 && moveWorkType(m_context.db, key, up ? MoveDirection::Up : MoveDirection::Down))
        refresh(key);
}

void TfmTRab::renumberClick() {
    // Renumbering is not checked for a result, and refresh is passed 0 as the key.
    renumberWorkTypes(m_context.db);
    refresh(0);
}

void TfmTRab::setColourClick() {
    const qint64 key = m_grid->recordKey();
    if (key > 0 && chooseWorkTypeColour(m_context.db, m_context.prompts, key)) refresh(key);
}

void TfmTRab::clearColourClick() {
    const qint64 key = m_grid->recordKey();
    if (key <= 0) return;
    // Clearing is not checked for a result, so the grid is refreshed whenever a type is selected.
    clearWorkTypeColour(m_context.db, key);
    refresh(key);
}

void ShowTRab(const AppContext& context, QWidget* parent) {
    // When no parent is given, activeWindowForDialogs supplies one.
    TfmTRab window(context, parent ? parent : activeWindowForDialogs());
    window.exec();
}

} // namespace zarbin

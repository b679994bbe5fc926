/*
 * Runs the print-form settings window: a tree of report kinds on the left filters an editable grid
 * of report entries on the right, and a RowSetGridBinder ties that grid to one EditableRowSet. The
 * buttons, the Ctrl+Del shortcut and both popups lead to the command methods, mostly through
 * runCommand with the context's prompts. Each command that changes data ends by calling
 * refreshReports with the key to land on. refreshReports posts pending cell edits, reloads the
 * rows for the tree's current kind and sets the controls that depend on it. The tree's current
 * item is therefore the state every command reads.
 */
#include "ui/printing/TfmRepConfig.h"

#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Columns.h"
#include "core/lists/EditableRowSet.h"
#include "core/printing/ReportRegistry.h"
#include "core/printing/SampleContext.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/GridColumnFactory.h"
#include "ui/common/Icons.h"
#include "ui/common/RowSetGridBinder.h"
#include "ui/printing/DesignerRun.h"
#include "ui/printing/DesignerWindow.h"
#include "ui/printing/RepConfigTexts.h"
#include "ui/printing/TfmEditREP.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarbin {

namespace t = printing::texts;

namespace {

// Tree items keep their report kind code under this role; the root holds 0, which stands for all
// kinds.
constexpr int KindRole = Qt::UserRole;

// The kind column's pick list, in the tree's order.
std::vector<std::pair<QVariant, QString>> kindChoices() {
    // Pairs each kind's code with its list name, so the kind column shows a name for the stored
    // number.
    std::vector<std::pair<QVariant, QString>> choices;
    for (const auto& kind : t::ReportKinds)
        choices.emplace_back(kind.code, u(kind.listName));
    return choices;
}

// A narrow tick-box column, 28 px wide, with no title text; its meaning lives in the tooltip hint,
// and the callers give it a title icon.
GridColumn checkWithHint(const QString& field, const char* hint) {
    GridColumn c = checkColumn(field, QString(), 28);
    c.hint = u(hint);
    return c;
}

// Buttons have autoDefault off, so Enter pressed in the dialog does not click whichever button
// last had focus.
QPushButton* button(QWidget* parent, const char* icon, const QString& text, const QString& hint = {}) {
    auto* b = new QPushButton(appIcon(icon), text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The later steps depend on the order of construction. The tree starts with its root current. The
// row set is opened before the binder takes its columns. The popups are built last, after the
// buttons they click.
TfmRepConfig::TfmRepConfig(const AppContext& context, QWidget* parent)
    : ModalWindow(parent, "TfmRepConfig", &context.settings), m_context(context) {
    setWindowTitle(u(t::RepConfigCaption));
    resize(940, 480);

    trvReports = new QTreeWidget(this);
    trvReports->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(trvReports, {u(t::TreeRoot)});
    root->setData(0, KindRole, 0);
    for (const auto& kind : t::ReportKinds)
        (new QTreeWidgetItem(root, {u(kind.treeName)}))->setData(0, KindRole, kind.code);
    trvReports->expandAll();
    // The root starts current, so the first load shows the entries of every kind, with the kind
    // column visible.
    trvReports->setCurrentItem(root);

    // The row set is owned here through unique_ptr; the binder and the widgets are Qt children of
    // the window and are destroyed with it.
    m_rows = std::make_unique<EditableRowSet>(context.db, reportListSource());
    grReports = new DataGrid(this);
    grReports->setEditable(true);
    grReports->setFitToWidth(true);
    m_rows->open(); // the columns are matched to the fields it reads
    m_binder = new RowSetGridBinder(*m_rows, *grReports, context.prompts, this);
    // The kind is stored as an integer but edited through the pick list, and it is left-aligned
    // because it shows names.
    GridColumn kind = integerColumn(col::reports::TipREP, u(t::ColKind), 95);
    kind.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    kind.choices = kindChoices();
    GridColumn hide = checkWithHint(col::reports::HideRep, t::HintHide);
    hide.title = "С";
    GridColumn printNow = checkWithHint(col::reports::PrintNow, t::HintPrintNow);
    printNow.titleIcon = appIcon("print");
    GridColumn test = checkWithHint(col::reports::Test, t::HintTest);
    test.titleIcon = appIcon("find");
    hide.titleIcon = appIcon("archive");
    hide.title.clear();
    GridColumn copies = integerColumn(col::reports::CopiesREP, u(t::ColCopies), 50);
    copies.hint = u(t::HintCopies);
    m_binder->setColumns({keyColumn(col::reports::KodREP),
                          textColumn(col::reports::NameREP, u(t::ColName), 270), kind, hide, printNow, test,
                          integerColumn(col::reports::SortREP, u(t::ColSort), 50),
                          textColumn(col::reports::FileNameREP, u(t::ColFile), 150), copies,
                          keyColumn(col::reports::KodRegiona)},
                         false);
    // A cell typed or a box ticked is written at once, not when the row is left.
    connect(grReports, &DataGrid::cellEdited, this, [this] { m_binder->postPending(); });
    // Activating a row opens the same edit as the Fix button, run through runCommand like the
    // other commands.
    connect(grReports, &DataGrid::rowActivated, this,
            [this] { runCommand(m_context.prompts, [this] { editReport(); }); });

    btAdd = button(this, "add", u(t::Add));
    btEdit = button(this, "edit", u(t::Fix));
    btDel = button(this, "delete", u(t::Remove));
    btMoveUp = button(this, "up", QString(), u(t::MoveUp));
    btMoveDown = button(this, "down", QString(), u(t::MoveDown));
    bbtDisigner = button(this, "edit", u(t::DesignerButton));
    connect(bbtDisigner, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { openDesignerOnEntry(); }); });
    bbtClose = button(this, "close", u(t::Close));
    connect(btAdd, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { addReport(); }); });
    connect(btEdit, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { editReport(); }); });
    connect(btDel, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { deleteReport(); }); });
    connect(btMoveUp, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { moveUp(); }); });
    connect(btMoveDown, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { moveDown(); }); });
    connect(bbtClose, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+Del in the list deletes the entry after the same question as "Удалить"; while a cell is
    // being typed the editor keeps the key for itself.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grReports->view(), nullptr,
                                    nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut clicks the Remove button, so deletion goes through deleteReport and its
    // question exactly as a click would.
    connect(deleteKey, &QShortcut::activated, btDel, &QPushButton::click);

    // The grid's popup.
    QTreeView* view = grReports->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each popup action clicks the matching button, so the menu and the buttons share one path.
    // The move items copy the buttons' enabled state, which refreshReports sets from the kind.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        // The menu lives on the stack and exec blocks until it closes.
        QMenu menu(this);
        menu.addAction(appIcon("add"), u(t::Add), btAdd, &QPushButton::click);
        menu.addAction(appIcon("edit"), u(t::Change), btEdit, &QPushButton::click);
        menu.addAction(appIcon("delete"), u(t::Remove), btDel, &QPushButton::click);
        menu.addAction(appIcon("up"), u(t::MoveUp), btMoveUp, &QPushButton::click)
            ->setEnabled(btMoveUp->isEnabled());
        menu.addAction(appIcon("down"), u(t::MoveDown), btMoveDown, &QPushButton::click)
            ->setEnabled(btMoveDown->isEnabled());
        menu.addAction(u(t::Designer), bbtDisigner, &QPushButton::click);
        menu.exec(view->viewport()->mapToGlobal(at));
    });
    // The tree's popup.
    trvReports->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvReports, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(u(t::ShowKindCode), this, &TfmRepConfig::showKindCode);
        QAction* renumber = menu.addAction(u(t::RenumberReports), this, [this] {
            runCommand(m_context.prompts, [this] { renumberKind(); });
        });
        // Renumbering needs a real kind, so the item is disabled under the root (kind 0);
        // renumberKind checks this again.
        renumber->setEnabled(selectedKind() > 0);
        menu.exec(trvReports->viewport()->mapToGlobal(at));
    });
    // Double-clicking a kind shows its code, the same as the popup's first item.
    connect(trvReports, &QTreeWidget::itemDoubleClicked, this, &TfmRepConfig::showKindCode);
    // Choosing another kind reloads with key 0, which makes refreshReports try to stay on the
    // current entry.
    connect(trvReports, &QTreeWidget::currentItemChanged, this, [this] { refreshReports(0); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(trvReports);
    splitter->addWidget(grReports);
    splitter->setStretchFactor(1, 1);
    // Starting widths are 170 px for the tree and the rest for the grid; only the grid grows with
    // the window.
    splitter->setSizes({170, 730});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btAdd, btEdit, btDel, btMoveUp, btMoveDown, bbtDisigner})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(bbtClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // The row set is already open, so this first call takes the refresh path with the root's kind
    // 0 and also sets the kind column and the move buttons.
    refreshReports(0);
}

// Defined here, where EditableRowSet is a complete type, so the unique_ptr can delete it.
TfmRepConfig::~TfmRepConfig() = default;

// Also returns 0 when no item is current, so callers treat that case like the root.
int TfmRepConfig::selectedKind() const {
    const QTreeWidgetItem* item = trvReports->currentItem();
    return item ? item->data(0, KindRole).toInt() : 0;
}

// Kind 0 selects the root, and any other kind selects the matching child. An unknown kind leaves
// the selection as it was. A changed current item reloads the list through currentItemChanged.
void TfmRepConfig::selectKind(int kind) {
    QTreeWidgetItem* root = trvReports->topLevelItem(0);
    if (kind == 0) return trvReports->setCurrentItem(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, KindRole).toInt() == kind) trvReports->setCurrentItem(root->child(i));
}

void TfmRepConfig::refreshReports(qint64 kodRep) {
    // A cell still being typed, or a row not yet posted, is written first so the reload cannot
    // drop it.
    if (m_binder->isEditingCell() || m_rows->state() != EditableRowSet::State::Browse)
        m_binder->postPending();
    // The key to land on is kodRep, else the current row's key, else none. For example, kodRep 0
    // with entry 17 current gives 17.
    const qint64 key = kodRep ? kodRep : (m_rows->isOpen() ? m_rows->currentKey() : 0);
    const int kind = selectedKind();
    // The selected kind fills both query parameters: kind 3 gives {3, 3} and the root gives {0,
    // 0}.
    m_rows->setQueryParams({kind, kind});
    if (m_rows->isOpen())
        m_rows->refresh(key);
    else
        m_rows->open();
    if (key) m_rows->locate(key);
    // Under one kind every row has the same kind, so that column shows only under the root. Moves
    // likewise need a kind, which matches the check in move().
    grReports->setColumnVisible(col::reports::TipREP, kind == 0);
    btMoveUp->setEnabled(kind > 0);
    btMoveDown->setEnabled(kind > 0);
}

void TfmRepConfig::addReport() {
    // With the root selected there is no kind to take: a new entry is an estimate's.
    const int kind = selectedKind() > 0 ? selectedKind() : 1;
    // A non-zero key from EditReport reloads the list onto that entry; 0 leaves the list as it is.
    if (const qint64 key = EditReport(m_context, EditMode::New, kind, this)) refreshReports(key);
}

void TfmRepConfig::editReport() {
    const qint64 key = m_rows->currentKey();
    // Nothing opens without a current row. The list reloads, staying on the edited entry, only
    // when EditReport returns a positive value.
    if (key && EditReport(m_context, EditMode::Existing, key, this) > 0) refreshReports(key);
}

void TfmRepConfig::deleteReport() {
    // The row and key are taken before deleting, because the reload afterwards moves the current
    // row.
    const int row = m_rows->current();
    const qint64 key = m_rows->currentKey();
    // A false result from DeleteReport leaves the list untouched.
    if (!key || !DeleteReport(m_context.db, m_context.prompts, key)) return;
    // On the entry that now stands where the deleted one stood.
    const qint64 stay = readReportEntry(m_context.db, key)
                            ? key
                            : m_rows->keyOf(row + 1 < m_rows->rowCount() ? row + 1 : row - 1);
    // If the entry still reads back, the list stays on it. Otherwise, deleting row 2 of 5 lands on
    // row 3's key, which becomes row 2 after the reload. Deleting the last row, 4 of 5, lands on
    // row 3.
    refreshReports(stay);
}

// Moves only within a kind and only with a current row. When moveReport reports a change, it
// reloads on the same key so the selection follows the moved entry.
void TfmRepConfig::move(bool up) {
    const qint64 key = m_rows->currentKey();
    if (selectedKind() <= 0 || !key) return;
    if (moveReport(m_context.db, key, up ? MoveDirection::Up : MoveDirection::Down)) refreshReports(key);
}

void TfmRepConfig::moveUp() {
    move(true);
}
void TfmRepConfig::moveDown() {
    move(false);
}

// Under the root there is no kind to renumber. The reload with 0 keeps the current entry.
void TfmRepConfig::renumberKind() {
    if (selectedKind() <= 0) return;
    renumberReports(m_context.db, selectedKind());
    refreshReports(0);
}

void TfmRepConfig::openDesignerOnEntry() {
    const qint64 key = m_rows->currentKey();
    if (!key) return;
    // Pending edits are posted first so the designer reads the entry as it was typed in the grid.
    m_binder->postPending();
    // The kind comes from the stored entry, not from the grid; a missing entry falls back to a
    // default-made ReportEntry's tipRep. The preview context is built for that kind.
    const int kind = readReportEntry(m_context.db, key).value_or(ReportEntry{}).tipRep;
    openDesigner(m_context, key, printing::sampleContext(m_context.db, kind));
}

// Shows the selected kind's number: 0 under the root or when no item is current.
void TfmRepConfig::showKindCode() {
    m_context.prompts.information(QString::number(selectedKind()));
}

// Posts any pending edit and never refuses to close.
bool TfmRepConfig::canClose(int) {
    m_binder->postPending();
    return true;
}

// Runs the window modally over the active window; the window is destroyed when exec returns.
void ShowRepConfig(const AppContext& context) {
    TfmRepConfig window(context, activeWindowForDialogs());
    window.exec();
}

} // namespace zarbin

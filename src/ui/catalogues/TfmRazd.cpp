/*
 * Shows the sections of one estimate in a grid, either for editing them or for picking one, as set
 * by Mode. The toolbar, the context menu and row activation all route through the same click
 * methods. These call EditRazd, DeleteRazd or moveSection, then reread the grid standing on a key.
 * In Pick mode, Choose and Cancel replace Close, and activating a row accepts the dialog so
 * SelectRazd can read the grid's current key. Each reread updates the row count in the status bar.
 */
#include "ui/catalogues/TfmRazd.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Contractors.h"
#include "core/catalogues/Sections.h"
#include "core/db/Columns.h"
#include "core/lists/ListTexts.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace {

// Turns a UTF-8 literal, such as the Russian captions below, into a QString.
QString t(const char* text) {
    return QString::fromUtf8(text);
}

// The key column's name, used both as the hidden first column and as the grid's key field.
const QString KeyField = QString(col::razd::KodRAZD);

} // namespace

TfmRazd::TfmRazd(const AppContext& context, qint64 kodSmeta, Mode mode, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_kodSmeta(kodSmeta), m_mode(mode) {
    const bool pick = mode == Mode::Pick;
    setWindowTitle(pick ? texts::razd::PickerCaption : texts::razd::WindowCaption);
    // Dialog flags with a maximize button, so the window can be enlarged.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(16, 16));
    // Wraps connectCommand, so that each action runs its handler with m_context.prompts.
    auto command = [this](QAction* action, std::function<void()> run) {
        connectCommand(action, this, m_context.prompts, std::move(run));
    };
    tbtAdd = toolBar->addAction(appIcon("add"), t(texts::Add));
    tbtEdit = toolBar->addAction(appIcon("edit"), t(texts::Change));
    tbtDel = toolBar->addAction(appIcon("delete"), t(texts::Remove));
    toolBar->addSeparator();
    tbtMoveUp = toolBar->addAction(appIcon("up"), t("Переместить вверх"));
    tbtMoveDown = toolBar->addAction(appIcon("down"), t("Переместить вниз"));
    toolBar->addSeparator();
    tbtOk = toolBar->addAction(appIcon("select"), t(texts::Choose));
    tbtCancel = toolBar->addAction(appIcon("cancel"), t(texts::Cancel));
    tbtClose = toolBar->addAction(appIcon("close"), t(texts::Close));
    // Moving keeps to icons with hints, so that the choosing buttons keep their captions.
    for (QAction* a : {tbtMoveUp, tbtMoveDown})
        if (auto* b = qobject_cast<QToolButton*>(toolBar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    command(tbtAdd, [this] { tbtAddClick(); });
    command(tbtEdit, [this] { tbtEditClick(); });
    command(tbtDel, [this] { tbtDelClick(); });
    command(tbtMoveUp, [this] { move(true); });
    command(tbtMoveDown, [this] { move(false); });
    // Choose accepts, while Cancel and Close both reject. Only the actions that match the mode are
    // made visible below.
    connect(tbtOk, &QAction::triggered, this, &QDialog::accept);
    connect(tbtCancel, &QAction::triggered, this, &QDialog::reject);
    connect(tbtClose, &QAction::triggered, this, &QDialog::reject);
    tbtOk->setVisible(pick);
    tbtCancel->setVisible(pick);
    tbtClose->setVisible(!pick);

    m_grid = new DataGrid(this);
    // SumPay has no column constant. Its cell gets the section's sumPay, or stays empty when that
    // has no value.
    m_grid->setColumns({
        {.field = KeyField, .visible = false, .format = GridFormat::Integer},
        {.field = col::razd::NomerRAZD, .title = t("Номер"), .width = 70, .format = GridFormat::Integer},
        {.field = col::razd::NameRAZD, .title = t("Наименование"), .width = 380, .format = GridFormat::Text},
        {.field = "SumPay", .title = t("Сумма"), .width = 87, .format = GridFormat::Money},
    });
    m_grid->setKeyField(KeyField);
    m_grid->setFitToWidth(true);
    connect(m_grid, &DataGrid::rowActivated, this,
            [this](int) { runCommand(m_context.prompts, [this] { gridRowActivated(); }); });

    // The popup actions repeat the toolbar commands. Insert and Delete are attached to the grid
    // with a WidgetWithChildren context, so the keys work while focus is in the grid or its view.
    auto* popAdd = new QAction(appIcon("add"), t(texts::Add), this);
    auto* popEdit = new QAction(appIcon("edit"), t(texts::Change), this);
    auto* popDel = new QAction(appIcon("delete"), t(texts::Remove), this);
    popAdd->setShortcut(Qt::Key_Insert);
    popDel->setShortcut(Qt::Key_Delete);
    for (QAction* a : {popAdd, popDel}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(a);
    }
    command(popAdd, [this] { tbtAddClick(); });
    command(popEdit, [this] { tbtEditClick(); });
    command(popDel, [this] { tbtDelClick(); });
    QTreeView* view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A fresh menu is built on each request and shown at the click point, mapped from the view's
    // viewport to the screen.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view, popAdd, popEdit, popDel](const QPoint& at) {
                QMenu menu(this);
                menu.addActions({popAdd, popEdit, popDel});
                menu.exec(view->viewport()->mapToGlobal(at));
            });

    auto* statusBar = new QStatusBar(this);
    m_status = new QLabel(statusBar);
    statusBar->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);
    resize(598, 400);
    // The first reread happens here, before SelectRazd positions the grid.
    reread();
    m_grid->setFocus();
}

QString TfmRazd::statusText() const {
    return m_status->text();
}

void TfmRazd::reread(qint64 key) {
    // A key of 0 or below keeps the row the grid currently stands on.
    if (key <= 0) key = m_grid->currentKey();
    std::vector<GridRow> rows;
    for (const SectionRow& s : listSections(m_context.db, m_kodSmeta))
        rows.push_back(
            {{s.kodRazd, s.nomer, s.name, s.sumPay ? QVariant(s.sumPay->toDouble()) : QVariant()}});
    // The count is taken before rows is moved into the grid.
    const qint64 count = qint64(rows.size());
    m_grid->reread(std::move(rows), key);
    // If the grid ends up with rows but no current row, the first row becomes current.
    if (m_grid->currentRow() < 0 && m_grid->rowCount() > 0) m_grid->setCurrentRow(0);
    m_status->setText(rowCountText(count));
}

void TfmRazd::gridRowActivated() {
    // With no current row, activation does nothing in either mode.
    if (m_grid->currentRow() < 0) return;
    if (m_mode == Mode::Pick)
        accept();
    else
        tbtEditClick();
}

void TfmRazd::tbtAddClick() {
    // New sections belong to the estimate the window shows (provisional while it is not saved).
    const qint64 key = EditRazd(m_context, EditMode::New, m_kodSmeta, m_kodSmeta, this);
    if (key > 0) reread(key);
}

void TfmRazd::tbtEditClick() {
    const qint64 current = m_grid->currentKey();
    // Rereads only when a section is current and EditRazd returns a key above 0.
    if (current > 0 && EditRazd(m_context, EditMode::Existing, current, m_kodSmeta, this) > 0)
        reread(current);
}

void TfmRazd::tbtDelClick() {
    const int row = m_grid->currentRow();
    const qint64 current = m_grid->currentKey();
    if (current <= 0) return;
    // The neighbour's key is read while the row to delete is still in the grid. DeleteRazd handles
    // the prompt, and reread runs only when it returns true.
    const qint64 neighbour = m_grid->keyOf(m_grid->neighbourRow(row));
    if (DeleteRazd(m_context.db, m_context.prompts, current)) reread(neighbour);
}

void TfmRazd::move(bool up) {
    const qint64 current = m_grid->currentKey();
    // moveSection is given the estimate and the direction. On success, the grid rereads and stays
    // on the moved section.
    if (current > 0 &&
        moveSection(m_context.db, m_kodSmeta, current, up ? MoveDirection::Up : MoveDirection::Down))
        reread(current);
}

void ShowRazd(const AppContext& context, qint64 kodSmeta) {
    // activeWindowForDialogs supplies the parent window.
    TfmRazd window(context, kodSmeta, TfmRazd::Mode::Edit, activeWindowForDialogs());
    window.exec();
}

qint64 SelectRazd(const AppContext& context, qint64 kodSmeta, qint64 code) {
    TfmRazd window(context, kodSmeta, TfmRazd::Mode::Pick, activeWindowForDialogs());
    // The constructor has already filled the grid. With a code of 0 or below, or one that locate
    // cannot find, the first row becomes current.
    if (code <= 0 || !window.grid()->locate(code)) window.grid()->setCurrentRow(0);
    // Rejecting returns 0. Otherwise the grid's current key is the chosen section.
    if (window.exec() != QDialog::Accepted) return 0;
    return window.grid()->currentKey();
}

} // namespace zarbin

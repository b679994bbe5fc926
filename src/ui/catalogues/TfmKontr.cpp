/*
 * Shows the contractors in a DataGrid, either for browsing them or, in Pick mode, for choosing
 * one. The filter menu and the archive switch lead to applyFilter, which writes m_filter, fills
 * the first two status panels and calls reread. reread loads the rows in GridFields order, stands
 * on a key and shows the row count. The toolbar and pop-up actions open the edit card, delete or
 * restore a contractor, or offer the reports, and they re-read the list after a change. An event
 * filter on the grid's viewport flags double clicks, so rowActivated can tell a double click from
 * Enter.
 */
#include "ui/catalogues/TfmKontr.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/ContractorCard.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/lists/ListTexts.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/printing/ReportMenu.h"

#include <QActionGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace {

// Turns a UTF-8 literal into a QString.
QString t(const char* text) {
    return QString::fromUtf8(text);
}

const QString KeyField = QString(col::kontr::KodKONTR);
const QString ArhField = QString(col::kontr::Arh);
// The order must match the column list built in the constructor, since reread fills row values by
// position; index 1 is the archive flag.
const char* const GridFields[] = {col::kontr::KodKONTR, col::kontr::Arh,   col::kontr::NameKONTR,
                                  col::kontr::Telefon,  col::kontr::EMail, col::kontr::PochtAdtres,
                                  col::kontr::Fax,      col::kontr::INN};

} // namespace

TfmKontr::TfmKontr(const AppContext& context, Mode mode, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_mode(mode) {
    const bool pick = mode == Mode::Pick;
    setWindowTitle(pick ? texts::kontr::PickerCaption : texts::kontr::WindowCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    // Each command runs through connectCommand with the prompts, so a failure is reported there
    // instead of escaping the slot.
    auto command = [this](QAction* action, void (TfmKontr::*slot)()) {
        connectCommand(action, this, m_context.prompts, [this, slot] { (this->*slot)(); });
    };
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    tbtAdd = m_toolBar->addAction(appIcon("add"), t(texts::Add));
    tbtEdit = m_toolBar->addAction(appIcon("edit"), t(texts::Change));
    tbtDel = m_toolBar->addAction(appIcon("delete"), t(texts::Remove));
    sepAfterDel = m_toolBar->addSeparator();
    tbtFilter = m_toolBar->addAction(appIcon("find"), t("Установить отбор"));
    tbtPrint = m_toolBar->addAction(appIcon("print"), t(texts::Print));
    sepBeforeOk = m_toolBar->addSeparator();
    tbtOk = m_toolBar->addAction(appIcon("select"), t(texts::Choose));
    tbtCancel = m_toolBar->addAction(appIcon("cancel"), t(texts::Cancel));
    tbtClose = m_toolBar->addAction(appIcon("close"), t(texts::Close));
    command(tbtAdd, &TfmKontr::tbtAddClick);
    command(tbtEdit, &TfmKontr::tbtEditClick);
    command(tbtDel, &TfmKontr::tbtDelClick);
    command(tbtPrint, &TfmKontr::tbtPrintClick);
    connect(tbtOk, &QAction::triggered, this, &QDialog::accept);
    connect(tbtCancel, &QAction::triggered, this, &QDialog::reject);
    connect(tbtClose, &QAction::triggered, this, &QDialog::reject);

    // The filter menu.
    auto* filterMenu = new QMenu(this);
    // `top` makes "all" and "by type" exclusive, and `kinds` does the same for organisations and
    // persons. Organisations start checked, so a later switch to "by type" starts from them.
    auto* top = new QActionGroup(this);
    actAll = filterMenu->addAction(t("Все"));
    actByType = filterMenu->addAction(t("По типу"));
    auto* byType = new QMenu(this);
    actOrganisations = byType->addAction(t("Организации"));
    actPersons = byType->addAction(t("Физ. лица"));
    actByType->setMenu(byType);
    auto* kinds = new QActionGroup(this);
    for (QAction* a : {actAll, actByType}) {
        a->setCheckable(true);
        top->addAction(a);
    }
    for (QAction* a : {actOrganisations, actPersons}) {
        a->setCheckable(true);
        kinds->addAction(a);
    }
    actAll->setChecked(true);
    actOrganisations->setChecked(true);
    filterMenu->addSeparator();
    actArchive = filterMenu->addAction(t("Архивные"));
    actArchive->setCheckable(true);
    tbtFilter->setMenu(filterMenu);
    // InstantPopup makes a click open the menu at once; tbtFilter itself has no command connected.
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(tbtFilter)))
        button->setPopupMode(QToolButton::InstantPopup);
    connect(actAll, &QAction::triggered, this,
            [this] { runCommand(m_context.prompts, [this] { applyFilter(); }); });
    // Choosing a kind also checks "by type", so applyFilter stops treating the filter as "all".
    for (QAction* a : {actOrganisations, actPersons})
        connect(a, &QAction::triggered, this, [this] {
            actByType->setChecked(true);
            runCommand(m_context.prompts, [this] { applyFilter(); });
        });
    // toggled also fires when the check is changed from code, so the grid and the status panel
    // follow any change of actArchive.
    connect(actArchive, &QAction::toggled, this,
            [this](bool on) { runCommand(m_context.prompts, [this, on] { setArchiveView(on); }); });

    m_grid = new DataGrid(this);
    std::vector<GridColumn> columns = {
        {.field = KeyField, .visible = false, .format = GridFormat::Integer},
        {.field = ArhField,
         .title = t("Арх."),
         .hint = t("Архивные записи"),
         .width = 40,
         .visible = false,
         .kind = GridColumnKind::CheckBox},
        {.field = col::kontr::NameKONTR, .title = t("Наименование"), .width = 300},
        {.field = col::kontr::Telefon, .title = t("Телефон"), .width = 110},
        {.field = col::kontr::EMail, .title = t("Емаил"), .width = 130},
        {.field = col::kontr::PochtAdtres, .title = t("Адрес"), .width = 200},
        {.field = col::kontr::Fax, .title = t("Факс"), .width = 100},
        {.field = col::kontr::INN, .title = t("ИНН"), .width = 100},
    };
    // Only the Text-kind columns are touched: the key gets the Integer format and the others Text,
    // while the archive check box keeps its own kind.
    for (GridColumn& c : columns)
        if (c.kind == GridColumnKind::Text)
            c.format = c.field == KeyField ? GridFormat::Integer : GridFormat::Text;
    m_grid->setColumns(std::move(columns));
    m_grid->setKeyField(KeyField);
    m_grid->setFitToWidth(true);
    // One frozen column, the hidden key; setArchiveView raises this to two when the archive column
    // is shown.
    m_grid->setFrozenColumns(1);
    // Double-click events arrive at the viewport, not at the tree view itself, so the filter goes
    // there.
    m_grid->view()->viewport()->installEventFilter(this);
    // The flag is read and cleared before the command runs, so a later Enter on a row is not taken
    // for a double click.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) {
        const bool doubleClick = m_doubleClick;
        m_doubleClick = false;
        runCommand(m_context.prompts, [this, doubleClick] { gridRowActivated(doubleClick); });
    });

    // The pop-up menu, with its keys.
    popAdd = new QAction(appIcon("add"), t(texts::Add), this);
    popEdit = new QAction(appIcon("edit"), t(texts::Change), this);
    popDel = new QAction(appIcon("delete"), t(texts::Remove), this);
    popRestore = new QAction(appIcon("restore"), t("Восстановить из архива"), this);
    popAdd->setShortcut(Qt::Key_Insert);
    popDel->setShortcut(Qt::Key_Delete);
    // Only Add and Delete get keys. They are added to the grid with a widget-with-children
    // context, so Insert and Delete work while focus is in the grid.
    for (QAction* a : {popAdd, popDel}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(a);
    }
    command(popAdd, &TfmKontr::tbtAddClick);
    command(popEdit, &TfmKontr::tbtEditClick);
    command(popDel, &TfmKontr::tbtDelClick);
    command(popRestore, &TfmKontr::restoreClick);
    m_popup = new QMenu(this);
    m_popup->addActions({popAdd, popEdit, popDel, popRestore});
    QTreeView* view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // popupMenu() is asked each time, so the restore item follows the row under the cursor at that
    // moment.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { popupMenu()->exec(view->viewport()->mapToGlobal(at)); });

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    // Minimum widths of the filter, archive and row-count panels; only the last panel stretches.
    const int widths[3] = {150, 250, 100};
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(statusBar);
        m_status[i]->setMinimumWidth(widths[i]);
        statusBar->addWidget(m_status[i], i == 2 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);

    // The picker hides closing, printing and two columns, and keeps Choose and Cancel; browsing
    // hides those two instead.
    if (pick) {
        tbtClose->setVisible(false);
        tbtPrint->setVisible(false);
        sepAfterDel->setVisible(false);
        m_grid->setColumnVisible(col::kontr::EMail, false);
        m_grid->setColumnVisible(col::kontr::Fax, false);
        // The narrower picker keeps the captions of its choosing buttons: the filter shows its icon.
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(tbtFilter)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tbtFilter->setToolTip(tbtFilter->text());
        resize(605, 627);
    } else {
        tbtOk->setVisible(false);
        tbtCancel->setVisible(false);
        resize(818, 627);
    }
    // This comes last because applyFilter needs the status labels and the grid.
    applyFilter();
    m_grid->setFocus();
}

// `panel` indexes m_status directly.
QString TfmKontr::statusText(int panel) const {
    return m_status[panel]->text();
}

// Reads only the menu's check states. "All" wins over any kind, and otherwise persons or
// organisations are chosen by actPersons.
void TfmKontr::applyFilter() {
    m_filter.archive = actArchive->isChecked();
    if (actAll->isChecked())
        m_filter.kind = KontrFilter::Kind::All;
    else
        m_filter.kind =
            actPersons->isChecked() ? KontrFilter::Kind::Persons : KontrFilter::Kind::Organisations;
    m_status[0]->setText(m_filter.filterText());
    m_status[1]->setText(m_filter.archiveText());
    reread();
}

// Shows the archive column and freezes it together with the key column, then re-reads with the
// archive flag from actArchive.
void TfmKontr::setArchiveView(bool on) {
    m_grid->setColumnVisible(ArhField, on);
    m_grid->setFrozenColumns(on ? 2 : 1);
    applyFilter();
}

// A key of 0 or less means "stay on the current contractor". If the grid cannot stand on the key,
// it falls back to the first row when there are rows.
void TfmKontr::reread(qint64 key) {
    if (key <= 0) key = m_grid->currentKey();
    std::vector<GridRow> rows;
    for (const QVariantMap& r : listKontr(m_context.db, m_filter)) {
        GridRow row;
        for (const char* field : GridFields)
            row.values.push_back(r.value(QString::fromLatin1(field)));
        // The archive value is turned into a bool so that the check-box column shows it.
        row.values[1] = row.values[1].toBool();
        rows.push_back(std::move(row));
    }
    const qint64 count = qint64(rows.size());
    // The count is taken before the rows are moved into the grid.
    m_grid->reread(std::move(rows), key);
    if (m_grid->currentRow() < 0 && m_grid->rowCount() > 0) m_grid->setCurrentRow(0);
    m_status[2]->setText(rowCountText(count));
}

// False when no row is current, so the restore item stays hidden on an empty grid.
bool TfmKontr::currentArchived() const {
    return m_grid->currentRow() >= 0 && m_grid->currentValue(ArhField).toBool();
}

QMenu* TfmKontr::popupMenu() {
    popRestore->setVisible(currentArchived());
    return m_popup;
}

// Only sets a flag and always passes the event on, so the grid still handles the double click
// itself.
bool TfmKontr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick)
        m_doubleClick = true;
    return ModalWindow::eventFilter(watched, event);
}

// In the picker a double click chooses; in browsing, and for Enter in the picker, the row is
// edited.
void TfmKontr::gridRowActivated(bool doubleClick) {
    if (m_grid->currentRow() < 0) return;
    if (m_mode == Mode::Pick && doubleClick)
        accept();
    else
        tbtEditClick();
}

void TfmKontr::tbtAddClick() {
    // A positive result is the saved contractor's key, and the list is re-read standing on it.
    const qint64 key = EditKontr(m_context, EditMode::New, 0, this);
    if (key > 0) reread(key);
}

void TfmKontr::tbtEditClick() {
    const qint64 current = m_grid->currentKey();
    if (current <= 0) return;
    if (EditKontr(m_context, EditMode::Existing, current, this) > 0) reread(current);
}

// The row and key are taken before deleting, because the neighbour is worked out from the list as
// it was shown.
void TfmKontr::tbtDelClick() {
    const int row = m_grid->currentRow();
    const qint64 current = m_grid->currentKey();
    if (current <= 0) return;
    if (!DeleteKontr(m_context.db, m_context.prompts, DeleteMode::Delete, current)) return;
    // Archived and still shown (archive view on): stay on it; otherwise on its neighbour.
    const qint64 neighbour = m_grid->keyOf(m_grid->neighbourRow(row));
    reread(current);
    // If the contractor is gone from the list (archive view off), or the grid cannot find it, the
    // list is re-read standing on the neighbour instead.
    if (m_grid->currentKey() != current || !m_grid->locate(current)) reread(neighbour);
}

// Restores the current contractor and re-reads the list standing on it; with no current row
// nothing happens.
void TfmKontr::restoreClick() {
    const qint64 current = m_grid->currentKey();
    if (current > 0 && DeleteKontr(m_context.db, m_context.prompts, DeleteMode::Restore, current))
        reread(current);
}

// Passes the contractor place, so the menu offers only the reports for that place.
void TfmKontr::buildReportMenu(QMenu& menu) {
    printing::PrintContext where;
    where.place = printing::PrintContext::Place::Contractors;
    fillReportMenu(menu, m_context, printing::KindKontr, where);
}

void TfmKontr::tbtPrintClick() {
    QMenu menu(this);
    buildReportMenu(menu);
    popUpReportMenu(menu, m_context.prompts);
}

void ShowKontr(const AppContext& context) {
    // The window opens over whatever window is active when it is called.
    TfmKontr window(context, TfmKontr::Mode::Browse, activeWindowForDialogs());
    window.exec();
}

qint64 SelectKontr(const AppContext& context, qint64 code) {
    TfmKontr window(context, TfmKontr::Mode::Pick, activeWindowForDialogs());
    // When `code` is 0 or less, or not in the list, the picker starts on the first row.
    if (code <= 0 || !window.grid()->locate(code)) window.grid()->setCurrentRow(0);
    // Cancel or Close gives 0; otherwise the result is the key of the row that is current on
    // accept.
    if (window.exec() != QDialog::Accepted) return 0;
    return window.grid()->currentKey();
}

} // namespace zarbin

/*
 * Shows a RefsDataset as a modal list window: a toolbar whose buttons follow RefsLayout, a
 * DataGrid kept in step with the dataset by a RowSetGridBinder, an optional close button and a
 * status line with the row count. The window's actions only forward to the binder or end the
 * dialog, and the binder's changed signal refreshes the count. ShowRefs drives one call: it opens
 * the dataset, builds and sizes the window, applies the filter, picks the starting row, shows the
 * rows, runs the dialog and returns the chosen row's key. It then clears the filter and restores
 * the dataset's open state.
 */
#include "ui/common/TfmRefs.h"
#include "core/base/Text.h"

#include "ui/common/DataGrid.h"
#include "ui/common/GridColumnFactory.h"
#include "ui/common/Icons.h"
#include "ui/common/RowSetGridBinder.h"
#include "ui/common/WidgetPrompts.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

TfmRefs::TfmRefs(const QString& caption, RefsDataset& dataset, const RefsOptions& options,
                 const RefsExtras& extras)
    : ModalWindow(extras.parent), m_dataset(dataset), m_options(options), m_layout(refsLayout(options)),
      m_extras(extras) {
    setWindowTitle(caption);
    // The caller's prompts are used when given, otherwise a WidgetPrompts owned by the window;
    // m_prompts must be set here, before the binder takes a reference to it.
    if (extras.prompts) {
        m_prompts = extras.prompts;
    } else {
        m_ownPrompts = std::make_unique<WidgetPrompts>(this);
        m_prompts = m_ownPrompts.get();
    }

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    tbtAdd = m_toolBar->addAction(appIcon("add"), u(texts::Add), this, &TfmRefs::tbtAddClick);
    tbtEdit = m_toolBar->addAction(appIcon("edit"), u(texts::Change), this, &TfmRefs::tbtEditClick);
    tbtDel = m_toolBar->addAction(appIcon("delete"), u(texts::Remove), this, &TfmRefs::tbtDelClick);
    tbtSelect = m_toolBar->addAction(appIcon("select"), u(texts::Choose), this, &TfmRefs::tbtSelectClick);
    tbtCancel = m_toolBar->addAction(appIcon("cancel"), u(texts::Cancel), this, &TfmRefs::tbtCancelClick);
    tbtPrint = m_toolBar->addAction(appIcon("print"), u(texts::Print), this, &TfmRefs::tbtPrintClick);
    tbtAdd->setVisible(m_layout.add);
    // Edit and delete share the add flag, so they appear only where rows can be added.
    tbtEdit->setVisible(m_layout.add);
    tbtDel->setVisible(m_layout.add);
    tbtSelect->setVisible(m_layout.choose);
    tbtCancel->setVisible(m_layout.cancel);
    tbtPrint->setVisible(m_layout.print);
    const bool anyTool = m_layout.add || m_layout.choose || m_layout.cancel || m_layout.print;
    // A toolbar with no visible button is hidden, and the body then gets a top margin of 4 instead
    // of 0.
    m_toolBar->setVisible(anyTool);

    m_grid = new DataGrid(this);
    m_grid->setEditable(m_layout.editCells);
    m_grid->setFitToWidth(true);
    m_binder = new RowSetGridBinder(m_dataset, *m_grid, *m_prompts, this);
    // Needs the binder to exist, as it ends in m_binder->setColumns.
    buildColumns();

    // The pop-up menu is there in every mode; without editing only "Удалить" does anything. Its
    // keys work wherever the list is, except inside a cell being edited, which keeps them.
    auto* popAdd = new QAction(appIcon("add"), u(texts::Add), this);
    auto* popEdit = new QAction(appIcon("edit"), u(texts::Change), this);
    auto* popDel = new QAction(appIcon("delete"), u(texts::Remove), this);
    popAdd->setShortcut(Qt::Key_Insert);
    popDel->setShortcut(Qt::Key_Delete);
    // Added to the window with a widget-with-children context, so Insert and Delete fire wherever
    // focus is inside the window; the edit action has no key.
    for (QAction* action : {popAdd, popEdit, popDel}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(popAdd, &QAction::triggered, this, &TfmRefs::tbtAddClick);
    connect(popEdit, &QAction::triggered, this, &TfmRefs::tbtEditClick);
    connect(popDel, &QAction::triggered, this, &TfmRefs::tbtDelClick);
    QTreeView* view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view, popAdd, popEdit, popDel](const QPoint& at) {
                // The menu lives on the stack and exec blocks until it closes; the actions stay
                // owned by the window.
                QMenu menu(this);
                menu.addActions({popAdd, popEdit, popDel});
                menu.exec(view->viewport()->mapToGlobal(at));
            });

    auto* statusBar = new QStatusBar(this);
    // No size grip when the border is fixed.
    statusBar->setSizeGripEnabled(!m_layout.fixedBorder);
    m_status = new QLabel(statusBar);
    statusBar->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, anyTool ? 0 : 4, 4, 4);
    body->addWidget(m_grid, 1);
    if (m_layout.close) {
        bbtClose = makeCloseButton(u(texts::Close));
        QHBoxLayout* buttons = buttonRowAtRight(bbtClose);
        buttons->setContentsMargins(0, 4, 0, 0);
        body->addLayout(buttons);
    }
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);

    connect(m_binder, &RowSetGridBinder::changed, this, &TfmRefs::updateStatus);
    connect(m_grid, &DataGrid::rowActivated, this, &TfmRefs::gridRowActivated);
    m_grid->setFocus();
}

TfmRefs::~TfmRefs() = default;

void TfmRefs::buildColumns() {
    // The shown fields in their order, then every other column of the list, hidden.
    const QFontMetrics fm = m_grid->fontMetrics();
    std::vector<GridColumn> columns;
    // A field missing from the shown list gets an empty title; the width comes from the dataset's
    // width in characters.
    auto addField = [&](const QString& name, bool shown) {
        const RefsField* f = m_dataset.shownField(name);
        columns.push_back(tableColumn(m_dataset.source().table, name, f ? f->title : QString(),
                                      columnPixels(m_dataset.displayWidthChars(name), fm), shown));
    };
    // Marks fields already placed, so a shown field named twice or not found (index below 0) adds
    // no column; fields [id, code, name] with shown [name, code] give name and code shown, then id
    // hidden.
    std::vector<bool> used(size_t(m_dataset.fields().size()), false);
    for (const RefsField& f : m_dataset.shownFields()) {
        const int i = m_dataset.fieldIndex(f.name);
        if (i >= 0 && !used[size_t(i)]) {
            used[size_t(i)] = true;
            addField(m_dataset.fields()[i], true);
        }
    }
    for (int i = 0; i < int(used.size()); ++i)
        if (!used[size_t(i)]) addField(m_dataset.fields()[i], false);
    // The indicator column appears only when cells are editable.
    m_binder->setColumns(std::move(columns), m_layout.editCells);
}

int TfmRefs::columnsWidth() const {
    int total = 0;
    for (const GridColumn& c : m_grid->columns())
        if (c.field != RowSetGridBinder::IndicatorField && m_grid->isColumnVisible(c.field))
            total += m_grid->columnWidth(c.field);
    return total;
}

void TfmRefs::fitWidth(int screenWidth) {
    // Zero or less means the parent's screen, else the primary one, else 1024 pixels.
    if (screenWidth <= 0) {
        QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        screenWidth = screen ? screen->availableGeometry().width() : 1024;
    }
    const int width = refsWindowWidth(columnsWidth(), screenWidth, m_options);
    // Tall enough for a screenful of rows, never taller than the screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    const int maxHeight = screen ? screen->availableGeometry().height() * 3 / 4 : 600;
    const int rowHeight = m_grid->fontMetrics().height() + 6;
    // Room for 8 to 20 rows: 3 rows still get 8 row heights and 50 rows get 20, each a font height
    // plus 6.
    const int wanted = layout()->sizeHint().height() + rowHeight * std::clamp(m_dataset.rowCount(), 8, 20);
    // The cap is three quarters of the primary screen's height, never below 300.
    const int height = std::min(wanted, std::max(maxHeight, 300));
    // Buttons keep their captions while they fit; in a narrow window they show icons and hints only.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Captions are switched back on first, so each call measures the toolbar with them and not
    // with an earlier icon-only style.
    if (m_toolBar->sizeHint().width() > width) m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A fixed border locks the size; otherwise it is only the starting size.
    if (m_layout.fixedBorder)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void TfmRefs::showRows() {
    m_binder->showRows();
}

QString TfmRefs::statusText() const {
    return u(texts::RecordCountCaption) + QString::number(m_dataset.rowCount());
}

void TfmRefs::updateStatus() {
    m_status->setText(statusText());
}

void TfmRefs::gridRowActivated(int) {
    // Choosing wins over editing when both are allowed; with neither, activation does nothing.
    if (m_layout.choose)
        tbtSelectClick();
    else if (m_layout.editCells)
        tbtEditClick();
}

void TfmRefs::tbtAddClick() {
    // Add and change do nothing without cell editing; delete always reaches removeRow, which does
    // its own read-only check.
    if (m_layout.editCells) m_binder->insertRow();
}

void TfmRefs::tbtEditClick() {
    if (m_layout.editCells) m_binder->editRow();
}

void TfmRefs::tbtDelClick() {
    m_binder->removeRow();
}

void TfmRefs::tbtSelectClick() {
    // The open editor's value is committed before the dialog ends.
    m_grid->commitEdit();
    accept();
}

void TfmRefs::tbtCancelClick() {
    reject();
}

void TfmRefs::tbtPrintClick() {
    QMenu menu(this);
    // With no builder the menu stays empty and the no-print-forms warning is shown.
    if (m_extras.buildReportMenu) m_extras.buildReportMenu(menu);
    if (menu.isEmpty()) {
        m_prompts->warning(u(texts::NoPrintFormsWarning));
        return;
    }
    QWidget* button = m_toolBar->widgetForAction(tbtPrint);
    // The menu drops below the print button, or opens at the cursor when the action has no button
    // widget.
    menu.exec(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

bool TfmRefs::canClose(int) {
    // Unsaved changes are saved or dropped, and the window always closes.
    m_binder->saveOrDropChanges();
    return true;
}

void TfmRefs::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape drops the change of the current row first; otherwise it closes the window as its
        // cancel or close button does (Cancel: nothing chosen).
        if (!m_binder->cancelPending()) reject();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter belongs to the list (choose or edit), never to a default button.
        event->accept();
        return;
    }
    // Other keys get the base window's handling.
    ModalWindow::keyPressEvent(event);
}

// -------------------------------------------------------------------------------------------------

qint64 ShowRefs(const QString& caption, RefsDataset& dataset, qint64 initialKey, const QString& filter,
                const QString& options, const RefsExtras& extras) {
    const RefsOptions opts = RefsOptions::parse(options);
    // Read before opening, so the dataset can be closed again if this call opened it.
    const bool wasOpen = dataset.isOpen();
    dataset.open();
    qint64 result = 0;
    {
        // The window lives in this block, so it and its binder are destroyed before the dataset
        // may be closed below.
        TfmRefs window(caption, dataset, opts, extras);
        window.fitWidth(extras.screenWidth);
        // On a bad filter the dataset is closed again if this call opened it, and the error goes
        // on to the caller.
        try {
            dataset.setFilter(filter);
        } catch (...) {
            if (!wasOpen) dataset.close();
            throw;
        }
        // Row 0 is used when no key is given or the key is not among the filtered rows.
        if (initialKey <= 0 || !dataset.locate(initialKey)) dataset.setCurrent(0);
        // The grid is filled only after the filter and position are set.
        window.showRows();
        // The key is read before the filter is cleared, while the current row is still the chosen
        // one.
        if (window.exec() == QDialog::Accepted) result = dataset.currentKey();
        dataset.setFilter(QString());
        if (opts.edit) dataset.reopen();
    }
    if (!wasOpen) dataset.close();
    return result;
}

} // namespace zarbin

#include "ui/common/TfmRefs.h"
#include "core/base/Text.h"

#include "core/base/Error.h"
#include "core/db/Schema.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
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

namespace {

const QString IndicatorField = QStringLiteral("#");

// Pixels of a column that shows `chars` characters: the font's average letter plus the cell's margins.
int columnPixels(int chars, const QFontMetrics& fm) {
    return chars * fm.averageCharWidth() + 10;
}

} // namespace

TfmRefs::TfmRefs(const QString& caption, RefsDataset& dataset, const RefsOptions& options,
                 const RefsExtras& extras)
    : ModalWindow(extras.parent), m_dataset(dataset), m_options(options), m_layout(refsLayout(options)),
      m_extras(extras) {
    setWindowTitle(caption);
    if (extras.prompts) {
        m_prompts = extras.prompts;
    } else {
        m_ownPrompts = std::make_unique<WidgetPrompts>(this);
        m_prompts = m_ownPrompts.get();
    }

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    tbtAdd = m_toolBar->addAction(appIcon("add"), u("Добавить"), this, &TfmRefs::tbtAddClick);
    tbtEdit = m_toolBar->addAction(appIcon("edit"), u("Изменить"), this, &TfmRefs::tbtEditClick);
    tbtDel = m_toolBar->addAction(appIcon("delete"), u("Удалить"), this, &TfmRefs::tbtDelClick);
    tbtSelect = m_toolBar->addAction(appIcon("select"), u("Выбрать"), this, &TfmRefs::tbtSelectClick);
    tbtCancel = m_toolBar->addAction(appIcon("cancel"), u("Отменить"), this, &TfmRefs::tbtCancelClick);
    tbtPrint = m_toolBar->addAction(appIcon("print"), u("Печать"), this, &TfmRefs::tbtPrintClick);
    tbtAdd->setVisible(m_layout.add);
    tbtEdit->setVisible(m_layout.add);
    tbtDel->setVisible(m_layout.add);
    tbtSelect->setVisible(m_layout.choose);
    tbtCancel->setVisible(m_layout.cancel);
    tbtPrint->setVisible(m_layout.print);
    tbtAdd->setShortcut(Qt::Key_Insert);
    tbtDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    const bool anyTool = m_layout.add || m_layout.choose || m_layout.cancel || m_layout.print;
    m_toolBar->setVisible(anyTool);

    m_grid = new DataGrid(this);
    m_grid->setEditable(m_layout.editCells);
    m_grid->setFitToWidth(true);
    buildColumns();

    // The pop-up menu is there in every mode; without editing only "Удалить" does anything.
    QTreeView* view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(appIcon("add"), u("Добавить"), this, &TfmRefs::tbtAddClick);
        menu.addAction(appIcon("edit"), u("Изменить"), this, &TfmRefs::tbtEditClick);
        menu.addAction(appIcon("delete"), u("Удалить"), this, &TfmRefs::tbtDelClick);
        menu.exec(view->viewport()->mapToGlobal(at));
    });

    auto* statusBar = new QStatusBar(this);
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
        bbtClose = new QPushButton(appIcon("close"), u("Закрыть"), this);
        bbtClose->setAutoDefault(false);
        connect(bbtClose, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 4, 0, 0);
        buttons->addStretch(1);
        buttons->addWidget(bbtClose);
        body->addLayout(buttons);
    }
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);

    connect(m_grid, &DataGrid::currentRowChanged, this, &TfmRefs::gridCurrentRowChanged);
    connect(m_grid, &DataGrid::cellEdited, this, &TfmRefs::gridCellEdited);
    connect(m_grid, &DataGrid::rowActivated, this, &TfmRefs::gridRowActivated);
    m_grid->setFocus();
}

TfmRefs::~TfmRefs() = default;

void TfmRefs::buildColumns() {
    const QFontMetrics fm = m_grid->fontMetrics();
    const TableDef* table = schemaTable(m_dataset.source().table);
    std::vector<GridColumn> columns;
    m_fieldOfColumn.clear();
    if (m_layout.editCells) {
        // The row indicator: which row is current and whether it is being changed or added.
        columns.push_back({.field = IndicatorField,
                           .title = "",
                           .width = 16,
                           .alignment = Qt::AlignCenter,
                           .readOnly = true});
        m_fieldOfColumn.push_back(-1);
    }
    auto addField = [&](int index, bool shown) {
        const QString name = m_dataset.fields()[index];
        const ColumnDef* col = table ? table->column(name) : nullptr;
        GridColumn c;
        c.field = name;
        if (const RefsField* f = m_dataset.shownField(name)) c.title = f->title;
        if (c.title.isEmpty() && col) c.title = col->title.isEmpty() ? name : col->title;
        c.width = columnPixels(m_dataset.displayWidthChars(name), fm);
        c.visible = shown;
        c.readOnly = !col || col->type == ColumnType::Key;
        if (col) {
            switch (col->type) {
            case ColumnType::Money:
                c.format = GridFormat::Money;
                break;
            case ColumnType::Date:
                c.format = GridFormat::Date;
                break;
            case ColumnType::Integer:
            case ColumnType::SmallInt:
            case ColumnType::Key:
                c.format = GridFormat::Integer;
                break;
            case ColumnType::Float:
                c.alignment = Qt::AlignRight;
                break;
            case ColumnType::Boolean:
                c.kind = GridColumnKind::CheckBox;
                break;
            default:
                break;
            }
        }
        columns.push_back(std::move(c));
        m_fieldOfColumn.push_back(index);
    };
    std::vector<bool> used(size_t(m_dataset.fields().size()), false);
    for (const RefsField& f : m_dataset.source().shown) {
        const int i = m_dataset.fieldIndex(f.name);
        if (i >= 0 && !used[size_t(i)]) {
            used[size_t(i)] = true;
            addField(i, true);
        }
    }
    for (int i = 0; i < int(used.size()); ++i)
        if (!used[size_t(i)]) addField(i, false);
    m_grid->setColumns(std::move(columns));
    // The indicator stays at the left edge whatever the user does with the other columns.
    m_grid->setFrozenColumns(m_layout.editCells ? 1 : 0);
    if (!m_dataset.fields().isEmpty()) m_grid->setKeyField(m_dataset.fields().first());
}

int TfmRefs::columnsWidth() const {
    int total = 0;
    for (const GridColumn& c : m_grid->columns())
        if (c.field != IndicatorField && m_grid->isColumnVisible(c.field))
            total += m_grid->columnWidth(c.field);
    return total;
}

void TfmRefs::fitWidth(int screenWidth) {
    if (screenWidth <= 0) {
        QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        screenWidth = screen ? screen->availableGeometry().width() : 1024;
    }
    const int width = refsWindowWidth(columnsWidth(), screenWidth, m_options);
    // Tall enough for a screenful of rows, never taller than the screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    const int maxHeight = screen ? screen->availableGeometry().height() * 3 / 4 : 600;
    const int rowHeight = m_grid->fontMetrics().height() + 6;
    const int wanted = layout()->sizeHint().height() + rowHeight * std::clamp(m_dataset.rowCount(), 8, 20);
    const int height = std::min(wanted, std::max(maxHeight, 300));
    // Buttons keep their captions while they fit; in a narrow window they show icons and hints only.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (m_toolBar->sizeHint().width() > width) m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (m_layout.fixedBorder)
        setFixedSize(width, height);
    else
        resize(width, height);
}

QString TfmRefs::indicatorFor(int row) const {
    if (row != m_dataset.current() || row < 0) return {};
    switch (m_dataset.state()) {
    case RefsDataset::State::Insert:
        return u("✱");
    case RefsDataset::State::Edit:
        return u("✎");
    default:
        return u("▶");
    }
}

void TfmRefs::showRows() {
    m_syncing = true;
    std::vector<GridRow> rows;
    rows.reserve(size_t(m_dataset.rowCount()));
    for (int r = 0; r < m_dataset.rowCount(); ++r) {
        const auto& values = m_dataset.row(r);
        GridRow row;
        row.values.reserve(m_fieldOfColumn.size());
        for (int f : m_fieldOfColumn)
            row.values.push_back(f < 0 ? QVariant(indicatorFor(r)) : values[size_t(f)]);
        rows.push_back(std::move(row));
    }
    const QString field = m_grid->currentField();
    m_grid->setRows(std::move(rows));
    if (m_dataset.current() >= 0) m_grid->setCurrentRow(m_dataset.current());
    if (!field.isEmpty()) m_grid->setCurrentField(field);
    m_indicatorRow = m_dataset.current();
    m_syncing = false;
    updateStatus();
}

void TfmRefs::updateIndicator() {
    if (!m_layout.editCells) return;
    if (m_indicatorRow >= 0 && m_indicatorRow < m_grid->rowCount())
        m_grid->setValue(m_indicatorRow, IndicatorField, QString());
    m_indicatorRow = m_dataset.current();
    if (m_indicatorRow >= 0 && m_indicatorRow < m_grid->rowCount())
        m_grid->setValue(m_indicatorRow, IndicatorField, indicatorFor(m_indicatorRow));
}

QString TfmRefs::statusText() const {
    return u(RefsCountCaption) + QString::number(m_dataset.rowCount());
}

void TfmRefs::updateStatus() {
    m_status->setText(statusText());
}

bool TfmRefs::postPending() {
    if (m_dataset.state() == RefsDataset::State::Browse) return true;
    if (m_dataset.state() == RefsDataset::State::Insert && !m_dataset.isModified()) {
        // A row added and left untouched is not worth a row in the table.
        m_dataset.cancel();
        return true;
    }
    try {
        m_dataset.post();
        return true;
    } catch (const Error& e) {
        m_prompts->error(e.text());
        return false;
    }
}

void TfmRefs::gridCurrentRowChanged(int row) {
    if (m_syncing || row < 0 || row == m_dataset.current()) return;
    const qint64 wanted = m_grid->keyOf(row);
    if (m_dataset.state() != RefsDataset::State::Browse) {
        // Leaving a row writes it, as the list has always done; the list may change under it.
        if (!postPending()) {
            m_syncing = true;
            m_grid->setCurrentRow(m_dataset.current());
            m_syncing = false;
            return;
        }
        if (wanted > 0)
            m_dataset.locate(wanted);
        else
            m_dataset.setCurrent(std::min(row, m_dataset.rowCount() - 1));
        showRows();
        return;
    }
    m_dataset.setCurrent(row);
    updateIndicator();
    updateStatus();
}

void TfmRefs::gridCellEdited(int row, const QString& field) {
    if (m_syncing || field == IndicatorField) return;
    if (row != m_dataset.current()) m_dataset.setCurrent(row);
    try {
        m_dataset.setValue(field, m_grid->value(row, field));
    } catch (const Error& e) {
        m_prompts->error(e.text());
    }
    // Show the value as the list keeps it (numbers converted, texts cut to their column).
    m_syncing = true;
    m_grid->setValue(row, field, m_dataset.value(row, field));
    m_syncing = false;
    updateIndicator();
}

void TfmRefs::gridRowActivated(int) {
    if (m_layout.choose)
        tbtSelectClick();
    else if (m_layout.editCells)
        tbtEditClick();
}

void TfmRefs::tbtAddClick() {
    if (!m_layout.editCells) return;
    m_grid->commitEdit();
    if (!postPending()) return;
    m_dataset.append();
    showRows();
    for (const RefsField& f : m_dataset.source().shown)
        if (m_grid->isColumnVisible(f.name)) {
            m_grid->setCurrentField(f.name);
            break;
        }
    m_grid->editCurrentCell();
}

void TfmRefs::tbtEditClick() {
    if (!m_layout.editCells || m_dataset.current() < 0) return;
    m_grid->commitEdit();
    m_dataset.edit();
    updateIndicator();
    if (m_grid->currentField().isEmpty() || m_grid->currentField() == IndicatorField)
        for (const RefsField& f : m_dataset.source().shown)
            if (m_grid->isColumnVisible(f.name)) {
                m_grid->setCurrentField(f.name);
                break;
            }
    m_grid->editCurrentCell();
}

void TfmRefs::tbtDelClick() {
    if (m_dataset.rowCount() == 0 || m_dataset.source().table.isEmpty()) return;
    m_grid->commitEdit();
    if (!m_prompts->confirm(u(RefsDeleteQuestion))) return;
    try {
        m_dataset.removeCurrent();
    } catch (const Error& e) {
        m_prompts->error(e.text());
    }
    showRows();
}

void TfmRefs::tbtSelectClick() {
    m_grid->commitEdit();
    accept();
}

void TfmRefs::tbtCancelClick() {
    reject();
}

void TfmRefs::tbtPrintClick() {
    QMenu menu(this);
    if (m_extras.buildReportMenu) m_extras.buildReportMenu(menu);
    if (menu.isEmpty()) {
        m_prompts->warning(u(RefsNoReportsWarning));
        return;
    }
    QWidget* button = m_toolBar->widgetForAction(tbtPrint);
    menu.exec(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

bool TfmRefs::canClose(int) {
    m_grid->commitEdit();
    if (m_dataset.isModified()) {
        if (m_prompts->confirm(u(RefsUnsavedQuestion))) {
            try {
                m_dataset.post();
            } catch (const Error&) {
                // The change cannot be written: it is dropped, as the question promised nothing more.
                m_dataset.cancel();
            }
        } else {
            m_dataset.cancel();
        }
    } else if (m_dataset.state() != RefsDataset::State::Browse) {
        m_dataset.cancel();
    }
    return true;
}

void TfmRefs::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (m_layout.cancel) {
            reject();
        } else if (m_dataset.state() != RefsDataset::State::Browse) {
            // Escape drops the change of the current row, as in any editable list.
            m_dataset.cancel();
            showRows();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter belongs to the list (choose or edit), never to a default button.
        event->accept();
        return;
    }
    ModalWindow::keyPressEvent(event);
}

// -------------------------------------------------------------------------------------------------

qint64 ShowRefs(const QString& caption, RefsDataset& dataset, qint64 initialKey, const QString& filter,
                const QString& options, const RefsExtras& extras) {
    const RefsOptions opts = RefsOptions::parse(options);
    const bool wasOpen = dataset.isOpen();
    dataset.open();
    qint64 result = 0;
    {
        TfmRefs window(caption, dataset, opts, extras);
        window.fitWidth(extras.screenWidth);
        try {
            dataset.setFilter(filter);
        } catch (...) {
            if (!wasOpen) dataset.close();
            throw;
        }
        if (initialKey <= 0 || !dataset.locate(initialKey)) dataset.setCurrent(0);
        window.showRows();
        if (window.exec() == QDialog::Accepted) result = dataset.currentKey();
        dataset.setFilter(QString());
        if (opts.edit) dataset.reopen();
    }
    if (!wasOpen) dataset.close();
    return result;
}

} // namespace zarbin

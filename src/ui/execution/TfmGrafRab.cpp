/*
 * Shows one estimate's schedule as a grid with a Gantt chart beside it, and edits the schedule
 * through the toolbar. RefreshGrafRab is the one loading path: it reads the rows into m_rows,
 * hands them to the grid and the chart in the same order, and positions the cursor. The add, edit,
 * delete and move commands each call it after a change, with the key to stand on. The chart
 * follows the grid's current row and scrolling, and alignChart lines its rows up with the grid's
 * rows once the layout has placed them.
 */
#include "ui/execution/TfmGrafRab.h"

#include "core/db/Columns.h"
#include "ui/printing/ReportMenu.h"

#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/execution/ExecutionTexts.h"
#include "core/lists/ListTexts.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/ReportHost.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/execution/ExecutionWindowTexts.h"
#include "ui/execution/GanttChart.h"
#include "ui/execution/TfmEditGRAFRAB.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace t = execution_texts;

TfmGrafRab::TfmGrafRab(const AppContext& context, qint64 kodSmeta, const ScheduleHooks& hooks,
                       QWidget* parent)
    : ModalWindow(parent, "fmGrafRab", &context.settings), m_context(context), m_kodSmeta(kodSmeta),
      m_hooks(hooks) {
    setObjectName("fmGrafRab");
    setWindowTitle(ExecutionText::scheduleCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolBar = new QToolBar;
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbtAdd = toolBar->addAction(appIcon("add"), u(texts::Add));
    tbtEdit = toolBar->addAction(appIcon("edit"), u(texts::Change));
    tbtDel = toolBar->addAction(appIcon("delete"), u(texts::Remove));
    toolBar->addSeparator();
    tbtMoveUp = toolBar->addAction(appIcon("up"), QString());
    tbtMoveUp->setToolTip(t::MoveUp);
    tbtMoveDown = toolBar->addAction(appIcon("down"), QString());
    tbtMoveDown->setToolTip(t::MoveDown);
    toolBar->addSeparator();
    tbtPrint = toolBar->addAction(appIcon("print"), u(texts::Print));
    tbtAdd->setShortcut(Qt::Key_Insert);
    tbtDel->setShortcut(Qt::Key_Delete);
    connectCommand(tbtAdd, this, context.prompts, [this] { tbtAddClick(); });
    connectCommand(tbtEdit, this, context.prompts, [this] { tbtEditClick(); });
    connectCommand(tbtDel, this, context.prompts, [this] { tbtDelClick(); });
    connectCommand(tbtMoveUp, this, context.prompts, [this] { tbtMoveUpClick(); });
    connectCommand(tbtMoveDown, this, context.prompts, [this] { tbtMoveDownClick(); });
    connectCommand(tbtPrint, this, context.prompts, [this] { tbtPrintClick(); });
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    bbtClose = makeCloseButton(t::Close);
    toolBar->addWidget(bbtClose);
    layout->addWidget(toolBar);

    auto* splitter = new QSplitter;
    m_grid = new DataGrid;
    m_grid->setObjectName("grGrafRab");
    const QString period = ExecutionText::schedulePeriod + "|";
    // The columns follow the order of the values each grid row gets in RefreshGrafRab; "Obiem" and
    // "IspolnitRabot" are filled there from r.obiem and r.ispolnitRabot. Both date columns share
    // the period text before the "|" in their captions.
    m_grid->setColumns({{col::grafrab::KodGRAFRAB, col::grafrab::KodGRAFRAB, {}, {}, 40, false},
                        {col::grafrab::Nomer, t::RowNumber, {}, {}, 50, true, GridFormat::Integer},
                        {col::grafrab::NameGRAFRAB, t::StageName, {}, {}, 220},
                        {"Obiem", t::Volume, {}, {}, 80},
                        {col::grafrab::DtNachRab, period + t::Start, {}, {}, 100, true, GridFormat::Date},
                        {col::grafrab::DtOkonchRab, period + t::End, {}, {}, 100, true, GridFormat::Date},
                        {"IspolnitRabot", t::Performer, {}, {}, 160},
                        {col::grafrab::Pay, t::Cost, {}, {}, 100, true, GridFormat::Money}});
    m_grid->setKeyField(col::grafrab::KodGRAFRAB);
    m_grid->setFitToWidth(true);
    splitter->addWidget(m_grid);

    m_chart = new GanttChart;
    auto* chartScroll = new QScrollArea;
    chartScroll->setWidget(m_chart);
    chartScroll->setWidgetResizable(true);
    splitter->addWidget(chartScroll);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({840, 360});
    layout->addWidget(splitter, 1);

    // The chart follows the grid's current row and vertical scrolling; a click on it moves the grid.
    connect(m_grid, &DataGrid::currentRowChanged, m_chart, [this, chartScroll](int row) {
        m_chart->setCurrentRow(row);
        // A row of -1 scrolls nothing. Otherwise the chart area scrolls until the middle of that
        // row's band is in view, with a margin of one row height.
        if (row >= 0)
            chartScroll->ensureVisible(0, m_chart->rowRect(row).center().y(), 0,
                                       m_chart->rowRect(row).height());
    });
    connect(m_chart, &GanttChart::rowClicked, m_grid, &DataGrid::setCurrentRow);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) {
        // Activation on an empty list does nothing.
        if (!m_rows.empty()) runCommand(m_context.prompts, [this] { tbtEditClick(); });
    });

    auto* status = new QStatusBar;
    m_status = new QLabel;
    status->addWidget(m_status);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    resize(1200, 480);
    // A key of -1 makes the first load stand on the first row.
    RefreshGrafRab(-1);
    m_grid->view()->setFocus();
}

void TfmGrafRab::RefreshGrafRab(qint64 key) {
    // Example: key 0 with the cursor on the row with key 17 gives stay 17, and the re-read stands
    // on 17 again. Key -1 re-reads with no key, then moves to row 0 if any rows exist.
    const qint64 stay = key == 0 ? m_grid->currentKey() : key;
    m_rows = scheduleRows(m_context.db, m_kodSmeta, m_context.values.OrgName);
    std::vector<GridRow> rows;
    std::vector<GanttStage> stages;
    // Grid rows and chart stages are built in m_rows order, so row i of each is m_rows[i].
    // tbtAddClick and move rely on this when they index m_rows by the grid's row number.
    for (const ScheduleRow& r : m_rows) {
        rows.push_back(
            {{r.kodGrafRab, r.nomer, r.name, r.obiem, r.dtNachRab, r.dtOkonchRab, r.ispolnitRabot, r.pay}});
        stages.push_back({r.dtNachRab, r.dtOkonchRab, r.ispolnitRabot});
    }
    // The chart gets the new stages before the grid re-reads, so a row change the grid reports
    // during the re-read points into the new stages.
    m_chart->setStages(stages, m_context.values.today());
    m_grid->reread(std::move(rows), stay > 0 ? stay : 0);
    // Row positions may change with the new rows, so the chart is aligned again.
    alignChart();
    if (stay < 0 && m_grid->rowCount() > 0) m_grid->setCurrentRow(0);
    // The chart's row is set directly as well, so it shows the grid's row even when the re-read
    // reported no change.
    m_chart->setCurrentRow(m_grid->currentRow());
    m_status->setText(ExecutionText::scheduleRecordCount + QString::number(m_rows.size()));
}

void TfmGrafRab::showEvent(QShowEvent* event) {
    ModalWindow::showEvent(event);
    // The grid's rows have their places once the layout has run.
    QTimer::singleShot(0, this, &TfmGrafRab::alignChart);
}

void TfmGrafRab::alignChart() {
    // A hidden or empty grid has no row geometry to align with.
    if (!isVisible() || m_grid->rowCount() == 0) return;
    QTreeView* view = m_grid->view();
    // The first row's rectangle in the Nomer column is mapped from the viewport to grid
    // coordinates. This gives the y where grid rows start and the row height, the two numbers the
    // chart lays its rows out by.
    const QRect first = view->visualRect(view->model()->index(0, m_grid->columnIndex(col::grafrab::Nomer)));
    const int top = view->viewport()->mapTo(m_grid, QPoint(0, first.top())).y();
    m_chart->alignRows(top, first.height());
}

QString TfmGrafRab::statusText() const {
    return m_status->text();
}

void TfmGrafRab::tbtAddClick() {
    // A new row joins the schedule of the row under the cursor (0 when empty: provisional).
    const int row = m_grid->currentRow();
    const qint64 kodSmeta = row >= 0 && row < int(m_rows.size()) ? m_rows[row].kodSmeta : m_kodSmeta;
    const qint64 key = EditGrafRab(m_context, ScheduleRowEdit::New, kodSmeta, m_hooks, this);
    // A cancelled editor returns 0 and the list is left as it is; otherwise the list stands on the
    // new row.
    if (key > 0) RefreshGrafRab(key);
}

void TfmGrafRab::tbtEditClick() {
    const qint64 current = m_grid->currentKey();
    if (current <= 0) return;
    // Refreshing with 0 keeps the cursor on the edited row.
    if (EditGrafRab(m_context, ScheduleRowEdit::Existing, current, m_hooks, this) > 0) RefreshGrafRab(0);
}

void TfmGrafRab::tbtDelClick() {
    const int row = m_grid->currentRow();
    const qint64 current = m_grid->currentKey();
    if (current <= 0) return;
    // The neighbour's key is taken before deleting, since the row is gone afterwards. When there
    // is no neighbour key above 0, the refresh gets -1 and stands on the first row.
    const qint64 next = m_grid->keyOf(m_grid->neighbourRow(row));
    if (deleteScheduleRow(m_context.db, m_context.prompts, current)) RefreshGrafRab(next > 0 ? next : -1);
}

void TfmGrafRab::move(MoveDirection direction) {
    const int row = m_grid->currentRow();
    // The bounds check guards the index into m_rows, which matches the grid row.
    if (row < 0 || row >= int(m_rows.size())) return;
    // The refresh passes the moved row's key, so the cursor follows the row to its new place. A
    // move that returns false leaves the list unread.
    if (moveScheduleRow(m_context.db, m_rows[row].kodSmeta, m_rows[row].kodGrafRab, direction))
        RefreshGrafRab(m_rows[row].kodGrafRab);
}

void TfmGrafRab::tbtMoveUpClick() {
    move(MoveDirection::Up);
}

void TfmGrafRab::tbtMoveDownClick() {
    move(MoveDirection::Down);
}

void TfmGrafRab::buildReportMenu(QMenu& menu) {
    // The reports are offered for the schedule of this window's estimate.
    printing::PrintContext where;
    where.place = printing::PrintContext::Place::Schedule;
    where.kodSmeta = m_kodSmeta;
    fillReportMenu(menu, m_context, printing::KindGrafik, where);
}

void TfmGrafRab::tbtPrintClick() {
    QMenu menu(this);
    buildReportMenu(menu);
    popUpReportMenu(menu, m_context.prompts);
}

void ShowGrafRab(const AppContext& context, qint64 kodSmeta, const ScheduleHooks& hooks, QWidget* parent) {
    // The window lives on this frame, and exec blocks until it closes, so the caller resumes only
    // after the schedule is dismissed.
    TfmGrafRab window(context, kodSmeta, hooks, parent);
    window.exec();
}

} // namespace zarbin

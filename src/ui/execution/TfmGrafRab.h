#pragma once

#include "core/base/AppContext.h"
#include "core/execution/Schedule.h"
#include "ui/common/ModalWindow.h"
#include "ui/execution/ScheduleHooks.h"

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace zarbin {

class DataGrid;
class GanttChart;

// "График проведения работ": the stages of one estimate's schedule (with its provisional rows), to
// add, edit, delete, reorder and print, and beside them the stages as a chart.
class TfmGrafRab : public ModalWindow {
    Q_OBJECT
public:
    TfmGrafRab(const AppContext& context, qint64 kodSmeta, const ScheduleHooks& hooks = {},
               QWidget* parent = nullptr);

    void tbtAddClick();
    void tbtEditClick();
    void tbtDelClick();
    void tbtMoveUpClick();
    void tbtMoveDownClick();
    void tbtPrintClick();
    // Fills the print menu with the schedule reports; each item writes its report to a PDF file.
    void buildReportMenu(QMenu& menu);
    // Re-reads the list and stands on `key` (0: the current row; negative: the first).
    void RefreshGrafRab(qint64 key = 0);

    DataGrid* grid() const { return m_grid; }
    GanttChart* chart() const { return m_chart; }
    QString statusText() const;

    QAction* tbtAdd = nullptr;
    QAction* tbtEdit = nullptr;
    QAction* tbtDel = nullptr;
    QAction* tbtMoveUp = nullptr;
    QAction* tbtMoveDown = nullptr;
    QAction* tbtPrint = nullptr;
    QPushButton* bbtClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void alignChart();
    void move(MoveDirection direction);

    AppContext m_context;
    qint64 m_kodSmeta;
    ScheduleHooks m_hooks;
    std::vector<ScheduleRow> m_rows;
    DataGrid* m_grid = nullptr;
    GanttChart* m_chart = nullptr;
    QLabel* m_status = nullptr;
};

// `ShowGrafRab`: the schedule of the estimate `kodSmeta` (0: the provisional rows of an estimate
// not saved yet), shown modally.
void ShowGrafRab(const AppContext& context, qint64 kodSmeta, const ScheduleHooks& hooks = {},
                 QWidget* parent = nullptr);

} // namespace zarbin

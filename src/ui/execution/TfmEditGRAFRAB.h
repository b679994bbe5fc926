#pragma once

#include "core/base/AppContext.h"
#include "core/execution/Schedule.h"
#include "ui/common/ModalWindow.h"
#include "ui/execution/ScheduleHooks.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zarbin {

class OptionalDateEdit;

// The schedule row editor: the stage's name, number, volume and unit, cost, performer, remark and
// dates. "Записать" refuses a blank name; closing a changed stored row asks to save it.
class TfmEditGRAFRAB : public ModalWindow {
    Q_OBJECT
public:
    TfmEditGRAFRAB(const AppContext& context, ScheduleRowEdit& edit, const ScheduleHooks& hooks,
                   QWidget* parent = nullptr);

    void done(int result) override;
    // The unit picker's ellipsis, and the contractor buttons (F4, F2).
    void pickUnit();
    void pickContractor();
    void openContractor();

    QLineEdit* edName = nullptr;
    QSpinBox* edNomer = nullptr;
    QLineEdit* edCnt = nullptr;
    QComboBox* cbUnit = nullptr;
    QLineEdit* edPay = nullptr;
    QComboBox* cbKontr = nullptr;
    QLineEdit* edPrimech = nullptr;
    OptionalDateEdit* edStart = nullptr;
    OptionalDateEdit* edEnd = nullptr;

private:
    void fillUnits(qint64 current);
    void fillContractors(qint64 current);
    void collect();

    AppContext m_context;
    ScheduleRowEdit& m_edit;
    ScheduleHooks m_hooks;
};

// `EditGrafRab`: a new row of the estimate `code` (0: provisional), or the row `code`. The saved
// row's key, or 0.
qint64 EditGrafRab(const AppContext& context, int mode, qint64 code, const ScheduleHooks& hooks = {},
                   QWidget* parent = nullptr);

} // namespace zarbin

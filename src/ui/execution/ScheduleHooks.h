#pragma once

#include <QtGlobal>

#include <functional>

class QMenu;

namespace zarbin {

// What the schedule windows borrow from other parts of the program: the contractor picker (F4,
// returns the chosen key or 0) and card (F2), and the report menu of kind 7 for "Печать". A hook
// left empty leaves its command without effect.
struct ScheduleHooks {
    std::function<qint64(qint64 current)> selectKontr{};
    std::function<void(qint64 kodKontr)> editKontr{};
    std::function<void(QMenu& menu)> buildReportMenu{};
};

} // namespace zarbin

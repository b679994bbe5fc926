#pragma once

#include <QtGlobal>

#include <functional>

namespace zarbin {

// Stand-ins for the contractors window in the schedule row editor: the picker (F4, returns the
// chosen key or 0) and the card (F2). A hook left empty opens the contractors window itself;
// tests fill them to answer without it.
struct ScheduleHooks {
    std::function<qint64(qint64 current)> selectKontr{};
    std::function<void(qint64 kodKontr)> editKontr{};
};

} // namespace zarbin

#pragma once

#include "core/execution/ActRemainders.h"
#include "ui/common/ModalWindow.h"

#include <vector>

namespace zarbin {

class DataGrid;

// "Работы/материалы невыполненные по смете": the not-done list to choose a line from; the key is
// the chosen `KodSR`.
class TfmNotDonePicker : public ModalWindow {
    Q_OBJECT
public:
    TfmNotDonePicker(const std::vector<NotDoneLine>& lines, QWidget* parent = nullptr);
    DataGrid* grid() const { return m_grid; }

protected:
    bool canClose(int result) override;

private:
    DataGrid* m_grid = nullptr;
};

qint64 chooseNotDoneLine(const std::vector<NotDoneLine>& lines, QWidget* parent);

} // namespace zarbin

#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/ConstantsList.h"
#include "ui/common/ModalWindow.h"

#include <vector>

class QPushButton;

namespace zarbin {

class DataGrid;

// The constants the reports read ("Список констант для отчетов"): names and values, the values
// typed in place or asked for, the constants of the user added, changed and deleted. Built-in
// constants keep their name and description; only their value changes.
class TfmValues : public ModalWindow {
    Q_OBJECT
public:
    explicit TfmValues(const AppContext& context, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    // The constant of the current row, or nothing for an empty list.
    const ConstantRow* current() const;
    void reread(qint64 key = 0);

    void btAddClick();
    void btEditClick();
    void btDelClick();
    // The card of the current constant (mode 1) or of a new one (mode 0); refused for built-ins.
    void openCard(bool isNew);

    QPushButton* btAdd = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btDel = nullptr;
    QPushButton* btClose = nullptr;

protected:
    bool canClose(int result) override;

private:
    void cellEdited(int row, const QString& field);
    void rowActivated(int row);

    AppContext m_context;
    DataGrid* m_grid = nullptr;
    std::vector<ConstantRow> m_rows;
    bool m_closing = false;
};

// "Настройки" → "Параметры": the constants window, modal over the active window.
void ShowValues(const AppContext& context);

} // namespace zarbin

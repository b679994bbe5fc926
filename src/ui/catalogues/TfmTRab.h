#pragma once

#include "core/base/AppContext.h"
#include "ui/common/ModalWindow.h"

class QAction;
class QPushButton;

namespace zarbin {

class DataGrid;

// The work types: a short ordered list with a text colour per type, in which estimates show the
// lines of that type.
class TfmTRab : public ModalWindow {
    Q_OBJECT
public:
    explicit TfmTRab(const AppContext& context, QWidget* parent = nullptr);

    void addClick();
    void editClick();
    void deleteClick();
    void moveClick(bool up);
    void renumberClick();
    void setColourClick();
    void clearColourClick();
    // Re-reads the list and stands on `key` (0: the current type).
    void refresh(qint64 key);

    DataGrid* grid() const { return m_grid; }
    QAction *tbtAdd, *tbtEdit, *tbtDel, *tbtMoveUp, *tbtMoveDown, *miSetColour, *miClearColour, *miRenumber;
    QPushButton* bbtClose = nullptr;

private:
    AppContext m_context;
    DataGrid* m_grid = nullptr;
};

void ShowTRab(const AppContext& context, QWidget* parent = nullptr);

} // namespace zarbin

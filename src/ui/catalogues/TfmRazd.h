#pragma once

#include "core/base/AppContext.h"
#include "ui/common/ModalWindow.h"

class QAction;
class QLabel;

namespace zarbin {

class DataGrid;

// The sections of one estimate with the provisional ones, by number, with what each costs:
// edited from the estimate editor ("Разделы") or picked for an estimate line ("Выбор раздела").
class TfmRazd : public ModalWindow {
    Q_OBJECT
public:
    enum class Mode { Edit, Pick };
    TfmRazd(const AppContext& context, qint64 kodSmeta, Mode mode, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QString statusText() const;
    void reread(qint64 key = 0);

    QAction *tbtAdd, *tbtEdit, *tbtDel, *tbtMoveUp, *tbtMoveDown, *tbtOk, *tbtCancel, *tbtClose;

    void tbtAddClick();
    void tbtEditClick();
    void tbtDelClick();
    void move(bool up);
    // Double click or Enter on a row: choose in the picker, otherwise edit.
    void gridRowActivated();

private:
    AppContext m_context;
    qint64 m_kodSmeta;
    Mode m_mode;
    DataGrid* m_grid = nullptr;
    QLabel* m_status = nullptr;
};

// The sections window of the estimate `kodSmeta` (0: an estimate not saved yet) for editing.
void ShowRazd(const AppContext& context, qint64 kodSmeta);
// The picker standing on section `code` (the first row when ≤ 0); the chosen section, or 0.
qint64 SelectRazd(const AppContext& context, qint64 kodSmeta, qint64 code);

} // namespace zarbin

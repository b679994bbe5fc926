#pragma once

#include "core/base/AppContext.h"
#include "ui/common/ModalWindow.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zarbin {

class IndicatorCard;

// The indicator card: its name and the groups it belongs to. A click on a group's check mark
// joins or leaves the group at once, whatever happens to the card afterwards.
class TfmEditPOK : public ModalWindow {
    Q_OBJECT
public:
    TfmEditPOK(const AppContext& context, IndicatorCard& card, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return dbedehNamePOK; }
    QListWidget* groupList() const { return chbPokInGr; }
    // The click on the check mark of line `row`.
    void checkClick(int row);

    QPushButton *bbtOk = nullptr, *bbtCancel = nullptr;

protected:
    bool canClose(int result) override;

private:
    void fillGroups();

    AppContext m_context;
    IndicatorCard& m_card;
    QLineEdit* dbedehNamePOK = nullptr;
    QListWidget* chbPokInGr = nullptr;
    bool m_filling = false;
};

// Mode 0: a new indicator of sort `code` (works and materials when code <= 0); mode 1: indicator
// `code`. The key of the stored indicator (also one written for its groups and then cancelled),
// or 0.
qint64 EditPok(const AppContext& context, int mode, qint64 code, QWidget* parent = nullptr);

} // namespace zarbin

#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/ConstantsList.h"
#include "ui/common/ModalWindow.h"

class QComboBox;
class QLineEdit;

namespace zarbin {

// The card of one constant: its name and description. On OK the constant is written (a new one
// with `TIP` 1 and `HIDE` false) and its key is the window's result.
class TfmEditVAL : public ModalWindow {
    Q_OBJECT
public:
    TfmEditVAL(const AppContext& context, const ConstantRow& constant, bool isNew, QWidget* parent = nullptr);

    QLineEdit* dbedNAME = nullptr;
    QLineEdit* dbedDISKR = nullptr;
    QComboBox* dbcbTIP = nullptr; // kept for the kind, never shown

    bool isModified() const;
    void done(int result) override;

protected:
    bool canClose(int result) override;

private:
    bool checkAndSave();

    AppContext m_context;
    ConstantRow m_constant;
    bool m_new;
};

} // namespace zarbin

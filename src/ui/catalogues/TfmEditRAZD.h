#pragma once

#include "core/base/AppContext.h"
#include "core/lists/LauncherModes.h"
#include "ui/common/ModalWindow.h"

#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zarbin {

// The editor of one section: its number, typed or picked from the free numbers, and its name.
// Both are stored as entered; a number another section has is only pointed out.
class TfmEditRAZD : public ModalWindow {
    Q_OBJECT
public:
    // `row`: the stored section (empty for a new one); `kodSmeta` its estimate (0: provisional);
    // `upTo` the largest number the drop-down offers.
    TfmEditRAZD(const AppContext& context, const QVariantMap& row, qint64 kodSmeta, qint64 upTo, bool isNew,
                QWidget* parent = nullptr);

    QComboBox* dbcbehNomerRazd = nullptr;
    QLineEdit* dbedNameRAZD = nullptr;
    QLabel* lbNumberTaken = nullptr;

    // Refills the drop-down with the numbers no section of the estimate has (as its button does).
    void fillNumbers();
    QStringList offeredNumbers() const;

protected:
    bool canClose(int result) override;

private:
    void showNumberNote();

    AppContext m_context;
    qint64 m_key = 0;
    qint64 m_kodSmeta = 0;
    qint64 m_upTo = 0;
    bool m_new = false;
};

// A new section of the estimate `code` (0: provisional) or the section `code`; the saved
// section's key, or 0 when nothing was saved (or there is no such section). A provisional
// section is numbered among the sections of `currentSmeta`, the estimate being edited.
qint64 EditRazd(const AppContext& context, EditMode mode, qint64 code, qint64 currentSmeta = 0,
                QWidget* parent = nullptr);

} // namespace zarbin

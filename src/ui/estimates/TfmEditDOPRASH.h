#pragma once

#include "core/base/AppContext.h"
#include "core/lists/LauncherModes.h"
#include "ui/common/ModalWindow.h"

#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace zarbin {

class KindsLookupBox;

struct AppContext;
class DopRaschEdit;
class EstimateSession;
class NumberEdit;
class NumberSpinBox;

// `EditDopRasch`: the additional-calculation dialog for a new calculation of the session's estimate
// or the stored one `kodDR`. Returns the saved calculation's key, or 0 when nothing was saved.
qint64 EditDopRasch(const AppContext& context, EstimateSession& session, EditMode mode, qint64 kodDR,
                    bool readOnly, QWidget* parent = nullptr);

// The window of EditDopRasch over the calculation's data: the description, the kind with what it
// is computed from, the follow-up step, how it counts in the totals and its report variable. The
// base set is written as it is ticked.
class TfmEditDOPRASH : public ModalWindow {
    Q_OBJECT
public:
    TfmEditDOPRASH(const AppContext& context, DopRaschEdit& edit, const QString& caption, bool readOnly,
                   QWidget* parent = nullptr);

    QLineEdit* edNameDR = nullptr;
    QComboBox* ehcbTipDR = nullptr;
    QLabel* lbSpRaschParam = nullptr;
    NumberSpinBox* ehnedSpRaschProcent = nullptr;
    QToolButton* sbtProcentMenu = nullptr;
    NumberEdit* ehedSpRaschPay = nullptr;
    QLabel* lbSpRaschTabl = nullptr;
    QListWidget* chblSpRaschTabl = nullptr;
    KindsLookupBox* ehdblcbVidRAB = nullptr;
    QGroupBox* gbFollowUp = nullptr;
    QComboBox* ehcbKodOper = nullptr;
    NumberEdit* ehedKoefOper = nullptr;
    QCheckBox* chbShowProcent = nullptr;
    QCheckBox* chbVichestIzItoga = nullptr;
    QLineEdit* edNameInREP = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;

    // What the controls do when the user acts on them.
    void kindChosen(int index);
    void baseItemChecked(int row, bool checked);
    void kindOfWorksChosen(qint64 kodVR);
    void procentChosen(int percent); // the percentage menu
    void nameInRepLeft();            // leaving the report-variable edit

protected:
    bool canClose(int result) override;

private:
    QWidget* buildWayGroup();
    QWidget* buildFollowUpGroup();
    void connectControls();
    void setReadOnly();
    // Shows the controls of the kind shown and fills its base list.
    void applyKind(int tipDR);
    void fillBaseList();
    void showValues();

    AppContext m_context;
    DopRaschEdit& m_edit;
    bool m_filling = false;
};

} // namespace zarbin

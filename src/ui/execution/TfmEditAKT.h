#pragma once

#include "core/base/AppContext.h"
#include "ui/common/ModalWindow.h"

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace zarbin {

class ActSession;
class DataGrid;

// The act editor: the act's number and date with the estimate it is drawn against, its lines with
// their totals, the share of additional calculations, and the act's totals. Every change of a line
// is written at once; "Записать" stores the act, any other close drops the lines it added.
class TfmEditAKT : public ModalWindow {
    Q_OBJECT
public:
    TfmEditAKT(const AppContext& context, ActSession& session, QWidget* parent = nullptr);

    // "Добавить", "Изменить", "Удалить", F5 on "Доп. расчеты" and "Рассчитать".
    void sbtAddRABClick();
    void sbtEditRABClick();
    void sbDelRABClick();
    void FillDopRasch();
    void bbtCalcClick();
    // Re-reads the lines and the totals, standing on `kodAR` (0: the current line).
    void ShowAktTotals(qint64 kodAR = 0);

    QTabWidget* pages = nullptr;
    QSpinBox* edNomer = nullptr;
    QDateEdit* edData = nullptr;
    QLabel* lbSmetaNoDat = nullptr;
    DataGrid* grAktRab = nullptr;
    QWidget* pnProchRash = nullptr;
    QLineEdit* ehnedDopRasch = nullptr;
    QAction* dopRaschButton = nullptr;
    QLabel* lbPay = nullptr;
    QLabel* lbRaschNDS = nullptr;
    QLabel* lbNDS = nullptr;
    QPushButton* bbtCalc = nullptr;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildEstimatePage();
    QWidget* buildLinesPage();
    QGroupBox* buildTotalsGroup();
    void dopRaschEdited();

    AppContext m_context;
    ActSession& m_session;
};

} // namespace zarbin

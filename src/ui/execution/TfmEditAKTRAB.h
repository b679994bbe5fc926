#pragma once

#include "core/base/Money.h"
#include "ui/common/ModalWindow.h"

class QDoubleSpinBox;
class QLineEdit;

namespace zarbin {

class ActSession;
class Prompts;

// The act line dialog: the quantity (at most `maxCount`, refused at the field naming the maximum)
// and the cost of one act line. "Записать" writes the line through the session.
class TfmEditAKTRAB : public ModalWindow {
    Q_OBJECT
public:
    TfmEditAKTRAB(ActSession& session, Prompts& prompts, qint64 kodAR, QWidget* parent = nullptr);

    QDoubleSpinBox* ehneCount = nullptr;
    QLineEdit* edPay = nullptr;

protected:
    bool canClose(int result) override;

private:
    void countChanged(double count);

    ActSession& m_session;
    Prompts& m_prompts;
    qint64 m_kodAR;
    Money m_payInPrice;
    double m_maxCount = 0;
};

} // namespace zarbin

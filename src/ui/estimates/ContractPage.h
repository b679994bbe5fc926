#pragma once

#include "core/base/AppContext.h"

#include <QWidget>

namespace zarbin {

class EstimateSession;

// The page "Договор": the contract's number, date, period and responsible person (columns of the
// estimate row, written into the session as typed), the contract template, and the estimate's
// contract characteristics with their commands.
class ContractPage : public QWidget {
    Q_OBJECT
public:
    ContractPage(const AppContext& context, EstimateSession& session, QWidget* parent = nullptr);

    // `RefreshSmetPok`: re-reads the characteristics and stands on `kodSPOK` (0: the current row).
    void RefreshSmetPok(qint64 kodSPOK = 0);
    // Shows the session's header again (after a recalculation filled characteristics, say).
    void reload();
    void setReadOnly(bool readOnly);

signals:
    // The template update changed what a recalculation would fill.
    void calculationDataChanged();

private:
    const AppContext& m_context;
    EstimateSession& m_session;
};

} // namespace zarbin

#include "ui/estimates/ContractPage.h"

namespace zarbin {

// The page is being built; until then it is empty.
ContractPage::ContractPage(const AppContext& context, EstimateSession& session, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session) {}

void ContractPage::RefreshSmetPok(qint64) {}
void ContractPage::reload() {}
void ContractPage::setReadOnly(bool) {}

} // namespace zarbin

#include "ui/estimates/DopRaschPanel.h"

namespace zarbin {

// The list is being built; until then the group is empty.
DopRaschPanel::DopRaschPanel(const AppContext& context, EstimateSession& session, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session) {}

void DopRaschPanel::refresh(qint64) {}
qint64 DopRaschPanel::currentKodDR() const { return 0; }
int DopRaschPanel::rowCount() const { return 0; }
void DopRaschPanel::setFooter(const std::vector<TotalsFooterRow>&) {}
void DopRaschPanel::setReadOnly(bool) {}

} // namespace zarbin

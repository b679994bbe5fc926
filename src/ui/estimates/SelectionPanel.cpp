#include "ui/estimates/SelectionPanel.h"

namespace zarbin {

// The panel is being built; until then it is empty.
SelectionPanel::SelectionPanel(const AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}

void SelectionPanel::ShowPodbor(bool) {}
void SelectionPanel::openData() {}
void SelectionPanel::closeData() {}
void SelectionPanel::refreshCatalogue() {}
qint64 SelectionPanel::currentKodRab() const { return 0; }
bool SelectionPanel::openDialogOnPick() const { return false; }
double SelectionPanel::quantity() const { return 1; }
bool SelectionPanel::sumRepeats() const { return true; }
bool SelectionPanel::viewByKind() const { return false; }
void SelectionPanel::setReadOnly(bool) {}

} // namespace zarbin

#include "ui/estimates/TfmEditSMETRAB.h"

namespace zarbin {

bool EditSmetRabDialog(const AppContext&, EstimateSession&, QVariantMap&, const LineDialogOptions&, QWidget*) {
    return false; // the dialog is being built
}

} // namespace zarbin

#include "ui/estimates/TfmEditDOPRASH.h"

namespace zarbin {

qint64 EditDopRasch(const AppContext&, EstimateSession&, EditMode, qint64, bool, QWidget*) {
    return 0; // the dialog is being built
}

} // namespace zarbin

#include "ui/estimates/EditSmeta.h"

namespace zarbin {

qint64 EditSmeta(const AppContext&, EditMode, qint64, QWidget*) {
    return 0; // the editor window is being built
}

} // namespace zarbin

#pragma once

#include "ui/printing/TfmPreview.h"

#include <QApplication>

#include <memory>

namespace zarbin::test {

// The preview a report menu item opened, taken from the open windows so the test owns it; none
// when no preview is open.
inline std::unique_ptr<TfmPreview> takeOpenPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TfmPreview*>(w)) {
            preview->setAttribute(Qt::WA_DeleteOnClose, false);
            return std::unique_ptr<TfmPreview>(preview);
        }
    return nullptr;
}

} // namespace zarbin::test

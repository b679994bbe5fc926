#pragma once

#include <QString>

namespace zarbin {

// A text written in the source (UTF-8) as the QString the user sees.
inline QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace zarbin

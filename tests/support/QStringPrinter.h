#pragma once

#include <QString>

#include <ostream>

// Texts in GoogleTest's failure messages as text rather than UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

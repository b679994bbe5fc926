#pragma once

#include <QString>
#include <stdexcept>

namespace zarbin {

// The one exception type of the program. Its text is what the user sees, so it is Russian
// wherever the program writes it (database errors carry SQLite's own text).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace zarbin

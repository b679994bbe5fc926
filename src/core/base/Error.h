#pragma once

#include <QString>
#include <stdexcept>

namespace zarbin {

// The one exception type of the program. Its text is what the user sees, so it is always Russian.
// A database error also keeps SQLite's extended result code and, as details, SQLite's own text with
// the statement that failed: for a developer's eyes, never shown in a message box.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, int code = 0, const QString& details = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_code(code), m_details(details) {}
    const QString& text() const { return m_text; }
    // SQLite's extended result code (SQLITE_READONLY_DBMOVED, SQLITE_FULL, …); 0 when the error
    // did not come from the database.
    int code() const { return m_code; }
    const QString& details() const { return m_details; }

private:
    QString m_text;
    int m_code = 0;
    QString m_details;
};

} // namespace zarbin

#pragma once

#include <QString>
#include <stdexcept>

namespace zarbin {

// What kind of failure an error is, whatever stores the data: the windows and the tool decide on
// this, never on a database engine's own codes (those stay in the details).
enum class ErrorCategory {
    Other,
    Busy,         // another program holds the data for the moment
    Constraint,   // a rule of the data refused the change
    NoSpace,      // the disk is full
    ReadOnly,     // the data may not be written
    Damaged,      // the data is damaged
    NotADatabase, // the file is no database at all
    InUse,        // another program works on the data folder
};

// The one exception type of the program. Its text is what the user sees, so it is always Russian.
// A database error also keeps, as details, the engine's own code and text with the statement that
// failed: for a developer's eyes, never shown in a message box.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, ErrorCategory category = ErrorCategory::Other,
                   const QString& details = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_category(category), m_details(details) {}
    const QString& text() const { return m_text; }
    ErrorCategory category() const { return m_category; }
    const QString& details() const { return m_details; }

private:
    QString m_text;
    ErrorCategory m_category = ErrorCategory::Other;
    QString m_details;
};

} // namespace zarbin

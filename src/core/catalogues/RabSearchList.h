#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace zarbin {

class Database;

// The selection panel's search list: every item not archived with its kind, in the order of the
// kinds (by parent, then position) and then by name, read once when the search bar opens and
// searched in memory. It has a current row, as the user's place in it.
class RabSearchList {
public:
    struct Entry {
        qint64 kodRab = 0;
        qint64 kodVR = 0;
        QString lowerName;
    };

    // Reads the list; the first row becomes current.
    void load(Database& db);
    void close();
    bool isOpen() const { return m_open; }
    const std::vector<Entry>& entries() const { return m_entries; }
    int currentRow() const { return m_current; }

    // Back to the first row, as after every change of the search text.
    void rewind() { m_current = m_entries.empty() ? -1 : 0; }
    // The next (previous) row after (before) the current one whose name contains `lowerText`; it
    // becomes current. Nothing when there is none, and the current row stays.
    std::optional<Entry> next(const QString& lowerText);
    std::optional<Entry> previous(const QString& lowerText);
    // Makes the row of this item current, when it is there.
    void positionOn(qint64 kodRab);

private:
    std::vector<Entry> m_entries;
    int m_current = -1;
    bool m_open = false;
};

} // namespace zarbin

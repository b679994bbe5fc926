/*
 * Loads the non-archived items once into memory with lower-cased names, then steps through them by
 * substring match. next and previous move from the current row and remember the row they hit. load
 * must come before any search, and close drops the entries and sets the row back to -1.
 */
#include "core/catalogues/RabSearchList.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/SqlFlags.h"

namespace zarbin {

void RabSearchList::load(Database& db) {
    // Names are lower-cased here, not in SQL: the engine's lower() leaves Cyrillic letters as they are.
    Statement st = db.prepare("select R.KodRAB, R.KodVR, R.NameRAB from rab R "
                              "left join vrab V on V.KodVR=R.KodVR "
                              "where " +
                              sql::flagOff("R.Arh") +
                              " "
                              "order by V.ParentKodVR, V.SortNom, R.NameRAB, R.KodRAB");
    const int cKey = st.column(col::rab::KodRAB), cKind = st.column(col::rab::KodVR),
              cName = st.column(col::rab::NameRAB);
    m_entries.clear();
    // The names are stored lower-cased, so contains only matches when callers pass their search
    // text already lower-cased.
    while (st.next())
        m_entries.push_back({st.integer(cKey), st.integer(cKind), st.text(cName).toLower()});
    m_open = true;
    rewind();
}

void RabSearchList::close() {
    m_entries = {};
    m_current = -1;
    m_open = false;
}

std::optional<RabSearchList::Entry> RabSearchList::next(const QString& lowerText) {
    // The scan starts after the current row and does not wrap. From -1 it starts at row 0, and a
    // miss leaves m_current unchanged.
    for (int row = m_current + 1; row < int(m_entries.size()); ++row)
        if (m_entries[size_t(row)].lowerName.contains(lowerText)) {
            m_current = row;
            return m_entries[size_t(row)];
        }
    return std::nullopt;
}

std::optional<RabSearchList::Entry> RabSearchList::previous(const QString& lowerText) {
    for (int row = m_current - 1; row >= 0; --row)
        if (m_entries[size_t(row)].lowerName.contains(lowerText)) {
            m_current = row;
            return m_entries[size_t(row)];
        }
    return std::nullopt;
}

void RabSearchList::positionOn(qint64 kodRab) {
    // The first row with this key is taken; an unknown key leaves the current row as it was.
    for (size_t row = 0; row < m_entries.size(); ++row)
        if (m_entries[row].kodRab == kodRab) {
            m_current = int(row);
            return;
        }
}

} // namespace zarbin

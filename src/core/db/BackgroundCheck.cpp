/*
 * Runs quickCheckProblems on a read-only Database of its own, in a thread started by the
 * constructor. The thread publishes its list in m_verdict under m_mutex and wakes waiters through
 * m_done. The destructor sets m_stopping, interrupts the connection registered in m_running, then
 * joins.
 */
#include "core/db/BackgroundCheck.h"

#include "core/base/Error.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"

#include <sqlite3.h>

namespace zarbin {

// The thread starts in the initializer; m_thread is declared last, so the mutex and other members
// it touches already exist.
BackgroundCheck::BackgroundCheck(const QString& file) : m_thread([this, file] { run(file); }) {
}

BackgroundCheck::~BackgroundCheck() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_running) sqlite3_interrupt(m_running);
    }
    m_thread.join();
}

void BackgroundCheck::run(const QString& file) {
    QStringList problems;
    try {
        Database db(file, Database::Mode::ReadOnly);
        {
            const std::lock_guard lock(m_mutex);
            // The destructor may have run first, in which case no connection is registered or
            // checked.
            if (m_stopping) return;
            m_running = db.handle();
        }
        problems = quickCheckProblems(db);
        const std::lock_guard lock(m_mutex);
        // The handle is cleared while `db` is still open, so the destructor never interrupts a
        // closed connection.
        m_running = nullptr;
    } catch (const Error& e) {
        problems = QStringList{e.text()};
    }
    const std::lock_guard lock(m_mutex);
    m_verdict = problems;
    m_done.notify_all();
}

QStringList BackgroundCheck::problems() {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_verdict.has_value(); });
    return *m_verdict;
}

std::optional<QStringList> BackgroundCheck::verdict() const {
    const std::lock_guard lock(m_mutex);
    return m_verdict;
}

} // namespace zarbin

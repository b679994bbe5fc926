#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace zarbin {

// SQLite's quick check of a database file, run on a thread and a read-only connection of its own,
// so that a large database is checked while the program already shows and reads it.
class BackgroundCheck {
public:
    explicit BackgroundCheck(const QString& file);
    // A check still running is interrupted: nobody is left to need its verdict.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    // Waits for the verdict: empty when the database is sound, else the problems found.
    QStringList problems();
    // The verdict when the check has ended, nothing while it runs.
    std::optional<QStringList> verdict() const;

private:
    void run(const QString& file);

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::optional<QStringList> m_verdict;
    sqlite3* m_running = nullptr; // the check's connection while it works, to interrupt it
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace zarbin

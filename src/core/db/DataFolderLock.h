#pragma once

#include <QString>

#include <memory>

namespace zarbin {

// One program at a time on a data folder: the program and the writing commands of zarbin-tool hold
// an exclusive lock on the file "smeta.lock" beside smeta.db while they run. The lock belongs to the
// open file, so the system releases it when the process ends in any way; a lock file left behind
// by a crashed process is therefore stale by nature and is simply taken over. The file keeps the
// holder's process number, to name it in the message.
class DataFolderLock {
public:
    // Throws Error with `dataFolderInUseMessage` (category InUse) when another process holds the
    // folder, or naming the cause when the lock file cannot be made (a folder in its place is a
    // damaged data folder).
    static std::unique_ptr<DataFolderLock> acquire(const QString& dataPath);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // The folder, as a canonical path.
    const QString& dataPath() const { return m_dataPath; }

private:
    DataFolderLock(int fd, QString dataPath) : m_fd(fd), m_dataPath(std::move(dataPath)) {}

    int m_fd;
    QString m_dataPath;
};

QString lockFile(const QString& dataPath);
// Without taking the folder: throws Error with `dataFolderInUseMessage` (category InUse) when
// another process holds it, and names the cause when the lock file cannot be used (a folder in its
// place, no access).
// Writes nothing, not even the lock file.
void ensureDataFolderFree(const QString& dataPath);
// `pid` 0 when the holder is not known.
QString dataFolderInUseMessage(const QString& dataPath, qint64 pid);

// The program's own lock, held from start-up until the process ends. Taking it again for the same
// folder keeps the lock already held; another folder releases the first. Throws as `acquire`.
void holdDataFolderForRun(const QString& dataPath);
void releaseDataFolderForRun();

} // namespace zarbin

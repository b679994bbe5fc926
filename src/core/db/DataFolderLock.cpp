#include "core/db/DataFolderLock.h"

#include "core/base/Error.h"
#include "core/db/DatabaseTexts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarbin {

namespace {

std::unique_ptr<DataFolderLock>& runLock() {
    static std::unique_ptr<DataFolderLock> lock;
    return lock;
}

QString canonical(const QString& dataPath) {
    const QString path = QFileInfo(dataPath).canonicalFilePath();
    return path.isEmpty() ? QFileInfo(dataPath).absoluteFilePath() : path;
}

qint64 holderOf(int fd) {
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    return n > 0 ? QByteArray(buffer, int(n)).trimmed().toLongLong() : 0;
}

// Why the lock file could not be made or taken, in the user's words; the system's text stays in
// the details.
Error lockError(const QString& dataPath, int reason) {
    const QString file = lockFile(dataPath);
    const QString details = QString("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(reason)));
    switch (reason) {
    case EISDIR:
        return Error(DatabaseTexts::lockIsNotAFile(file), ErrorCategory::Damaged, details);
    case EACCES:
    case EPERM:
    case EROFS:
        return Error(DatabaseTexts::readOnly(dataPath), ErrorCategory::ReadOnly, details);
    case ENOSPC:
    case EDQUOT:
        return Error(DatabaseTexts::diskFull(dataPath), ErrorCategory::NoSpace, details);
    default:
        return Error(DatabaseTexts::lockFailed(file), ErrorCategory::Other, details);
    }
}

} // namespace

QString lockFile(const QString& dataPath) {
    return dataPath.endsWith('/') ? dataPath + "smeta.lock" : dataPath + "/smeta.lock";
}

QString dataFolderInUseMessage(const QString& dataPath, qint64 pid) {
    const QString holder = pid > 0 ? QString::fromUtf8(" (процесс %1)").arg(pid) : QString();
    return QString::fromUtf8("База данных \"%1\" уже открыта другой программой Зарбин или zarbin-tool%2!\n"
                             "Закройте её и повторите попытку.")
        .arg(dataPath, holder);
}

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const QString& dataPath) {
    const QByteArray file = QFile::encodeName(lockFile(dataPath));
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw lockError(dataPath, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        const qint64 pid = holderOf(fd);
        ::close(fd);
        if (reason == EWOULDBLOCK) throw Error(dataFolderInUseMessage(dataPath, pid), ErrorCategory::InUse);
        throw lockError(dataPath, reason);
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        // The lock holds without the number; only the message would lack it.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, canonical(dataPath)));
}

void ensureDataFolderFree(const QString& dataPath) {
    const QByteArray file = QFile::encodeName(lockFile(dataPath));
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return; // no lock file: nobody has held the folder yet
        throw lockError(dataPath, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw lockError(dataPath, EISDIR);
    }
    // A shared lock cannot be had while the holder keeps its exclusive one.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const qint64 pid = held ? holderOf(fd) : 0;
    ::close(fd);
    if (held) throw Error(dataFolderInUseMessage(dataPath, pid), ErrorCategory::InUse);
}

DataFolderLock::~DataFolderLock() {
    // The file stays: removing it while another process may have it open would let two processes
    // lock two different files of the same name.
    if (::ftruncate(m_fd, 0) != 0) {
        // Nothing to do: a stale number is harmless once the lock is gone.
    }
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

void holdDataFolderForRun(const QString& dataPath) {
    std::unique_ptr<DataFolderLock>& held = runLock();
    if (held && held->dataPath() == canonical(dataPath)) return;
    held.reset();
    held = DataFolderLock::acquire(dataPath);
}

void releaseDataFolderForRun() {
    runLock().reset();
}

} // namespace zarbin

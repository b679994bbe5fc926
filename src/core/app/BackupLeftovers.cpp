/*
 * Makes a backup folder appear whole or not at all. The backup is written into a sibling
 * "<name>.part" folder, held by an exclusive non-blocking flock on that folder's descriptor.
 * complete() syncs it and renames it to its own name; the destructor removes it otherwise.
 * removeDeadPartialBackups sweeps ".part" folders whose lock can be taken, which means no live
 * process holds them. The constructor runs that sweep on its parent first, so the leftover of a
 * killed run does not block a new backup of the same name.
 */
#include "core/app/BackupLeftovers.h"

#include "core/app/Backup.h"
#include "core/app/DataServiceTexts.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/FolderSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zarbin {

namespace {

const QString PartSuffix = QStringLiteral(".part");

// The folder's absolute path without a trailing "/".
QString absoluteFolder(const QString& folder) {
    // cleanPath drops a trailing "/" and "." parts, so "copies/a/" and "copies/./a" give the same
    // name, which both the ".part" name and the rename target depend on.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The folder opened and locked as its writer holds it: -1 when another process holds it (or it
// cannot be opened).
int lockFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // LOCK_NB makes a folder another process holds fail at once instead of waiting. The lock
    // belongs to this descriptor and lasts until it is closed, including when a killed process's
    // descriptors are closed for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString partialBackupFolder(const QString& folder) {
    return absoluteFolder(folder) + PartSuffix;
}

bool isPartialBackupFolder(const QString& name) {
    return name.endsWith(PartSuffix);
}

PartialBackupFolder::PartialBackupFolder(const QString& folder)
    : m_folder(absoluteFolder(folder)), m_partial(partialBackupFolder(folder) + '/') {
    const QString parent = QFileInfo(m_folder).absolutePath();
    removeDeadPartialBackups(parent);
    // mkdir, unlike mkpath, fails when the ".part" folder already exists, so a folder that
    // survived the sweep above is reported as being written by another run.
    if (!QDir().mkpath(parent) || !QDir().mkdir(m_partial)) {
        const QString reason = QFileInfo::exists(m_partial) ? DataServiceText::BackupBeingMade
                                                            : DataServiceText::systemError(errno);
        throw Error(DataServiceText::CannotMakeFolder.arg(m_folder, reason));
    }
    m_fd = lockFolder(m_partial);
    if (m_fd < 0)
        throw Error(DataServiceText::CannotMakeFolder.arg(m_folder, DataServiceText::BackupBeingMade));
}

PartialBackupFolder::~PartialBackupFolder() {
    // The folder is removed before the descriptor is closed, so the lock is still held while its
    // files go.
    if (!m_completed) QDir(m_partial).removeRecursively();
    if (m_fd >= 0) ::close(m_fd);
}

void PartialBackupFolder::complete() {
    // The contents are synced before the rename so the backup's own name only ever points at data
    // already on disk; the parent is synced after it so the rename itself is kept.
    syncFolder(m_partial);
    // rename() does not replace a folder that has files: a backup under this name stays as it is.
    if (std::rename(QFile::encodeName(absoluteFolder(m_partial)).constData(),
                    QFile::encodeName(m_folder).constData()) != 0)
        throw Error(DataServiceText::CannotMakeFolder.arg(m_folder, DataServiceText::systemError(errno)));
    m_completed = true;
    syncFolder(QFileInfo(m_folder).absolutePath());
}

void removeDeadPartialBackups(const QString& root) {
    const QFileInfoList partials =
        QDir(root).entryInfoList({"*" + PartSuffix}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& partial : partials) {
        const int fd = lockFolder(partial.absoluteFilePath());
        if (fd < 0) continue; // being written
        // The lock taken just above stays held during removal, so no other run starts writing into
        // the folder meanwhile.
        QDir(partial.absoluteFilePath()).removeRecursively();
        ::close(fd);
    }
}

void removeLeftoversOfKilledRuns(const QString& dataPath) {
    QFile::remove(restoringFile(databaseFile(dataPath)));
    removeDeadPartialBackups(backupRoot(dataPath));
}

} // namespace zarbin

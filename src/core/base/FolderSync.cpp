/*
 * Opens the folder as a read-only directory descriptor and fsyncs it, ignoring fsync's result.
 */
#include "core/base/FolderSync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace zarbin {

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace zarbin

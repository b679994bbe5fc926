#include "core/printing/OutputFile.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace zarbin::printing {

namespace {

// A file that cannot be made for its folder's sake: the folder missing, or not writable.
void checkFolder(const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir()) throw Error(u(texts::NoFolder).arg(path, folder.filePath()));
    if (!folder.isWritable()) throw Error(u(texts::CannotCreate).arg(path));
}

// A target that exists and is not a regular file cannot be replaced by a rename.
bool writtenInPlace(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

[[noreturn]] void writeFailed(const QString& path, int error) {
    throw Error(
        u(error == ENOSPC || error == EDQUOT ? texts::CannotWriteDiskFull : texts::CannotWrite).arg(path));
}

// QFileDevice keeps no errno; the last one of the failed call tells a full disk from other faults.
void checkDevice(QFileDevice& file, const QString& path) {
    if (file.error() != QFileDevice::NoError) writeFailed(path, errno);
}

} // namespace

void writeOutputFile(const QString& path, const std::function<void(QIODevice&)>& write) {
    if (writtenInPlace(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) writeFailed(path, errno);
        write(file);
        checkDevice(file, path);
        errno = 0;
        if (!file.flush()) writeFailed(path, errno);
        file.close();
        checkDevice(file, path);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        checkFolder(path);
        writeFailed(path, errno);
    }
    errno = 0;
    write(file);
    // What the buffer took reaches the disk with the flush; its failure (a full disk) must not be
    // left to commit(), which can lose it and report success over an empty file.
    const bool flushed = file.flush();
    const int writeErrno = errno;
    if (!flushed || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        writeFailed(path, writeErrno);
    }
    errno = 0;
    if (!file.commit()) writeFailed(path, errno ? errno : writeErrno);
}

void writeOutputFile(const QString& path, const QByteArray& bytes) {
    writeOutputFile(path, [&](QIODevice& device) { device.write(bytes); });
}

void writeOutputFileByName(const QString& path, const std::function<void(const QString& tempPath)>& write) {
    if (writtenInPlace(path)) {
        write(path);
        return;
    }
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + '/' + target.fileName() + ".XXXXXX");
    if (!temp.open()) {
        checkFolder(path);
        writeFailed(path, errno);
    }
    const QString tempPath = temp.fileName();
    temp.close(); // the writer opens the file by its name; the object still removes it on failure
    write(tempPath);
    // On the disk before it takes the name, so that a crash after the rename finds it whole.
    QFile written(tempPath);
    if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) writeFailed(path, errno);
    written.close();
    // Readable as any new file would be (the temporary one is private to its owner).
    QFile::setPermissions(tempPath, target.exists() ? target.permissions()
                                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0)
        writeFailed(path, errno);
    temp.setAutoRemove(false);
}

} // namespace zarbin::printing

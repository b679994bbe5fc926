#include "core/db/OpenEstimateMark.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace zarbin {

QString openEstimateMarkFile(const QString& dataPath) {
    return dataPath.endsWith('/') ? dataPath + "smeta.editing" : dataPath + "/smeta.editing";
}

namespace {

// A renamed file is on the disk only once its folder's entry is.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writeOpenEstimateMark(const QString& dataPath, const OpenEstimateMark& mark) {
    // QSaveFile writes a temporary file, syncs it and renames it over the old one.
    QSaveFile file(openEstimateMarkFile(dataPath));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray text =
        QByteArray::number(mark.kodSmeta) + ' ' + (mark.storedRowsChanged ? "1" : "0") + '\n';
    if (file.write(text) != text.size() || !file.commit()) return false;
    // The mark is there either way; only its surviving a power cut depends on this.
    syncFolder(dataPath);
    return true;
}

std::optional<OpenEstimateMark> readOpenEstimateMark(const QString& dataPath) {
    QFile file(openEstimateMarkFile(dataPath));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> fields = file.read(64).simplified().split(' ');
    bool numeric = false;
    OpenEstimateMark mark;
    mark.kodSmeta = fields.value(0).toLongLong(&numeric);
    if (!numeric || mark.kodSmeta <= 0) return std::nullopt;
    // A mark without its second field is taken as the worse case.
    mark.storedRowsChanged = fields.value(1) != "0";
    return mark;
}

void clearOpenEstimateMark(const QString& dataPath) {
    QFile::remove(openEstimateMarkFile(dataPath));
}

} // namespace zarbin

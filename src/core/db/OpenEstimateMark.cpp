#include "core/db/OpenEstimateMark.h"

#include "core/base/FolderSync.h"

#include <QFile>
#include <QSaveFile>

namespace zarbin {

QString openEstimateMarkFile(const QString& dataPath) {
    return dataPath.endsWith('/') ? dataPath + "smeta.editing" : dataPath + "/smeta.editing";
}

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

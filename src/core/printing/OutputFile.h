#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace zarbin::printing {

// Writes an output file so that a failed or killed export never leaves a partial file under the
// real name nor spoils the file that was there: the bytes go to a temporary file beside the
// target, which takes the target's name only once every write, the flush and the close succeeded.
// A target that is not a regular file (a device, a pipe) is written in place, every write checked.
// Throws Error with the reason in Russian.
void writeOutputFile(const QString& path, const std::function<void(QIODevice&)>& write);
void writeOutputFile(const QString& path, const QByteArray& bytes);

// For writers that want a file name of their own (libxlsxwriter): `write` fills the temporary
// path it is given, which then takes the target's name.
void writeOutputFileByName(const QString& path, const std::function<void(const QString& tempPath)>& write);

} // namespace zarbin::printing

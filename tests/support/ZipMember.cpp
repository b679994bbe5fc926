/*
 * Reads one member of a zip package wholly into memory, or returns an empty array when any step
 * fails.
 */
#include "support/ZipMember.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace zarbin::test {

QByteArray zipMember(const QString& package, const QString& member) {
    int error = 0;
    // zip_discard closes the archive without writing anything back, on every return path.
    std::unique_ptr<zip_t, void (*)(zip_t*)> zip(
        zip_open(QFile::encodeName(package).constData(), ZIP_RDONLY, &error), zip_discard);
    if (!zip) return {};
    const QByteArray name = member.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known to allocate the buffer, so a member without one counts as unreadable.
    if (zip_stat(zip.get(), name.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(zip.get(), name.constData(), 0),
                                                           zip_fclose);
    if (!file) return {};
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    // A short read returns empty, not a truncated member.
    if (zip_fread(file.get(), bytes.data(), st.size) != zip_int64_t(st.size)) return {};
    return bytes;
}

} // namespace zarbin::test

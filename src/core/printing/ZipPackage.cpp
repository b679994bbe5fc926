/*
 * Builds zip archives in memory and reads them back. ZipPackage writes into a growable buffer
 * source: put only registers each member, and finish closes the archive. Closing is when libzip
 * reads the member bytes, compresses them and writes the whole archive into the buffer, which
 * finish then copies out. readZip copies every member of the given bytes out with its name and
 * storage method, and fails as a whole on any entry it cannot read.
 */
#include "core/printing/ZipPackage.h"

#include <zip.h>

#include <memory>

namespace zarbin::printing {

ZipPackage::ZipPackage() {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source opened with ZIP_TRUNCATE gives a new archive with no entries. When
    // either step fails, m_zip stays null, and put and finish then fail.
    m_source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (m_source) {
        zip_source_keep(m_source); // kept after the package is closed: it then holds what was written
        m_zip = zip_open_from_source(m_source, ZIP_TRUNCATE, &error);
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage() {
    if (m_zip) zip_discard(m_zip);
    if (m_source) zip_source_free(m_source);
}

bool ZipPackage::put(const QString& name, const QByteArray& bytes, bool stored) {
    if (!m_zip) return false;
    // zip_source_buffer does not copy the data, and libzip reads it only at zip_close, so a copy
    // is kept here. A deque never moves its elements when appending, so the pointer stays valid.
    const QByteArray& kept = m_members.emplace_back(bytes);
    zip_source_t* member = zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!member) return false;
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_file_add(m_zip, utf8.constData(), member, ZIP_FL_ENC_UTF_8);
    // A name already in the archive makes zip_file_add fail; the source then still belongs to the
    // caller and is freed here.
    if (index < 0) {
        zip_source_free(member);
        return false;
    }
    // A failure here comes after the member was added, so it stays in the package even though put
    // returns false.
    return zip_set_file_compression(m_zip, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) ==
           0;
}

QByteArray ZipPackage::finish() {
    if (!m_zip || zip_close(m_zip) != 0) return {}; // the destructor discards a package not closed
    // A successful zip_close frees the handle, so the pointer is dropped to keep the destructor
    // from discarding it again; a second finish then returns empty.
    m_zip = nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(m_source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(m_source) != 0)
        return {};
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(m_source, out.data(), st.size);
    zip_source_close(m_source);
    return read == zip_int64_t(st.size) ? out : QByteArray();
}

std::optional<std::vector<ZipMember>> readZip(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!opened) {
        // libzip does not take over a source whose open failed, so it is freed here.
        if (source) zip_source_free(source);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, void (*)(zip_t*)> zip(opened, zip_discard); // frees the source too
    std::vector<ZipMember> members;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_NAME))
            return std::nullopt;
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip.get(), zip_uint64_t(i), 0),
                                                               zip_fclose);
        if (!file) return std::nullopt;
        ZipMember m;
        m.name = QString::fromUtf8(st.name);
        // A member whose method is not reported counts as compressed.
        m.stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
        m.bytes = QByteArray(qsizetype(st.size), Qt::Uninitialized);
        // A short read, or a missing size or name above, rejects the whole archive; an empty
        // member reads 0 bytes and passes.
        if (zip_fread(file.get(), m.bytes.data(), st.size) != zip_int64_t(st.size)) return std::nullopt;
        members.push_back(std::move(m));
    }
    return members;
}

} // namespace zarbin::printing

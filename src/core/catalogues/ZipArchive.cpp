/*
 * Opens a workbook archive read-only with libzip and reads its members without unpacking them
 * whole. ZipXml feeds one member to a QXmlStreamReader in 64 KiB chunks, reading more only when
 * the parser reports a premature end. Every chunk is reported to the shared ReadBudget twice: as
 * bytes unpacked, and as bytes pending since the last complete token. Archive and parser failures
 * both end in damaged(), which throws an Error naming the archive path and the member.
 */
#include "core/catalogues/ZipArchive.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"

#include <QFile>

#include <zip.h>

namespace zarbin {

namespace ti = texts::import;

namespace {

// Bytes asked of libzip per refill; each refill raises the pending count by at most this much.
constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

// libzip reports an open failure only as a code; a zip_error_t is set up from it, turned into text
// for `why`, and finalised. `why` must point to a string, since it is written without a check.
std::unique_ptr<ZipArchive> ZipArchive::open(const QString& path, QString* why) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        *why = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(path, archive));
}

ZipArchive::~ZipArchive() {
    zip_discard(m_zip);
}

bool ZipArchive::has(const QString& member) const {
    return zip_name_locate(m_zip, member.toUtf8().constData(), 0) >= 0;
}

// One zip_fread call gives at most `limit` bytes; the buffer is cut to what was read. For example,
// a 20-byte member read with limit 100 gives 20 bytes, and a read error (negative count) gives an
// empty array.
QByteArray ZipArchive::head(const QString& member, qint64 limit) const {
    zip_file_t* file = zip_fopen(m_zip, member.toUtf8().constData(), 0);
    if (!file) return {};
    QByteArray bytes(limit, Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, bytes.data(), zip_uint64_t(limit));
    zip_fclose(file);
    bytes.truncate(got > 0 ? qsizetype(got) : 0);
    return bytes;
}

ZipXml::ZipXml(const ZipArchive& archive, const QString& member, ReadBudget& budget)
    : m_archive(archive), m_member(member), m_budget(budget) {
    m_file = zip_fopen(archive.m_zip, member.toUtf8().constData(), 0);
    // A missing member throws here with libzip's archive-level message, so a constructed ZipXml
    // always has an open file.
    if (!m_file) damaged(QString::fromUtf8(zip_strerror(archive.m_zip)));
}

ZipXml::~ZipXml() {
    if (m_file) zip_fclose(m_file);
}

void ZipXml::damaged(const QString& why) const {
    throw Error(ti::DamagedWorkbook.arg(m_archive.path(), m_member + ": " + why));
}

// Loops until the parser yields a real token. An Invalid token with PrematureEndOfDocumentError
// means the parser has run out of input, so one chunk is added and parsing resumes. Any other
// error, or running short after libzip has reported the end (a read of 0 bytes sets m_end), means
// the member is damaged. A complete document instead returns EndDocument before that happens.
QXmlStreamReader::TokenType ZipXml::next() {
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token != QXmlStreamReader::Invalid) {
            m_pending = 0;
            // The attributes are copied at each start element so that attribute() keeps answering
            // for the last start element while later tokens are read.
            if (token == QXmlStreamReader::StartElement) m_attributes = m_xml.attributes();
            return token;
        }
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_end)
            damaged(m_xml.errorString());
        QByteArray chunk(ChunkSize, Qt::Uninitialized);
        const zip_int64_t got = zip_fread(m_file, chunk.data(), zip_uint64_t(ChunkSize));
        // A negative count is rejected before it reaches truncate and the budget.
        if (got < 0) damaged(QString::fromUtf8(zip_file_strerror(m_file)));
        m_end = got == 0;
        chunk.truncate(qsizetype(got));
        m_budget.unpack(got);
        // m_pending is reset by every token, so it only grows while one piece of markup spans
        // refills. For example, three refills without a token leave it at 196608.
        m_pending += got;
        m_budget.pending(m_pending);
        m_xml.addData(chunk);
    }
}

// Only the local name is compared, so any prefix matches. A missing attribute and an empty one
// both give an empty view.
QStringView ZipXml::attribute(QStringView name) const {
    for (const QXmlStreamAttribute& a : m_attributes)
        if (a.name() == name) return a.value();
    return {};
}

} // namespace zarbin

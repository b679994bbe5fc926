#pragma once

#include "core/catalogues/PriceSheet.h"

#include <QString>
#include <QXmlStreamReader>

#include <memory>

struct zip;
struct zip_file;

namespace zarbin {

// A workbook archive (XLSX, ODS) opened with libzip, read member by member as a stream: nothing is
// unpacked whole, and what is unpacked is charged to the reading's budget.
class ZipArchive {
public:
    // Nothing, with the reason in `why`, when the file is not a zip archive.
    static std::unique_ptr<ZipArchive> open(const QString& path, QString* why);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const QString& member) const;
    // The first `limit` bytes of a member, as short ones (an ODF "mimetype") are read; empty when
    // there is no such member.
    QByteArray head(const QString& member, qint64 limit) const;
    const QString& path() const { return m_path; }

private:
    friend class ZipXml;
    ZipArchive(const QString& path, zip* archive) : m_path(path), m_zip(archive) {}
    QString m_path;
    zip* m_zip = nullptr;
};

// One XML member of an archive, parsed as it is unpacked. next() throws Error for damaged XML or
// archive data, and once the budget is spent; a single text or tag longer than a spreadsheet ever
// writes is refused as well, so no piece of markup can grow without bound.
class ZipXml {
public:
    ZipXml(const ZipArchive& archive, const QString& member, ReadBudget& budget);
    ~ZipXml();
    ZipXml(const ZipXml&) = delete;
    ZipXml& operator=(const ZipXml&) = delete;

    // The next token; EndDocument at the end of the member.
    QXmlStreamReader::TokenType next();
    const QXmlStreamReader& xml() const { return m_xml; }
    // The attribute `name` of the current start element, whatever its prefix.
    QStringView attribute(QStringView name) const;
    [[noreturn]] void damaged(const QString& why) const;

private:
    const ZipArchive& m_archive;
    QString m_member;
    ReadBudget& m_budget;
    zip_file* m_file = nullptr;
    QXmlStreamReader m_xml;
    QXmlStreamAttributes m_attributes;
    qint64 m_pending = 0; // bytes given to the parser since its last token
    bool m_end = false;
};

} // namespace zarbin

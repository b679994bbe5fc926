#include "core/catalogues/PriceListReader.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace zarbin {

namespace ti = texts::import;

QString decodePriceText(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) return QString::fromUtf8(bytes.mid(bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1251("windows-1251");
    if (!cp1251.isValid()) throw Error(QString::fromUtf8("Кодировка Windows-1251 недоступна."));
    return cp1251.decode(bytes);
}

QChar detectDelimiter(const QString& text) {
    // Count each candidate outside quotes on the first lines; the one seen on most lines, the
    // most times, wins. A price list with one column has none: ";" then.
    const QChar candidates[] = {';', '\t', ','};
    int lines[3] = {0, 0, 0}, totals[3] = {0, 0, 0}, seen[3] = {0, 0, 0};
    bool quoted = false;
    int lineCount = 0;
    for (qsizetype i = 0; i < text.size() && lineCount < 30; ++i) {
        const QChar c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') {
            for (int k = 0; k < 3; ++k) {
                if (seen[k] > 0) ++lines[k];
                totals[k] += seen[k];
                seen[k] = 0;
            }
            ++lineCount;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            if (c == candidates[k]) ++seen[k];
    }
    for (int k = 0; k < 3; ++k) {
        if (seen[k] > 0) ++lines[k];
        totals[k] += seen[k];
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (lines[k] > lines[best] || (lines[k] == lines[best] && totals[k] > totals[best])) best = k;
    return candidates[best];
}

std::vector<SourceRow> parseCsv(const QString& text, QChar delimiter) {
    std::vector<SourceRow> rows;
    SourceRow row{1, {}};
    QString cell;
    bool quoted = false, cellWasQuoted = false;
    int line = 1;
    const auto endCell = [&] {
        row.cells << (cellWasQuoted ? cell : cell.trimmed());
        cell.clear();
        cellWasQuoted = false;
    };
    const auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row = SourceRow{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
        } else if (c == '"' && cell.trimmed().isEmpty()) {
            quoted = cellWasQuoted = true;
            cell.clear();
        } else if (c == delimiter) {
            endCell();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            endRow();
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !row.cells.isEmpty() || cellWasQuoted) endRow();
    return rows;
}

namespace {

// An open workbook archive; every member is read whole (they are XML of a few megabytes at most).
class Workbook {
public:
    explicit Workbook(const QString& path) : m_path(path) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            throw Error(ti::NotAWorkbook.arg(path, why));
        }
    }
    ~Workbook() { zip_discard(m_zip); }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool has(const QString& member) const {
        return zip_name_locate(m_zip, member.toUtf8().constData(), 0) >= 0;
    }
    QByteArray read(const QString& member) const {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, member.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw Error(ti::NotAWorkbook.arg(m_path, member));
        // A price sheet is a few megabytes; a member that unpacks to more is not one (or a zip bomb).
        constexpr zip_uint64_t MaxMemberSize = 512ull << 20;
        if (st.size > MaxMemberSize) throw Error(ti::TooLargeMember.arg(m_path, member));
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
            zip_fopen(m_zip, member.toUtf8().constData(), 0), zip_fclose);
        if (!file) throw Error(ti::DamagedWorkbook.arg(m_path, QString::fromUtf8(zip_strerror(m_zip))));
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file.get(), bytes.data(), st.size);
        if (got < 0 || zip_uint64_t(got) != st.size)
            throw Error(ti::DamagedWorkbook.arg(m_path, QString::fromUtf8(zip_file_strerror(file.get()))));
        return bytes;
    }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

struct SheetEntry {
    QString name;
    QString member; // "xl/worksheets/sheet1.xml"
};

void throwIfBad(const QXmlStreamReader& xml, const Workbook& book, const QString& member) {
    if (xml.hasError()) throw Error(ti::DamagedWorkbook.arg(book.path(), member + ": " + xml.errorString()));
}

std::vector<SheetEntry> sheetsOf(const Workbook& book) {
    if (!book.has("xl/workbook.xml")) throw Error(ti::NotAWorkbook.arg(book.path(), "xl/workbook.xml"));
    QHash<QString, QString> targets;
    if (book.has("xl/_rels/workbook.xml.rels")) {
        QXmlStreamReader xml(book.read("xl/_rels/workbook.xml.rels"));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"Relationship") continue;
            const auto a = xml.attributes();
            targets.insert(a.value("Id").toString(), a.value("Target").toString());
        }
        throwIfBad(xml, book, "xl/_rels/workbook.xml.rels");
    }
    std::vector<SheetEntry> sheets;
    QXmlStreamReader xml(book.read("xl/workbook.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"sheet") continue;
        const auto a = xml.attributes();
        QString relation;
        for (const auto& attr : a)
            if (attr.name() == u"id") relation = attr.value().toString(); // r:id, whatever its prefix
        QString target = targets.value(relation, QString("worksheets/sheet%1.xml").arg(sheets.size() + 1));
        target = target.startsWith('/') ? target.mid(1) : "xl/" + target;
        sheets.push_back({a.value("name").toString(), target});
    }
    throwIfBad(xml, book, "xl/workbook.xml");
    return sheets;
}

// The text of an <si> or <is> element: its <t> pieces, rich-text runs included, phonetic hints not.
QString inlineText(QXmlStreamReader& xml) {
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phonetic;
        else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

QStringList sharedStrings(const Workbook& book) {
    QStringList strings;
    if (!book.has("xl/sharedStrings.xml")) return strings;
    QXmlStreamReader xml(book.read("xl/sharedStrings.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") strings << inlineText(xml);
    }
    throwIfBad(xml, book, "xl/sharedStrings.xml");
    return strings;
}

// "AB12" -> 27 (columns from 0); -1 without letters.
int columnOfReference(QStringView reference) {
    int column = 0, letters = 0;
    for (QChar c : reference) {
        if (c < 'A' || c > 'Z') break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters ? column - 1 : -1;
}

// A stored number as a price field shows it: "1234.5", never "1.2345E3".
QString numberText(const QString& stored) {
    if (!stored.contains('E') && !stored.contains('e')) return stored;
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok) return stored;
    QString text = QString::number(value, 'f', 6);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text;
}

std::vector<SourceRow> readSheet(const Workbook& book, const QString& member, const QStringList& strings) {
    std::vector<SourceRow> rows;
    QXmlStreamReader xml(book.read(member));
    SourceRow* row = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") {
            const int number = xml.attributes().value("r").toInt();
            rows.push_back({number > 0 ? number : (rows.empty() ? 1 : rows.back().line + 1), {}});
            row = &rows.back();
        } else if (xml.name() == u"c" && row) {
            const auto a = xml.attributes();
            const QString type = a.value("t").toString();
            int column = columnOfReference(a.value("r"));
            if (column < 0) column = int(row->cells.size());
            QString value;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c") break;
                if (!xml.isStartElement()) continue;
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.name() == u"is")
                    value = inlineText(xml);
            }
            if (type == "s")
                value = strings.value(value.toInt());
            else if (type.isEmpty() || type == "n")
                value = numberText(value);
            while (row->cells.size() <= column)
                row->cells << QString();
            row->cells[column] = value.trimmed();
        }
    }
    throwIfBad(xml, book, member);
    return rows;
}

} // namespace

QStringList xlsxSheetNames(const QString& path) {
    const Workbook book(path);
    QStringList names;
    for (const SheetEntry& s : sheetsOf(book))
        names << s.name;
    return names;
}

std::vector<SourceRow> readXlsx(const QString& path, const QString& sheet) {
    const Workbook book(path);
    const std::vector<SheetEntry> sheets = sheetsOf(book);
    const SheetEntry* chosen = nullptr;
    for (const SheetEntry& s : sheets)
        if (s.name.compare(sheet.trimmed(), Qt::CaseInsensitive) == 0) chosen = &s;
    bool numeric = false;
    const int index = sheet.trimmed().isEmpty() ? 1 : sheet.toInt(&numeric);
    if (!chosen && (sheet.trimmed().isEmpty() || numeric) && index >= 1 && index <= int(sheets.size()))
        chosen = &sheets[size_t(index - 1)];
    if (!chosen) throw Error(ti::NoSuchSheet.arg(path, sheet));
    return readSheet(book, chosen->member, sharedStrings(book));
}

std::vector<SourceRow> readPriceList(const QString& path, const QString& sheet) {
    if (!QFileInfo(path).isFile())
        throw Error(ti::CannotOpenFile.arg(path, QString::fromUtf8("файл не найден")));
    if (QFileInfo(path).suffix().compare("xlsx", Qt::CaseInsensitive) == 0) return readXlsx(path, sheet);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(ti::CannotOpenFile.arg(path, file.errorString()));
    const QString text = decodePriceText(file.readAll());
    return parseCsv(text, detectDelimiter(text));
}

} // namespace zarbin

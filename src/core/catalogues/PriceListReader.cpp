#include "core/catalogues/PriceListReader.h"

#include "core/base/Error.h"
#include "core/catalogues/CsvPriceReader.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/OdsPriceReader.h"
#include "core/catalogues/XlsPriceReader.h"
#include "core/catalogues/XlsxPriceReader.h"
#include "core/catalogues/ZipArchive.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zarbin {

namespace ti = texts::import;

namespace {

// What the content of a file is told by.
constexpr qint64 SniffBytes = 64 * 1024;
constexpr qsizetype MinBinaryControls = 16;
const QByteArray ZipMagic("PK\x03\x04", 4);
const QByteArray EmptyZipMagic("PK\x05\x06", 4);
const QByteArray CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray OdsMimeType("application/vnd.oasis.opendocument.spreadsheet");
const char* const BinaryMagics[] = {"%PDF-",    "\x89PNG", "GIF8",       "\xFF\xD8\xFF",
                                    "\x1F\x8B", "Rar!",    "7z\xBC\xAF", "BM"};

QString suffixOf(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

// Text has hardly any control characters; a binary file has them everywhere. A stray one in a
// short text file is the row's problem, not the file's. UTF-16 text, with its zero bytes, is told
// apart before this.
bool looksBinary(const QByteArray& head) {
    for (const char* magic : BinaryMagics)
        if (head.startsWith(magic)) return true;
    const qsizetype controls = std::count_if(head.begin(), head.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A;
    });
    return controls >= MinBinaryControls && controls * 100 > head.size();
}

QByteArray headOf(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) throw Error(ti::CannotOpenFile.arg(path, ti::FileNotFound));
    if (!file.open(QIODevice::ReadOnly)) throw Error(ti::CannotOpenFile.arg(path, file.errorString()));
    return file.read(SniffBytes);
}

// An OpenDocument file says what it is in its "mimetype" member: a text document is not a sheet.
PriceListFormat zipFormat(const ZipArchive& zip) {
    if (zip.has("xl/workbook.xml")) return PriceListFormat::Xlsx;
    const bool spreadsheet = !zip.has("mimetype") || zip.head("mimetype", 128).startsWith(OdsMimeType);
    if (zip.has("content.xml") && spreadsheet) return PriceListFormat::Ods;
    throw Error(ti::Unsupported.arg(zip.path()));
}

std::unique_ptr<ZipArchive> openZip(const QString& path) {
    QString why;
    std::unique_ptr<ZipArchive> zip = ZipArchive::open(path, &why);
    if (zip) return zip;
    if (suffixOf(path) == "ods") throw Error(ti::NotAnOdsWorkbook.arg(path, why));
    throw Error(ti::NotAWorkbook.arg(path, why));
}

} // namespace

PriceListFormat priceListFormat(const QString& path) {
    const QByteArray head = headOf(path);
    if (head.startsWith(ZipMagic) || head.startsWith(EmptyZipMagic)) return zipFormat(*openZip(path));
    if (head.startsWith(CompoundFileMagic)) return PriceListFormat::Xls;
    // A workbook's name on something else is a damaged or mistaken file, not a CSV.
    const QString suffix = suffixOf(path);
    if (suffix == "xlsx" || suffix == "xlsm") throw Error(ti::NotAWorkbook.arg(path, ti::NotAZipArchive));
    if (suffix == "ods") throw Error(ti::NotAnOdsWorkbook.arg(path, ti::NotAZipArchive));
    if (!isUtf16Text(head) && looksBinary(head)) throw Error(ti::Unsupported.arg(path));
    return PriceListFormat::Csv;
}

QStringList priceListSheets(const QString& path, const ReadLimits& limits) {
    ReadBudget budget(path, limits);
    switch (priceListFormat(path)) {
    case PriceListFormat::Xlsx:
        return xlsxSheetNames(*openZip(path), budget);
    case PriceListFormat::Ods:
        return odsSheetNames(*openZip(path), budget);
    case PriceListFormat::Xls:
        return xlsSheetNames(path, budget);
    case PriceListFormat::Csv:
        break;
    }
    return {};
}

std::vector<SourceRow> readPriceList(const QString& path, const PriceListOptions& options) {
    ReadBudget budget(path, options.limits);
    switch (priceListFormat(path)) {
    case PriceListFormat::Xlsx:
        return readXlsx(*openZip(path), options.sheet, budget);
    case PriceListFormat::Ods:
        return readOds(*openZip(path), options.sheet, budget);
    case PriceListFormat::Xls:
        return readXls(path, options.sheet, budget);
    case PriceListFormat::Csv:
        break;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(ti::CannotOpenFile.arg(path, file.errorString()));
    // The file is held whole while it is decoded: refused before reading when that is too much.
    budget.hold(file.size());
    return readCsv(file.readAll(), options.delimiter, budget);
}

} // namespace zarbin

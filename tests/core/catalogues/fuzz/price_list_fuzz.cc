// libFuzzer harness for the readers of suppliers' price lists: CSV in its encodings, XLSX, ODS and
// XLS, with the header detection and the price parsing of whatever they read. Not part of the
// test build (the file is .cc, outside the test globs); `make fuzz` builds it with clang.
//
// The first input byte chooses the name the file is given (".csv", ".xlsx", ".ods", ".xls"): the
// content decides the format, the name only what a mismatch is called. The rest is the file. The
// readers run with their real limits, so the fuzzer's memory and time limits catch a limit that
// does not hold. The corpus beside this file has a small file of each format.

#include "core/base/Error.h"
#include "core/catalogues/PriceColumns.h"
#include "core/catalogues/PriceListReader.h"
#include "core/catalogues/PriceNumbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

using namespace zarbin;

namespace {

QString scratchFile(uint8_t choice) {
    static const char* const suffixes[] = {"csv", "xlsx", "ods", "xls"};
    return QDir::temp().filePath(
        QString("price_list_fuzz_%1.%2").arg(QCoreApplication::applicationPid()).arg(suffixes[choice % 4]));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static auto* app = new QCoreApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString path = scratchFile(data[0]);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }
    try {
        priceListSheets(path);
        const std::vector<SourceRow> rows = readPriceList(path);
        for (const SourceRow& row : rows) {
            // What the import relies on: cells by column, ascending, none blank.
            for (size_t i = 0; i < row.cells.size(); ++i) {
                if (row.cells[i].column < 0 || row.cells[i].column >= MaxSheetColumns) std::abort();
                if (i > 0 && row.cells[i].column <= row.cells[i - 1].column) std::abort();
                if (row.cells[i].text.trimmed().isEmpty()) std::abort();
                parsePrice(row.cells[i].text, DecimalMark::Unknown);
            }
        }
        if (const int header = detectHeaderRow(rows); header >= 0) {
            const QStringList texts = rows[size_t(header)].texts();
            if (const auto columns = columnsFromHeader(texts)) describeColumns(*columns, texts);
        }
    } catch (const Error&) {
    }
    QFile::remove(path);
    return 0;
}

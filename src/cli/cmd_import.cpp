#include "Commands.h"
#include "ConsolePrompts.h"

#include "core/app/InterruptedWork.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/catalogues/PriceImport.h"
#include "core/catalogues/PriceListReader.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"

#include <memory>
#include <optional>

namespace zarbin::cli {

namespace {

const char* const usage =
    "Использование: zarbin-tool import-prices КАТАЛОГ ФАЙЛ --kind КОД_ВИДА "
    "[--map code=1,name=2,unit=3,price=4,bprice=5,type=6] [--match code|name] [--update prices|all|none] "
    "[--vat КОД_СТАВКИ_НДС] [--sheet ЛИСТ] [--delimiter ';'|','|tab] [--dry-run]";

struct ImportRequest {
    QString dataPath;
    QString file;
    PriceListOptions reading;
    PriceImportOptions options;
};

// "tab" (or a tab character) for the tab, otherwise ";" or "," themselves; null when none of these.
QChar delimiterOf(const QString& value) {
    if (value == "tab" || value == "\t") return '\t';
    if (value == ";" || value == ",") return value[0];
    return {};
}

// The request as typed, or nothing when the arguments do not make one.
std::optional<ImportRequest> parseRequest(const QStringList& args) {
    if (args.size() < 2) return std::nullopt;
    ImportRequest request{args[0], args[1], {}, {}};
    bool haveKind = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--dry-run") {
            request.options.dryRun = true;
            continue;
        }
        if (i + 1 >= args.size()) return std::nullopt;
        const QString value = args[++i];
        if (arg == "--kind") {
            request.options.kodVR = value.toLongLong(&haveKind);
            if (!haveKind) return std::nullopt;
        } else if (arg == "--map") {
            request.options.columns = parseColumnMap(value);
            if (!request.options.columns) return std::nullopt;
        } else if (arg == "--match" && (value == "code" || value == "name")) {
            request.options.match =
                value == "code" ? PriceImportOptions::Match::CodeThenName : PriceImportOptions::Match::Name;
        } else if (arg == "--update" && (value == "prices" || value == "all" || value == "none")) {
            request.options.onMatch = value == "prices" ? PriceImportOptions::OnMatch::UpdatePrices
                                      : value == "all"  ? PriceImportOptions::OnMatch::UpdateAll
                                                        : PriceImportOptions::OnMatch::Skip;
        } else if (arg == "--vat") {
            bool numeric = false;
            request.options.kodNDS = value.toLongLong(&numeric);
            if (!numeric) return std::nullopt;
        } else if (arg == "--sheet") {
            request.reading.sheet = value;
        } else if (arg == "--delimiter") {
            request.reading.delimiter = delimiterOf(value);
            if (request.reading.delimiter.isNull()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!haveKind) return std::nullopt;
    return request;
}

} // namespace

// Exit codes: 0 imported (or a dry run computed), 1 a file that cannot be read, a kind that does
// not exist or a price list without the needed columns (nothing changed), 2 usage or a data folder
// that cannot be used, 3 the folder is in use (a dry run only reads and does not need it free).
int runImportPrices(const QStringList& args) {
    const auto request = parseRequest(args);
    if (!request) {
        printError(QString::fromUtf8(usage));
        return 2;
    }
    if (const QString problem = dataFolderProblem(request->dataPath); !problem.isEmpty()) {
        printError(problem);
        return 2;
    }
    std::unique_ptr<DataFolderLock> lock;
    if (!request->options.dryRun) {
        try {
            ensureDataFolderFree(request->dataPath);
            lock = DataFolderLock::acquire(request->dataPath);
        } catch (const Error& e) {
            return folderRefused(e); // 3 in use, 2 a folder that cannot hold the lock
        }
    }
    std::unique_ptr<Database> db;
    try {
        db = openDataFolder(request->dataPath, request->options.dryRun); // a dry run only reads
        if (!databaseIsCurrent(*db)) return 2;
        if (lock) {
            ConsolePrompts prompts;
            recoverInterruptedWork(*db, request->dataPath, prompts); // before the prices change
        }
    } catch (const Error& e) {
        printError(e.text());
        return 2;
    }
    try {
        const auto rows = readPriceList(request->file, request->reading);
        for (const QString& line : priceImportReportLines(importPriceList(*db, rows, request->options)))
            printLine(line);
    } catch (const Error& e) {
        printError(e.text());
        return 1;
    }
    return 0;
}

} // namespace zarbin::cli

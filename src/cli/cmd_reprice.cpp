/*
 * Runs the reprice command, which raises or lowers prices by a percentage for one kind, one type
 * or all items. parseRequest turns the words after the folder into a ReindexRequest and keeps the
 * percentage as text. runReprice then checks the folder, refuses it when it is in use, takes the
 * folder lock, opens and version-checks the database, and recovers interrupted work. Only after
 * that does it parse and check the percentage and the kind or type, and then runReindex changes
 * prices. Each failure maps to one of the exit codes listed above runReprice.
 */
#include "Commands.h"
#include "ConsolePrompts.h"

#include "core/app/InterruptedWork.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Money.h"
#include "core/catalogues/NumberFields.h"
#include "core/catalogues/Reindex.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"

#include <optional>

namespace zarbin::cli {

namespace {

const char* const usage =
    "Использование: zarbin-tool reprice КАТАЛОГ (--kind КОД_ВИДА | --type КОД_ТИПА | --all) (--up | --down) "
    "ПРОЦЕНТ [--no-round]";

// The request as typed, or nothing when the arguments do not make one.
std::optional<ReindexRequest> parseRequest(const QStringList& args, QString* percentText) {
    ReindexRequest request;
    int scopes = 0, directions = 0;
    bool havePercent = false;
    // Starts at 1 because args[0] is the data folder.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--kind" || arg == "--type") {
            bool numeric = false;
            // A missing or non-numeric key after --kind or --type makes the whole request invalid.
            const qint64 key = i + 1 < args.size() ? args[++i].toLongLong(&numeric) : 0;
            if (!numeric) return std::nullopt;
            // Repeating a scope option overwrites the scope but still raises the count, so the
            // check below refuses it.
            request.scope = arg == "--kind" ? ReindexRequest::Kind : ReindexRequest::Type;
            (arg == "--kind" ? request.kodVR : request.kodTR) = key;
            ++scopes;
        } else if (arg == "--all") {
            request.scope = ReindexRequest::All;
            ++scopes;
        } else if (arg == "--up" || arg == "--down") {
            request.direction = arg == "--up" ? 1 : -1;
            ++directions;
            // The percentage is the word right after --up or --down; it stays text until the
            // database is open.
            if (i + 1 >= args.size()) return std::nullopt;
            *percentText = args[++i];
            havePercent = true;
        } else if (arg == "--no-round") {
            request.roundToWhole = false;
        } else {
            return std::nullopt;
        }
    }
    // Exactly one scope and one direction are required. For example, "--all --up 10" passes, while
    // "--all --kind 3 --up 10" fails with scopes=2; --no-round may appear any number of times.
    if (scopes != 1 || directions != 1 || !havePercent) return std::nullopt;
    return request;
}

// True when at least one row of the table has the key equal to the value, counted through SQLCount
// with a bound parameter.
bool exists(Database& db, const char* table, const char* key, qint64 value) {
    return SQLCount(db, QString::fromUtf8(table), {QString::fromUtf8(key) + "=?", {value}}) > 0;
}

} // namespace

// Exit codes: 0 re-indexed, 1 a percentage out of range or a kind or type that does not exist
// (nothing changed), 2 usage or a data folder that cannot be used, 3 the folder is in use, 4 a new
// price would leave the range money holds (the item is named; nothing changed).
int runReprice(const QStringList& args) {
    QString percentText;
    // An empty list skips parsing; with only the folder given, parseRequest finds no scope and
    // returns nothing.
    const auto parsed = args.isEmpty() ? std::nullopt : parseRequest(args, &percentText);
    if (!parsed) {
        printError(QString::fromUtf8(usage));
        return 2;
    }
    ReindexRequest request = *parsed;
    const QString dataPath = args[0];
    if (const QString problem = dataFolderProblem(dataPath); !problem.isEmpty()) {
        printError(problem);
        return 2;
    }
    try {
        // Checked before the lock is taken; folderRefused turns a folder in use into exit 3 and
        // any other refusal into 2.
        ensureDataFolderFree(dataPath);
    } catch (const Error& e) {
        return folderRefused(e);
    }
    try {
        const auto lock = DataFolderLock::acquire(dataPath);
        auto db = openDataFolder(dataPath);
        // databaseIsCurrent has already printed its message when it returns false.
        if (!databaseIsCurrent(*db)) return 2;
        ConsolePrompts prompts;
        recoverInterruptedWork(*db, dataPath, prompts); // before the prices the estimate had change
        const auto percent = parseQuantityField(percentText);
        // The blank test refuses an empty or whitespace-only percentage whatever
        // parseQuantityField returns for it.
        if (!percent || percentText.trimmed().isEmpty()) {
            printError(
                QString::fromUtf8("Процент для пересчета \"%1\" не является числом.").arg(percentText));
            return 1;
        }
        request.percent = *percent;
        // Nothing has been written yet, so exit 1 leaves the data as it was.
        if (const auto refusal = reindexRefusal(request)) {
            printError(*refusal);
            return 1;
        }
        // The key is checked only for its own scope; an All request carries none.
        if (request.scope == ReindexRequest::Kind && !exists(*db, "vrab", "KodVR", request.kodVR)) {
            printError(QString::fromUtf8("Вид работ/материалов с кодом %1 не найден!").arg(request.kodVR));
            return 1;
        }
        if (request.scope == ReindexRequest::Type && !exists(*db, "trab", "KodTR", request.kodTR)) {
            printError(QString::fromUtf8("Тип работ с кодом %1 не найден!").arg(request.kodTR));
            return 1;
        }
        // runReindex may throw MoneyRangeError, which is caught below as exit 4.
        printLine(reindexDoneMessage(runReindex(*db, request)));
    } catch (const MoneyRangeError& e) {
        printError(e.text());
        return 4;
    } catch (const Error& e) {
        printError(e.text());
        return 2;
    }
    return 0;
}

} // namespace zarbin::cli

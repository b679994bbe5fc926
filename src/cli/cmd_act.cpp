#include "Commands.h"
#include "ConsolePrompts.h"

#include "core/app/InterruptedWork.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Money.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/RowValues.h"
#include "core/execution/ActSession.h"
#include "core/execution/ExecutionTexts.h"

#include <QDate>

#include <functional>

namespace zarbin::cli {

namespace {

// Exit codes of the act commands.
constexpr int Done = 0;
constexpr int NothingToDo = 1; // no such estimate or act, or nothing left to do
constexpr int Unusable = 2;    // wrong arguments, or the data folder cannot be used
// 3: another program holds the data folder (folderRefused).
constexpr int OutOfRange = 4; // an amount would leave the range money holds (nothing written)

void printAct(const QVariantMap& akt) {
    printLine("KodAKT=" + akt.value("KodAKT").toString());
    printLine("Nomer=" + akt.value("Nomer").toString());
    for (const char* column : {"Itogo", "RK", "ProchRash", "NDS", "Pay"})
        printLine(QString::fromUtf8(column) + "=" +
                  moneyOf(akt, QString::fromUtf8(column)).roundedToKopecks().toPlainString());
}

// Opens the data folder for writing as `recalc` does and runs `work` on it, with no leftovers of a
// killed editor in the way.
int withDataFolder(const QString& dataPath, const std::function<int(Database&)>& work) {
    if (const QString problem = dataFolderProblem(dataPath); !problem.isEmpty()) {
        printError(problem);
        return Unusable;
    }
    try {
        ensureDataFolderFree(dataPath);
    } catch (const Error& e) {
        return folderRefused(e);
    }
    try {
        const auto lock = DataFolderLock::acquire(dataPath);
        auto db = openDataFolder(dataPath);
        if (!databaseIsCurrent(*db)) return Unusable;
        ConsolePrompts prompts;
        recoverInterruptedWork(*db, dataPath, prompts);
        return work(*db);
    } catch (const MoneyRangeError& e) {
        printError(e.text());
        return OutOfRange;
    } catch (const Error& e) {
        printError(e.text());
        return Unusable;
    }
}

// Calculates and saves the act; a failure takes its provisional lines away again.
int calculateAndSave(ActSession& act) {
    try {
        act.CalcAkt();
        act.save();
    } catch (...) {
        act.cancel();
        throw;
    }
    printAct(act.act());
    return Done;
}

} // namespace

// zarbin-tool act DIR --new KODSMETA [--date YYYY-MM-DD]
int runAct(const QStringList& args) {
    bool numeric = false;
    QDate date = QDate::currentDate();
    qint64 kodSmeta = 0;
    if ((args.size() == 3 || args.size() == 5) && args[1] == "--new") {
        kodSmeta = args[2].toLongLong(&numeric);
        if (args.size() == 5) {
            date = QDate::fromString(args[4], Qt::ISODate);
            numeric = numeric && args[3] == "--date" && date.isValid();
        }
    }
    if (!numeric) {
        printError(
            QString::fromUtf8("Использование: zarbin-tool act КАТАЛОГ --new КОД_СМЕТЫ [--date ГГГГ-ММ-ДД]"));
        return Unusable;
    }
    return withDataFolder(args[0], [&](Database& db) {
        if (readRow(db, "smeta", kodSmeta).isEmpty()) {
            printError(QString::fromUtf8("Смета с кодом %1 не найдена!").arg(kodSmeta));
            return NothingToDo;
        }
        ConsolePrompts prompts;
        // The number counts in the year of the act's own date: the tool has no start of a run.
        auto act = ActSession::open(db, prompts, ActSession::New, kodSmeta, {date, date});
        if (!act) return NothingToDo; // everything is done; the message has been shown
        return calculateAndSave(*act);
    });
}

// zarbin-tool recalc-act DIR KODAKT
int runRecalcAct(const QStringList& args) {
    bool numeric = false;
    const qint64 kodAkt = args.size() == 2 ? args[1].toLongLong(&numeric) : 0;
    if (!numeric) {
        printError(QString::fromUtf8("Использование: zarbin-tool recalc-act КАТАЛОГ КОД_АКТА"));
        return Unusable;
    }
    return withDataFolder(args[0], [&](Database& db) {
        ConsolePrompts prompts;
        auto act = ActSession::open(db, prompts, ActSession::Existing, kodAkt);
        if (!act) {
            const QVariantMap akt = readRow(db, "akt", kodAkt);
            printError(akt.isEmpty()
                           ? ExecutionText::actNotFound.arg(kodAkt)
                           : ExecutionText::estimateOfActNotFound.arg(akt.value("KodSMETA").toLongLong())
                                 .arg(kodAkt));
            return NothingToDo;
        }
        return calculateAndSave(*act);
    });
}

} // namespace zarbin::cli

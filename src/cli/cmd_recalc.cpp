#include "Commands.h"
#include "ConsolePrompts.h"

#include "core/app/InterruptedWork.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/RowValues.h"

namespace zarbin::cli {

namespace {

void printTotals(const QVariantMap& smeta) {
    for (const char* column : {"Itogo", "RK", "ProchRash", "Skidka", "NDS", "Pay", "BPay"})
        printLine(QString::fromUtf8(column) + "=" +
                  moneyOf(smeta, QString::fromUtf8(column)).toPlainString());
}

} // namespace

// Exit codes: 0 calculated and saved (or an archived estimate, left as it is), 1 no such estimate,
// 2 the data folder cannot be used, 3 the estimate is locked, 4 an amount would leave the range money
// holds (the message names the line or the total). Nothing is written unless the exit is 0.
int runRecalc(const QStringList& args) {
    bool numeric = false;
    const qint64 kodSmeta = args.size() == 2 ? args[1].toLongLong(&numeric) : 0;
    if (!numeric) {
        printError(QString::fromUtf8("Использование: zarbin-tool recalc КАТАЛОГ КОД_СМЕТЫ"));
        return 2;
    }
    const QString dataPath = args[0];
    if (const QString problem = dataFolderProblem(dataPath); !problem.isEmpty()) {
        printError(problem);
        return 2;
    }
    try {
        const auto lock = DataFolderLock::acquire(dataPath);
        auto db = openDataFolder(dataPath);
        if (!databaseIsCurrent(*db)) return 2;
        // Nobody else works on the folder: rows a killed editor left must not join this estimate,
        // and the estimate it had open is set right first, as the program's start does.
        ConsolePrompts prompts;
        recoverInterruptedWork(*db, dataPath, prompts);
        auto session = EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta);
        if (!session) {
            printError(QString::fromUtf8("Смета с кодом %1 не найдена!").arg(kodSmeta));
            return 1;
        }
        if (session->value("Arh").toBool()) {
            printError(QString::fromUtf8("Смета в архиве; перерасчет не выполняется."));
        } else if (!session->recalculateAndSave()) {
            printTotals(session->header());
            return 3;
        }
        printTotals(session->header());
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

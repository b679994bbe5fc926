/*
 * Holds the command-line tool's entry point and the output helpers its commands share. main
 * chooses the application class first, because only print needs the GUI one. It drops Qt's
 * non-fatal messages unless an environment variable asks for them. Then it dispatches on the first
 * argument through a name-to-function table, passing on the remaining arguments. printError and
 * printLine write one line to standard error and standard output. folderRefused and
 * databaseIsCurrent turn a refused folder or an outdated database into a message and an exit code.
 */
#include "Commands.h"

#include "core/app/ProgramInfo.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace zarbin::cli {

// A new QTextStream per call flushes when it is destroyed, so each line appears at once.
void printError(const QString& text) {
    QTextStream err(stderr);
    err << text << '\n';
}

void printLine(const QString& text) {
    QTextStream out(stdout);
    out << text << '\n';
}

// Exit 3 for a folder in use and 2 for any other refusal, matching the codes of the commands that
// call it.
int folderRefused(const Error& e) {
    printError(e.text());
    return e.category() == ErrorCategory::InUse ? 3 : 2;
}

// Prints the message and returns false when versionNeedsUpdate reports that the stored version
// needs an update; callers then return 2.
bool databaseIsCurrent(Database& db) {
    if (!versionNeedsUpdate(readDatabaseVersion(db))) return true;
    printError(
        QString::fromUtf8("Версия базы данных ниже версии программы! Необходимо обновить базу данных."));
    return false;
}

} // namespace zarbin::cli

namespace {

const char* const usage =
    "Использование: zarbin-tool КОМАНДА [параметры]\n"
    "  init КАТАЛОГ [--demo]                      создать базу данных (с примером фирмы)\n"
    "  check КАТАЛОГ                              проверить базу данных, как при запуске программы\n"
    "  words [--kop-words] [--dollars] СУММА      сумма прописью\n"
    "  recalc КАТАЛОГ КОД_СМЕТЫ                   пересчитать смету и записать её итоги\n"
    "  act КАТАЛОГ --new КОД_СМЕТЫ [--date ГГГГ-ММ-ДД]  составить акт на всё невыполненное по смете\n"
    "  recalc-act КАТАЛОГ КОД_АКТА                пересчитать акт и записать его итоги\n"
    "  reprice КАТАЛОГ (--kind КОД | --type КОД | --all) (--up | --down) ПРОЦЕНТ [--no-round]\n"
    "                                             переиндексация цен работ/материалов\n"
    "  import-prices КАТАЛОГ ФАЙЛ --kind КОД [--map code=1,name=2,...] [--match code|name]\n"
    "                [--update prices|all|none] [--vat КОД] [--sheet ЛИСТ] [--dry-run]\n"
    "                                             импорт прайс-листа поставщика (CSV, XLSX)\n"
    "  print КАТАЛОГ --list                       список печатных форм\n"
    "  print КАТАЛОГ --report КОД [--estimate КОД] [--act КОД] --out ФАЙЛ\n"
    "                                             напечатать отчет в файл (.pdf .png .html .csv .txt .xlsx)\n"
    "  backup КАТАЛОГ                             резервная копия в папку ARHIV рядом с КАТАЛОГОМ\n"
    "  restore КАТАЛОГ ПАПКА_КОПИИ                восстановить базу данных из резервной копии";

} // namespace

int main(int argc, char* argv[]) {
    // Printing lays out text with fonts, which needs the GUI application, run without a screen.
    const bool printing = argc > 1 && qstrcmp(argv[1], "print") == 0;
    // Qt's own diagnostics are English and meant for developers (no desktop session, fonts, plugins);
    // the user of the tool reads only its Russian messages. ZARBIN_QT_MESSAGES=1 lets them through.
    if (qEnvironmentVariableIsEmpty("ZARBIN_QT_MESSAGES"))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            // Fatal messages are still printed, since the program stops on them; all others are
            // dropped.
            if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
        });
    // The offscreen platform is set only when the user has chosen none, and before the application
    // object is made, which reads it when it is constructed.
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held through the QCoreApplication base so the rest of main is the same for both classes.
    std::unique_ptr<QCoreApplication> application = printing ? std::make_unique<QGuiApplication>(argc, argv)
                                                             : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName("zarbin-tool");

    // Commands are found by exact name; each gets the arguments after its name, and its return
    // value becomes the exit code.
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {"init", zarbin::cli::runInit},
        {"check", zarbin::cli::runCheck},
        {"words", zarbin::cli::runWords},
        {"recalc", zarbin::cli::runRecalc},
        {"print", zarbin::cli::runPrint},
        {"act", zarbin::cli::runAct},
        {"recalc-act", zarbin::cli::runRecalcAct},
        {"reprice", zarbin::cli::runReprice},
        {"import-prices", zarbin::cli::runImportPrices},
        {"backup", zarbin::cli::runBackup},
        {"restore", zarbin::cli::runRestore},
    };

    // mid(1) drops the program path.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        zarbin::cli::printError(QString::fromUtf8(usage));
        return 2;
    }
    // Help and version are recognised only as the first argument. Help goes to standard output
    // with exit 0, while a missing command prints the same usage to standard error with exit 2.
    if (args.first() == "--help" || args.first() == "-h") {
        zarbin::cli::printLine(QString::fromUtf8(usage));
        return 0;
    }
    if (args.first() == "--version" || args.first() == "-v") {
        zarbin::cli::printLine(zarbin::versionReport(QStringLiteral("zarbin-tool")));
        return 0;
    }
    // takeFirst leaves only the command's own arguments in args.
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        zarbin::cli::printError(QString::fromUtf8("Неизвестная команда \"%1\".").arg(name));
        zarbin::cli::printError(QString::fromUtf8(usage));
        return 2;
    }
    return command->second(args);
}

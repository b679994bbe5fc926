#include "Commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace zarbin::cli {

void printError(const QString& text)
{
    QTextStream err(stderr);
    err << text << '\n';
}

void printLine(const QString& text)
{
    QTextStream out(stdout);
    out << text << '\n';
}

} // namespace zarbin::cli

namespace {

const char* const usage =
    "Использование: zarbin-tool КОМАНДА [параметры]\n"
    "  init КАТАЛОГ [--demo]                      создать базу данных (с примером фирмы)\n"
    "  check КАТАЛОГ                              проверить базу данных, как при запуске программы\n"
    "  words [--kop-words] [--dollars] СУММА      сумма прописью\n"
    "  recalc КАТАЛОГ КОД_СМЕТЫ                   пересчитать смету и записать её итоги";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zarbin-tool");

    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {"init", zarbin::cli::runInit},
        {"check", zarbin::cli::runCheck},
        {"words", zarbin::cli::runWords},
        {"recalc", zarbin::cli::runRecalc},
    };

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        zarbin::cli::printError(QString::fromUtf8(usage));
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        zarbin::cli::printError(QString::fromUtf8("Неизвестная команда \"%1\".").arg(name));
        zarbin::cli::printError(QString::fromUtf8(usage));
        return 2;
    }
    return command->second(args);
}

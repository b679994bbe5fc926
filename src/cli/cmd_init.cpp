/*
 * Handles the init command: takes one folder and an optional --demo flag, creates the first
 * database there, and reports it. It exits with 0 on success, 1 when creation throws Error, and 2
 * on a wrong command line.
 */
#include "Commands.h"

#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"

namespace zarbin::cli {

int runInit(const QStringList& args) {
    QString dir;
    bool demo = false;
    // The first word not starting with "--" becomes the folder. A second such word, or any other
    // "--" word, is refused.
    for (const QString& arg : args) {
        if (arg == "--demo")
            demo = true;
        else if (dir.isEmpty() && !arg.startsWith("--"))
            dir = arg;
        else {
            printError(QString::fromUtf8("Лишний или неизвестный параметр \"%1\".").arg(arg));
            return 2;
        }
    }
    if (dir.isEmpty()) {
        printError(QString::fromUtf8("Использование: zarbin-tool init КАТАЛОГ [--demo]"));
        return 2;
    }
    try {
        createFirstDatabase(dir, demo);
    } catch (const Error& e) {
        printError(e.text());
        return 1;
    }
    printError(QString::fromUtf8("Создана база данных \"%1\"%2.")
                   .arg(databaseFile(dir), demo ? QString::fromUtf8(" с примером фирмы") : QString()));
    return 0;
}

} // namespace zarbin::cli

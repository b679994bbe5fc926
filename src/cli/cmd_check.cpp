#include "Commands.h"

#include "common/Error.h"
#include "data/Database.h"
#include "data/Startup.h"

namespace zarbin::cli {

// Exit codes: 0 the program would start without a question, 3 it would ask the version question,
// 2 it could not start.
int runCheck(const QStringList& args)
{
    if (args.size() != 1) {
        printError(QString::fromUtf8("Использование: zarbin-tool check КАТАЛОГ"));
        return 2;
    }
    const QString dataPath = args.first();
    if (!dataFolderReady(dataPath)) {
        printError(missingDataFolderMessage(dataPath));
        return 2;
    }
    try {
        auto db = openDataFolder(dataPath);
        const QString integrity = db->scalar("PRAGMA integrity_check").toString();
        if (integrity != "ok") {
            printError(brokenDatabaseMessage());
            printError(integrity);
            return 2;
        }
        const double version = readDatabaseVersion(*db);
        if (versionNeedsUpdate(version)) {
            printError(versionQuestion());
            return 3;
        }
    } catch (const Error& e) {
        printError(e.text());
        return 2;
    }
    return 0;
}

} // namespace zarbin::cli

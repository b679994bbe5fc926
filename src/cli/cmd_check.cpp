#include "Commands.h"

#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"
#include "core/db/DatabaseTexts.h"

#include <QFileInfo>

namespace zarbin::cli {

// Exit codes: 0 the program would start without a question, 3 it would ask the version question,
// 2 it could not start. The check writes nothing: the database is opened read-only and the
// folder's lock is only probed, never taken.
int runCheck(const QStringList& args) {
    if (args.size() != 1) {
        printError(QString::fromUtf8("Использование: zarbin-tool check КАТАЛОГ"));
        return 2;
    }
    const QString dataPath = args.first();
    if (const QString problem = dataFolderProblem(dataPath); !problem.isEmpty()) {
        printError(problem);
        return 2;
    }
    try {
        ensureDataFolderFree(dataPath);
        // The program opens the database for writing; a file or folder it may not write stops it.
        const QString file = databaseFile(dataPath);
        if (!QFileInfo(file).isWritable()) throw Error(readOnlyDatabaseMessage(file));
        if (!QFileInfo(dataPath).isWritable()) throw Error(readOnlyDataFolderMessage(dataPath));
        // Tables, columns and the version, as the program checks them before it writes anything.
        auto db = openDataFolder(dataPath, /*readOnly=*/true);
        // The same words as every writing command that refuses a damaged database.
        if (!integrityProblems(*db).isEmpty()) throw Error(DatabaseTexts::failsIntegrityCheck(file));
        if (versionNeedsUpdate(readDatabaseVersion(*db))) {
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

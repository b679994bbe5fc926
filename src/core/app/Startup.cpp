#include "core/app/Startup.h"

#include "core/app/UpdateDatabase.h"
#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Database.h"
#include "core/db/ProvisionalRows.h"

#include <QDir>
#include <QFileInfo>

namespace zarbin {

RunValues& runValues() {
    static RunValues values;
    return values;
}

QString missingDataFolderMessage(const QString& dataPath) {
    return QString::fromUtf8("Каталог базы данных \"%1\" не найден!").arg(dataPath);
}

QString brokenDatabaseMessage() {
    return QString::fromUtf8("Не возможно выполнить переиндексацию! Возможно база данных повреждена.");
}

QString versionQuestion() {
    return QString::fromUtf8(
        "Версия базы данных ниже версии программы! Необходимо обновить базу данных.\r\r\n"
        "Выполнить обновление?");
}

QString databaseFile(const QString& dataPath) {
    return dataPath.endsWith('/') ? dataPath + "smeta.db" : dataPath + "/smeta.db";
}

bool dataFolderReady(const QString& dataPath) {
    return QFileInfo(dataPath).isDir() && QFileInfo(databaseFile(dataPath)).isFile();
}

std::unique_ptr<Database> openDataFolder(const QString& dataPath, bool readOnly) {
    try {
        return std::make_unique<Database>(databaseFile(dataPath),
                                          readOnly ? Database::Mode::ReadOnly : Database::Mode::ReadWrite);
    } catch (const Error&) {
        throw Error(brokenDatabaseMessage());
    }
}

double readDatabaseVersion(Database& db) {
    const QString text = GetConst(db, ConstName::VersionBD).trimmed();
    const auto version = localeTextToNumber(text);
    if (!version) throw Error(notANumberMessage(text));
    return *version;
}

bool versionNeedsUpdate(double version) {
    return roundHalfEven(static_cast<long double>(version), 2) <
           static_cast<long double>(RequiredDatabaseVersion);
}

std::unique_ptr<Database> startUp(const QString& progPath, Prompts& prompts, RunValues& values) {
    values.ProgPath = progPath.endsWith('/') ? progPath : progPath + '/';
    values.DataPath = values.ProgPath + "DATA";
    values.StartDate = values.today();

    if (!dataFolderReady(values.DataPath)) {
        prompts.warning(missingDataFolderMessage(values.DataPath));
        return nullptr;
    }
    // One program at a time on the folder, from here until the process ends.
    try {
        holdDataFolderForRun(values.DataPath);
    } catch (const Error& e) {
        prompts.warning(e.text());
        return nullptr;
    }
    std::unique_ptr<Database> db;
    try {
        db = openDataFolder(values.DataPath);
    } catch (const Error& e) {
        prompts.warning(e.text());
        return nullptr;
    }
    try {
        values.VerBD = readDatabaseVersion(*db);
        if (versionNeedsUpdate(values.VerBD)) {
            if (prompts.message(MessageKind::Confirmation, versionQuestion(), Buttons::YesNo) != Answer::Yes)
                return nullptr;
            UpdateDatabase(*db, values.DataPath);
        }
        values.OrgName = GetConst(*db, ConstName::OrgName);
        // Rows an editor left behind when the program was killed would join the next parent saved.
        removeLeftoverProvisionalRows(*db);
    } catch (const Error& e) {
        prompts.warning(e.text());
        return nullptr;
    }
    return db;
}

} // namespace zarbin

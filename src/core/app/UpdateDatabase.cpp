/*
 * Upgrades an older database in place: UpdateDatabase first writes a timestamped copy beside
 * smeta.db with VACUUM INTO, then, inside one transaction, fills in the schema's missing tables,
 * columns and indexes, the starter constants and the default reports newer than the old version,
 * and writes the program's version constant last before committing.
 */
#include "core/app/UpdateDatabase.h"

#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/db/SchemaCheck.h"
#include "core/printing/DefaultReports.h"

#include <QDateTime>
#include <QFileInfo>

namespace zarbin {

int addMissingTablesAndColumns(Database& db) {
    int added = 0;
    for (const TableDef& table : schemaTables()) {
        // A missing table is created whole and counts as one addition; its columns are not counted
        // separately.
        if (!db.tableExists(table.name)) {
            db.execScript(table.createSql());
            ++added;
            continue;
        }
        // Names compare case-insensitively, so an existing "kod" satisfies a schema column "KOD";
        // Key columns are never added through ALTER TABLE.
        QStringList present = db.columnNames(table.name);
        for (QString& name : present)
            name = name.toLower();
        for (const ColumnDef& column : table.columns) {
            if (column.type == ColumnType::Key || present.contains(column.name.toLower())) continue;
            db.execScript(QString("ALTER TABLE %1 ADD COLUMN \"%2\" %3")
                              .arg(table.sqlName(), column.name, column.sqlType()));
            ++added;
        }
    }
    return added;
}

QString UpdateDatabase(Database& db, const QString& dataPath) {
    const QString copy =
        databaseFile(dataPath) + "." + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".bak";
    // The name has one-second resolution; a second update within the same second finds the copy
    // and throws instead of overwriting it.
    if (QFileInfo::exists(copy))
        throw Error(QString::fromUtf8("Файл \"%1\" уже существует, копия базы данных не сделана.").arg(copy));
    // A consistent copy of the whole database, including what still sits in the write-ahead log.
    db.exec("VACUUM INTO ?", {copy});

    // Read before anything changes; a missing or non-numeric version counts as 0 for the report
    // step.
    const double fromVersion = localeTextToNumber(GetConst(db, ConstName::VersionBD).trimmed()).value_or(0);
    Transaction tx(db);
    addMissingTablesAndColumns(db);
    createMissingIndexes(db);
    addMissingStarterConstants(db);
    printing::addDefaultReportsSince(db, fromVersion);
    const QString version = numberToLocaleText(RequiredDatabaseVersion);
    // The lowest KOD among rows whose NAME matches case-insensitively; when there is such a row it
    // is updated, otherwise a hidden row with TIP 0 is added.
    const qint64 key = db.scalar("select KOD from \"values\" where lower(NAME)=lower(?) order by KOD limit 1",
                                 {ConstName::VersionBD})
                           .toLongLong();
    if (key > 0)
        updateRow(db, "values", key, {{"VALUE", version}});
    else
        insertRow(db, "values",
                  {{"NAME", ConstName::VersionBD}, {"VALUE", version}, {"TIP", 0}, {"HIDE", true}});
    tx.commit();
    return copy;
}

} // namespace zarbin

/*
 * Builds a new data folder's database from nothing. createFirstDatabase refuses an existing file
 * and makes the folder. Inside one transaction it creates every schema table with its indexes,
 * inserts the starter rows from the fixed tables in this file, installs the default reports and,
 * on request, a demo firm, and commits only at the end. On any exception the database file and its
 * -wal and -shm files are removed and the exception is rethrown. addMissingStarterConstants uses
 * the same starterConstants list, so an updated database gets the same constants and first values
 * as a new one.
 */
#include "core/app/FirstDatabase.h"
#include "core/base/Text.h"

#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/db/SchemaCheck.h"
#include "core/lists/OrderedList.h"
#include "core/printing/DefaultReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace zarbin {

namespace {

// Work types with the colours estimate lines are painted in (Windows colour values: 0x00BBGGRR).
struct WorkType {
    const char* name;
    int color;
};
const WorkType workTypes[] = {
    {"Работы", 0x000000},    {"Материалы", 0x8B0000},    {"Механизмы", 0x006400},
    {"Транспорт", 0x13458B}, {"Оборудование", 0x800080}, {"Прочие затраты", 0x696969},
};

struct Unit {
    const char* name;
    const char* fullName;
    const char* code; // ОКЕИ
};
const Unit units[] = {
    {"шт", "штука", "796"},
    {"м", "метр", "006"},
    {"м²", "квадратный метр", "055"},
    {"м³", "кубический метр", "113"},
    {"м.п.", "метр погонный", "018"},
    {"кг", "килограмм", "166"},
    {"т", "тонна", "168"},
    {"л", "литр", "112"},
    {"компл", "комплект", "839"},
    {"упак", "упаковка", "778"},
    {"меш", "мешок", "812"},
    {"рул", "рулон", "736"},
    {"лист", "лист", "625"},
    {"ведро", "ведро", ""},
    {"бухта", "бухта", ""},
    {"рейс", "рейс", ""},
    {"маш.-смена", "машино-смена", ""},
    {"ч", "час", "356"},
    {"точка", "точка", ""},
    {"усл. ед.", "условная единица", "876"},
};

struct VatRate {
    const char* name;
    double value;
};
const VatRate vatRates[] = {
    {"Без НДС", 0},      {"НДС 22%", 22},     {"НДС 10%", 10}, {"НДС 20% (до 2026 г.)", 20},
    {"НДС 5% (УСН)", 5}, {"НДС 7% (УСН)", 7},
};

// Contract characteristics filled automatically from the estimate when it is calculated.
const char* const contractCharacteristics[] = {
    "НомерДоговора",
    "ДатаДоговора",
    "РуководительДолжность",
    "РуководительФИО",
    "РуководительДействуетНаОсновании",
    "НачалоВыполненияРаботПоДоговору",
    "ОкончаниеВыполненияРаботПоДоговору",
    "СуммаДоговора",
    "ПредметДоговора",
    "СуммаДоговораПрописью",
};

// The constants a firm starts with (besides the database version), with their first values.
struct StarterConstant {
    // Held by reference, so a StarterConstant must not outlive the string it names.
    const QString& name;
    QString value;
    const char* description;
};
std::vector<StarterConstant> starterConstants() {
    return {{ConstName::OrgName, QString(), "Наименование организации"},
            {ConstName::RegionalCoefficient, numberToLocaleText(0), "Районный коэффициент, %"},
            {ConstName::VatRate, numberToLocaleText(22), "Ставка НДС, %"},
            {ConstName::PriceListNote, u("Цены указаны в рублях, включая НДС."),
             "Примечание к ценам прайс-листа"}};
}

// HIDE takes `hide`; in this file it is true only for the database version constant.
void insertConst(Database& db, const QString& name, const QString& value, const char* description,
                 bool hide) {
    insertRow(db, "values",
              {{"NAME", name}, {"VALUE", value}, {"DISKR", u(description)}, {"TIP", 0}, {"HIDE", hide}});
}

} // namespace

// Indexes come after every table is created, since an index needs its table.
void createAllTables(Database& db) {
    for (const TableDef& table : schemaTables())
        db.execScript(table.createSql());
    createMissingIndexes(db);
}

void fillStarterRows(Database& db) {
    // SortNom is asked of the database for each row as it is inserted, so the work types are
    // numbered in the order of the array.
    for (const WorkType& t : workTypes)
        insertRow(db, "trab",
                  {{"NameTR", u(t.name)},
                   {"Color", t.color},
                   {"SortNom", nextPosition(db, OrderedList::workTypes())}});
    // Units without a code are stored with an empty Nomer, not left out.
    for (const Unit& e : units)
        insertRow(
            db, "edizm",
            {{"NameEI", u(e.name)}, {"FullNameEI", u(e.fullName)}, {"Nomer", u(e.code)}, {"Arh", false}});
    for (const VatRate& v : vatRates)
        insertRow(db, "nds", {{"NameNDS", u(v.name)}, {"ValueNDS", v.value}, {"Arh", false}});
    for (const char* name : contractCharacteristics)
        insertRow(db, "pokaz", {{"NamePOK", u(name)}, {"VidPOK", 2}});

    // The version is written as RequiredDatabaseVersion, so on opening versionNeedsUpdate is false
    // and the structure check applies at once.
    insertConst(db, ConstName::VersionBD, numberToLocaleText(RequiredDatabaseVersion), "Версия базы данных",
                true);
    for (const StarterConstant& c : starterConstants())
        insertConst(db, c.name, c.value, c.description, false);
}

// NAME is compared with lower() on both sides, so a constant already stored under other letter
// case counts as present and is not added twice; the version constant is not in the list and is
// never touched here.
void addMissingStarterConstants(Database& db) {
    for (const StarterConstant& c : starterConstants())
        if (db.scalar("select count(*) from \"values\" where lower(NAME)=lower(?)", {c.name}).toLongLong() ==
            0)
            insertConst(db, c.name, c.value, c.description, false);
}

void createFirstDatabase(const QString& dir, bool demo, const QDate& today) {
    const QString file = databaseFile(dir);
    // Checked before anything is opened, so an existing database is never written to.
    if (QFileInfo::exists(file))
        throw Error(QString::fromUtf8("База данных \"%1\" уже существует; она не будет изменена.").arg(file));
    if (!QDir().mkpath(dir)) throw Error(QString::fromUtf8("Не удалось создать каталог \"%1\".").arg(dir));
    try {
        Database db(file, Database::Mode::Create);
        // One transaction for all the steps: a failure anywhere commits no partial rows.
        Transaction tx(db);
        createAllTables(db);
        fillStarterRows(db);
        printing::installDefaultReports(db);
        if (demo) fillDemoFirm(db, today);
        tx.commit();
    } catch (...) {
        // The Database and Transaction in the try block are destroyed before this handler runs, so
        // the connection is closed when its files are removed; this also runs when the Database
        // constructor itself throws.
        QFile::remove(file);
        QFile::remove(file + "-wal");
        QFile::remove(file + "-shm");
        throw;
    }
}

} // namespace zarbin

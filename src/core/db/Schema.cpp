/*
 * Holds the single description of the database: every table with its columns and types, and the
 * secondary indexes. Both lists are built on first use into function-local statics and returned by
 * reference. The small constructors pair a column name with a ColumnType and an optional display
 * title. TableDef and IndexDef turn these into CREATE statements, with ColumnDef::sqlType choosing
 * each column's SQLite type. fitToColumn converts a value into the form its column stores before
 * it is bound. Table and column lookups are linear scans that ignore case.
 */
#include "core/db/Schema.h"

#include <QDate>
#include <QDateTime>

namespace zarbin {

namespace {

using T = ColumnType;

// A key column has no width and no title.
ColumnDef key(const char* name) {
    return {QString::fromUtf8(name), T::Key, 0, {}};
}
ColumnDef integer(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::Integer, 0, QString::fromUtf8(title)};
}
ColumnDef small(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::SmallInt, 0, QString::fromUtf8(title)};
}
ColumnDef real(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::Float, 0, QString::fromUtf8(title)};
}
ColumnDef money(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::Money, 0, QString::fromUtf8(title)};
}
// width counts UTF-16 code units (QString::size), not visible characters; fitToColumn cuts texts
// to this length.
ColumnDef string(const char* name, int width, const char* title = "") {
    return {QString::fromUtf8(name), T::String, width, QString::fromUtf8(title)};
}
ColumnDef date(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::Date, 0, QString::fromUtf8(title)};
}
ColumnDef boolean(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::Boolean, 0, QString::fromUtf8(title)};
}
ColumnDef memo(const char* name, const char* title = "") {
    return {QString::fromUtf8(name), T::Memo, 0, QString::fromUtf8(title)};
}
ColumnDef blob(const char* name) {
    return {QString::fromUtf8(name), T::Blob, 0, {}};
}

// The key must come first in each table, because TableDef::key() returns columns.front() and the
// row functions use it in every "where". The widths here are the lengths that fitToColumn cuts to.
// Titles are set only where a display title is fixed.
std::vector<TableDef> buildSchema() {
    return {
        // Catalogues
        {"vrab", {key("KodVR"), string("NameVR", 200), integer("ParentKodVR"), integer("SortNom")}},
        {"rab",
         {key("KodRAB"), integer("KodVR"), string("Nomer", 50), string("NameRAB", 200), integer("KodEI"),
          money("Pay", "Основная стоимость"), money("BPay", "Базисная стоимость (себестоимость)"),
          integer("TipRAB"), boolean("ShowInPrice", "Показать в &прайсе"), integer("KodNDS"),
          boolean("Arh")}},
        {"trab", {key("KodTR"), string("NameTR", 50), integer("Color"), integer("SortNom")}},
        {"edizm",
         {key("KodEI"), string("NameEI", 50, "Наименование"),
          string("FullNameEI", 150, "Полное наименование"), string("Nomer", 20), boolean("Arh")}},
        {"nds",
         {key("KodNDS"), string("NameNDS", 50, "Наименование"), real("ValueNDS", "Значение"),
          boolean("Arh")}},
        {"rabdopei",
         {key("KodRDEI"), integer("KodRAB"), integer("Nomer"), integer("KodEI"),
          real("Cnt", "Кол-во основных единиц"), money("Pay"), money("BPay")}},
        {"pokaz", {key("KodPOK"), string("NamePOK", 200), small("VidPOK")}},
        {"grpok", {key("KodGRPOK"), string("NameGRPOK", 150)}},
        {"pokingr", {key("KodPIG"), integer("KodGRPOK"), integer("KodPOK"), integer("SortNom")}},
        {"rabpok",
         {key("KodRPOK"), integer("KodRAB"), integer("KodPOK"), string("ValuePOK", 255), integer("SortNom")}},
        {"kontr",
         {key("KodKONTR"),
          string("NameKONTR", 150),
          string("FullNameKONTR", 255),
          small("VidKONTR"),
          string("UrAdres", 200),
          string("PochtAdtres", 200),
          string("Telefon", 100),
          string("Fax", 100),
          string("EMail", 100),
          string("WebAdress", 100),
          string("INN", 20),
          integer("KPP"),
          integer("OKPO"),
          string("BossFIO", 50),
          string("BossDoljn", 100),
          string("BankSchet", 20),
          string("BankKorSch", 20),
          string("BankBIK", 9),
          string("BankNaim", 200),
          string("KontaktLico", 100),
          string("ProverilSmetuFIO", 100),
          string("ProverilSmetuDoljn", 50),
          string("PaspSer", 14),
          string("PaspNom", 14),
          string("PaspKemVid", 100),
          date("PaspDataVid"),
          boolean("Arh")}},
        // Estimates
        {"smeta",
         {key("KodSMETA"),
          integer("Nomer"),
          date("Data"),
          date("NachVipRabot"),
          date("OkonchVipRabot"),
          integer("KodKONTR"),
          string("NameStroyki", 200),
          string("AdresStroyki", 250),
          string("NameRabot", 100),
          string("Osnovanie", 50),
          memo("Primech"),
          boolean("ShowPrimech"),
          boolean("RaschNDS"),
          boolean("VklNDS"),
          small("TipStavkiNDS"),
          boolean("RaschRK"),
          boolean("RaschBPay"),
          small("TipPerescheta"),
          real("ProcentPerescheta"),
          small("TipRabPerescheta"),
          money("Itogo"),
          money("RK"),
          money("ProchRash"),
          money("Skidka"),
          money("NDS"),
          money("Pay"),
          money("BPay"),
          string("OtvetctvenPoDogFIO", 50),
          string("OtvetctvenPoDogDoljn", 100),
          string("OtvetctvenPoDogOsnovanie", 100),
          string("SmetuSostavilFIO", 50),
          string("SmetuSostavilDolj", 100),
          string("DogPodrNomer", 30),
          date("DogPodrData"),
          integer("DogovorKodREP"),
          integer("Status"),
          boolean("IsLocked"),
          string("ShablonName", 50),
          boolean("Arh"),
          integer("SmetRabViewMode"),
          boolean("SmetRabViewColor"),
          boolean("ViewRabPoVRab"),
          boolean("PodborShowing"),
          integer("PodborWidth"),
          integer("SmetWindowTop"),
          integer("SmetWindowLeft"),
          integer("SmetWindowWidth"),
          integer("SmetWindowHeight"),
          boolean("MaximizedSmetWindowState")}},
        {"smetrab",
         {key("KodSR"), integer("KodSMETA"), integer("KodRAB"), integer("KodEI"), integer("KodRAZD"),
          real("Count"), money("PayInPrice"), money("Pay"), money("BPay"),
          boolean("ReCalc", "Пересчитать стоимость, если задана опция в условиях рассчета"),
          boolean("RuchEdit", "При рассчете не брать цену из прайса"), real("ValueNDS"), real("NDS"),
          integer("SortNom"), integer("ParentKodSR"), integer("KodGRAFRAB")}},
        {"razd",
         {key("KodRAZD"), integer("KodSMETA"), integer("NomerRAZD"), string("NameRAZD", 150),
          integer("TipRAZD"), integer("ParentKodRAZD")}},
        {"doprash",
         {key("KodDR"), integer("KodSMETA"), string("NameDR", 150), string("NameInREP", 50), small("TipDR"),
          real("Procent"), money("Pay"), integer("KodRef"), integer("KodOper"), real("KoefOper"),
          boolean("ShowProcent", "Учитывать при рассчете итогов сметы"),
          boolean("VichestIzItoga", "Результат вычесть из итога"), integer("SortNom")}},
        {"srindr", {key("KodSRINDR"), integer("KodSMETA"), integer("KodDR"), integer("KodRef")}},
        {"smetpok",
         {key("KodSPOK"), integer("KodSMETA"), integer("KodPOK"), string("ValuePOK", 255),
          boolean("AutoFill", "Заполнять автоматически при рассчете сметы"), boolean("UserPOK"),
          integer("SortNom")}},
        {"grafrab",
         {key("KodGRAFRAB"), integer("KodSMETA"), integer("Nomer"), string("NameGRAFRAB", 255),
          integer("KodEI"), real("Cnt"), real("Pay"), date("DtNachRab"), date("DtOkonchRab"),
          integer("KodKONTR"), string("Primech", 150), boolean("RuchEdit")}},
        // Acts
        {"akt",
         {key("KodAKT"), integer("KodSMETA"), integer("Nomer"), date("Data"), money("Itogo"), money("RK"),
          money("ProchRash"), money("NDS"), money("Pay")}},
        {"aktrab",
         {key("KodAR"), integer("KodAKT"), integer("KodSMETA"), integer("KodSR"), real("Count"),
          money("PayInPrice"), money("Pay"), boolean("ReCalc")}},
        // System tables
        {"reports",
         {key("KodREP"), string("NameREP", 50), small("TipREP"), small("SortREP"), string("FileNameREP", 60),
          blob("Rep"), small("CopiesREP"), small("HideRep"), small("PrintNow"), small("Test"),
          integer("KodRegiona")}},
        {"values",
         {key("KOD"), string("NAME", 30), string("VALUE", 255), string("DISKR", 100), small("TIP"),
          boolean("HIDE")}},
        {"shcolumn",
         {key("KodSHCOL"), integer("TipSHCOL"), integer("KodPOLZ"), string("FieldName", 50),
          string("FieldTitleName", 80), small("Visible"), small("DefaultVal"), small("SortNom"),
          small("Width"), string("VariantName", 30)}},
    };
}

// The reference columns the lists and the calculation look rows up by.
std::vector<IndexDef> buildIndexes() {
    // An index is named from its table and first column only, so two indexes on one table need
    // different first columns. Here rab starts with KodVR and TipRAB, and srindr with KodDR,
    // KodSMETA and KodRef. If two shared a first column, the second would get the same name and
    // would never be created.
    return {
        {"vrab", {"ParentKodVR"}},
        {"rab", {"KodVR", "NameRAB"}}, // a kind's items come by name
        {"rab", {"TipRAB"}},
        {"rabdopei", {"KodRAB"}},
        {"pokingr", {"KodGRPOK"}},
        {"rabpok", {"KodRAB"}},
        {"smeta", {"Data", "Nomer"}},
        {"smeta", {"KodKONTR"}},
        {"smetrab", {"KodSMETA"}},
        {"smetrab", {"KodRAB"}},
        {"razd", {"KodSMETA"}},
        {"doprash", {"KodSMETA"}},
        {"srindr", {"KodDR"}},
        {"srindr", {"KodSMETA"}},
        {"srindr", {"KodRef"}},
        {"smetpok", {"KodSMETA"}},
        {"grafrab", {"KodSMETA"}},
        {"akt", {"KodSMETA"}},
        {"akt", {"Data"}},
        {"aktrab", {"KodAKT"}},
        {"aktrab", {"KodSR"}},
        {"reports", {"TipREP"}},
    };
}

} // namespace

QString IndexDef::name() const {
    // Example: {"rab", {"KodVR", "NameRAB"}} gives "ix_rab_KodVR". columns must not be empty,
    // because front() is read.
    return QString("ix_%1_%2").arg(table, columns.front());
}

QString IndexDef::createSql() const {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QString("\"%1\"").arg(c);
    // The table name passes through sqlTableName, so an index on "values" would get the quotes it
    // needs. The generated index name is never quoted.
    return QString("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(name(), sqlTableName(table), quoted.join(", "));
}

const std::vector<IndexDef>& schemaIndexes() {
    // A function-local static is built once on the first call; C++ makes that first construction
    // thread-safe.
    static const std::vector<IndexDef> indexes = buildIndexes();
    return indexes;
}

QString ColumnDef::sqlType() const {
    switch (type) {
    case ColumnType::Key:
        // With AUTOINCREMENT, SQLite never reuses the key of a deleted row, so a stale key cannot
        // point to a newer row.
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    // Booleans have no NOT NULL constraint, so a stored NULL stays distinct from 0.
    case ColumnType::Boolean:
        return "INTEGER";
    case ColumnType::Float:
    case ColumnType::Money:
        return "REAL";
    case ColumnType::String:
    case ColumnType::Date:
    case ColumnType::Memo:
        return "TEXT";
    case ColumnType::Blob:
        return "BLOB";
    }
    // Reached only if type holds a value outside the enumerators.
    return "TEXT";
}

const ColumnDef* TableDef::column(const QString& columnName) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString TableDef::sqlName() const {
    return sqlTableName(name);
}

QString TableDef::createSql() const {
    QStringList parts;
    for (const ColumnDef& c : columns)
        parts << QString("\"%1\" %2").arg(c.name, c.sqlType());
    // No NOT NULL or DEFAULT clause is written, so columns left out of an insert are NULL.
    return QString("CREATE TABLE %1 (%2)").arg(sqlName(), parts.join(", "));
}

QString sqlTableName(const QString& table) {
    // Only "values" is quoted, whatever its case: "VALUES" also becomes "\"values\"". Every other
    // name is returned exactly as given.
    return table.compare("values", Qt::CaseInsensitive) == 0 ? QString("\"values\"") : table;
}

const std::vector<TableDef>& schemaTables() {
    static const std::vector<TableDef> tables = buildSchema();
    return tables;
}

const TableDef* schemaTable(const QString& name) {
    for (const TableDef& t : schemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QVariant fitToColumn(const ColumnDef& column, const QVariant& value) {
    // An invalid or null variant becomes NULL before the type is checked, so, for example, a null
    // QDate or a null string is stored as NULL for any column.
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (column.type) {
    case ColumnType::String: {
        const QString text = value.toString();
        // A width of 0 or less means no limit. For example, BankBIK has width 9, so a 12-character
        // text keeps its first 9.
        if (column.width <= 0 || text.size() <= column.width) return text;
        // Never leave half of a surrogate pair at the cut.
        const qsizetype cut = text.at(column.width - 1).isHighSurrogate() ? column.width - 1 : column.width;
        return text.left(cut);
    }
    case ColumnType::Memo:
        // A memo is never cut, whatever its width.
        return value.toString();
    case ColumnType::Date: {
        QDate d;
        // A QDate is used as it is, and for a QDateTime only its date part is used. Any other
        // value is read as text.
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else {
            // Stored dates are ISO; dates typed or kept as text elsewhere are "dd.mm.yyyy".
            const QString text = value.toString().trimmed();
            d = QDate::fromString(text, Qt::ISODate);
            // ISO is tried first. Only if that fails is the day-first dotted form tried.
            if (!d.isValid()) d = QDate::fromString(text, "dd.MM.yyyy");
        }
        // Text that matches neither form is stored as NULL without an error, so the value is lost.
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case ColumnType::Boolean:
        // This uses QVariant::toBool: for text, only "", "0" and "false" (in any case) give 0, and
        // a number such as 2 gives 1.
        return QVariant(value.toBool() ? 1 : 0);
    case ColumnType::Key:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
        // Text that is not a number becomes 0, not NULL. A key value passes through here too,
        // though the row functions skip key columns.
        return QVariant(value.toLongLong());
    case ColumnType::Float:
    case ColumnType::Money:
        // As with integers, text that is not a number becomes 0.
        return QVariant(value.toDouble());
    case ColumnType::Blob:
        return QVariant(value.toByteArray());
    }
    // Reached only for a type outside the enumerators; the value is returned unchanged.
    return value;
}

} // namespace zarbin

/*
 * Builds the drop-down lists and single entry names for the unit, contractor, VAT rate, item and
 * work-type references. Each public function passes its table and column names to one of two
 * helpers: pickList builds a whole list, and nameOf looks up one entry's name by its key.
 */
#include "core/catalogues/PickLists.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/SqlFlags.h"

namespace zarbin {

namespace {

// Selects the key and name of every row whose Arh flag is off, plus the row whose key equals
// current, sorted by `order`. The column and table names are written into the SQL text; only
// current is bound.
std::vector<PickEntry> pickList(Database& db, const QString& key, const QString& name, const QString& table,
                                const QString& order, qint64 current) {
    Statement st = db.prepare(QStringLiteral("select %1, %2 from %3 where %4 or %1=? order by %5")
                                  .arg(key, name, table, sql::flagOff(QStringLiteral("Arh")), order));
    st.bind(1, current);
    std::vector<PickEntry> entries;
    while (st.next())
        entries.push_back({st.integer(0), st.text(1)});
    return entries;
}

// A key of zero or below returns an empty string without running a query.
QString nameOf(Database& db, const QString& name, const QString& table, const QString& key, qint64 value) {
    if (value <= 0) return {};
    return db.scalar(QStringLiteral("select %1 from %2 where %3=?").arg(name, table, key), {value})
        .toString();
}

} // namespace

std::vector<PickEntry> unitPickList(Database& db, qint64 current) {
    return pickList(db, col::edizm::KodEI, col::edizm::NameEI, col::edizm::table, "NameEI, KodEI", current);
}

std::vector<PickEntry> contractorPickList(Database& db, qint64 current) {
    return pickList(db, col::kontr::KodKONTR, col::kontr::NameKONTR, col::kontr::table, "NameKONTR, KodKONTR",
                    current);
}

std::vector<PickEntry> vatRatePickList(Database& db, qint64 current) {
    return pickList(db, col::nds::KodNDS, col::nds::NameNDS, col::nds::table, col::nds::KodNDS, current);
}

QString unitName(Database& db, qint64 kodEI) {
    return nameOf(db, col::edizm::NameEI, col::edizm::table, col::edizm::KodEI, kodEI);
}

QString contractorName(Database& db, qint64 kodKontr) {
    return nameOf(db, col::kontr::NameKONTR, col::kontr::table, col::kontr::KodKONTR, kodKontr);
}

QString itemName(Database& db, qint64 kodRab) {
    return nameOf(db, col::rab::NameRAB, col::rab::table, col::rab::KodRAB, kodRab);
}

QString workTypeName(Database& db, qint64 kodTr) {
    return nameOf(db, col::trab::NameTR, col::trab::table, col::trab::KodTR, kodTr);
}

} // namespace zarbin

/*
 * Reads and writes rabdopei, an item's additional units. A unit added from the card is stored as
 * provisional, with KodRAB 0, until the card either attaches it to the item's key or removes it.
 * Every write first fills each zero price from the item's price times Cnt.
 */
#include "core/catalogues/AdditionalUnits.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

namespace zarbin {

namespace {

// Both attach and remove use this condition, so a NULL KodRAB is settled the same way as 0.
const char* const provisional = "KodRAB=0 or KodRAB is NULL";

} // namespace

std::vector<AdditionalUnitRow> loadAdditionalUnits(Database& db, qint64 kodRab) {
    // Provisional rows are listed whatever kodRab is, and the left join keeps units whose KodEI
    // has no edizm row.
    Statement st = db.prepare("select D.KodRDEI, D.KodRAB, D.KodEI, E.NameEI, D.Cnt, D.Pay, D.BPay "
                              "from rabdopei D left join edizm E on E.KodEI=D.KodEI "
                              "where D.KodRAB=? or D.KodRAB=0 or D.KodRAB is NULL order by D.KodRDEI");
    st.bind(1, kodRab);
    const int cKey = st.column(col::rabdopei::KodRDEI), cRab = st.column(col::rabdopei::KodRAB),
              cEI = st.column(col::rabdopei::KodEI);
    const int cName = st.column(col::edizm::NameEI), cCnt = st.column(col::rabdopei::Cnt),
              cPay = st.column(col::rabdopei::Pay);
    const int cBPay = st.column(col::rabdopei::BPay);
    std::vector<AdditionalUnitRow> rows;
    while (st.next())
        rows.push_back({st.integer(cKey), st.integer(cRab), st.integer(cEI), st.text(cName), st.real(cCnt),
                        st.money(cPay), st.money(cBPay)});
    return rows;
}

void completeAdditionalUnitPrices(QVariantMap& row, Money itemPay, Money itemBPay) {
    const long double cnt = row.value("Cnt").toDouble();
    // A price that reads as zero counts as unset: with an item Pay of 12.5 and a Cnt of 4, a Pay
    // of 0 becomes 50.
    if (Money::fromReal(row.value("Pay").toDouble()).isZero())
        row["Pay"] = double(itemPay.toLongDouble() * cnt);
    if (Money::fromReal(row.value("BPay").toDouble()).isZero())
        row["BPay"] = double(itemBPay.toLongDouble() * cnt);
}

qint64 insertAdditionalUnit(Database& db, QVariantMap row, Money itemPay, Money itemBPay) {
    // A new unit is always provisional, whatever KodRAB the caller passed.
    row["KodRAB"] = 0;
    // Without Cnt, the filled-in prices come out as 0.
    if (!row.contains("Cnt")) row["Cnt"] = 0.0;
    completeAdditionalUnitPrices(row, itemPay, itemBPay);
    return insertRow(db, "rabdopei", row);
}

void updateAdditionalUnit(Database& db, qint64 key, const QVariantMap& changes, Money itemPay,
                          Money itemBPay) {
    QVariantMap row = readRow(db, "rabdopei", key);
    if (row.isEmpty()) return;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    completeAdditionalUnitPrices(row, itemPay, itemBPay);
    // The key is dropped so that it is not among the written columns.
    row.remove("KodRDEI");
    updateRow(db, "rabdopei", key, row);
}

void attachProvisionalUnits(Database& db, qint64 kodRab) {
    SQLUpdate(db, "rabdopei", {"KodRAB=?", {kodRab}}, {provisional});
}

void removeProvisionalUnits(Database& db) {
    SQLDelete(db, "rabdopei", {provisional});
}

} // namespace zarbin

/*
 * Lists the catalogue's items (rab rows) with their unit and type names, builds the status bar
 * texts, and archives, restores or removes an item. Removal takes two steps: a current item is
 * only archived, and only an archived item that no estimate line uses can be deleted, together
 * with its additional units and indicator values.
 */
#include "core/catalogues/Items.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/db/SqlFlags.h"

namespace zarbin {

std::vector<ItemRow> loadItems(Database& db, const ItemsFilter& filter) {
    // "where 1=1" lets each filter below append its condition with " and", whatever came before
    // it.
    QString sql = "select R.KodRAB, R.KodVR, R.Nomer, R.NameRAB, R.KodEI, R.Pay, R.BPay, R.TipRAB, "
                  "R.ShowInPrice, R.KodNDS, R.Arh, E.NameEI, T.NameTR "
                  "from rab R left join edizm E on E.KodEI=R.KodEI left join trab T on T.KodTR=R.TipRAB "
                  "where 1=1";
    // Filled in the same order as the "?" marks are appended, because the placeholders are
    // positional.
    QVariantList params;
    if (!filter.allKinds) {
        sql += " and R.KodVR=?";
        params << filter.kodVR;
    }
    if (filter.tipRab > 0) {
        sql += " and R.TipRAB=?";
        params << filter.tipRab;
    }
    // With the archive view on, no flag condition is added, so archived and current items show
    // together.
    if (!filter.archiveView) sql += " and " + sql::flagOff("R.Arh");
    // The key after the name keeps items with the same name in a fixed order.
    sql += " order by R.NameRAB, R.KodRAB";

    Statement st = db.prepare(sql);
    st.bindAll(params);
    const int cKey = st.column(col::rab::KodRAB), cKind = st.column(col::rab::KodVR),
              cNomer = st.column(col::rab::Nomer);
    const int cName = st.column(col::rab::NameRAB), cEI = st.column(col::rab::KodEI),
              cPay = st.column(col::rab::Pay);
    const int cBPay = st.column(col::rab::BPay), cTip = st.column(col::rab::TipRAB);
    const int cShow = st.column(col::rab::ShowInPrice), cNDS = st.column(col::rab::KodNDS),
              cArh = st.column(col::rab::Arh);
    const int cNameEI = st.column(col::edizm::NameEI), cNameTR = st.column(col::trab::NameTR);
    std::vector<ItemRow> rows;
    while (st.next()) {
        rows.push_back({st.integer(cKey), st.integer(cKind), st.text(cNomer), st.text(cName), st.integer(cEI),
                        st.money(cPay), st.money(cBPay), st.integer(cTip), st.boolean(cShow),
                        st.integer(cNDS), st.boolean(cArh), st.text(cNameEI), st.text(cNameTR)});
    }
    return rows;
}

qint64 kindOfItem(Database& db, qint64 kodRab) {
    return db.scalar("select KodVR from rab where KodRAB=?", {kodRab}).toLongLong();
}

QString filterStatusText(const QString& typeName, bool byType) {
    return byType ? u(texts::FilterByType) + typeName : u(texts::FilterOff);
}

QString archiveStatusText(bool archiveView) {
    return u(texts::ArchiveView) + u(archiveView ? texts::ArchiveViewOn : texts::ArchiveViewOff);
}

bool DeleteRab(Database& db, Prompts& prompts, int mode, qint64 code) {
    const QVariantMap item = readRow(db, "rab", code);
    if (item.isEmpty()) return false;
    const QString name = item.value("NameRAB").toString();
    const bool archived = item.value("Arh").toBool();

    // Mode 2 only clears the flag of an archived item; on a current one it changes nothing and
    // returns false.
    if (mode == 2) {
        if (!archived) return false;
        updateRow(db, "rab", code, {{"Arh", false}});
        return true;
    }
    if (mode != 1) return false;
    // A first deletion only archives, so a current item is never removed outright.
    if (!archived) {
        if (!prompts.confirm(u(texts::ArchiveItemQuestion).arg(name))) return false;
        updateRow(db, "rab", code, {{"Arh", true}});
        return true;
    }
    // Example: an item used on 3 estimate lines is refused with a warning naming it and the count
    // 3, and no question is asked.
    const qint64 lines = SQLCount(db, "smetrab", {"KodRAB=?", {code}});
    if (lines > 0) {
        prompts.warning(u(texts::ItemInEstimates).arg(name).arg(lines));
        return false;
    }
    if (!prompts.confirm(u(texts::RemoveItemQuestion).arg(name))) return false;
    // The item's additional units and indicator values are removed first, in the same transaction,
    // so none is left pointing to a missing item.
    Transaction tx(db);
    SQLDelete(db, "rabdopei", {"KodRAB=?", {code}});
    SQLDelete(db, "rabpok", {"KodRAB=?", {code}});
    deleteRow(db, "rab", code);
    tx.commit();
    return true;
}

} // namespace zarbin

#include "core/catalogues/Items.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"

namespace zarbin {

std::vector<ItemRow> loadItems(Database& db, const ItemsFilter& filter) {
    QString sql = "select R.KodRAB, R.KodVR, R.Nomer, R.NameRAB, R.KodEI, R.Pay, R.BPay, R.TipRAB, "
                  "R.ShowInPrice, R.KodNDS, R.Arh, E.NameEI, T.NameTR "
                  "from rab R left join edizm E on E.KodEI=R.KodEI left join trab T on T.KodTR=R.TipRAB "
                  "where R.KodVR=?";
    QVariantList params{filter.kodVR};
    if (filter.tipRab > 0) {
        sql += " and R.TipRAB=?";
        params << filter.tipRab;
    }
    if (!filter.archiveView) sql += " and (R.Arh=0 or R.Arh is NULL)";
    sql += " order by R.NameRAB, R.KodRAB";

    Statement st = db.prepare(sql);
    st.bindAll(params);
    const int cKey = st.columnIndex("KodRAB"), cKind = st.columnIndex("KodVR"),
              cNomer = st.columnIndex("Nomer");
    const int cName = st.columnIndex("NameRAB"), cEI = st.columnIndex("KodEI"), cPay = st.columnIndex("Pay");
    const int cBPay = st.columnIndex("BPay"), cTip = st.columnIndex("TipRAB");
    const int cShow = st.columnIndex("ShowInPrice"), cNDS = st.columnIndex("KodNDS"),
              cArh = st.columnIndex("Arh");
    const int cNameEI = st.columnIndex("NameEI"), cNameTR = st.columnIndex("NameTR");
    std::vector<ItemRow> rows;
    while (st.next()) {
        rows.push_back({st.integer(cKey), st.integer(cKind), st.text(cNomer), st.text(cName), st.integer(cEI),
                        Money::fromReal(st.real(cPay)), Money::fromReal(st.real(cBPay)), st.integer(cTip),
                        st.integer(cShow) != 0, st.integer(cNDS), st.integer(cArh) != 0, st.text(cNameEI),
                        st.text(cNameTR)});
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

    if (mode == 2) {
        if (!archived) return false;
        updateRow(db, "rab", code, {{"Arh", false}});
        return true;
    }
    if (mode != 1) return false;
    if (!archived) {
        if (!prompts.confirm(u(texts::ArchiveItemQuestion).arg(name))) return false;
        updateRow(db, "rab", code, {{"Arh", true}});
        return true;
    }
    const qint64 lines = SQLCount(db, "smetrab", {"KodRAB=?", {code}});
    if (lines > 0) {
        prompts.warning(u(texts::ItemInEstimates).arg(name).arg(lines));
        return false;
    }
    if (!prompts.confirm(u(texts::RemoveItemQuestion).arg(name))) return false;
    Transaction tx(db);
    SQLDelete(db, "rabdopei", {"KodRAB=?", {code}});
    SQLDelete(db, "rabpok", {"KodRAB=?", {code}});
    deleteRow(db, "rab", code);
    tx.commit();
    return true;
}

} // namespace zarbin

#include "core/estimates/EstimateList.h"

#include "core/db/Database.h"

namespace zarbin {

namespace {

QDate isoDate(Statement& st, int column) {
    return st.isNull(column) ? QDate() : QDate::fromString(st.text(column), Qt::ISODate);
}

Money money(Statement& st, int column) {
    return st.isNull(column) ? Money() : Money::fromReal(st.real(column));
}

// The columns of an estimate row, in the order EstimateRow is filled from them.
const char* const estimateSelect =
    "select S.KodSMETA, S.Nomer, S.Data, S.NachVipRabot, S.OkonchVipRabot, S.KodKONTR, S.NameStroyki,"
    " S.AdresStroyki, S.NameRabot, S.Osnovanie, S.VklNDS, S.Itogo, S.RK, S.ProchRash, S.Skidka, S.NDS, S.Pay,"
    " S.BPay, S.OtvetctvenPoDogFIO, S.SmetuSostavilFIO, S.DogPodrNomer, S.DogPodrData, S.DogovorKodREP, "
    "S.Arh,"
    " K.NameKONTR, K.FullNameKONTR, A.Done"
    " from smeta S"
    " left join kontr K on K.KodKONTR=S.KodKONTR"
    " left join (select KodSMETA, sum(Pay) as Done from akt group by KodSMETA) A on A.KodSMETA=S.KodSMETA"
    " where S.Data>=? and S.Data<=?";

const char* const actSelect =
    "select A.KodAKT, A.KodSMETA, A.Nomer, A.Data, A.Pay, A.NDS, S.Nomer as SmetaNomer, S.Data as SmetaData,"
    " K.NameKONTR";
const char* const actSource = "from akt A"
                              " inner join smeta S on S.KodSMETA=A.KodSMETA"
                              " left join kontr K on K.KodKONTR=S.KodKONTR";

// `from` is everything after the select list up to the order: joins and conditions.
std::vector<ActRow> readActs(Database& db, const QString& from, const QVariantList& params) {
    std::vector<ActRow> rows;
    Statement st = db.prepare(QString::fromUtf8(actSelect) + " " + from + " order by A.Data, A.Nomer");
    st.bindAll(params);
    while (st.next()) {
        ActRow r;
        r.KodAKT = st.integer(0);
        r.KodSMETA = st.integer(1);
        r.Nomer = int(st.integer(2));
        r.Data = isoDate(st, 3);
        r.Pay = money(st, 4);
        r.NDS = money(st, 5);
        r.SmetaNomer = int(st.integer(6));
        r.SmetaData = isoDate(st, 7);
        r.NameKONTR = st.text(8);
        r.Smeta = QString::number(r.SmetaNomer) + QString::fromUtf8(" от ") + shortDate(r.SmetaData);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

QString shortDate(const QDate& date) {
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

QString contractorCaption(const QString& nameKontr) {
    return nameKontr.trimmed().isEmpty() ? QString::fromUtf8("<КОНТРАГЕНТ НЕ УКАЗАН>") : nameKontr;
}

QString doneShareText(Money estimatePay, Money actsPay) {
    if (estimatePay.isZero()) return QString::fromUtf8("<нет данных>");
    const long double share = actsPay.toLongDouble() * 100 / estimatePay.toLongDouble();
    return QString::number(static_cast<qint64>(roundHalfEven(share, 0))) + "%";
}

std::vector<EstimateRow> readEstimates(Database& db, const Period& period, bool archiveView) {
    QString sql = QString::fromUtf8(estimateSelect);
    if (!archiveView) sql += " and coalesce(S.Arh,0)=0";
    sql += " order by S.Data, S.Nomer";

    const QVariantList params{period.first.toString(Qt::ISODate), period.last.toString(Qt::ISODate)};
    std::vector<EstimateRow> rows;
    // Room for every row at once: growing a vector of wide rows step by step costs more than the count.
    rows.reserve(size_t(db.scalar(QString("select count(*) from smeta S where S.Data>=? and S.Data<=?") +
                                      (archiveView ? "" : " and coalesce(S.Arh,0)=0"),
                                  params)
                            .toLongLong()));
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.next()) {
        EstimateRow r;
        r.KodSMETA = st.integer(0);
        r.Nomer = int(st.integer(1));
        r.Data = isoDate(st, 2);
        r.NachVipRabot = isoDate(st, 3);
        r.OkonchVipRabot = isoDate(st, 4);
        r.KodKONTR = st.integer(5);
        r.NameStroyki = st.text(6);
        r.AdresStroyki = st.text(7);
        r.NameRabot = st.text(8);
        r.Osnovanie = st.text(9);
        r.VklNDS = st.integer(10) != 0;
        r.Itogo = money(st, 11);
        r.RK = money(st, 12);
        r.ProchRash = money(st, 13);
        r.Skidka = money(st, 14);
        r.NDS = money(st, 15);
        r.Pay = money(st, 16);
        r.BPay = money(st, 17);
        r.OtvetctvenPoDogFIO = st.text(18);
        r.SmetuSostavilFIO = st.text(19);
        r.DogPodrNomer = st.text(20);
        r.DogPodrData = isoDate(st, 21);
        r.DogovorKodREP = st.integer(22);
        r.Arh = st.integer(23) != 0;
        r.NameKONTR = st.text(24);
        r.FullNameKONTR = st.text(25);
        r.actsPay = money(st, 26);
        r.NameKontrTabl = contractorCaption(r.NameKONTR);
        r.VsegoVipPoSmete = doneShareText(r.Pay, r.actsPay);
        rows.push_back(std::move(r));
    }
    return rows;
}

EstimateTotals estimateTotals(const std::vector<EstimateRow>& rows) {
    EstimateTotals t;
    for (const EstimateRow& r : rows) {
        t.Pay += r.Pay;
        t.BPay += r.BPay;
        t.NDS += r.NDS;
    }
    return t;
}

std::vector<ActRow> readActsOfEstimate(Database& db, qint64 kodSmeta) {
    return readActs(db, QString::fromUtf8(actSource) + " where A.KodSMETA=?", {kodSmeta});
}

std::vector<ActRow> readActsOfPeriod(Database& db, const Period& period) {
    const QString first = period.first.toString(Qt::ISODate);
    const QString last = period.last.toString(Qt::ISODate);
    return readActs(db,
                    QString::fromUtf8(actSource) +
                        " where coalesce(S.Arh,0)=0 and A.Data>=? and A.Data<=? and S.Data>=? and S.Data<=?",
                    {first, last, first, last});
}

ActTotals actTotals(const std::vector<ActRow>& rows) {
    ActTotals t;
    for (const ActRow& r : rows) {
        t.Pay += r.Pay;
        t.NDS += r.NDS;
    }
    return t;
}

} // namespace zarbin

/*
 * Builds the main window's lists of estimates and acts: each row carries its stored columns, the
 * contractor's name and the display texts, and the lists come with column totals. readEstimates
 * runs one query over the period, with the acts' sum as a per-row subquery, after reserving room
 * from a count query with the same filter. readActsOfEstimate and readActsOfPeriod pass their
 * joins and conditions to readActs, which adds the shared select list and the order. The totals
 * functions sum whatever rows the readers returned.
 */
#include "core/estimates/EstimateList.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/SqlFlags.h"

namespace zarbin {

namespace {

namespace S = col::smeta;
namespace A = col::akt;
namespace K = col::kontr;

// Computed columns, named in the SQL and read by the same names.
const char* const ActsDone = "ActsDone";
// These alias the estimate's number and date, because akt and smeta both have Nomer and Data, and
// the estimate's pair needs distinct names for column lookup.
const char* const SmetaNomer = "SmetaNomer";
const char* const SmetaData = "SmetaData";

// The acts' sums come with each estimate from the acts' index, never from a pass over every act.
const char* const estimateSelect =
    "select S.KodSMETA, S.Nomer, S.Data, S.NachVipRabot, S.OkonchVipRabot, S.KodKONTR, S.NameStroyki,"
    " S.AdresStroyki, S.NameRabot, S.Osnovanie, S.VklNDS, S.Itogo, S.RK, S.ProchRash, S.Skidka, S.NDS, S.Pay,"
    " S.BPay, S.OtvetctvenPoDogFIO, S.SmetuSostavilFIO, S.DogPodrNomer, S.DogPodrData, S.DogovorKodREP,"
    " S.Arh, K.NameKONTR, K.FullNameKONTR,"
    " (select sum(A.Pay) from akt A where A.KodSMETA=S.KodSMETA) as ActsDone"
    " from smeta S"
    " left join kontr K on K.KodKONTR=S.KodKONTR"
    " where S.Data>=? and S.Data<=?";

const char* const actSelect = "select A.KodAKT, A.KodSMETA, A.Nomer, A.Data, A.Pay, A.NDS,"
                              " S.Nomer as SmetaNomer, S.Data as SmetaData, K.NameKONTR";
// The inner join to smeta leaves out any act whose estimate row is absent; the left join to kontr
// keeps estimates without a contractor.
const char* const actSource = "from akt A"
                              " inner join smeta S on S.KodSMETA=A.KodSMETA"
                              " left join kontr K on K.KodKONTR=S.KodKONTR";

// `from` is everything after the select list up to the order: joins and conditions.
std::vector<ActRow> readActs(Database& db, const QString& from, const QVariantList& params) {
    std::vector<ActRow> rows;
    Statement st = db.prepare(QString::fromUtf8(actSelect) + " " + from + " order by A.Data, A.Nomer");
    st.bindAll(params);
    const int kodAkt = st.column(A::KodAKT), kodSmeta = st.column(A::KodSMETA), nomer = st.column(A::Nomer),
              data = st.column(A::Data), pay = st.column(A::Pay), nds = st.column(A::NDS),
              smetaNomer = st.column(SmetaNomer), smetaData = st.column(SmetaData),
              nameKontr = st.column(K::NameKONTR);
    while (st.next()) {
        ActRow r;
        r.KodAKT = st.integer(kodAkt);
        r.KodSMETA = st.integer(kodSmeta);
        r.Nomer = st.read<int>(nomer);
        r.Data = st.date(data);
        r.Pay = st.money(pay);
        r.NDS = st.money(nds);
        r.SmetaNomer = st.read<int>(smetaNomer);
        r.SmetaData = st.date(smetaData);
        r.NameKONTR = st.text(nameKontr);
        // shortDate gives empty text for an invalid date, so in that case the caption ends right
        // after " от ".
        r.Smeta = QString::number(r.SmetaNomer) + QString::fromUtf8(" от ") + shortDate(r.SmetaData);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

QString shortDate(const QDate& date) {
    // An invalid or null date gives empty text.
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

QString contractorCaption(const QString& nameKontr) {
    // A name of only spaces counts as blank, but a non-blank name is returned untrimmed.
    return nameKontr.trimmed().isEmpty() ? QString::fromUtf8("<КОНТРАГЕНТ НЕ УКАЗАН>") : nameKontr;
}

QString doneShareText(Money estimatePay, Money actsPay) {
    if (estimatePay.isZero()) return QString::fromUtf8("<нет данных>");
    // Worked in long double: a cost of 2000 with acts of 500 gives 25; acts above the cost give
    // more than 100.
    const long double share = actsPay.toLongDouble() * 100 / estimatePay.toLongDouble();
    // The value is rounded to a whole number with ties to even: 12.5 gives 12 and 13.5 gives 14.
    return QString::number(static_cast<qint64>(roundHalfEven(share, 0))) + "%";
}

std::vector<EstimateRow> readEstimates(Database& db, const Period& period, bool archiveView) {
    QString sql = QString::fromUtf8(estimateSelect);
    // The archive view adds no flag condition, so it lists current and archived estimates
    // together.
    if (!archiveView) sql += " and " + sql::flagOff("S.Arh");
    sql += " order by S.Data, S.Nomer";

    // The dates are bound as ISO text, and the same two parameters serve both the count and the
    // main query.
    const QVariantList params{period.first.toString(Qt::ISODate), period.last.toString(Qt::ISODate)};
    // The count query below repeats the main query's date and archive conditions, so the reserved
    // room matches the rows read.
    std::vector<EstimateRow> rows;
    // Room for every row at once: growing a vector of wide rows step by step costs more than the count.
    rows.reserve(size_t(db.scalar(QString("select count(*) from smeta S where S.Data>=? and S.Data<=?") +
                                      (archiveView ? QString() : " and " + sql::flagOff("S.Arh")),
                                  params)
                            .toLongLong()));
    Statement st = db.prepare(sql);
    st.bindAll(params);
    // Column positions are resolved by name once, before the loop reads any row.
    struct {
        int kodSmeta, nomer, data, nachVip, okonchVip, kodKontr, nameStroyki, adresStroyki, nameRabot,
            osnovanie, vklNds, itogo, rk, prochRash, skidka, nds, pay, bpay, otvetctvenFio, sostavilFio,
            dogNomer, dogData, dogovorRep, arh, nameKontr, fullNameKontr, actsDone;
    } const c{st.column(S::KodSMETA),
              st.column(S::Nomer),
              st.column(S::Data),
              st.column(S::NachVipRabot),
              st.column(S::OkonchVipRabot),
              st.column(S::KodKONTR),
              st.column(S::NameStroyki),
              st.column(S::AdresStroyki),
              st.column(S::NameRabot),
              st.column(S::Osnovanie),
              st.column(S::VklNDS),
              st.column(S::Itogo),
              st.column(S::RK),
              st.column(S::ProchRash),
              st.column(S::Skidka),
              st.column(S::NDS),
              st.column(S::Pay),
              st.column(S::BPay),
              st.column(S::OtvetctvenPoDogFIO),
              st.column(S::SmetuSostavilFIO),
              st.column(S::DogPodrNomer),
              st.column(S::DogPodrData),
              st.column(S::DogovorKodREP),
              st.column(S::Arh),
              st.column(K::NameKONTR),
              st.column(K::FullNameKONTR),
              st.column(ActsDone)};
    while (st.next()) {
        EstimateRow r;
        r.KodSMETA = st.integer(c.kodSmeta);
        r.Nomer = st.read<int>(c.nomer);
        r.Data = st.date(c.data);
        r.NachVipRabot = st.date(c.nachVip);
        r.OkonchVipRabot = st.date(c.okonchVip);
        r.KodKONTR = st.integer(c.kodKontr);
        r.NameStroyki = st.text(c.nameStroyki);
        r.AdresStroyki = st.text(c.adresStroyki);
        r.NameRabot = st.text(c.nameRabot);
        r.Osnovanie = st.text(c.osnovanie);
        r.VklNDS = st.boolean(c.vklNds);
        r.Itogo = st.money(c.itogo);
        r.RK = st.money(c.rk);
        r.ProchRash = st.money(c.prochRash);
        r.Skidka = st.money(c.skidka);
        r.NDS = st.money(c.nds);
        r.Pay = st.money(c.pay);
        r.BPay = st.money(c.bpay);
        r.OtvetctvenPoDogFIO = st.text(c.otvetctvenFio);
        r.SmetuSostavilFIO = st.text(c.sostavilFio);
        r.DogPodrNomer = st.text(c.dogNomer);
        r.DogPodrData = st.date(c.dogData);
        r.DogovorKodREP = st.integer(c.dogovorRep);
        r.Arh = st.boolean(c.arh);
        r.NameKONTR = st.text(c.nameKontr);
        r.FullNameKONTR = st.text(c.fullNameKontr);
        r.actsPay = st.money(c.actsDone);
        r.NameKontrTabl = contractorCaption(r.NameKONTR);
        // The share compares the acts with the estimate's Pay, not with Itogo or BPay.
        r.VsegoVipPoSmete = doneShareText(r.Pay, r.actsPay);
        rows.push_back(std::move(r));
    }
    return rows;
}

// This sums the rows as read, so in the archive view archived estimates count too.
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
    // No archive filter applies here, so an archived estimate's acts are listed too.
    return readActs(db, QString::fromUtf8(actSource) + " where A.KodSMETA=?", {kodSmeta});
}

std::vector<ActRow> readActsOfPeriod(Database& db, const Period& period) {
    const QString first = period.first.toString(Qt::ISODate);
    const QString last = period.last.toString(Qt::ISODate);
    // The parameters follow the placeholders: first the act's date range, then the estimate's,
    // with both ends of each range included.
    return readActs(db,
                    QString::fromUtf8(actSource) + " where " + sql::flagOff("S.Arh") +
                        " and A.Data>=? and A.Data<=? and S.Data>=? and S.Data<=?",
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

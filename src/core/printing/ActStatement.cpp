/*
 * Works out the reporting period and running amounts of one act from all acts of its estimate. It
 * reads the estimate behind the act, loads every act of that estimate, and sorts them by date,
 * number and key. Then it sums the acts up to and including this one into totals from the start
 * and from the start of the act's year. The period begins the day after the previous act, else at
 * the start of works or the estimate's date, and the investor comes from the estimate's
 * characteristics.
 */
#include "core/printing/ActStatement.h"

#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/printing/PrintingTexts.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace zarbin::printing {

ActAmounts& ActAmounts::operator+=(const ActAmounts& o) {
    withoutVat += o.withoutVat;
    vat += o.vat;
    total += o.total;
    return *this;
}

namespace {

struct ActRow {
    qint64 kod = 0;
    qint64 nomer = 0;
    QDate date;
    ActAmounts amounts;
};

// Acts in the order they were drawn up; an act without a date comes first, as SQL sorts NULL.
bool drawnBefore(const ActRow& a, const ActRow& b) {
    // An invalid date puts false in the first slot, so undated acts sort before every dated one;
    // equal dates fall back to number, then key.
    const auto key = [](const ActRow& r) { return std::tuple(r.date.isValid(), r.date, r.nomer, r.kod); };
    return key(a) < key(b);
}

} // namespace

std::optional<ActStatement> actStatement(Database& db, qint64 kodAkt) {
    Statement head = db.prepare("select S.KodSMETA, S.RaschNDS, S.Data, S.NachVipRabot from akt A "
                                "join smeta S on S.KodSMETA=A.KodSMETA where A.KodAKT=?");
    head.bind(1, kodAkt);
    // An unknown act key yields no statement.
    if (!head.next()) return std::nullopt;
    const qint64 kodSmeta = head.integer(head.column("KodSMETA"));
    const bool vat = head.boolean(head.column("RaschNDS"));
    const QDate estimateDate = head.date(head.column("Data"));
    const QDate startOfWorks = head.date(head.column("NachVipRabot"));

    std::vector<ActRow> acts;
    Statement st = db.prepare("select KodAKT, Nomer, Data, Pay, NDS from akt where KodSMETA=?");
    st.bind(1, kodSmeta);
    const int kod = st.column("KodAKT"), nomer = st.column("Nomer"), data = st.column("Data"),
              pay = st.column("Pay"), nds = st.column("NDS");
    while (st.next()) {
        ActRow row{st.integer(kod), st.integer(nomer), st.date(data), {}};
        // The total of an act holds its VAT whether the prices include it or it was added on top.
        row.amounts.total = st.money(pay);
        // When the estimate computes no VAT the act's NDS column is ignored and vat is zero, so
        // withoutVat equals the total.
        row.amounts.vat = vat ? st.money(nds) : Money();
        row.amounts.withoutVat = row.amounts.total - row.amounts.vat;
        acts.push_back(row);
    }
    std::sort(acts.begin(), acts.end(), drawnBefore);
    const auto self =
        std::find_if(acts.begin(), acts.end(), [&](const ActRow& r) { return r.kod == kodAkt; });

    ActStatement s;
    s.periodTo = self->date;
    s.forPeriod = self->amounts;
    // Runs up to and including the act itself, so acts sorted after it never count.
    for (auto it = acts.begin(); it <= self; ++it) {
        s.fromStart += it->amounts;
        // Only dated acts of the act's calendar year count towards the year total.
        if (it->date.isValid() && self->date.isValid() && it->date.year() == self->date.year())
            s.fromYearStart += it->amounts;
    }
    // An undated act has no year, so its year total is just its own amounts.
    if (!self->date.isValid()) s.fromYearStart = s.forPeriod;

    // A previous act dated 31 March gives a period starting 1 April; an undated previous act falls
    // back to the start of works.
    if (self != acts.begin() && std::prev(self)->date.isValid())
        s.periodFrom = std::prev(self)->date.addDays(1);
    else
        s.periodFrom = startOfWorks.isValid() ? startOfWorks : estimateDate;
    // Two acts of one day, or works that start after the act: the period is the act's day.
    if (s.periodTo.isValid() && (!s.periodFrom.isValid() || s.periodFrom > s.periodTo))
        s.periodFrom = s.periodTo;

    // The characteristic name is matched without regard to letter case and the lowest SortNom
    // wins; with no such row the result is an empty string.
    s.investor = db.scalar("select SP.ValuePOK from smetpok SP join pokaz P on P.KodPOK=SP.KodPOK "
                           "where SP.KodSMETA=? and lower(P.NamePOK)=lower(?) order by SP.SortNom limit 1",
                           {kodSmeta, u(texts::Investor)})
                     .toString()
                     .trimmed();
    return s;
}

} // namespace zarbin::printing

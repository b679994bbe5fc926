/*
 * Reads the lists shown by the estimate line dialog's item and unit drop-downs, and applies the
 * rules a line map follows when its unit, price, quantity or manual flag changes.
 * `loadUnitChoices` builds the list that `findUnit`, `refreshPrice` and `manualSwitchedOff`
 * search. Every rule ends by handing the line to the session's `qrSmetRabCountChange`, which
 * recomputes the cost.
 */
#include "core/estimates/LineChoices.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/SqlFlags.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/RowValues.h"

namespace zarbin {

// The left join keeps an item that has no kind of works, with an empty kind name. Items are sorted
// by the kind's SortNom, then the kind key, then name, then item key, so the order stays fixed
// even when names repeat.
std::vector<ItemChoice> loadItemChoices(Database& db, qint64 alsoKey) {
    Statement st = db.prepare("select R.KodRAB, R.NameRAB, R.Pay, V.NameVR from rab R "
                              "left join vrab V on V.KodVR=R.KodVR "
                              "where " +
                              sql::flagOff("R.Arh") +
                              " or R.KodRAB=? "
                              "order by V.SortNom, V.KodVR, R.NameRAB, R.KodRAB");
    st.bind(1, alsoKey);
    // Column indices are looked up once, before the row loop.
    const int cKey = st.column(col::rab::KodRAB), cName = st.column(col::rab::NameRAB),
              cPay = st.column(col::rab::Pay), cKind = st.column(col::vrab::NameVR);
    std::vector<ItemChoice> items;
    while (st.next())
        items.push_back({st.integer(cKey), st.text(cName), st.text(cKind), st.money(cPay)});
    return items;
}

std::vector<UnitChoice> loadUnitChoices(Database& db, qint64 kodRab) {
    std::vector<UnitChoice> units;
    Statement main =
        db.prepare("select R.KodEI, R.Pay, E.NameEI from rab R left join edizm E on E.KodEI=R.KodEI "
                   "where R.KodRAB=?");
    main.bind(1, kodRab);
    // An unknown item gives an empty list. Otherwise the main unit is always first, with cnt 0 and
    // `main` set.
    if (!main.next()) return units;
    units.push_back({main.integer(main.column(col::rab::KodEI)), main.text(main.column(col::edizm::NameEI)),
                     main.money(main.column(col::rab::Pay)), 0, true});
    // Additional units follow in the order of their own key, KodRDEI.
    Statement more = db.prepare("select D.KodEI, D.Pay, D.Cnt, E.NameEI from rabdopei D "
                                "left join edizm E on E.KodEI=D.KodEI where D.KodRAB=? order by D.KodRDEI");
    more.bind(1, kodRab);
    const int cEI = more.column(col::rabdopei::KodEI), cPay = more.column(col::rabdopei::Pay),
              cCnt = more.column(col::rabdopei::Cnt), cName = more.column(col::edizm::NameEI);
    while (more.next())
        units.push_back({more.integer(cEI), more.text(cName), more.money(cPay), more.real(cCnt), false});
    return units;
}

// A linear search that returns the first match. The pointer stays valid only while `units` is
// unchanged.
const UnitChoice* findUnit(const std::vector<UnitChoice>& units, qint64 kodEI) {
    for (const UnitChoice& unit : units)
        if (unit.kodEI == kodEI) return &unit;
    return nullptr;
}

namespace LineRules {

void unitChosen(EstimateSession& session, QVariantMap& line, const UnitChoice& unit) {
    line["KodEI"] = unit.kodEI;
    // A manual line keeps its price but still takes the new unit.
    if (!flagOf(line, "RuchEdit")) line["PayInPrice"] = unit.pay.toDouble();
    session.qrSmetRabCountChange(line);
}

void refreshPrice(EstimateSession& session, QVariantMap& line, const std::vector<UnitChoice>& units) {
    const UnitChoice* unit = findUnit(units, intOf(line, "KodEI"));
    if (!unit) return;
    // The price is overwritten even on a manual line. A unit that the item does not have leaves
    // the line untouched.
    line["PayInPrice"] = unit->pay.toDouble();
    priceOrCountChanged(session, line);
}

void priceOrCountChanged(EstimateSession& session, QVariantMap& line) {
    // With a zero unit price the cost is not recomputed.
    if (moneyOf(line, "PayInPrice") != Money()) session.qrSmetRabCountChange(line);
}

void manualSwitchedOff(EstimateSession& session, QVariantMap& line, const std::vector<UnitChoice>& units) {
    // The main unit is filled in only when the line has no unit and the list starts with the main
    // unit.
    if (intOf(line, "KodEI") == 0 && !units.empty() && units.front().main)
        line["KodEI"] = units.front().kodEI;
    session.qrSmetRabCountChange(line);
}

} // namespace LineRules

} // namespace zarbin

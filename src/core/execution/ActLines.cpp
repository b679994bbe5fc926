/*
 * Builds the filter that picks an act's lines and reads those lines into ActLine values for the
 * editor. Each line is joined with its estimate line, catalogue item, unit and VAT rate. The
 * calculation in CalcAkt uses the same actLinesCondition, so the editor and the totals work on one
 * set of rows. actLineVat passes to the estimate's vatOf, so act lines and estimate lines work out
 * VAT by one rule.
 */
#include "core/execution/ActLines.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/estimates/CalcSmeta.h"
#include "core/execution/ExecutionTexts.h"

namespace zarbin {

// The alias goes in front of all four columns. With kodAkt 0 and kodSmeta 7, both branches match
// only rows whose KodAKT is 0 or NULL and whose KodSMETA is 7: the provisional lines and nothing
// else.
Condition actLinesCondition(qint64 kodAkt, qint64 kodSmeta, const QString& alias) {
    const QString a = alias;
    return {QStringLiteral("(%1KodAKT=? or ((%1KodAKT=0 or %1KodAKT is NULL) and %1KodSMETA=?))").arg(a),
            {kodAkt, kodSmeta}};
}

Money actLineVat(Money pay, double valueNDS, bool vklNDS) {
    return vatOf(pay, valueNDS, vklNDS);
}

std::vector<ActLine> actLines(Database& db, qint64 kodAkt, qint64 kodSmeta, bool vklNDS) {
    const Condition where = actLinesCondition(kodAkt, kodSmeta, "A.");
    // Left joins keep an act line whose estimate line, item, unit or rate is gone; its name, unit
    // and rate then read as NULL. Rows with equal SortNom are ordered by KodAR.
    Statement st =
        db.prepare("select A.KodAR, A.KodSR, A.\"Count\", A.PayInPrice, A.Pay, R.NameRAB, E.NameEI, "
                   "N.ValueNDS from aktrab A "
                   "left join smetrab S on S.KodSR=A.KodSR "
                   "left join rab R on R.KodRAB=S.KodRAB "
                   "left join edizm E on E.KodEI=S.KodEI "
                   "left join nds N on N.KodNDS=R.KodNDS "
                   "where " +
                   where.text + " order by S.SortNom, A.KodAR");
    // Column positions are looked up once, before stepping, through the shared column names.
    const int kodAR = st.column(col::aktrab::KodAR), kodSR = st.column(col::aktrab::KodSR),
              count = st.column(col::aktrab::Count), payInPrice = st.column(col::aktrab::PayInPrice),
              pay = st.column(col::aktrab::Pay), nameRAB = st.column(col::rab::NameRAB),
              nameEI = st.column(col::edizm::NameEI), valueNDS = st.column(col::nds::ValueNDS);
    // The parameters are bound in the order the condition's text uses them: the act key first,
    // then the estimate key.
    st.bindAll(where.params);
    std::vector<ActLine> lines;
    while (st.next()) {
        ActLine l;
        l.kodAR = st.integer(kodAR);
        l.kodSR = st.integer(kodSR);
        l.count = st.real(count);
        l.payInPrice = st.money(payInPrice);
        l.pay = st.money(pay);
        l.nameRAB = st.text(nameRAB);
        l.nameEI = st.text(nameEI);
        l.valueNDS = st.real(valueNDS);
        // The VAT is computed from the stored Pay each time the lines are read, not taken from the
        // table, so a changed VklNDS shows at once.
        l.summaNDS = actLineVat(l.pay, l.valueNDS, vklNDS);
        l.stValueNDS = vatRateText(l.valueNDS);
        lines.push_back(l);
    }
    return lines;
}

} // namespace zarbin

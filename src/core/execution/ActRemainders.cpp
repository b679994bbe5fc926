/*
 * Works out what is left of each estimate line once every act line drawn against it is subtracted,
 * narrows that to the not-done list, and numbers new acts per year. doneByLine sums the act lines
 * in one query. lineRemainders subtracts those sums from each estimate line, in display order.
 * notDoneLines and notDoneLine filter that result, and each call reads the database afresh.
 */
#include "core/execution/ActRemainders.h"

#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"

#include <QDate>
#include <QHash>

namespace zarbin {

namespace {

// Running sums for one estimate line. The long double count keeps the sum's rounding error small
// until cleanQuantity rounds it.
struct Done {
    long double count = 0;
    Money pay;
};

// Sums of the act lines of every act (and of the act being edited) per estimate line.
QHash<qint64, Done> doneByLine(Database& db, qint64 kodSmeta) {
    QHash<qint64, Done> done;
    Statement st = db.prepare("select A.KodSR, A.\"Count\", A.Pay from aktrab A "
                              "where A.KodSR in (select S.KodSR from smetrab S where S.KodSMETA=?)");
    const int kodSR = st.column(col::aktrab::KodSR), count = st.column(col::aktrab::Count),
              pay = st.column(col::aktrab::Pay);
    st.bind(1, kodSmeta);
    while (st.next()) {
        // operator[] makes a zero entry the first time a KodSR appears, so several act rows add
        // up: 2.5 and 1.5 give 4.
        Done& d = done[st.integer(kodSR)];
        d.count += st.real(count);
        d.pay += st.money(pay);
    }
    return done;
}

} // namespace

double cleanQuantity(long double quantity) {
    // Rounds half-even to six places, so a remainder of 0.0000000001 becomes 0 and the line counts
    // as used up.
    return double(roundHalfEven(quantity, 6));
}

std::vector<NotDoneLine> lineRemainders(Database& db, qint64 kodSmeta) {
    const QHash<qint64, Done> done = doneByLine(db, kodSmeta);
    std::vector<NotDoneLine> lines;
    Statement st =
        db.prepare("select S.KodSR, S.ReCalc, S.PayInPrice, S.\"Count\", S.Pay, R.NameRAB, E.NameEI "
                   "from smetrab S left join rab R on R.KodRAB=S.KodRAB "
                   "left join edizm E on E.KodEI=S.KodEI "
                   "where S.KodSMETA=? order by S.SortNom, S.KodSR");
    const int kodSR = st.column(col::smetrab::KodSR), reCalc = st.column(col::smetrab::ReCalc),
              payInPrice = st.column(col::smetrab::PayInPrice), count = st.column(col::smetrab::Count),
              pay = st.column(col::smetrab::Pay), nameRAB = st.column(col::rab::NameRAB),
              nameEI = st.column(col::edizm::NameEI);
    st.bind(1, kodSmeta);
    while (st.next()) {
        NotDoneLine l;
        l.kodSR = st.integer(kodSR);
        l.reCalc = st.integer(reCalc) != 0;
        l.payInPrice = st.money(payInPrice);
        l.nameRAB = st.text(nameRAB);
        l.nameEI = st.text(nameEI);
        // value() gives a zero Done for a line that no act touches, so its remainder is its whole
        // quantity and cost.
        const Done d = done.value(l.kodSR);
        l.countVsego = cleanQuantity(st.real(count) - d.count);
        l.payVsego = st.money(pay) - d.pay;
        lines.push_back(l);
    }
    return lines;
}

std::vector<NotDoneLine> notDoneLines(Database& db, qint64 kodSmeta) {
    std::vector<NotDoneLine> lines = lineRemainders(db, kodSmeta);
    // Drops only lines used up on both counts; a line with quantity 0 left but cost -5 stays in
    // the list.
    std::erase_if(lines, [](const NotDoneLine& l) { return l.countVsego == 0 && l.payVsego.isZero(); });
    return lines;
}

std::optional<NotDoneLine> notDoneLine(Database& db, qint64 kodSmeta, qint64 kodSR) {
    for (const NotDoneLine& l : notDoneLines(db, kodSmeta))
        if (l.kodSR == kodSR) return l;
    return std::nullopt;
}

qint64 nextActNumber(Database& db, int year) {
    // The year runs from 1 January to 31 December inclusive, so the numbering restarts each year.
    return SQLMax(db, "Nomer", "akt", {"Data>=? and Data<=?", {QDate(year, 1, 1), QDate(year, 12, 31)}})
               .toLongLong() +
           1;
}

} // namespace zarbin

/*
 * Recalculates an act. Each act line's unit price and cost are reset from its estimate line, and
 * their sum becomes the direct costs. The regional coefficient and VAT are then applied according
 * to the estimate's flags, and the results go into the act row in memory. The line writes share
 * one transaction, while the act row itself is not written here, so the caller must save it.
 * Warnings for missing constants are collected and shown only after the commit.
 */
#include "core/execution/CalcAkt.h"

#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/RowValues.h"
#include "core/execution/ActLines.h"
#include "core/execution/ExecutionTexts.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarbin {

namespace {

// The estimate line's unit price and cost, keyed by KodSR in estimateLines.
struct EstimateLine {
    Money payInPrice;
    Money pay;
};

struct Line {
    qint64 kodAR = 0;
    qint64 kodSR = 0;
    double count = 0;
    Money pay;
};

QHash<qint64, EstimateLine> estimateLines(Database& db, qint64 kodSmeta) {
    QHash<qint64, EstimateLine> lines;
    Statement st = db.prepare("select KodSR, PayInPrice, Pay from smetrab where KodSMETA=?");
    const int kodSR = st.column(col::smetrab::KodSR), payInPrice = st.column(col::smetrab::PayInPrice),
              pay = st.column(col::smetrab::Pay);
    st.bind(1, kodSmeta);
    while (st.next())
        lines.insert(st.integer(kodSR), {st.money(payInPrice), st.money(pay)});
    return lines;
}

std::vector<Line> actLineRows(Database& db, qint64 kodAkt, qint64 kodSmeta) {
    const Condition where = actLinesCondition(kodAkt, kodSmeta);
    Statement st =
        db.prepare("select KodAR, KodSR, \"Count\", Pay from aktrab where " + where.text + " order by KodAR");
    const int kodAR = st.column(col::aktrab::KodAR), kodSR = st.column(col::smetrab::KodSR),
              count = st.column(col::aktrab::Count), pay = st.column(col::smetrab::Pay);
    st.bindAll(where.params);
    std::vector<Line> lines;
    while (st.next())
        lines.push_back({st.integer(kodAR), st.integer(kodSR), st.real(count), st.money(pay)});
    return lines;
}

// A percentage constant to four decimals, typed with either decimal separator; a warning and 0 when
// it is missing or not a number.
long double percentConst(Database& db, const QString& name, const QString& warning, QStringList& warnings) {
    bool ok = false;
    // Trimmed so spaces around the value do not fail the parse.
    const Money value = Money::parse(GetConst(db, name).trimmed(), &ok);
    if (ok) return value.toLongDouble();
    warnings << warning;
    return 0;
}

} // namespace

void CalcAkt(Database& db, Prompts& prompts, QVariantMap& akt, const QVariantMap& smeta) {
    const qint64 kodAkt = intOf(akt, "KodAKT");
    const qint64 kodSmeta = intOf(akt, "KodSMETA");
    const bool raschRK = flagOf(smeta, "RaschRK");
    const bool raschNDS = flagOf(smeta, "RaschNDS");
    const bool vklNDS = flagOf(smeta, "VklNDS");
    QStringList warnings;

    Transaction tx(db);
    const QHash<qint64, EstimateLine> estimate = estimateLines(db, kodSmeta);
    Money itogo;
    for (const Line& line : actLineRows(db, kodAkt, kodSmeta)) {
        const auto found = estimate.constFind(line.kodSR);
        if (found == estimate.constEnd()) continue; // keeps its cost, counts for nothing
        const Money payInPrice = found->payInPrice;
        // The product is stored as computed and read back, like any money, to four decimals.
        const double pay =
            line.count > 0 ? double(payInPrice.toLongDouble() * line.count) : found->pay.toDouble();
        // PayInPrice is rewritten from the estimate, so a price changed there reaches the act. A
        // quantity of 0 or less takes the estimate line's whole cost; 3 at 12.50 gives 37.5.
        db.exec("update aktrab set PayInPrice=?, Pay=? where KodAR=?",
                {payInPrice.toDouble(), pay, line.kodAR});
        // Itogo is summed from the same double that was written to the line.
        itogo += Money::fromReal(pay);
    }

    Money rk;
    // RK is computed only on a positive direct cost, rounded to kopecks: 1000 at 15% gives 150.
    if (itogo > Money() && raschRK) {
        const long double k = percentConst(db, ConstName::RegionalCoefficient,
                                           ExecutionText::regionalCoefficientMissing, warnings);
        rk = Money::kopecks(itogo.toLongDouble() * k / 100);
    }
    const Money prochRash = moneyOf(akt, "ProchRash");
    // ProchRash is added after RK is computed, so the coefficient never applies to it.
    Money pay = itogo + rk + prochRash;
    Money nds;
    if (raschNDS) {
        const long double st = percentConst(db, ConstName::VatRate, ExecutionText::vatRateMissing, warnings);
        // TipStavkiNDS 2 puts one rate on the whole pay. Otherwise RK and ProchRash are taxed at
        // the general rate, type 1 adds each line's VAT at its item's rate, and any other type
        // leaves line VAT out.
        if (intOf(smeta, "TipStavkiNDS") == 2) {
            nds = vatOf(pay, st, vklNDS);
        } else {
            if (intOf(smeta, "TipStavkiNDS") == 1)
                for (const ActLine& line : actLines(db, kodAkt, kodSmeta, vklNDS))
                    nds += line.summaNDS;
            nds += vatOf(rk + prochRash, st, vklNDS);
        }
        // VAT that is included already lies inside pay; only VAT charged on top raises it.
        if (!vklNDS) pay += nds;
    }
    // Committed before the row is filled and the warnings are shown, so the prompts run outside
    // the transaction.
    tx.commit();

    akt["Itogo"] = itogo.toDouble();
    akt["RK"] = rk.toDouble();
    akt["NDS"] = nds.toDouble();
    akt["Pay"] = pay.toDouble();
    // Each missing constant gives one warning, shown after the totals are set; that constant
    // counted as 0.
    for (const QString& warning : warnings)
        prompts.warning(warning);
}

} // namespace zarbin

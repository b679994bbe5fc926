/*
 * Checks, describes and carries out a percentage change of items' main price. reindexRefusal
 * checks a request's percent and its chosen kind or type; runReindex does not repeat these checks.
 * reindexQuestion and reindexDoneMessage build the texts shown before and after the run.
 * runReindex applies reindexedPrice to every matching row, computing every new price before it
 * writes any, all inside one transaction.
 */
#include "core/catalogues/Reindex.h"

#include "core/base/Money.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"

#include <utility>
#include <vector>

namespace zarbin {

std::optional<QString> reindexRefusal(const ReindexRequest& request) {
    // Written as !(percent > 0) so that a NaN percent is refused along with zero and negative
    // ones.
    if (!(request.percent > 0)) return u(texts::NoPercent);
    if (request.percent > 100) return u(texts::PercentAbove100);
    // A kind or type key of 0 or less means nothing was chosen for that scope; All needs neither.
    if (request.scope == ReindexRequest::Kind && request.kodVR <= 0) return u(texts::NoKindChosen);
    if (request.scope == ReindexRequest::Type && request.kodTR <= 0) return u(texts::NoTypeChosen);
    return std::nullopt;
}

QString reindexQuestion(const ReindexRequest& request, const QString& kindName, const QString& typeName,
                        const QString& percentText) {
    QString scope;
    switch (request.scope) {
    case ReindexRequest::Kind:
        scope = u(texts::ReindexKindScope) + '"' + kindName + '"';
        break;
    case ReindexRequest::Type:
        scope = u(texts::ReindexAll) + u(texts::ReindexTypeScope) + '"' + typeName + '"';
        break;
    case ReindexRequest::All:
        scope = u(texts::ReindexAll) + u(texts::ReindexRecords);
        break;
    }
    return u(texts::ReindexFor) + scope + u(texts::ReindexWhile) +
           u(request.direction < 0 ? texts::Decrease : texts::Increase) + u(texts::ReindexPriceBy) +
           percentText + "%\r\n" + u(texts::ReindexRun);
}

double reindexedPrice(double pay, int direction, double percent, bool roundToWhole) {
    // The old price first goes through Money, so one outside Money's range throws before any
    // arithmetic, and the percentage is applied to Money's value of it.
    const long double old = Money::fromReal(pay).toLongDouble();
    // Example: pay 1000, direction -1, percent 12.5 gives t = -1000 × 12.5 / 100 = -125, so the
    // new price is 875; with direction +1 it is 1125.
    long double t = (direction < 0 ? -1 : 1) * old;
    t = t * percent;
    t = t / 100;
    const long double fresh = old + t;
    // Rounded or not, the new price is an amount like any other: range-checked by Money.
    return Money::fromReal(roundToWhole ? roundHalfEven(fresh, 0) : fresh).toDouble();
}

int runReindex(Database& db, const ReindexRequest& request) {
    // The archive filter counts a NULL Arh as current, the same as 0.
    QString sql = "select KodRAB, NameRAB, Pay from rab where (Arh=0 or Arh is NULL)";
    QVariantList params;
    // The All scope adds no condition and no parameter.
    if (request.scope == ReindexRequest::Kind) {
        sql += " and KodVR=?";
        params << request.kodVR;
    } else if (request.scope == ReindexRequest::Type) {
        sql += " and TipRAB=?";
        params << request.kodTR;
    }
    // Every new price is computed before anything is written: one that money cannot hold refuses
    // the whole run, naming its item.
    std::vector<std::pair<qint64, double>> prices;
    {
        // The block ends the reading statement before the updates begin.
        Statement st = db.prepare(sql);
        st.bindAll(params);
        const int cKey = st.column(col::rab::KodRAB), cName = st.column(col::rab::NameRAB),
                  cPay = st.column(col::rab::Pay);
        while (st.next()) {
            try {
                prices.emplace_back(st.integer(cKey), reindexedPrice(st.real(cPay), request.direction,
                                                                     request.percent, request.roundToWhole));
            } catch (const MoneyRangeError& e) {
                // The range error is thrown again with the item's trimmed name, its key and the
                // original message; nothing has been written at this point.
                throw MoneyRangeError(
                    u(texts::ReindexPriceOutOfRange)
                        .arg(st.text(cName).trimmed(), QString::number(st.integer(cKey)), e.text()));
            }
        }
    }

    // All or nothing: a run cut short must not leave part of the catalogue re-priced.
    Transaction tx(db);
    for (const auto& [key, pay] : prices)
        db.exec("update rab set Pay=? where KodRAB=?", {pay, key});
    tx.commit();
    // The count covers every row selected and updated, including any whose price came out
    // unchanged.
    return int(prices.size());
}

QString reindexDoneMessage(int count) {
    return u(texts::ReindexDone) + QString::number(count) + u(texts::ReindexDoneTail);
}

} // namespace zarbin

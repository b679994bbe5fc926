/*
 * Extends EstimateFixture for act tests. The constructor creates one item priced 100. estimateLine
 * adds lines of that item with a given price and Pay, and storedAct writes an act row with one
 * aktrab row per Done entry. newAct opens an ActSession in New mode on the fixture's estimate, and
 * actLineCount reads a count back.
 */
#pragma once

#include "core/estimates/EstimateFixture.h"

#include "core/db/LibSQL.h"
#include "core/execution/ActSession.h"

#include <QDate>

#include <vector>

namespace zarbin::test {

// An estimate with lines of known prices and costs, and stored acts drawn against it.
class ActFixture : public EstimateFixture {
public:
    struct Done {
        qint64 kodSR;
        double count;
        double pay;
    };

    ActFixture() { kodRab = item(100); }

    // An estimate line as its last calculation left it.
    qint64 estimateLine(double count, double payInPrice, double pay, qint64 smeta = 0) {
        // A smeta of 0 means the fixture's own estimate.
        return line(kodRab, count,
                    {{"PayInPrice", payInPrice}, {"Pay", pay}, {"KodSMETA", smeta ? smeta : kodSmeta}});
    }

    qint64 storedAct(const std::vector<Done>& lines, QDate data = QDate(2026, 4, 1), int nomer = 1,
                     double prochRash = 0, qint64 smeta = 0) {
        const qint64 estimate = smeta ? smeta : kodSmeta;
        // Itogo and Pay of the act are fixed at 1.0, whatever its lines hold.
        const qint64 act = insertRow(*db, "akt",
                                     {{"KodSMETA", estimate},
                                      {"Nomer", nomer},
                                      {"Data", data},
                                      {"ProchRash", prochRash},
                                      {"Itogo", 1.0},
                                      {"Pay", 1.0}});
        // Each act line repeats the estimate's key and gets PayInPrice 100 with ReCalc set.
        for (const Done& d : lines)
            insertRow(*db, "aktrab",
                      {{"KodAKT", act},
                       {"KodSMETA", estimate},
                       {"KodSR", d.kodSR},
                       {"Count", d.count},
                       {"Pay", d.pay},
                       {"PayInPrice", 100.0},
                       {"ReCalc", true}});
        return act;
    }

    void setEstimate(const QVariantMap& values) { updateRow(*db, "smeta", kodSmeta, values); }

    std::unique_ptr<ActSession> newAct(QDate startDate = QDate(2026, 5, 1)) {
        // The start date is passed as both dates of the pair.
        return ActSession::open(*db, prompts, ActSession::New, kodSmeta, {startDate, startDate});
    }

    double actLineCount(qint64 kodAR) { return readRow(*db, "aktrab", kodAR).value("Count").toDouble(); }

    qint64 kodRab = 0;
};

} // namespace zarbin::test

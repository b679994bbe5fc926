#pragma once

#include "core/base/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace zarbin {

class Database;

// What is left of one estimate line after every act drawn against it (provisional act lines
// included): its quantity and cost less the sums of all act lines that refer to it.
struct NotDoneLine {
    qint64 kodSR = 0;
    bool reCalc = false;
    Money payInPrice;
    QString nameRAB;
    QString nameEI;
    double countVsego = 0; // "Кол."
    Money payVsego;        // "Стоимость"

    bool bothPositive() const { return countVsego > 0 && payVsego > Money(); }
    bool anyPositive() const { return countVsego > 0 || payVsego > Money(); }
};

// The lines of estimate `kodSmeta` in the order the estimate shows them (`SortNom`), each with
// its remainders. Every line, even those used up.
std::vector<NotDoneLine> lineRemainders(Database& db, qint64 kodSmeta);

// The not-done list: the lines where something remains either way, negative remainders (work done
// beyond the estimate) included.
std::vector<NotDoneLine> notDoneLines(Database& db, qint64 kodSmeta);

// The remainder of one estimate line; nothing when the line is not in the not-done list.
std::optional<NotDoneLine> notDoneLine(Database& db, qint64 kodSmeta, qint64 kodSR);

// Quantities are stored as floating values: sums of a few parts leave noise far below anything a
// user types (the line dialog takes five decimals), which must not count as a remainder.
double cleanQuantity(long double quantity);

// The number a new act gets: 1 + the largest number among the acts dated in `year`, of all
// estimates.
qint64 nextActNumber(Database& db, int year);

} // namespace zarbin

#pragma once

#include "core/base/Money.h"

#include <QString>
#include <QVariantMap>

namespace zarbin {

class Database;
class Prompts;

// Texts the calculation shows.
namespace CalcText {
QString locked();
QString regionalCoefficientMissing();
QString vatRateMissing();
QString divisionByZero(const QString& nameDR);
QString outOfRange(const QString& what, const QString& reason);
QString lineWhat(int number, const QString& nameRAB);
QString additionalWhat(const QString& nameDR);
QString totalsWhat();
QString vatIncludedAtMinus100(const QString& what);
} // namespace CalcText

// The constant "СтавкаНДС" as a number (to four decimals); 0 and `ok` false when it is missing or
// not a number.
struct StavkaNDS {
    long double value = 0;
    bool ok = false;
};
StavkaNDS ReadStavkaNDS(Database& db);

// VAT of `amount` at `rate` percent, included in the amount or added on top, rounded to kopecks.
// A rate of -100 % included in the amount has no meaning (a division by zero): it gives 0, and
// `valid`, when given, is set to false.
Money vatOf(Money amount, long double rate, bool included, bool* valid = nullptr);

// The VAT of one amount at the rate of "СтавкаНДС" (0 when it cannot be read; no message), for the
// totals summary.
Money NDSOnSum(Database& db, Money amount, bool vklNDS);

// Recalculates the estimate whose row is `smeta` (held unsaved by its editor; KodSMETA 0 or absent
// while it is new): the prices and costs of its lines and of its provisional lines, the regional
// coefficient, the additional calculations, the discount floor, the total and the VAT, then the
// contract characteristics filled automatically (FillSmetPok). Lines, additional calculations and
// characteristics are written in one transaction; the results for the estimate go into
// `smeta`, which is not written. An archived estimate is left alone; a locked one is refused with
// its message. Warnings are shown through `prompts` after the data is written. On a database error,
// or an amount out of range (a MoneyRangeError naming the line, the additional calculation or the
// totals), nothing is written and `smeta` is left as it was.
// Returns true when the estimate was calculated.
bool CalcSmeta(Database& db, Prompts& prompts, QVariantMap& smeta);

} // namespace zarbin

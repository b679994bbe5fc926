#pragma once

#include <QString>

#include <optional>

namespace zarbin {

class Database;

// One price re-indexing run: the main price of the chosen items goes up or down by a percentage.
struct ReindexRequest {
    enum Scope { Kind = 0, Type = 1, All = 2 };
    Scope scope = Kind;
    qint64 kodVR = 0;   // for Kind: the items of this kind itself, not of its sub-kinds
    qint64 kodTR = 0;   // for Type
    int direction = 1;  // +1 increase, -1 decrease
    double percent = 0; // above 0, at most 100
    bool roundToWhole = true;
};

// The warning that keeps the dialog open, or nothing when the request can run.
std::optional<QString> reindexRefusal(const ReindexRequest& request);

// The question asked before the run; `percentText` is the percentage as its field shows it.
QString reindexQuestion(const ReindexRequest& request, const QString& kindName, const QString& typeName,
                        const QString& percentText);

// The new price: Pay + direction × Pay × percent / 100, rounded to a whole number (halves to
// even) when asked, otherwise kept to four decimals. Throws MoneyRangeError when money cannot hold
// the old or the new price.
double reindexedPrice(double pay, int direction, double percent, bool roundToWhole);

// Re-prices every current (not archived) item of the scope in one transaction; only `rab.Pay`
// changes. Returns the number of items changed. A new price that money cannot hold throws
// MoneyRangeError naming the item, and nothing is changed.
int runReindex(Database& db, const ReindexRequest& request);

// "Проиндексировано N записей."
QString reindexDoneMessage(int count);

} // namespace zarbin

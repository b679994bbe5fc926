#pragma once

// A large estimate for the benchmarks and the screenshots: 10,000 lines in 50 sections over a
// generated catalogue (some lines in additional units, some manual, some lump sums), 40 additional
// calculations of all ten kinds with their base sets, the regional coefficient and VAT by each
// item's rate; calculated once when made.

#include "core/base/Prompts.h"
#include "core/db/Database.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace zarbin::bench {

inline constexpr int EstimateLines = 10000;
inline constexpr int EstimateSections = 50;
inline constexpr int AdditionalPerKind = 4;

struct BigEstimate {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QVariantMap smeta;
    qint64 kodSmeta = 0;
    std::vector<qint64> lines;
    ScriptedPrompts prompts;
    bool adjust = false;

    // `catalogueItems` items in 20 kinds; the estimate's lines take items at random among them.
    explicit BigEstimate(int catalogueItems = 20000);

    // CalcSmeta with the price adjustment switched on or off, so every line changes.
    void recalculate();
    // The floor: the estimate's lines read and written back changed, in one transaction.
    void floor();
};

} // namespace zarbin::bench

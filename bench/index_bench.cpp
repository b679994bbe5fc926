// What the indexes buy: one estimate's calculation and lists in a database of 100,000 estimate
// lines (5,000 estimates of 20 lines, an act each), with the indexes (argument 0) and without them
// (argument 1). With them the time stays that of one small estimate; without, every lookup reads
// the whole table.

#include "core/app/FirstDatabase.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/db/SchemaCheck.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/EstimateList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zarbin;

namespace {

// 5,000 estimates of 20 lines make the 100,000 lines, and all of them share the 2,000 items.
constexpr int Estimates = 5000;
constexpr int LinesEach = 20;
constexpr int CatalogueItems = 2000;

struct ManyLines {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QVariantMap smeta;
    ScriptedPrompts prompts;

    // Built once, in one transaction. Every estimate gets 20 lines, one additional calculation and
    // one act. Line items cycle through the catalogue, so each run of 100 estimates uses every
    // item exactly once.
    ManyLines() {
        createFirstDatabase(dir.path(), false);
        db = std::make_unique<Database>(dir.filePath("smeta.db"));
        Transaction tx(*db);
        for (int i = 0; i < CatalogueItems; ++i)
            insertRow(*db, "rab",
                      {{"NameRAB", QString("item %1").arg(i)},
                       {"KodEI", 1},
                       {"Pay", 10.0 + i % 100},
                       {"TipRAB", 1 + i % 6},
                       {"KodNDS", 1 + i % 6},
                       {"Arh", false}});
        qint64 kodSmeta = 0;
        for (int e = 0; e < Estimates; ++e) {
            kodSmeta = insertRow(*db, "smeta",
                                 {{"Nomer", e + 1},
                                  {"Data", QDate(2026, 1, 1).addDays(e % 365)},
                                  {"TipPerescheta", 1},
                                  {"TipStavkiNDS", 1},
                                  {"RaschNDS", true},
                                  {"Arh", false},
                                  {"IsLocked", false}});
            for (int l = 0; l < LinesEach; ++l)
                db->exec("insert into smetrab (KodSMETA, KodRAB, KodEI, \"Count\", ReCalc, SortNom)"
                         " values (?, ?, 1, 2.5, 1, ?)",
                         {kodSmeta, 1 + (e * LinesEach + l) % CatalogueItems, l + 1});
            db->exec("insert into doprash (KodSMETA, NameDR, TipDR, Procent, ShowProcent, SortNom)"
                     " values (?, 'Накладные', 1, 10, 1, 1)",
                     {kodSmeta});
            insertRow(*db, "akt", {{"KodSMETA", kodSmeta}, {"Nomer", e + 1}, {"Data", QDate(2026, 6, 1)}});
        }
        tx.commit();
        // smeta is the last estimate made, the one that every benchmark calculates or looks up.
        smeta = readRow(*db, "smeta", kodSmeta);
    }

    // true creates whatever schema indexes are absent. false drops each of them, and IF EXISTS
    // keeps a second drop from failing.
    void useIndexes(bool with) {
        if (with) {
            createMissingIndexes(*db);
            return;
        }
        for (const IndexDef& index : schemaIndexes())
            db->execScript("DROP INDEX IF EXISTS " + index.name());
    }
};

ManyLines& manyLines() {
    static ManyLines data;
    return data;
}

void BM_CalcSmetaAmong100000Lines(benchmark::State& state) {
    ManyLines& m = manyLines();
    // Argument 0 runs with the indexes and 1 without them. The indexes are put back afterwards so
    // the next benchmark starts indexed.
    m.useIndexes(state.range(0) == 0);
    for (auto _ : state)
        CalcSmeta(*m.db, m.prompts, m.smeta);
    m.useIndexes(true);
}

void BM_ActsOfOneEstimateAmong5000(benchmark::State& state) {
    ManyLines& m = manyLines();
    m.useIndexes(state.range(0) == 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(readActsOfEstimate(*m.db, m.smeta.value("KodSMETA").toLongLong()));
    m.useIndexes(true);
}

void BM_LinesOfOneEstimateAmong100000(benchmark::State& state) {
    ManyLines& m = manyLines();
    m.useIndexes(state.range(0) == 0);
    // The key is read once, outside the timing.
    const QVariant key = m.smeta.value("KodSMETA");
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows(
            *m.db, "select * from smetrab where KodSMETA=? or KodSMETA=0 or KodSMETA is NULL", {key}));
    m.useIndexes(true);
}

} // namespace

// Each benchmark runs once with argument 0 and once with 1, giving the pair to compare.
BENCHMARK(BM_CalcSmetaAmong100000Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActsOfOneEstimateAmong5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinesOfOneEstimateAmong100000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

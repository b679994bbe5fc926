// What SQLite's checks of the database cost on a large firm: the 100,000-item catalogue, 20,000
// estimates of 20 lines each and 40,000 acts. The quick check runs once per writing command of the
// tool and in the background after the program's start; the full check is `check`'s.
#include "BigCatalogue.h"
#include "LargeFirm.h"

#include "core/app/Startup.h"
#include "core/db/Database.h"
#include "core/db/DatabaseMaintenance.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <random>

using namespace zarbin;

namespace {

constexpr int LinesPerEstimate = 20;

struct CheckedFirm {
    bench::BigCatalogue catalogue; // its own, since this one grows
    QString dataPath;

    CheckedFirm() : dataPath(catalogue.dir.path()) {
        Database& db = *catalogue.db;
        bench::addEstimatesAndActs(db);
        std::mt19937 random(20260316);
        std::uniform_int_distribution<int> item(1, bench::Items);
        Transaction tx(db);
        for (int e = 1; e <= bench::EstimateCount; ++e)
            for (int l = 0; l < LinesPerEstimate; ++l)
                db.exec(
                    "insert into smetrab (KodSMETA, KodRAB, KodEI, KodRAZD, Count, PayInPrice, Pay, BPay, "
                    "SortNom) values (?, ?, 1, 0, ?, 100.0, 150.0, 90.0, ?)",
                    {e, item(random), 1 + l % 7, l});
        tx.commit();
        db.execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    double megabytes() const { return QFileInfo(databaseFile(dataPath)).size() / 1e6; }
};

CheckedFirm& firm() {
    static CheckedFirm f;
    return f;
}

// The firm is made before the first measurement, outside it.
void BM_QuickCheckOfLargeFirm(benchmark::State& state) {
    Database& db = *firm().catalogue.db;
    for (auto _ : state)
        benchmark::DoNotOptimize(quickCheckProblems(db));
    state.counters["MB"] = firm().megabytes();
}
BENCHMARK(BM_QuickCheckOfLargeFirm)->Unit(benchmark::kMillisecond);

void BM_IntegrityCheckOfLargeFirm(benchmark::State& state) {
    Database& db = *firm().catalogue.db;
    for (auto _ : state)
        benchmark::DoNotOptimize(integrityProblems(db));
    state.counters["MB"] = firm().megabytes();
}
BENCHMARK(BM_IntegrityCheckOfLargeFirm)->Unit(benchmark::kMillisecond);

// What a writing command of the tool pays to open the folder: the checks without writing, the
// quick check, the connection for writing.
void BM_OpenLargeFirmForWriting(benchmark::State& state) {
    const QString dataPath = firm().dataPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(openDataFolder(dataPath, DataAccess::Write));
}
BENCHMARK(BM_OpenLargeFirmForWriting)->Unit(benchmark::kMillisecond);

// The program's start: the same without waiting for the quick check, which runs beside it.
void BM_OpenLargeFirmForTheProgram(benchmark::State& state) {
    const QString dataPath = firm().dataPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(openDataFolder(dataPath, DataAccess::WriteAfterCheck));
}
BENCHMARK(BM_OpenLargeFirmForTheProgram)->Unit(benchmark::kMillisecond);

} // namespace

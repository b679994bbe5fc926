// Recalculating a large estimate against the least the database must do for the same result:
// read its lines and write them back changed, in one transaction.
//
// The big estimate (BigEstimate.h) over a catalogue of 20,000 items. Every iteration switches the
// price adjustment on or off, so every line changes and is written, as in the floor.

#include "BigEstimate.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zarbin;

namespace {

using bench::BigEstimate;
using bench::EstimateLines;

BigEstimate& bigEstimate() {
    static BigEstimate estimate;
    return estimate;
}

void BM_RecalcFloor(benchmark::State& state) {
    BigEstimate& e = bigEstimate();
    for (auto _ : state)
        e.floor();
    state.SetItemsProcessed(state.iterations() * EstimateLines);
}

void BM_CalcSmeta(benchmark::State& state) {
    BigEstimate& e = bigEstimate();
    for (auto _ : state)
        e.recalculate();
    state.SetItemsProcessed(state.iterations() * EstimateLines);
}

// Both, alternately, in the same iterations: the ratio the target is set on.
void BM_CalcSmetaAgainstFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BigEstimate& e = bigEstimate();
    double floorSeconds = 0, recalcSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.floor();
        const auto t1 = Clock::now();
        e.recalculate();
        const auto t2 = Clock::now();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        recalcSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["recalc_ms"] = recalcSeconds / n * 1000;
    state.counters["ratio"] = floorSeconds > 0 ? recalcSeconds / floorSeconds : 0;
}

} // namespace

BENCHMARK(BM_RecalcFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcSmeta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcSmetaAgainstFloor)->Unit(benchmark::kMillisecond);

// Recalculating a large estimate against the least the database must do for the same result:
// read its lines and write them back changed, in one transaction.
//
// 10,000 lines over a catalogue of 20,000 items (some in additional units, some manual, some lump
// sums), 40 additional calculations of all ten kinds with their base sets, the regional coefficient
// and VAT by each item's rate. Every iteration switches the price adjustment on or off, so every
// line changes and is written, as in the floor.

#include "core/app/FirstDatabase.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

using namespace zarbin;

namespace {

constexpr int CatalogueItems = 20000;
constexpr int EstimateLines = 10000;
constexpr int AdditionalPerKind = 4;

struct BigEstimate {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QVariantMap smeta;
    ScriptedPrompts prompts;
    bool adjust = false;

    BigEstimate() {
        createFirstDatabase(dir.path(), false);
        db = std::make_unique<Database>(dir.filePath("smeta.db"));
        std::mt19937 random(20260316);
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };

        Transaction tx(*db);
        std::vector<qint64> kinds;
        for (int k = 0; k < 20; ++k)
            kinds.push_back(
                insertRow(*db, "vrab", {{"NameVR", QString("kind %1").arg(k)}, {"SortNom", k + 1}}));
        const qint64 mainUnit = 1, extraUnit = 11;
        for (int i = 0; i < CatalogueItems; ++i) {
            const qint64 item = insertRow(*db, "rab",
                                          {{"NameRAB", QString("item %1").arg(i)},
                                           {"KodVR", kinds[size_t(pick(0, 19))]},
                                           {"KodEI", mainUnit},
                                           {"Pay", pick(100, 900000) / 100.0},
                                           {"BPay", pick(100, 600000) / 100.0},
                                           {"TipRAB", pick(1, 6)},
                                           {"KodNDS", pick(1, 6)},
                                           {"Arh", false}});
            if (i % 10 == 0)
                insertRow(*db, "rabdopei",
                          {{"KodRAB", item},
                           {"KodEI", extraUnit},
                           {"Cnt", 25.0},
                           {"Pay", pick(100, 900000) / 100.0},
                           {"BPay", pick(100, 600000) / 100.0}});
        }
        const qint64 kodSmeta = insertRow(*db, "smeta",
                                          {{"Nomer", 1},
                                           {"Data", QDate(2026, 3, 16)},
                                           {"TipPerescheta", 1},
                                           {"ProcentPerescheta", 0.0},
                                           {"TipRabPerescheta", 0},
                                           {"RaschRK", true},
                                           {"RaschNDS", true},
                                           {"VklNDS", false},
                                           {"TipStavkiNDS", 1},
                                           {"Arh", false},
                                           {"IsLocked", false}});
        std::vector<qint64> lines;
        for (int i = 0; i < EstimateLines; ++i) {
            const int item = pick(1, CatalogueItems);
            const bool extra = (item - 1) % 10 == 0 && i % 2 == 0;
            lines.push_back(insertRow(*db, "smetrab",
                                      {{"KodSMETA", kodSmeta},
                                       {"KodRAB", item},
                                       {"KodEI", extra ? extraUnit : mainUnit},
                                       {"Count", i % 50 == 0 ? 0.0 : pick(1, 100000) / 1000.0},
                                       {"PayInPrice", 10.0},
                                       {"Pay", 123.45},
                                       {"ReCalc", true},
                                       {"RuchEdit", i % 97 == 0},
                                       {"SortNom", i + 1}}));
        }
        std::vector<qint64> additional;
        for (int kind = 1; kind <= 10; ++kind) {
            for (int n = 0; n < AdditionalPerKind; ++n) {
                const qint64 dr = insertRow(*db, "doprash",
                                            {{"KodSMETA", kodSmeta},
                                             {"NameDR", QString("dr %1.%2").arg(kind).arg(n)},
                                             {"TipDR", kind},
                                             {"Procent", 1.5 + n},
                                             {"Pay", 1000.0 * (n + 1)},
                                             {"KodRef", kinds[size_t(n)]},
                                             {"KodOper", n % 5},
                                             {"KoefOper", 1.25},
                                             {"ShowProcent", true},
                                             {"VichestIzItoga", n == 3},
                                             {"SortNom", int(additional.size()) + 1}});
                if (kind == 3 || kind == 4)
                    for (int t = 1; t <= 2 + n; ++t)
                        insertRow(*db, "srindr", {{"KodSMETA", kodSmeta}, {"KodDR", dr}, {"KodRef", t}});
                if (kind == 5 || kind == 6)
                    for (int l = 0; l < 500; ++l)
                        insertRow(*db, "srindr",
                                  {{"KodSMETA", kodSmeta},
                                   {"KodDR", dr},
                                   {"KodRef", lines[size_t(pick(0, EstimateLines - 1))]}});
                if (kind == 9 || kind == 10)
                    for (size_t a = 0; a < additional.size(); a += 3)
                        insertRow(*db, "srindr",
                                  {{"KodSMETA", kodSmeta}, {"KodDR", dr}, {"KodRef", additional[a]}});
                additional.push_back(dr);
            }
        }
        tx.commit();
        smeta = readRow(*db, "smeta", kodSmeta);
        CalcSmeta(*db, prompts, smeta);
    }

    void recalculate() {
        adjust = !adjust;
        smeta["ProcentPerescheta"] = adjust ? 10.0 : 0.0;
        CalcSmeta(*db, prompts, smeta);
    }

    // The floor: the estimate's lines read and written back changed, in one transaction.
    void floor() {
        adjust = !adjust;
        const long double factor = adjust ? 1.1L : 1 / 1.1L;
        struct Row {
            qint64 key;
            double price, pay, bpay, rate, nds;
        };
        std::vector<Row> rows;
        rows.reserve(EstimateLines);
        Transaction tx(*db);
        Statement read =
            db->prepare("select S.KodSR, S.PayInPrice, S.Pay, S.BPay, S.ValueNDS, S.NDS from smetrab S "
                        "where (S.KodSMETA=? or S.KodSMETA=0 or S.KodSMETA is NULL) order by S.KodSR");
        read.bind(1, smeta.value("KodSMETA"));
        while (read.next())
            rows.push_back(
                {read.integer(0), read.real(1), read.real(2), read.real(3), read.real(4), read.real(5)});
        for (const Row& r : rows)
            db->exec("update smetrab set PayInPrice=?, Pay=?, BPay=?, ValueNDS=?, NDS=? where KodSR=?",
                     {Money::kopecks(r.price * factor).toDouble(), Money::kopecks(r.pay * factor).toDouble(),
                      Money::kopecks(r.bpay * factor).toDouble(), r.rate,
                      Money::kopecks(r.nds * factor).toDouble(), r.key});
        tx.commit();
    }
};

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

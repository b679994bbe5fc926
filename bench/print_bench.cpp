// Printing speed: an estimate of 2,000 lines in 20 sections, prepared with the default estimate
// template and written to PDF. The target is under 0.5 s for the whole.

#include "core/app/FirstDatabase.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/Exporters.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/ReportHost.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

using namespace zarbin;
using namespace zarbin::printing;

struct LargeEstimate {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    qint64 kodSmeta = 0;

    LargeEstimate() {
        createFirstDatabase(dir.path(), true);
        db = std::make_unique<Database>(dir.filePath("smeta.db"));
        Transaction tx(*db);
        kodSmeta = insertRow(*db, "smeta",
                             {{"Nomer", 99},
                              {"Data", QDate(2026, 3, 16)},
                              {"KodKONTR", 1},
                              {"NameStroyki", QString::fromUtf8("Торговый центр")},
                              {"NameRabot", QString::fromUtf8("Капитальный ремонт")},
                              {"RaschNDS", true},
                              {"TipStavkiNDS", 2},
                              {"Pay", 1.0e7},
                              {"Itogo", 1.0e7}});
        const auto items = readRows(*db, "select KodRAB, KodEI, Pay from rab");
        for (int s = 1; s <= 20; ++s) {
            const qint64 razd = insertRow(*db, "razd",
                                          {{"KodSMETA", kodSmeta},
                                           {"NomerRAZD", s},
                                           {"NameRAZD", QString::fromUtf8("Раздел работ %1").arg(s)}});
            for (int i = 0; i < 100; ++i) {
                const QVariantMap& item = items[(s * 100 + i) % items.size()];
                const double count = 1 + (i % 17) * 1.25;
                insertRow(*db, "smetrab",
                          {{"KodSMETA", kodSmeta},
                           {"KodRAB", item.value("KodRAB")},
                           {"KodEI", item.value("KodEI")},
                           {"KodRAZD", razd},
                           {"Count", count},
                           {"PayInPrice", item.value("Pay")},
                           {"Pay", count * item.value("Pay").toDouble()},
                           {"SortNom", s * 1000 + i}});
            }
        }
        tx.commit();
    }
};

LargeEstimate& estimate() {
    static LargeEstimate e;
    return e;
}

std::optional<PrintJob> job() {
    ScriptedPrompts prompts;
    return ItemClick(*estimate().db, prompts, 1, {PrintContext::Place::Estimates, estimate().kodSmeta, 0});
}

void BM_LoadEstimate2000(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(job());
}
BENCHMARK(BM_LoadEstimate2000)->Unit(benchmark::kMillisecond);

void BM_PrepareEstimate2000(benchmark::State& state) {
    auto j = job();
    for (auto _ : state) {
        PreparedReport r = j->host->prepare();
        benchmark::DoNotOptimize(r.pages.size());
    }
}
BENCHMARK(BM_PrepareEstimate2000)->Unit(benchmark::kMillisecond);

void BM_EstimateToPdf2000(benchmark::State& state) {
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        auto j = job();
        const PreparedReport r = j->host->prepare();
        writePdf(r, out.filePath("smeta.pdf"));
        pages = int(r.pages.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_EstimateToPdf2000)->Unit(benchmark::kMillisecond);

void BM_EstimateToXlsx2000(benchmark::State& state) {
    QTemporaryDir out;
    auto j = job();
    const PreparedReport r = j->host->prepare();
    for (auto _ : state)
        exportXlsx(r, out.filePath("smeta.xlsx"), "Смета");
}
BENCHMARK(BM_EstimateToXlsx2000)->Unit(benchmark::kMillisecond);

} // namespace

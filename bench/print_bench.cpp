// Printing speed: an estimate of 2,000 lines in 20 sections, prepared with the default estimate
// template and written to PDF. The target is under 0.5 s for the whole.

#include "LargeEstimate.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/printing/Exporters.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/ReportHost.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace zarbin;
using namespace zarbin::printing;
using zarbin::bench::estimate;

// Each call builds the print job for report 1 of the large estimate, with fresh scripted prompts,
// so no answers carry over from one call to the next.
std::optional<PrintJob> job() {
    ScriptedPrompts prompts;
    return ItemClick(*estimate().db, prompts, 1, {PrintContext::Place::Estimates, estimate().kodSmeta, 0});
}

// Times only making the job (reading the estimate and its template). Pages are not prepared here.
void BM_LoadEstimate2000(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(job());
}
BENCHMARK(BM_LoadEstimate2000)->Unit(benchmark::kMillisecond);

// The job is made once, before timing, so each iteration measures only laying out pages from the
// same host.
void BM_PrepareEstimate2000(benchmark::State& state) {
    auto j = job();
    for (auto _ : state) {
        PreparedReport r = j->host->prepare();
        benchmark::DoNotOptimize(r.pages.size());
    }
}
BENCHMARK(BM_PrepareEstimate2000)->Unit(benchmark::kMillisecond);

// The whole path the 0.5 s target is set on: job, pages and PDF each iteration. The file is
// overwritten each time, and the page counter keeps the last count.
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

// Pages are prepared once; only the XLSX export is timed.
void BM_EstimateToXlsx2000(benchmark::State& state) {
    QTemporaryDir out;
    auto j = job();
    const PreparedReport r = j->host->prepare();
    for (auto _ : state)
        exportXlsx(r, out.filePath("smeta.xlsx"), "Смета");
}
BENCHMARK(BM_EstimateToXlsx2000)->Unit(benchmark::kMillisecond);

} // namespace

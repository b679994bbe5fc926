// Preview speed on an estimate of 2,000 lines: from the menu item's click to the first page on the
// screen (target under 0.7 s), and turning a page with the next one painted (target under 50 ms).

#include "LargeEstimate.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/printing/ReportHost.h"
#include "ui/printing/TfmPreview.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace zarbin;
using printing::PrintContext;
using zarbin::bench::estimate;

struct PreviewRun {
    ScriptedPrompts prompts;
    RunValues values;
    Settings settings{estimate().dir.filePath("zarbin.ini")};
    AppContext context{*estimate().db, prompts, values, settings};

    // What a click on the estimate's first report does before the user sees a page.
    std::unique_ptr<TfmPreview> open() {
        auto prepared = printing::preparePrint(*estimate().db, prompts, 1,
                                               {PrintContext::Place::Estimates, estimate().kodSmeta, 0});
        auto preview = std::make_unique<TfmPreview>(context, std::move(prepared->report), prepared->job.name,
                                                    prepared->job.copies);
        preview->show();
        preview->repaint();
        QApplication::processEvents();
        return preview;
    }
};

PreviewRun& run() {
    static PreviewRun r;
    return r;
}

void BM_PreviewFirstPage2000(benchmark::State& state) {
    for (auto _ : state) {
        auto preview = run().open();
        benchmark::DoNotOptimize(preview->pageCount());
    }
}
BENCHMARK(BM_PreviewFirstPage2000)->Unit(benchmark::kMillisecond);

void BM_PreviewTurnsAPage2000(benchmark::State& state) {
    auto preview = run().open();
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % preview->pageCount();
        preview->showPage(page);
        preview->repaint();
        QApplication::processEvents();
    }
    state.counters["pages"] = preview->pageCount();
}
BENCHMARK(BM_PreviewTurnsAPage2000)->Unit(benchmark::kMillisecond);

} // namespace

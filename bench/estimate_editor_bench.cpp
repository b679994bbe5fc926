// The estimate editor over the big estimate (BigEstimate.h: 10,000 lines in 50 sections, 40
// additional calculations) and a catalogue of 100,000 items: opening it to its first page, a line
// edit with the recalculation and the totals, switching the view, summing repeats.

#include "BigEstimate.h"

#include "core/base/AppContext.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateLines.h"
#include "core/estimates/EstimateSession.h"
#include "ui/common/DataGrid.h"
#include "ui/estimates/TfmEditSMETA.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zarbin;

namespace {

constexpr int CatalogueItems = 100000;

struct EditorBench {
    bench::BigEstimate estimate{CatalogueItems};
    RunValues values;
    Settings settings{estimate.dir.filePath("zarbin.ini")};
    AppContext context{*estimate.db, estimate.prompts, values, settings};
};

EditorBench& editorBench() {
    static EditorBench bench;
    return bench;
}

// An editor shown over the estimate, with its session.
struct OpenEditor {
    std::unique_ptr<EstimateSession> session;
    std::unique_ptr<TfmEditSMETA> window;

    explicit OpenEditor(EditorBench& b) {
        session = EstimateSession::open(*b.estimate.db, b.estimate.prompts, 1, b.estimate.kodSmeta);
        window = std::make_unique<TfmEditSMETA>(b.context, *session);
        window->show();
        QApplication::processEvents();
    }
    ~OpenEditor() {
        window.reset();
        session->cancel();
    }
};

void BM_EditorOpen(benchmark::State& state) {
    EditorBench& b = editorBench();
    for (auto _ : state) {
        OpenEditor editor(b);
        benchmark::DoNotOptimize(editor.window->grSmetRab->rowCount());
        state.PauseTiming();
        editor.window.reset();
        state.ResumeTiming();
    }
}

void BM_EditorLineEditRecalcAndTotals(benchmark::State& state) {
    EditorBench& b = editorBench();
    OpenEditor editor(b);
    const qint64 kodSR = b.estimate.lines[size_t(b.estimate.lines.size() / 2)];
    double count = 1;
    for (auto _ : state) {
        QVariantMap line = readRow(*b.estimate.db, "smetrab", kodSR);
        line["Count"] = count += 1;
        editor.session->qrSmetRabCountChange(line);
        editor.session->postLine(line);
        editor.window->recalculateOn(kodSR);
    }
}

void BM_EditorViewSwitch(benchmark::State& state) {
    EditorBench& b = editorBench();
    OpenEditor editor(b);
    const LinesViewMode modes[] = {LinesViewMode::BySection, LinesViewMode::BySectionAndWorkType,
                                   LinesViewMode::Plain};
    size_t n = 0;
    for (auto _ : state)
        editor.window->setViewMode(modes[n++ % 3]);
}

// Each iteration first adds 2,000 provisional repeats of the estimate's lines (not timed), then
// sums them back.
void BM_SumRepeats(benchmark::State& state) {
    EditorBench& b = editorBench();
    Database& db = *b.estimate.db;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Transaction tx(db);
            for (size_t i = 0; i < b.estimate.lines.size(); i += 5) {
                QVariantMap copy = readRow(db, "smetrab", b.estimate.lines[i]);
                copy.remove("KodSR");
                copy["KodSMETA"] = 0;
                // Nothing to add, so that the amounts do not grow from one iteration to the next.
                copy["Count"] = 0.0;
                copy["Pay"] = 0.0;
                copy["BPay"] = 0.0;
                insertRow(db, "smetrab", copy);
            }
            tx.commit();
        }
        state.ResumeTiming();
        sumRepeatedLines(db, b.estimate.prompts, b.estimate.kodSmeta);
    }
}

} // namespace

BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorLineEditRecalcAndTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorViewSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumRepeats)->Unit(benchmark::kMillisecond);

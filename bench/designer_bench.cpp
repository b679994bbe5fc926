// Designer speed over the demo firm: opening the default estimate template (the window with its
// page painted; target under 300 ms) and moving an object with its undo, each step repainted
// (target under 16 ms, one frame).

#include "core/app/FirstDatabase.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/db/Database.h"
#include "core/printing/ReportHost.h"
#include "core/printing/SampleContext.h"
#include "ui/printing/DesignerCanvas.h"
#include "ui/printing/DesignerRun.h"
#include "ui/printing/DesignerWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace zarbin;

// Holds the demo database, its settings file and an AppContext over them, built once. kodRep is
// the lowest report key with TipREP 1, or 0 when none exists, since a null min converts to 0.
struct DemoFirm {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ScriptedPrompts prompts;
    RunValues values;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppContext> context;
    qint64 kodRep = 0;

    DemoFirm() {
        createFirstDatabase(dir.path(), true);
        db = std::make_unique<Database>(dir.filePath("smeta.db"));
        settings = std::make_unique<Settings>(dir.filePath("zarbin.ini"));
        // The context holds references to db, prompts, values and settings. All four are declared
        // before it, so they are destroyed after it.
        context = std::make_unique<AppContext>(AppContext{*db, prompts, values, *settings});
        kodRep = db->scalar("select min(KodREP) from reports where TipREP=1").toLongLong();
    }

    std::unique_ptr<TfmDesigner> open() {
        std::unique_ptr<TfmDesigner> w(
            openDesigner(*context, kodRep, printing::sampleContext(*db, printing::KindSmeta)));
        // With delete-on-close off, the returned unique_ptr stays the only owner of the window.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
};

DemoFirm& firm() {
    static DemoFirm f;
    return f;
}

void BM_DesignerOpensEstimateTemplate(benchmark::State& state) {
    for (auto _ : state) {
        // Opening and painting are both timed, and the window is destroyed at the end of each
        // iteration.
        auto w = firm().open();
        benchmark::DoNotOptimize(w->canvas()->renderImage().width());
    }
}
BENCHMARK(BM_DesignerOpensEstimateTemplate)->Unit(benchmark::kMillisecond);

void BM_DesignerMovesAnObjectWithUndo(benchmark::State& state) {
    auto w = firm().open();
    designer::DesignerDocument& doc = w->document();
    designer::DesignerCanvas* canvas = w->canvas();
    // The window is opened once, before the loop. Each iteration moves the selected object one
    // unit along x and then undoes the move, so the template returns to where it was. Each timed
    // iteration therefore covers two repaints.
    const designer::Selection sel{{0, 1}};
    doc.setSelection(sel);
    for (auto _ : state) {
        doc.change("move", [&](printing::Template& t) { designer::moveObjects(t, sel, 1, 0); });
        benchmark::DoNotOptimize(canvas->renderImage().width());
        doc.undoStack().undo();
        benchmark::DoNotOptimize(canvas->renderImage().width());
    }
}
BENCHMARK(BM_DesignerMovesAnObjectWithUndo)->Unit(benchmark::kMillisecond);

} // namespace

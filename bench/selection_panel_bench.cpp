// The estimate's selection panel over the 100,000-item catalogue: opening it on the whole list
// (grouped by kind) or by kind, and the search bar finding the next match, in the whole list and
// by kind (the tree moves to the found kind and its items are read), and running through the
// whole list without a match.

#include "BigCatalogue.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "ui/estimates/SelectionPanel.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zarbin;

namespace {

struct PanelContext {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    RunValues values;
    Settings settings{dir.filePath("zarbin.ini")};
    AppContext context{*bench::catalogue().db, prompts, values, settings};
};

PanelContext& panelContext() {
    static PanelContext instance;
    return instance;
}

void openPanel(benchmark::State& state, bool byKind) {
    PanelContext& c = panelContext();
    for (auto _ : state) {
        SelectionPanel panel(c.context);
        panel.resize(360, 700);
        panel.ShowPodbor(byKind); // as the editor lays the panel out, then opens its data
        panel.openData();
        panel.show();
        benchmark::DoNotOptimize(panel.currentKodRab());
    }
}

void BM_SelectionPanelOpenWholeList(benchmark::State& state) {
    openPanel(state, false);
}
BENCHMARK(BM_SelectionPanelOpenWholeList)->Unit(benchmark::kMillisecond);

void BM_SelectionPanelOpenByKind(benchmark::State& state) {
    openPanel(state, true);
}
BENCHMARK(BM_SelectionPanelOpenByKind)->Unit(benchmark::kMillisecond);

// Finds the next item whose name holds `text`, starting over whenever the list has run out.
void findNext(benchmark::State& state, bool byKind, const QString& text) {
    PanelContext& c = panelContext();
    SelectionPanel panel(c.context);
    panel.ShowPodbor(byKind);
    panel.openData();
    panel.toggleSearch();
    panel.searchEdit()->setText(text);
    for (auto _ : state) {
        panel.findNext();
        if (!c.prompts.asked().empty()) { // ran out: from the top again
            state.PauseTiming();
            c.prompts.clear();
            panel.searchEdit()->setText(QString());
            panel.searchEdit()->setText(text);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(panel.currentKodRab());
}

void BM_SelectionSearchNextWholeList(benchmark::State& state) {
    findNext(state, false, "1234");
}
BENCHMARK(BM_SelectionSearchNextWholeList)->Unit(benchmark::kMillisecond);

void BM_SelectionSearchNextByKind(benchmark::State& state) {
    findNext(state, true, "1234");
}
BENCHMARK(BM_SelectionSearchNextByKind)->Unit(benchmark::kMillisecond);

void BM_SelectionSearchNoMatch(benchmark::State& state) {
    findNext(state, false, "no such words");
}
BENCHMARK(BM_SelectionSearchNoMatch)->Unit(benchmark::kMillisecond);

} // namespace

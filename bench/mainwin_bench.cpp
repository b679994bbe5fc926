// The main window's estimates list at the size of a firm with years of work behind it:
// 20,000 estimates and 40,000 acts. Opening the list (rows, contractor names and the share done by
// acts) must stay well under 300 ms.
#include "LargeFirm.h"

#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/Settings.h"
#include "core/db/Database.h"
#include "core/estimates/EstimateList.h"
#include "ui/common/DataGrid.h"
#include "ui/mainwin/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zarbin;

namespace {

struct LargeFirm {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    LargeFirm() {
        createFirstDatabase(dir.path(), false, QDate(2026, 3, 16));
        db = std::make_unique<Database>(dir.filePath("smeta.db"));
        bench::addEstimatesAndActs(*db);
    }
};

LargeFirm& firm() {
    static LargeFirm f;
    return f;
}

void BM_EstimatesListOpens(benchmark::State& state) {
    Database& db = *firm().db;
    const Period year{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    const bool archiveView = state.range(0) != 0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto list = readEstimates(db, year, archiveView);
        const auto totals = estimateTotals(list);
        benchmark::DoNotOptimize(totals);
        rows = list.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_EstimatesListOpens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ActsOfPeriod(benchmark::State& state) {
    Database& db = *firm().db;
    const Period year{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    for (auto _ : state)
        benchmark::DoNotOptimize(readActsOfPeriod(db, year));
}
BENCHMARK(BM_ActsOfPeriod)->Unit(benchmark::kMillisecond);

// The same list as the user gets it: read, turned into grid rows and shown by the main window.
void BM_MainWindowListRefresh(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "zarbin_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives until the benchmark binary ends
    }
    Database& db = *firm().db;
    ScriptedPrompts prompts;
    RunValues values;
    values.StartDate = QDate(2026, 3, 16);
    QTemporaryDir settingsDir;
    Settings settings(settingsDir.filePath("zarbin.ini"));
    TfmMain window(AppContext{db, prompts, values, settings});
    window.resize(1000, 600);
    window.show();
    window.activate();
    if (state.range(0) != 0) window.setContractorView(true);
    for (auto _ : state)
        window.RefreshLists(0);
    state.counters["rows"] = double(window.estimatesGrid()->rowCount());
}
BENCHMARK(BM_MainWindowListRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

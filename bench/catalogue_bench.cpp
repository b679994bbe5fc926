// The works and materials catalogue at the size of a national price base with a supplier's list on
// top: 100,000 items in 2,000 kinds on three levels, five work types. What the catalogue window
// waits for: the kinds tree with the first kind's items, switching the kind, the type filter, and
// re-indexing every item's price. The catalogue's indexes are in place, as start-up makes them.

#include "BigCatalogue.h"
#include "core/catalogues/Items.h"
#include "core/catalogues/Kinds.h"
#include "core/catalogues/Reindex.h"
#include "core/db/Database.h"

#include <benchmark/benchmark.h>

using namespace zarbin;
using zarbin::bench::BigCatalogue;
using zarbin::bench::catalogue;
using zarbin::bench::WorkTypes;

namespace {

void BM_CatalogueOpenTreeAndFirstKind(benchmark::State& state) {
    Database& db = *catalogue().db;
    for (auto _ : state) {
        const KindsTree tree = KindsTree::load(db);
        const auto shown = tree.shownKeysOnOpening();
        // The first kind with items: down the first branch to its first leaf.
        const auto items = loadItems(db, {tree.nodes()[2].key, 0, false});
        benchmark::DoNotOptimize(shown.size() + items.size());
    }
}
BENCHMARK(BM_CatalogueOpenTreeAndFirstKind)->Unit(benchmark::kMillisecond);

void BM_CatalogueSwitchKind(benchmark::State& state) {
    BigCatalogue& c = catalogue();
    size_t next = 0;
    for (auto _ : state) {
        const auto items = loadItems(*c.db, {c.leafKinds[next++ * 37 % c.leafKinds.size()], 0, false});
        benchmark::DoNotOptimize(items.size());
    }
}
BENCHMARK(BM_CatalogueSwitchKind)->Unit(benchmark::kMillisecond);

void BM_CatalogueTypeFilter(benchmark::State& state) {
    BigCatalogue& c = catalogue();
    int type = 0;
    for (auto _ : state) {
        const auto items = loadItems(*c.db, {c.leafKinds[500], type++ % WorkTypes + 1, true});
        benchmark::DoNotOptimize(items.size());
    }
}
BENCHMARK(BM_CatalogueTypeFilter)->Unit(benchmark::kMillisecond);

void BM_CatalogueReindexAll(benchmark::State& state) {
    Database& db = *catalogue().db;
    int direction = 1;
    for (auto _ : state) {
        const int changed = runReindex(db, {ReindexRequest::All, 0, 0, direction, 10, true});
        direction = -direction;
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_CatalogueReindexAll)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

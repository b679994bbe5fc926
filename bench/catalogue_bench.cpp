// The works and materials catalogue at the size of a national price base with a supplier's list on
// top: 100,000 items in 2,000 kinds on three levels, five work types. What the catalogue window
// waits for: the kinds tree with the first kind's items, switching the kind, the type filter, and
// re-indexing every item's price. The catalogue's indexes are in place, as start-up makes them.

#include "core/app/FirstDatabase.h"
#include "core/catalogues/Items.h"
#include "core/catalogues/Kinds.h"
#include "core/catalogues/Reindex.h"
#include "core/db/Database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace zarbin;

namespace {

constexpr int TopKinds = 20, KindsPerTop = 9, KindsPerMiddle = 10; // 20 + 180 + 1,800 = 2,000
constexpr int Items = 100000;
constexpr int WorkTypes = 5;

struct BigCatalogue {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::vector<qint64> leafKinds;

    BigCatalogue() {
        createFirstDatabase(dir.path(), false);
        db = std::make_unique<Database>(dir.filePath("smeta.db"));
        std::mt19937 random(20260316);
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };

        Transaction tx(*db);
        db->exec("delete from trab");
        for (int t = 1; t <= WorkTypes; ++t)
            db->exec("insert into trab (KodTR, NameTR, Color, SortNom) values (?, ?, 0, ?)",
                     {t, QString("type %1").arg(t), t});
        int sortNom = 0;
        auto addKind = [&](qint64 parent, const QString& name) {
            db->exec("insert into vrab (NameVR, ParentKodVR, SortNom) values (?, ?, ?)",
                     {name, parent, ++sortNom});
            return db->lastInsertId();
        };
        for (int a = 0; a < TopKinds; ++a) {
            const qint64 top = addKind(0, QString("kind %1").arg(a));
            for (int b = 0; b < KindsPerTop; ++b) {
                const qint64 middle = addKind(top, QString("kind %1.%2").arg(a).arg(b));
                for (int c = 0; c < KindsPerMiddle; ++c)
                    leafKinds.push_back(addKind(middle, QString("kind %1.%2.%3").arg(a).arg(b).arg(c)));
            }
        }
        for (int i = 0; i < Items; ++i)
            db->exec(
                "insert into rab (KodVR, Nomer, NameRAB, KodEI, Pay, BPay, TipRAB, ShowInPrice, KodNDS, Arh) "
                "values (?, ?, ?, ?, ?, ?, ?, 1, 1, ?)",
                {leafKinds[size_t(i) % leafKinds.size()], QString("N-%1").arg(i),
                 QString("work or material %1").arg(pick(0, 999999), 6, 10, QChar('0')), pick(1, 10),
                 pick(100, 900000) / 100.0, pick(100, 600000) / 100.0, pick(1, WorkTypes), pick(0, 49) == 0});
        tx.commit();
    }
};

BigCatalogue& catalogue() {
    static BigCatalogue instance;
    return instance;
}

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

/*
 * Builds, once per run, a benchmark catalogue in a fresh database under a temporary directory. In
 * one transaction it replaces the work types with WorkTypes numbered ones, adds a three-level
 * kinds tree, and spreads Items items over the tree's leaves. The fixed seed gives every run the
 * same rows. catalogue() returns the function-local instance, made on first call.
 */
#include "BigCatalogue.h"

#include "core/app/FirstDatabase.h"

#include <random>

namespace zarbin::bench {

BigCatalogue::BigCatalogue() {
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
    // sortNom is shared by all three levels, so SortNom follows creation order. Each key is read
    // straight after its own insert.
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

BigCatalogue& catalogue() {
    static BigCatalogue instance;
    return instance;
}

} // namespace zarbin::bench

/*
 * Holds a printing benchmark estimate built once per run over the demo catalogue: 20 sections of
 * 100 lines each, inserted in one transaction. The estimate's own Pay and Itogo are fixed values,
 * not sums of its lines. estimate() returns the function-local instance, made on first call.
 */
#pragma once

// An estimate of 2,000 lines in 20 sections over the demo catalogue, for the printing benchmarks.

#include "core/app/FirstDatabase.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"

#include <QDate>
#include <QTemporaryDir>

#include <memory>

namespace zarbin::bench {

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
                // Items are taken in turn starting at index 100, because s starts at 1, and wrap
                // round the catalogue, so the same item can appear in several sections.
                const QVariantMap& item = items[(s * 100 + i) % items.size()];
                // Counts cycle through 1, 2.25, 3.5, ... up to 21, repeating every 17 lines. Pay
                // is count times the item's price; for example, 2.25 × 100 = 225.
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

inline LargeEstimate& estimate() {
    static LargeEstimate e;
    return e;
}

} // namespace zarbin::bench

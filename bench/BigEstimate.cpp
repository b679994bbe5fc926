/*
 * Builds a calculated benchmark estimate in a fresh database and offers two ways to change every
 * line of it. In one transaction, the constructor adds 20 kinds, a generated catalogue, and the
 * estimate with its sections, its lines and 40 additional calculations with their base sets. It
 * then reads the estimate row back and runs CalcSmeta on it. recalculate() and floor() each flip
 * adjust, so successive calls alternate between two states. The seeded generator keeps the data
 * the same from run to run.
 */
#include "BigEstimate.h"

#include "core/app/FirstDatabase.h"
#include "core/base/Money.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"

#include <random>

namespace zarbin::bench {

BigEstimate::BigEstimate(int catalogueItems) {
    createFirstDatabase(dir.path(), false);
    db = std::make_unique<Database>(dir.filePath("smeta.db"));
    std::mt19937 random(20260316);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };

    Transaction tx(*db);
    std::vector<qint64> kinds;
    for (int k = 0; k < 20; ++k)
        kinds.push_back(insertRow(*db, "vrab", {{"NameVR", QString("kind %1").arg(k)}, {"SortNom", k + 1}}));
    // No unit rows are inserted here; keys 1 and 11 are used as they stand.
    const qint64 mainUnit = 1, extraUnit = 11;
    for (int i = 0; i < catalogueItems; ++i) {
        const qint64 item = insertRow(*db, "rab",
                                      {{"NameRAB", QString::fromUtf8("Работа/материал № %1").arg(i)},
                                       {"KodVR", kinds[size_t(pick(0, 19))]},
                                       {"KodEI", mainUnit},
                                       {"Pay", pick(100, 900000) / 100.0},
                                       {"BPay", pick(100, 600000) / 100.0},
                                       {"TipRAB", pick(1, 6)},
                                       {"KodNDS", pick(1, 6)},
                                       {"Arh", false}});
        // Every tenth item (i = 0, 10, 20, ...) gets an additional unit, 25 to the unit, with its
        // own prices.
        if (i % 10 == 0)
            insertRow(*db, "rabdopei",
                      {{"KodRAB", item},
                       {"KodEI", extraUnit},
                       {"Cnt", 25.0},
                       {"Pay", pick(100, 900000) / 100.0},
                       {"BPay", pick(100, 600000) / 100.0}});
    }
    kodSmeta = insertRow(*db, "smeta",
                         {{"Nomer", 1},
                          {"Data", QDate(2026, 3, 16)},
                          {"TipPerescheta", 1},
                          {"ProcentPerescheta", 0.0},
                          {"TipRabPerescheta", 0},
                          {"RaschRK", true},
                          {"RaschNDS", true},
                          {"VklNDS", false},
                          {"TipStavkiNDS", 1},
                          {"Arh", false},
                          {"IsLocked", false}});
    std::vector<qint64> sections;
    for (int s = 1; s <= EstimateSections; ++s)
        sections.push_back(insertRow(*db, "razd",
                                     {{"KodSMETA", kodSmeta},
                                      {"NomerRAZD", s},
                                      {"NameRAZD", QString::fromUtf8("Раздел работ %1").arg(s)}}));
    for (int i = 0; i < EstimateLines; ++i) {
        const int item = pick(1, catalogueItems);
        // The item number is used directly as KodRAB. When rab keys run from 1 in insertion order,
        // (item - 1) % 10 == 0 picks exactly the items given an additional unit above; for
        // example, item 11 is i = 10. Only even lines take that unit, so other lines of such items
        // keep the main one.
        const bool extra = (item - 1) % 10 == 0 && i % 2 == 0;
        lines.push_back(insertRow(*db, "smetrab",
                                  {{"KodSMETA", kodSmeta},
                                   {"KodRAB", item},
                                   {"KodEI", extra ? extraUnit : mainUnit},
                                   {"Count", i % 50 == 0 ? 0.0 : pick(1, 100000) / 1000.0},
                                   {"PayInPrice", 10.0},
                                   {"Pay", 123.45},
                                   {"ReCalc", true},
                                   {"RuchEdit", i % 97 == 0},
                                   {"KodRAZD", sections[size_t(i * EstimateSections / EstimateLines)]},
                                   {"SortNom", i + 1}}));
    }
    std::vector<qint64> additional;
    // Ten kinds of four rows each make 40. SortNom runs through all of them, and only n == 3 sets
    // VichestIzItoga.
    for (int kind = 1; kind <= 10; ++kind) {
        for (int n = 0; n < AdditionalPerKind; ++n) {
            const qint64 dr = insertRow(*db, "doprash",
                                        {{"KodSMETA", kodSmeta},
                                         {"NameDR", QString("dr %1.%2").arg(kind).arg(n)},
                                         {"TipDR", kind},
                                         {"Procent", 1.5 + n},
                                         {"Pay", 1000.0 * (n + 1)},
                                         {"KodRef", kinds[size_t(n)]},
                                         {"KodOper", n % 5},
                                         {"KoefOper", 1.25},
                                         {"ShowProcent", true},
                                         {"VichestIzItoga", n == 3},
                                         {"SortNom", int(additional.size()) + 1}});
            if (kind == 3 || kind == 4)
                for (int t = 1; t <= 2 + n; ++t)
                    insertRow(*db, "srindr", {{"KodSMETA", kodSmeta}, {"KodDR", dr}, {"KodRef", t}});
            // Each row takes 500 lines drawn at random, and a line can be drawn more than once.
            if (kind == 5 || kind == 6)
                for (int l = 0; l < 500; ++l)
                    insertRow(*db, "srindr",
                              {{"KodSMETA", kodSmeta},
                               {"KodDR", dr},
                               {"KodRef", lines[size_t(pick(0, EstimateLines - 1))]}});
            // Only rows added before this one are referenced, every third of them. For example,
            // the first kind-9 row sees 32 earlier rows and takes 11 (indexes 0, 3, ..., 30).
            if (kind == 9 || kind == 10)
                for (size_t a = 0; a < additional.size(); a += 3)
                    insertRow(*db, "srindr",
                              {{"KodSMETA", kodSmeta}, {"KodDR", dr}, {"KodRef", additional[a]}});
            // The row is pushed after its own base set is written, so it never refers to itself.
            additional.push_back(dr);
        }
    }
    tx.commit();
    smeta = readRow(*db, "smeta", kodSmeta);
    CalcSmeta(*db, prompts, smeta);
}

void BigEstimate::recalculate() {
    adjust = !adjust;
    // Only the in-memory map changes. CalcSmeta gets it with 10 or 0, so each call yields
    // different line amounts from the last.
    smeta["ProcentPerescheta"] = adjust ? 10.0 : 0.0;
    CalcSmeta(*db, prompts, smeta);
}

void BigEstimate::floor() {
    adjust = !adjust;
    // Alternating 1.1 and 1 / 1.1 brings amounts back near where they started; for example, 100.00
    // becomes 110.00 and then 100.00.
    const long double factor = adjust ? 1.1L : 1 / 1.1L;
    struct Row {
        qint64 key;
        double price, pay, bpay, rate, nds;
    };
    // All rows are read into memory before the first update, so smetrab is not written while the
    // select is still stepping through it.
    std::vector<Row> rows;
    rows.reserve(EstimateLines);
    Transaction tx(*db);
    Statement read =
        db->prepare("select S.KodSR, S.PayInPrice, S.Pay, S.BPay, S.ValueNDS, S.NDS from smetrab S "
                    "where (S.KodSMETA=? or S.KodSMETA=0 or S.KodSMETA is NULL) order by S.KodSR");
    read.bind(1, smeta.value("KodSMETA"));
    while (read.next())
        rows.push_back(
            {read.integer(0), read.real(1), read.real(2), read.real(3), read.real(4), read.real(5)});
    for (const Row& r : rows)
        db->exec("update smetrab set PayInPrice=?, Pay=?, BPay=?, ValueNDS=?, NDS=? where KodSR=?",
                 {Money::kopecks(r.price * factor).toDouble(), Money::kopecks(r.pay * factor).toDouble(),
                  Money::kopecks(r.bpay * factor).toDouble(), r.rate,
                  Money::kopecks(r.nds * factor).toDouble(), r.key});
    tx.commit();
}

} // namespace zarbin::bench

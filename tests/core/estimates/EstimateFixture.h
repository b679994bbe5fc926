/*
 * Builds a scratch database with one stored estimate header and lets tests add catalogue items,
 * VAT rates, estimate lines, additional calculations and their base members, then run CalcSmeta
 * and read back what it stored. Each insert helper adds one row and returns its key, so tests nest
 * them, as in line(item(100), 1). calc reads the header fresh, lays the given settings over that
 * copy only, and returns the copy after CalcSmeta has filled it.
 */
#pragma once

#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/RowValues.h"
#include "support/TempDir.h"

#include <QVariantMap>

namespace zarbin::test {

// A scratch database with a tiny catalogue and one stored estimate to calculate.
class EstimateFixture {
public:
    // Sets the two constants the calculation reads, 20 for the VAT rate and 15 for the regional
    // coefficient; the calc tests' figures follow from them, such as 200.00 VAT in 1200.00 and an
    // RK of 225 on 1500.
    EstimateFixture() {
        db->exec("update \"values\" set VALUE=? where NAME=?", {"20", QString::fromUtf8("СтавкаНДС")});
        db->exec("update \"values\" set VALUE=? where NAME=?",
                 {"15", QString::fromUtf8("РайонныйКоэффицент")});
        // With TipPerescheta 1 and ProcentPerescheta 0 prices are not adjusted, VAT and the
        // regional coefficient stay off unless a test's settings turn them on, and the estimate is
        // neither archived nor locked, so CalcSmeta will run.
        kodSmeta = insertRow(*db, "smeta",
                             {{"Nomer", 1},
                              {"Data", QDate(2026, 3, 16)},
                              {"TipPerescheta", 1},
                              {"ProcentPerescheta", 0.0},
                              {"TipRabPerescheta", 0},
                              {"TipStavkiNDS", 2},
                              {"VklNDS", true},
                              {"RaschNDS", false},
                              {"RaschRK", false},
                              {"Arh", false},
                              {"IsLocked", false}});
    }

    qint64 vat(double value) { return insertRow(*db, "nds", {{"NameNDS", "test"}, {"ValueNDS", value}}); }

    // Defaults give a base price of 0, TipRAB 1, no work kind, no VAT rate and unit 1.
    qint64 item(double pay, double bpay = 0, qint64 tipRab = 1, qint64 kodVR = 0, qint64 kodNDS = 0,
                qint64 kodEI = 1) {
        return insertRow(*db, "rab",
                         {{"NameRAB", "item"},
                          {"Pay", pay},
                          {"BPay", bpay},
                          {"TipRAB", tipRab},
                          {"KodVR", kodVR},
                          {"KodNDS", kodNDS},
                          {"KodEI", kodEI},
                          {"Arh", false}});
    }

    // A line of the stored estimate in unit 1, marked for recalculation and not manually priced;
    // keys in extra replace these defaults because they are written after them.
    qint64 line(qint64 kodRab, double count, QVariantMap extra = {}) {
        QVariantMap row{{"KodSMETA", kodSmeta}, {"KodRAB", kodRab}, {"KodEI", 1},
                        {"Count", count},       {"ReCalc", true},   {"RuchEdit", false}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        return insertRow(*db, "smetrab", row);
    }

    // A calculation of the stored estimate with a zero amount and no follow-up step, shown as a
    // percentage and not subtracted from the total unless extra says otherwise.
    qint64 dopRasch(int tip, double procent, QVariantMap extra = {}) {
        QVariantMap row{{"KodSMETA", kodSmeta}, {"NameDR", "dr"},      {"TipDR", tip},
                        {"Procent", procent},   {"Pay", 0.0},          {"KodOper", 0},
                        {"KoefOper", 0.0},      {"ShowProcent", true}, {"VichestIzItoga", false}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        return insertRow(*db, "doprash", row);
    }

    // Adds member to the base of calculation kodDR; whether member is read as a work type, a line
    // or another calculation depends on that calculation's kind.
    void base(qint64 kodDR, qint64 member) {
        insertRow(*db, "srindr", {{"KodSMETA", kodSmeta}, {"KodDR", kodDR}, {"KodRef", member}});
    }

    QVariantMap header() { return readRow(*db, "smeta", kodSmeta); }

    // Runs the calculation on the stored header with `settings` applied; returns the result.
    QVariantMap calc(const QVariantMap& settings = {}) {
        // Settings change only this copy; the fixture writes none of them to the stored header.
        QVariantMap h = header();
        for (auto it = settings.begin(); it != settings.end(); ++it)
            h[it.key()] = it.value();
        CalcSmeta(*db, prompts, h);
        return h;
    }

    double lineValue(qint64 kodSR, const char* column) {
        return readRow(*db, "smetrab", kodSR).value(column).toDouble();
    }
    // The estimate's stored lines in key order, to compare what a command left stored.
    std::vector<QVariantMap> storedLines() {
        return readRows(*db, "select * from smetrab where KodSMETA=? order by KodSR", {kodSmeta});
    }
    // Accumulates in Money rather than double, one line's column at a time.
    Money storedLinesSum(const char* column) {
        Money sum;
        for (const QVariantMap& line : storedLines())
            sum += moneyOf(line, column);
        return sum;
    }

    double drPay(qint64 kodDR) { return readRow(*db, "doprash", kodDR).value("Pay").toDouble(); }

    ScratchDatabase db;
    ScriptedPrompts prompts;
    // Stays 0 until the constructor inserts the header.
    qint64 kodSmeta = 0;
};

} // namespace zarbin::test

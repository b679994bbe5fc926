/*
 * Gives catalogue tests a scratch database, scripted prompts and shortcuts that insert rows into
 * the vrab, rab, pokaz and grpok tables and read single columns or counts back. Each insert helper
 * returns the key from insertRow, so calls nest, as in item(kind("K"), 10).
 */
#pragma once

#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <QVariantMap>

namespace zarbin::test {

// A scratch database with an empty catalogue (the starter units, work types and VAT rates stay)
// and helpers to fill it.
class CatalogueFixture {
public:
    qint64 kind(const char* name, qint64 parent = 0, qint64 sortNom = 0) {
        return insertRow(
            *db, "vrab",
            {{"NameVR", QString::fromUtf8(name)}, {"ParentKodVR", parent}, {"SortNom", sortNom}});
    }
    // The defaults make a minimal row that is not archived: name "item", base price 0, type 0,
    // unit 1. Each key in extra replaces the default of the same name or adds a column.
    qint64 item(qint64 kodVR, double pay, QVariantMap extra = {}) {
        QVariantMap row{{"NameRAB", "item"}, {"KodVR", kodVR}, {"Pay", pay},  {"BPay", 0.0},
                        {"TipRAB", 0},       {"KodEI", 1},     {"Arh", false}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        return insertRow(*db, "rab", row);
    }
    qint64 indicator(const char* name, int vidPok = 1) {
        return insertRow(*db, "pokaz", {{"NamePOK", QString::fromUtf8(name)}, {"VidPOK", vidPok}});
    }
    qint64 group(const char* name) {
        return insertRow(*db, "grpok", {{"NameGRPOK", QString::fromUtf8(name)}});
    }

    // Reads the whole row by key and takes one column. An absent column gives an invalid QVariant,
    // which pay() turns into 0.0.
    QVariant column(const char* table, qint64 key, const char* name) {
        return readRow(*db, table, key).value(QString::fromUtf8(name));
    }
    double pay(qint64 kodRab) { return column("rab", kodRab, "Pay").toDouble(); }
    // Runs any SQL that yields one value and converts that value to qint64.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return db->scalar(sql, params).toLongLong();
    }
    // The last question or warning asked.
    QString lastAsked() const { return prompts.asked().empty() ? QString() : prompts.asked().back().text; }

    ScratchDatabase db;
    ScriptedPrompts prompts;
};

} // namespace zarbin::test

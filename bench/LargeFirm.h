#pragma once

#include "core/db/Database.h"

#include <QDate>
#include <QString>

namespace zarbin::bench {

// A firm with years of work behind it: 20,000 estimates and 40,000 acts of 500 contractors.
inline constexpr int EstimateCount = 20000;
inline constexpr int ActCount = 40000;
inline constexpr int ContractorCount = 500;

// Adds the contractors, estimates (one in ten archived) and acts, in one transaction.
inline void addEstimatesAndActs(Database& db) {
    Transaction transaction(db);
    for (int k = 1; k <= ContractorCount; ++k)
        db.exec(
            "insert into kontr (NameKONTR, FullNameKONTR) values (?, ?)",
            {QString::fromUtf8("Контрагент %1").arg(k), QString::fromUtf8("ООО \"Контрагент %1\"").arg(k)});
    const QDate first(2026, 1, 1);
    for (int i = 1; i <= EstimateCount; ++i)
        db.exec("insert into smeta (Nomer, Data, KodKONTR, NameStroyki, Pay, BPay, NDS, Arh) values "
                "(?,?,?,?,?,?,?,?)",
                {i, first.addDays(i % 365).toString(Qt::ISODate), (i % (ContractorCount + 1)),
                 QString::fromUtf8("Объект %1").arg(i), 1000.0 + i, 800.0 + i, 166.67, i % 10 == 0 ? 1 : 0});
    for (int a = 1; a <= ActCount; ++a)
        db.exec(
            "insert into akt (KodSMETA, Nomer, Data, Pay, NDS) values (?,?,?,?,?)",
            {1 + (a * 7919) % EstimateCount, a, first.addDays(a % 365).toString(Qt::ISODate), 250.5, 41.75});
    transaction.commit();
}

} // namespace zarbin::bench

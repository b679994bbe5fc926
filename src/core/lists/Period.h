#pragma once

#include <QDate>
#include <QString>

namespace zarbin {

class Database;

// The period of the main window's lists: estimates dated from `first` to `last`, both inclusive.
// It is kept in the constants NachPer and KonPer as "dd.mm.yyyy" so that the next run opens on it.
struct Period {
    QDate first;
    QDate last;

    bool operator==(const Period&) const = default;
};

// The error text shown when a stored date cannot be read.
QString notADateMessage(const QString& text);

// Reads the period at the window's first activation. Blank constants are first set to 1 January and
// 31 December of the year of `startDate` (hidden, tip 1). A last day before `startDate` is moved to
// `startDate` in memory only. Throws Error with the conversion text when a constant is not a date.
Period loadPeriod(Database& db, const QDate& startDate);

// Stores the period chosen in the period dialog into NachPer and KonPer (tip 1).
void storePeriod(Database& db, const Period& period);

} // namespace zarbin

/*
 * Reads and writes the main window's period, which is kept as two date constants. A blank constant
 * is filled with a default for the given year on first read, and a stored date that cannot be read
 * raises Error.
 */
#include "core/lists/Period.h"

#include "core/base/Error.h"
#include "core/base/StringUtils.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"

namespace zarbin {

namespace {

// The constant as a date; a blank constant is first written with its default.
QDate periodConstant(Database& db, const QString& name, const QDate& fallback) {
    // A blank constant is written first and then read back, so the date returned always comes from
    // the stored text.
    if (GetConst(db, name).trimmed().isEmpty()) SetConst(db, name, dateToText(fallback), 1);
    const QString text = GetConst(db, name).trimmed();
    const QDate date = textToDate(text);
    if (!date.isValid()) throw Error(notADateMessage(text));
    return date;
}

} // namespace

QString notADateMessage(const QString& text) {
    return QString::fromUtf8("\"%1\" не является правильной датой.").arg(text);
}

Period loadPeriod(Database& db, const QDate& startDate) {
    const int year = startDate.year();
    Period period;
    period.first = periodConstant(db, ConstName::NachPer, QDate(year, 1, 1));
    period.last = periodConstant(db, ConstName::KonPer, QDate(year, 12, 31));
    // Example: a stored last day a year before `startDate` becomes `startDate`, and this is not
    // written back.
    if (period.last < startDate) period.last = startDate;
    return period;
}

void storePeriod(Database& db, const Period& period) {
    // The commit comes only after both constants are written.
    Transaction transaction(db);
    SetConst(db, ConstName::NachPer, dateToText(period.first), 1);
    SetConst(db, ConstName::KonPer, dateToText(period.last), 1);
    transaction.commit();
}

} // namespace zarbin

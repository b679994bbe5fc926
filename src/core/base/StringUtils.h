#pragma once

#include <QDate>
#include <QString>

namespace zarbin {

// The first string if the flag is set, else the second.
inline QString IIF(bool flag, const QString& first, const QString& second) {
    return flag ? first : second;
}

// The last n characters of s; all of s when it is shorter ("0" + day -> two digits).
inline QString RightStr(const QString& s, int n) {
    return n >= s.size() ? s : s.right(n);
}

inline quint16 DayOfDate(const QDate& d) {
    return quint16(d.day());
}
inline quint16 MonthOfDate(const QDate& d) {
    return quint16(d.month());
}
inline quint16 YearOfDate(const QDate& d) {
    return quint16(d.year());
}

// Dates shown and stored as text in constants: "dd.mm.yyyy".
inline QString dateToText(const QDate& d) {
    return d.isValid() ? d.toString("dd.MM.yyyy") : QString();
}
inline QDate textToDate(const QString& text) {
    return QDate::fromString(text.trimmed(), "dd.MM.yyyy");
}

} // namespace zarbin

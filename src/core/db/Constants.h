#pragma once

#include <QString>

#include <optional>

namespace zarbin {

class Database;

// Named constants of the table `values`. Names are looked up without regard to letter case and
// treated as unique (the first row wins).
namespace ConstName {
inline const QString VersionBD = QString::fromUtf8("ВерсияБД");
inline const QString OrgName = QString::fromUtf8("НаименованиеОрганизации");
inline const QString NachPer = QStringLiteral("NachPer");
inline const QString KonPer = QStringLiteral("KonPer");
inline const QString RegionalCoefficient = QString::fromUtf8("РайонныйКоэффицент");
inline const QString VatRate = QString::fromUtf8("СтавкаНДС");
// The sentence under the price list's prices.
inline const QString PriceListNote = QString::fromUtf8("ПрайсЛистПримечание");
} // namespace ConstName

// The VALUE of the constant, untrimmed; empty for a blank name or when there is no such constant.
QString GetConst(Database& db, const QString& name);

// Is there a constant of that name (any letter case), whatever its value?
bool constExists(Database& db, const QString& name);

// Stores a constant: edits the row of that name (any letter case) or appends one. HIDE is set
// when tip > 0. False when the row cannot be written; the failure is not shown to the user.
bool SetConst(Database& db, const QString& name, const QString& value, quint8 tip);

// A numeric constant read by the locale's rules; nothing when missing or not a number.
std::optional<double> GetNumericConst(Database& db, const QString& name);

} // namespace zarbin

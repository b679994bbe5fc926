/*
 * Reads and writes rows of the table `values` by NAME, comparing both sides through lower(), the
 * connection's Unicode version. When names repeat, the row with the smallest KOD is used, and
 * SetConst edits that same row.
 */
#include "core/db/Constants.h"

#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"

namespace zarbin {

namespace {

// A missing row gives a null QVariant, which converts to 0. Callers therefore treat only a key
// above 0 as an existing row.
qint64 findConst(Database& db, const QString& name) {
    return db.scalar("select KOD from \"values\" where lower(NAME)=lower(?) order by KOD limit 1", {name})
        .toLongLong();
}

} // namespace

bool constExists(Database& db, const QString& name) {
    return findConst(db, name) > 0;
}

QString GetConst(Database& db, const QString& name) {
    if (name.trimmed().isEmpty()) return {};
    const QVariant value =
        db.scalar("select VALUE from \"values\" where lower(NAME)=lower(?) order by KOD limit 1", {name});
    return value.toString();
}

bool SetConst(Database& db, const QString& name, const QString& value, quint8 tip) {
    try {
        const QVariantMap fields{{"NAME", name}, {"VALUE", value}, {"TIP", int(tip)}, {"HIDE", tip > 0}};
        // A blank name skips the lookup and always appends a new row.
        const qint64 key = name.trimmed().isEmpty() ? 0 : findConst(db, name);
        if (key > 0)
            updateRow(db, "values", key, fields);
        else
            insertRow(db, "values", fields);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::optional<double> GetNumericConst(Database& db, const QString& name) {
    const QString text = GetConst(db, name).trimmed();
    // A blank or all-space value gives nothing without being parsed.
    if (text.isEmpty()) return std::nullopt;
    return localeTextToNumber(text);
}

} // namespace zarbin

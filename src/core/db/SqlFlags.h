#pragma once

#include <QString>

namespace zarbin::sql {

// Conditions on a flag column (Arh, HideRep, …), which holds 0, 1 or nothing: an empty flag counts as
// off. Every statement tests flags through these, so the form is kept in one place for every engine.
inline QString flagOff(const QString& column) {
    return QStringLiteral("coalesce(%1,0)=0").arg(column);
}
inline QString flagOn(const QString& column) {
    return QStringLiteral("coalesce(%1,0)<>0").arg(column);
}

} // namespace zarbin::sql

/*
 * Turns typed price and quantity fields into numbers: a blank field is zero, and text that does
 * not parse gives an empty optional.
 */
#include "core/catalogues/NumberFields.h"

#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"

#include <QLocale>

#include <cmath>

namespace zarbin {

std::optional<Money> parsePriceField(const QString& text) {
    if (text.trimmed().isEmpty()) return Money();
    bool ok = false;
    const Money value = Money::parse(text, &ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<double> parseQuantityField(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty()) return 0.0;
    // Example: " -12,5 " becomes "-12.5", which parses to -12.5 through QLocale::c(), so the
    // system locale plays no part.
    s.replace(QChar(u','), QChar(u'.'));
    // Only digits, one separator and a leading sign: no exponents, no group separators.
    int separators = 0;
    // "1e3" fails at "e", "1-2" at the sign in second place, and "1.2.3" on the separator count.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.')
            ++separators;
        else if ((c == u'-' || c == u'+') && i == 0)
            continue;
        else if (!c.isDigit())
            return std::nullopt;
    }
    if (separators > 1) return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString notANumberWarning(const QString& text) {
    return u(texts::NotANumber).arg(text);
}

} // namespace zarbin

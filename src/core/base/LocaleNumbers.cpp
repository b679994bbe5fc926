#include "core/base/LocaleNumbers.h"

#include <QLocale>

#include <cmath>

namespace zarbin {

QString numberToLocaleText(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> localeTextToNumber(const QString& text) {
    // A database made under one locale and opened under another, or a number typed with the
    // other separator, reads the same: "." and "," both mark the decimals.
    QString plain = text.trimmed();
    if (plain.count(u'.') + plain.count(u',') > 1) return std::nullopt;
    plain.replace(u',', u'.');
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(plain, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString notANumberMessage(const QString& text) {
    return QString::fromUtf8("\"%1\" не является правильным числом.").arg(text);
}

} // namespace zarbin

#include "core/base/LocaleNumbers.h"

#include <QLocale>

namespace zarbin {

QString numberToLocaleText(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> localeTextToNumber(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return value;
}

QString notANumberMessage(const QString& text) {
    return QString::fromUtf8("\"%1\" не является правильным числом.").arg(text);
}

} // namespace zarbin

/*
 * Makes a QDoubleSpinBox accept either a point or a comma as the decimal separator. Validation,
 * parsing and fixup all go through localeTextToNumber, while output goes through the widget's
 * locale with trailing zeros and group separators removed, so the shown text can be read back.
 */
#include "ui/common/DecimalSpinBox.h"

#include "core/base/LocaleNumbers.h"

#include <algorithm>

namespace zarbin {

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
}

QValidator::State DecimalSpinBox::validate(QString& text, int&) const {
    // Empty text or a lone sign is Intermediate, so the user can keep typing.
    const QString typed = text.trimmed();
    if (typed.isEmpty() || typed == QLatin1String("-") || typed == QLatin1String("+"))
        return QValidator::Intermediate;
    // The separator further right counts. With decimals() 2, "2,567" has three digits after it and
    // is refused outright.
    const qsizetype separator = std::max(typed.indexOf(u'.'), typed.indexOf(u','));
    if (separator >= 0 && typed.size() - separator - 1 > decimals()) return QValidator::Invalid;
    // "2," on the way to "2,5".
    const bool unfinished = separator == typed.size() - 1;
    // A trailing separator is cut off before parsing, so "2," is read as 2 and stays Intermediate.
    const std::optional<double> value = localeTextToNumber(unfinished ? typed.left(separator) : typed);
    if (!value) return QValidator::Invalid;
    // Out-of-range values stay Intermediate rather than Invalid, so fixup can clamp them.
    if (unfinished || *value < minimum() || *value > maximum()) return QValidator::Intermediate;
    return QValidator::Acceptable;
}

double DecimalSpinBox::valueFromText(const QString& text) const {
    return localeTextToNumber(text).value_or(value());
}

void DecimalSpinBox::fixup(QString& text) const {
    const std::optional<double> typed = localeTextToNumber(text);
    // Text 150 with maximum 100 becomes "100". Unreadable text falls back to the current value.
    text = textFromValue(typed ? std::clamp(*typed, minimum(), maximum()) : value());
}

QString DecimalSpinBox::textFromValue(double value) const {
    QString text = locale().toString(value, 'f', decimals());
    const QChar point = locale().decimalPoint().front();
    // Zeros are chopped only after a decimal point, so 100 keeps them. With two decimals, "2,50"
    // becomes "2,5" and "3,00" becomes "3".
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point)) text.chop(1);
    }
    text.remove(locale().groupSeparator());
    return text;
}

} // namespace zarbin

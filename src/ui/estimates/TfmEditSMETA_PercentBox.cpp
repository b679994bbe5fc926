/*
 * A spin box for percentages that accepts either "." or "," as the decimal separator. validate
 * rewrites each dot or comma to the locale's decimal point before the base class checks it.
 * valueFromText parses the trimmed text and keeps the current value when parsing fails.
 */
#include "ui/estimates/TfmEditSMETA_PercentBox.h"

#include "core/base/LocaleNumbers.h"

namespace zarbin {

PercentBox::PercentBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(1);
    setRange(0, 100);
    setSingleStep(1);
    setAlignment(Qt::AlignRight);
}

QString PercentBox::withSystemSeparator(QString text) const {
    const QString point = locale().decimalPoint();
    for (QChar& c : text)
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) c = point.at(0);
    return text;
}

QValidator::State PercentBox::validate(QString& text, int& position) const {
    QString system = withSystemSeparator(text);
    const QValidator::State state = QDoubleSpinBox::validate(system, position);
    // Only text the base class accepts is rewritten, so the editor shows the system separator. For
    // example, on a comma locale "12.5" appears as "12,5".
    if (state != QValidator::Invalid) text = system;
    return state;
}

double PercentBox::valueFromText(const QString& text) const {
    return localeTextToNumber(text.trimmed()).value_or(value());
}

} // namespace zarbin

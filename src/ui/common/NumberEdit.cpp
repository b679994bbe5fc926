/*
 * Number fields that take either decimal separator. For line edits, a validator rewrites
 * separators to the locale's, checks the shape with a regular expression, then parses with
 * localeTextToNumber. NumberEdit reports each edit that parses. NumberSpinBox overrides
 * validation, parsing, fixup and formatting of QDoubleSpinBox around that same parser. Both select
 * their whole text on focus through a zero-delay timer.
 */
#include "ui/common/NumberEdit.h"

#include "core/base/LocaleNumbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace zarbin {

namespace {

// Digits with an optional sign and one decimal separator of either kind, up to `decimals` after it.
class EitherSeparatorValidator : public QValidator {
public:
    EitherSeparatorValidator(int decimals, QObject* parent) : QValidator(parent), m_decimals(decimals) {}

    State validate(QString& text, int&) const override {
        // The text is rewritten in place, so in a comma locale typing "12.5" shows "12,5".
        text = withLocaleDecimalPoint(text);
        const QString point = QLocale().decimalPoint();
        static const QString pattern = QStringLiteral("^\\s*[-+]?\\d*(%1\\d{0,%2})?\\s*$");
        // The pattern is built per call because the decimal count differs per field. With 4
        // decimals "-3,1234" matches, "-3,12345" does not, and "-" matches.
        const QRegularExpression shape(pattern.arg(QRegularExpression::escape(point)).arg(m_decimals));
        if (!shape.match(text).hasMatch()) return Invalid;
        // Shapes that match but do not parse yet, such as "-" or ",", stay Intermediate so typing
        // can go on.
        return localeTextToNumber(text) ? Acceptable : Intermediate;
    }

private:
    int m_decimals;
};

void selectAllOnEntering(QLineEdit* edit) {
    // A click places the cursor after the focus event: select once it has.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

} // namespace

QString withLocaleDecimalPoint(QString text, const QLocale& locale) {
    const QString point = locale.decimalPoint();
    // Each of '.' and ',' that differs from the locale point is replaced: with point ",", "1.5"
    // becomes "1,5".
    for (const QChar separator : {QChar(u'.'), QChar(u',')})
        if (point != QString(separator)) text.replace(separator, point);
    return text;
}

NumberEdit::NumberEdit(QWidget* parent, int decimals) : QLineEdit(parent) {
    setValidator(new EitherSeparatorValidator(decimals, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Text that does not parse emits nothing; cleared text emits 0.
        if (const std::optional<double> v = value()) emit valueEdited(*v);
    });
}

std::optional<double> NumberEdit::value() const {
    // Empty text counts as 0 rather than no value.
    if (text().trimmed().isEmpty()) return 0.0;
    return localeTextToNumber(text());
}

void NumberEdit::setMoney(Money amount) {
    setText(withLocaleDecimalPoint(amount.toPlainString()));
}

void NumberEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAllOnEntering(this);
}

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setGroupSeparatorShown(false);
}

QValidator::State NumberSpinBox::validate(QString& text, int&) const {
    const QString typed = text.trimmed();
    if (typed.isEmpty() || typed == QLatin1String("-") || typed == QLatin1String("+"))
        return QValidator::Intermediate;
    // The later of the two separators, or -1 when there is none. With 2 decimals, "12,345" has
    // separator 2 and 6 − 2 − 1 = 3 digits after it, so it is Invalid.
    const qsizetype separator = std::max(typed.indexOf(u'.'), typed.indexOf(u','));
    if (separator >= 0 && typed.size() - separator - 1 > decimals()) return QValidator::Invalid;
    // "2," on the way to "2,5".
    const bool unfinished = separator == typed.size() - 1;
    // A trailing separator is parsed without it, so "2," is checked as "2".
    const std::optional<double> value = localeTextToNumber(unfinished ? typed.left(separator) : typed);
    if (!value) return QValidator::Invalid;
    // Out-of-range values stay Intermediate so fixup can clamp them instead of the key being
    // refused.
    if (unfinished || *value < minimum() || *value > maximum()) return QValidator::Intermediate;
    return QValidator::Acceptable;
}

double NumberSpinBox::valueFromText(const QString& text) const {
    // Unparseable text keeps the current value.
    return localeTextToNumber(text).value_or(value());
}

void NumberSpinBox::fixup(QString& text) const {
    const std::optional<double> typed = localeTextToNumber(text);
    // With range 0–100, typed "150" becomes "100"; unparseable text shows the current value again.
    text = textFromValue(typed ? std::clamp(*typed, minimum(), maximum()) : value());
}

QString NumberSpinBox::textFromValue(double value) const {
    QString text = locale().toString(value, 'f', decimals());
    const QChar point = locale().decimalPoint().front();
    // Zeros are trimmed only after a point, so "100" stays whole. With 3 decimals, 2.5 gives
    // "2.500" → "2.5" and 3 gives "3.000" → "3".
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point)) text.chop(1);
    }
    // Group separators are dropped so validate and the parser see plain digits.
    text.remove(locale().groupSeparator());
    return text;
}

void NumberSpinBox::focusInEvent(QFocusEvent* event) {
    QDoubleSpinBox::focusInEvent(event);
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

} // namespace zarbin

#include "ui/common/NumberEdit.h"

#include "core/base/LocaleNumbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace zarbin {

namespace {

// Digits with an optional sign and one decimal separator of either kind, up to `decimals` after it.
class EitherSeparatorValidator : public QValidator {
public:
    EitherSeparatorValidator(int decimals, QObject* parent) : QValidator(parent), m_decimals(decimals) {}

    State validate(QString& text, int&) const override {
        text = withLocaleDecimalPoint(text);
        const QString point = QLocale().decimalPoint();
        static const QString pattern = QStringLiteral("^\\s*[-+]?\\d*(%1\\d{0,%2})?\\s*$");
        const QRegularExpression shape(pattern.arg(QRegularExpression::escape(point)).arg(m_decimals));
        if (!shape.match(text).hasMatch()) return Invalid;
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
    for (const QChar separator : {QChar(u'.'), QChar(u',')})
        if (point != QString(separator)) text.replace(separator, point);
    return text;
}

NumberEdit::NumberEdit(QWidget* parent, int decimals) : QLineEdit(parent) {
    setValidator(new EitherSeparatorValidator(decimals, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (const std::optional<double> v = value()) emit valueEdited(*v);
    });
}

std::optional<double> NumberEdit::value() const {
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

QValidator::State NumberSpinBox::validate(QString& text, int& pos) const {
    text = withLocaleDecimalPoint(text, locale());
    return QDoubleSpinBox::validate(text, pos);
}

double NumberSpinBox::valueFromText(const QString& text) const {
    return QDoubleSpinBox::valueFromText(withLocaleDecimalPoint(text, locale()));
}

void NumberSpinBox::focusInEvent(QFocusEvent* event) {
    QDoubleSpinBox::focusInEvent(event);
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

} // namespace zarbin

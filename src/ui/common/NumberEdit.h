#pragma once

#include "core/base/Money.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

#include <optional>

namespace zarbin {

// A price or amount field: takes "12,5" and "12.5" alike whatever the locale (the other separator
// is shown as the locale's own) and refuses at the field anything that is not a number, so a typed
// letter never gets in. Entering the field selects its whole text.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr, int decimals = 4);

    // The number shown; an empty field is 0, a field left at "-" or "," is nothing.
    std::optional<double> value() const;
    // Shows an amount with two decimals, more when it has them.
    void setMoney(Money amount);

signals:
    // The user changed the text to a number (not sent for setMoney or setText).
    void valueEdited(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A quantity field with up/down buttons that takes either decimal separator like NumberEdit and
// refuses anything that is not a number as it is typed. Values are shown without trailing zeros
// ("1", "2,5"); entering the field selects its whole text.
class NumberSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
    QString textFromValue(double value) const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The text with either decimal separator turned into the locale's.
QString withLocaleDecimalPoint(QString text, const QLocale& locale = QLocale());

} // namespace zarbin

#pragma once

#include <QDoubleSpinBox>

namespace zarbin {

// A number box that reads a decimal point and a decimal comma alike, whatever the locale, so that
// "2.5" and "2,5" both give 2.5; anything that is not a number is refused as it is typed. Values
// are shown without trailing zeros ("1", "2,5").
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
    QString textFromValue(double value) const override;
};

} // namespace zarbin

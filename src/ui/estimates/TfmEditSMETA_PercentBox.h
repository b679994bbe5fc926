#pragma once

#include <QDoubleSpinBox>

namespace zarbin {

// The price adjustment's percentage ("стоимость на … %"): one decimal, 0 to 100, read with either
// decimal separator whatever the system's, so "12.5" and "12,5" are both 12.5.
class PercentBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit PercentBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;

private:
    QString withSystemSeparator(QString text) const;
};

} // namespace zarbin

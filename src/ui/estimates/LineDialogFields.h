#pragma once

#include "core/base/Money.h"
#include "ui/common/NumberEdit.h"

#include <QStyledItemDelegate>

namespace zarbin {

// The line dialog's price and cost fields: an amount shown with the thousands grouping of the
// totals ("15 570,00") while the field is not being typed in; entering it shows the bare number
// to type over.
class MoneyField : public NumberEdit {
public:
    using NumberEdit::NumberEdit;

    void setAmount(Money amount);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showAmount();

    Money m_amount;
};

// "Раздел 2. Отделка", as the sections drop-down lists a section.
QString sectionChoiceCaption(qint64 nomer, const QString& name);

// The amount with two decimals (more when it has them) and the locale's thousands grouping.
QString groupedAmount(Money amount, const QLocale& locale = QLocale());

// The units drop-down's rows: the unit's name, and its price at the right edge (the price an
// estimator pays for that unit), read from `UnitPriceRole`.
class UnitPriceDelegate : public QStyledItemDelegate {
public:
    static constexpr int UnitPriceRole = Qt::UserRole + 1;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zarbin

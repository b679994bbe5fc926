/*
 * Formats money amounts for the line dialog and draws unit prices in the units drop-down.
 * MoneyField keeps its amount in m_amount and shows it grouped while unfocused. On focus in it
 * strips the group separators so the field's check accepts the text. On focus out it reads the
 * typed value back into m_amount and shows it grouped again. UnitPriceDelegate draws the price
 * right-aligned over the standard row and widens the row's size hint to fit it.
 */
#include "ui/estimates/LineDialogFields.h"

#include "core/base/Text.h"
#include "ui/estimates/EstimateWindowTexts.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>

namespace zarbin {

namespace {
constexpr int PriceGap = 24; // between the unit's name and its price
constexpr int Margin = 6;
} // namespace

QString groupedAmount(Money amount, const QLocale& locale) {
    const QString plain = amount.toPlainString();
    // The decimals come from the plain text: "15570.5" has the point at 5 of 7 characters, giving
    // 1 decimal, raised to 2, so "15 570,50" in a locale grouping with spaces; "1.2345" keeps its
    // 4.
    const qsizetype point = plain.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(plain.size() - point - 1);
    QLocale grouped = locale;
    // Grouping is switched on even when the given locale was set to omit it.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(amount.toDouble(), 'f', std::max(2, decimals));
}

void MoneyField::setAmount(Money amount) {
    m_amount = amount;
    showAmount();
}

void MoneyField::showAmount() {
    // While focused the field holds the bare form to type over; otherwise the grouped one.
    if (hasFocus())
        setMoney(m_amount);
    else
        setText(groupedAmount(m_amount, locale()));
}

void MoneyField::focusInEvent(QFocusEvent* event) {
    // The typed number replaces the shown one: the grouping would not get past the field's check.
    setText(QString(text()).remove(locale().groupSeparator()));
    NumberEdit::focusInEvent(event);
}

void MoneyField::focusOutEvent(QFocusEvent* event) {
    NumberEdit::focusOutEvent(event);
    // When the text is not a number, m_amount keeps the previous amount and showAmount puts it
    // back.
    if (const std::optional<double> typed = value()) m_amount = Money::fromReal(*typed);
    showAmount();
}

void UnitPriceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString price = index.data(UnitPriceRole).toString();
    // A row without a price is drawn just as the plain style draws it.
    if (price.isEmpty()) return;
    painter->save();
    // The pen follows the selection so the price stays readable on a highlighted row.
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(Margin, 0, -Margin, 0), Qt::AlignRight | Qt::AlignVCenter, price);
    painter->restore();
}

QSize UnitPriceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString price = index.data(UnitPriceRole).toString();
    // The row widens by the price, the gap and the right margin so the name and the price never
    // overlap.
    if (!price.isEmpty()) size.rwidth() += option.fontMetrics.horizontalAdvance(price) + PriceGap + Margin;
    return size;
}

QString sectionChoiceCaption(qint64 nomer, const QString& name) {
    return u(estimate_window_texts::line_dialog::SectionCaption).arg(nomer).arg(name);
}

} // namespace zarbin

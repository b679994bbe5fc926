/*
 * Shows a small fixed-size dialog with two date fields, each with a drop-down calendar, and
 * returns the dates as a Period. choose builds the dialog on the stack from the current period,
 * runs it modally and returns the edited period only when it was accepted.
 */
#include "ui/mainwin/SelectDatePeriod.h"

#include "ui/mainwin/MainWindowTexts.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

namespace {

QDateEdit* dateEdit(const QDate& date, QWidget* parent) {
    auto* edit = new QDateEdit(date, parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("dd.MM.yyyy");
    // The minimum width fits a sample one digit longer than a full date, plus 40 px, so the date
    // is not cut off.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("00.00.00000") + 40);
    return edit;
}

} // namespace

TfmSelectDatePeriod::TfmSelectDatePeriod(const Period& period, QWidget* parent) : QDialog(parent) {
    setWindowTitle(mainwin_texts::PeriodCaption);
    // The dialog lives on the stack in choose, so it must not delete itself when closed.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_first = dateEdit(period.first, this);
    m_last = dateEdit(period.last, this);
    m_first->setObjectName("dtNachPer");
    m_last->setObjectName("dtKonPer");

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(mainwin_texts::PeriodFrom, this));
    dates->addWidget(m_first);
    dates->addSpacing(8);
    dates->addWidget(new QLabel(mainwin_texts::PeriodUntil, this));
    dates->addWidget(m_last);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(mainwin_texts::Ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(mainwin_texts::Cancel, QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

Period TfmSelectDatePeriod::period() const {
    return {m_first->date(), m_last->date()};
}

std::optional<Period> TfmSelectDatePeriod::choose(const Period& current, QWidget* parent) {
    TfmSelectDatePeriod dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.period();
}

} // namespace zarbin

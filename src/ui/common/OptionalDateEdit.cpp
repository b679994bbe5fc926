#include "ui/common/OptionalDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace zarbin {

namespace {
// The field's own stand-in for "no date": below any date an estimator types.
const QDate NoDate(1900, 1, 1);
} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(NoDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(NoDate);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // Only what the user did: a value set by the window comes with the signals blocked.
        emit dateValueEdited(dateValue());
    });
}

QVariant OptionalDateEdit::dateValue() const {
    return isEmpty() ? QVariant() : QVariant(date());
}

void OptionalDateEdit::setDateValue(const QVariant& value) {
    const QDate d = value.toDate();
    const QSignalBlocker quiet(this);
    setDate(d.isValid() && d > NoDate ? d : NoDate);
}

void OptionalDateEdit::clear() {
    setDate(NoDate);
}

void OptionalDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        clear();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void OptionalDateEdit::mousePressEvent(QMouseEvent* event) {
    QDateEdit::mousePressEvent(event);
    if (isEmpty() && calendarWidget()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void OptionalDateEdit::stepBy(int steps) {
    if (isEmpty()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

} // namespace zarbin

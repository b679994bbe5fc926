#pragma once

#include "core/lists/Period.h"

#include <QDialog>

#include <optional>

class QDateEdit;

namespace zarbin {

// The period dialog of the main window: two dates with a drop-down calendar, OK and "Отменить".
class TfmSelectDatePeriod : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelectDatePeriod(const Period& period, QWidget* parent = nullptr);

    Period period() const;

    // Shows the dialog modally; the chosen period, or nothing when cancelled.
    static std::optional<Period> choose(const Period& current, QWidget* parent);

    QDateEdit* firstEdit() const { return m_first; }
    QDateEdit* lastEdit() const { return m_last; }

private:
    QDateEdit* m_first;
    QDateEdit* m_last;
};

} // namespace zarbin

#pragma once

#include <QDateEdit>
#include <QVariant>

namespace zarbin {

// A date field that may stay empty (a NULL date column): empty shows blank, Delete empties it, and
// stepping or opening the calendar from empty starts at today rather than at some distant year.
class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    // The date, or an empty QVariant when none is given.
    QVariant dateValue() const;
    // An invalid date or an empty value makes the field empty.
    void setDateValue(const QVariant& value);
    bool isEmpty() const { return date() == minimumDate(); }
    void clear() override;

signals:
    // The user changed the date or emptied the field.
    void dateValueEdited(const QVariant& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void stepBy(int steps) override;
};

} // namespace zarbin

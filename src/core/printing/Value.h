#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zarbin::printing {

// A value of a report expression: nothing, a number, a text, a date (with time) or a truth value.
// Numbers are long double so that money sums keep their kopecks over thousands of lines.
class Value {
public:
    enum class Type { Null, Number, Text, Date, Bool };

    Value() = default;
    static Value number(long double n) {
        Value v;
        v.m_type = Type::Number;
        v.m_number = n;
        return v;
    }
    static Value text(const QString& s) {
        Value v;
        v.m_type = Type::Text;
        v.m_text = s;
        return v;
    }
    static Value date(const QDateTime& d) {
        Value v;
        v.m_type = Type::Date;
        v.m_date = d;
        return v;
    }
    static Value boolean(bool b) {
        Value v;
        v.m_type = Type::Bool;
        v.m_number = b ? 1 : 0;
        return v;
    }
    // A database value: REAL/INTEGER as numbers, "YYYY-MM-DD" texts as dates, NULL as nothing.
    static Value fromVariant(const QVariant& v);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Number || m_type == Type::Bool; }
    bool isText() const { return m_type == Type::Text; }
    bool isDate() const { return m_type == Type::Date; }

    // Conversions as templates expect them: an empty text is 0, "12,5" and "12.5" are 12.5.
    long double toNumber(bool* ok = nullptr) const;
    bool toBool() const;
    QDateTime toDateTime() const;
    // The plain display: numbers without grouping and with a decimal comma, dates as dd.mm.yyyy.
    QString toText() const;
    QVariant toVariant() const;

private:
    Type m_type = Type::Null;
    long double m_number = 0;
    QString m_text;
    QDateTime m_date;
};

// Report number formats ("#,##0.00", "0.00;;0", "# ##0.00 руб."), written the Russian way:
// a space between thousands and a decimal comma. Rounding goes through the money rounding rule.
QString formatNumber(const QString& format, long double value);
// Date formats "dd.mm.yyyy", "d mmmm yyyy" (month in the genitive: "5 июня 2026"), "hh:nn".
QString formatDateTime(const QString& format, const QDateTime& value);
// A number in its shortest plain form: 1234.5 -> "1234,5".
QString plainNumber(long double value);

} // namespace zarbin::printing

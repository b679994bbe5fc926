/*
 * Converts report values between database variants, numbers, texts, dates and truth values, and
 * formats numbers and dates the Russian way for printing. Each of Value's conversions switches on
 * m_type, and toBool falls back on toNumber for texts. formatNumber picks a section of the format,
 * splits it into prefix, digit pattern and suffix, then rounds, pads, groups with no-break spaces
 * and writes a decimal comma. formatDateTime walks its format by runs of equal letters. toText
 * uses plainNumber for numbers.
 */
#include "core/printing/Value.h"

#include "core/base/Money.h"

#include <QRegularExpression>

#include <cmath>

namespace zarbin::printing {

namespace {

// Thin space is too thin on paper; a no-break space keeps "1 234,56" on one line.
const QChar groupSeparator(0x00A0);

const char* const genitiveMonths[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                      "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
const char* const nominativeMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                        "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

} // namespace

Value Value::fromVariant(const QVariant& v) {
    // Both an invalid variant and a null one become a Null value.
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return number(v.toDouble());
    case QMetaType::Bool:
        return boolean(v.toBool());
    case QMetaType::QDate:
        // A date without time becomes midnight of that day.
        return date(v.toDate().startOfDay());
    case QMetaType::QDateTime:
        return date(v.toDateTime());
    default:
        break;
    }
    const QString s = v.toString();
    // A text is parsed as a date only if it has exactly ten characters with dashes at positions 4
    // and 7, in the form YYYY-MM-DD. Any other text, or one that fails to parse, stays text.
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) return date(d.startOfDay());
    }
    return text(s);
}

long double Value::toNumber(bool* ok) const {
    if (ok) *ok = true;
    switch (m_type) {
    case Type::Null:
        return 0;
    case Type::Number:
    case Type::Bool:
        return m_number;
    case Type::Date:
        // A date counts as its Julian day number.
        return m_date.date().toJulianDay();
    case Type::Text: {
        QString s = m_text.trimmed();
        if (s.isEmpty()) return 0;
        // For example, "1 234,5" becomes "1234.5" and then 1234.5. Text that does not parse gives
        // 0 and sets *ok to false.
        s.remove(groupSeparator).remove(' ');
        s.replace(',', '.');
        bool good = false;
        const double n = s.toDouble(&good);
        if (ok) *ok = good;
        return good ? n : 0;
    }
    }
    // The switch covers every Type; this return only satisfies the compiler.
    return 0;
}

bool Value::toBool() const {
    switch (m_type) {
    case Type::Null:
        return false;
    case Type::Number:
    case Type::Bool:
        return m_number != 0;
    case Type::Date:
        return m_date.isValid();
    case Type::Text: {
        const QString s = m_text.trimmed();
        // "true" in any case is true. Any other text is true only if it parses as a nonzero
        // number, so "false" and "abc" are both false.
        if (s.compare("true", Qt::CaseInsensitive) == 0) return true;
        bool ok = false;
        const long double n = toNumber(&ok);
        return ok && n != 0;
    }
    }
    return false;
}

QDateTime Value::toDateTime() const {
    if (m_type == Type::Date) return m_date;
    if (m_type == Type::Text) {
        const QString s = m_text.trimmed();
        // The Russian form is tried first, then ISO. A type other than Date or Text gives an
        // invalid QDateTime.
        QDate d = QDate::fromString(s, "dd.MM.yyyy");
        if (!d.isValid()) d = QDate::fromString(s, Qt::ISODate);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    return {};
}

QString Value::toText() const {
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Number:
        return plainNumber(m_number);
    case Type::Bool:
        return m_number != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Text:
        return m_text;
    case Type::Date:
        // A value at midnight is shown as the date alone.
        return m_date.time() == QTime(0, 0) ? m_date.date().toString("dd.MM.yyyy")
                                            : m_date.toString("dd.MM.yyyy hh:mm");
    }
    return {};
}

QVariant Value::toVariant() const {
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Number:
        return double(m_number);
    case Type::Bool:
        return m_number != 0;
    case Type::Text:
        return m_text;
    case Type::Date:
        return m_date;
    }
    return {};
}

QString plainNumber(long double value) {
    // Whole numbers below 1e15 go through qint64, so 1234 prints "1234" with no exponent or
    // decimals.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    // For example, 1234.5 becomes "1234.500000", then "1234.5", then "1234,5".
    QString s = QString::number(double(value), 'f', 6);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    s.replace('.', ',');
    return s;
}

QString formatNumber(const QString& format, long double value) {
    // Sections: positive;negative;zero. Zero takes the third section when it has text and the
    // first otherwise; a negative number takes the second when it has text.
    const QStringList sections = format.split(';');
    QString section = sections.value(0);
    bool negativeSection = false;
    // For example, with "0.00;;-" zero takes "-". A negative value keeps the first section because
    // the second is empty, and gets a minus sign below.
    if (value == 0 && sections.size() >= 3) {
        section = sections[2];
        if (section.isEmpty()) section = sections[0];
    } else if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        negativeSection = true;
    }

    // Split the section into the literal text around the digit pattern.
    int first = -1, last = -1;
    // A separator counts only after the pattern has begun and when a placeholder follows it. In "#
    // ##0.00 руб." the pattern is "# ##0.00" and the suffix is " руб.".
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '#' || c == '0' ||
            ((c == ',' || c == '.' || c == ' ') && first >= 0 && i + 1 < section.size() &&
             (section[i + 1] == '#' || section[i + 1] == '0'))) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return section; // a section of plain text ("0.00;;-" prints "-" for zero)

    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString pattern = section.mid(first, last - first + 1);
    const int point = pattern.indexOf('.');
    const QString intPart = point >= 0 ? pattern.left(point) : pattern;
    const QString fracPart = point >= 0 ? pattern.mid(point + 1) : QString();
    const bool grouping = intPart.contains(',') || intPart.contains(' ');
    // For example, "#,##0.0#" gives grouping, minInt 1, maxFrac 2 and minFrac 1.
    const int minInt = int(intPart.count('0'));
    const int maxFrac = int(fracPart.size());
    const int minFrac = int(fracPart.count('0'));

    long double magnitude = std::fabs(value);
    // Fractions of up to four places are rounded with roundHalfEven first; longer ones rely on
    // QString::number's rounding alone.
    if (maxFrac <= 4) magnitude = roundHalfEven(magnitude, maxFrac);
    QString digits = QString::number(double(magnitude), 'f', maxFrac);
    QString whole = digits, frac;
    if (maxFrac > 0) {
        const int dot = digits.indexOf('.');
        whole = digits.left(dot);
        frac = digits.mid(dot + 1);
        // Only optional places are trimmed: with "0.0#", 2.50 prints "2,5" and 2.00 prints "2,0".
        while (frac.size() > minFrac && frac.endsWith('0'))
            frac.chop(1);
    }
    // With no required integer digit, 0.5 in "#.##" prints ",5".
    if (whole == "0" && minInt == 0) whole.clear();
    while (whole.size() < minInt)
        whole.prepend('0');
    if (grouping) {
        QString grouped;
        for (int i = 0; i < whole.size(); ++i) {
            // Separators are placed counting from the right: 1234567 becomes "1 234 567" with
            // no-break spaces.
            if (i > 0 && (whole.size() - i) % 3 == 0) grouped += groupSeparator;
            grouped += whole[i];
        }
        whole = grouped;
    }
    QString result = whole;
    if (!frac.isEmpty()) result += ',' + frac;
    const bool isZero = magnitude == 0;
    // Whether the value is zero is judged after rounding, so -0.001 with "0.00" prints "0,00", not
    // "-0,00".
    if (value < 0 && !negativeSection && !isZero) result.prepend('-');
    return prefix + result + suffix;
}

QString formatDateTime(const QString& format, const QDateTime& value) {
    // An invalid date formats as an empty string.
    if (!value.isValid()) return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    int i = 0;
    // The lambda counts how many consecutive format characters from i match the letter c, ignoring
    // case.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        // A quoted run is copied literally; an unclosed quote takes the rest of the format.
        if (c == '\'' || c == '"') {
            const int end = format.indexOf(format[i], i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        int n = 0;
        if (c == 'd') {
            n = run('d');
            out += n >= 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
        } else if (c == 'm') {
            n = run('m');
            // mmmm or more gives the genitive name, mmm the nominative, mm two digits and m the
            // plain number. Minutes use "n" because "m" means the month.
            if (n >= 4)
                out += QString::fromUtf8(genitiveMonths[d.month() - 1]);
            else if (n == 3)
                out += QString::fromUtf8(nominativeMonths[d.month() - 1]);
            else
                out += n == 2 ? QString::asprintf("%02d", d.month()) : QString::number(d.month());
        } else if (c == 'y') {
            n = run('y');
            // One or two "y" give the year modulo 100 in two digits; three or more give the full
            // year.
            out += n <= 2 ? QString::asprintf("%02d", d.year() % 100) : QString::number(d.year());
        } else if (c == 'h') {
            n = run('h');
            out += n >= 2 ? QString::asprintf("%02d", t.hour()) : QString::number(t.hour());
        } else if (c == 'n') {
            n = run('n');
            out += n >= 2 ? QString::asprintf("%02d", t.minute()) : QString::number(t.minute());
        } else if (c == 's') {
            n = run('s');
            out += n >= 2 ? QString::asprintf("%02d", t.second()) : QString::number(t.second());
        } else {
            // Any other character is copied as it stands.
            out += format[i];
            n = 1;
        }
        i += n;
    }
    return out;
}

} // namespace zarbin::printing

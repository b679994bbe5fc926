/*
 * Reads supplier price texts into Money. Each text is first reduced to a bare number by
 * bareNumber, then shapeOf works out how its commas and points are used. decimalMarkOf and
 * decideDecimalMark report that result, and parsePrice uses it, falling back to the file's mark
 * only for a lone separator that could group thousands. A text that fails the shape check,
 * Money::parse or Money's range comes back as NotANumber.
 */
#include "core/catalogues/PriceNumbers.h"

#include "core/base/Text.h"
#include "core/catalogues/ImportTexts.h"

namespace zarbin {

namespace ti = texts::import;

namespace {

// The price without its money mark and spaces: digits, signs and separators.
QString bareNumber(const QString& text) {
    // The text is lower-cased before the currency marks are matched against its end, and only the
    // first mark that matches is chopped.
    QString s = text.trimmed().toLower();
    for (const char* mark : ti::CurrencyMarks)
        if (s.endsWith(u(mark))) {
            s.chop(u(mark).size());
            break;
        }
    QString digits;
    digits.reserve(s.size());
    // Ordinary, non-breaking, narrow non-breaking and thin spaces and apostrophes are dropped
    // wherever they stand, including the space left in front of a chopped mark.
    for (const QChar c : s)
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F) && c != QChar(0x2009) && c != '\'')
            digits += c;
    return digits;
}

// How the separators of a bare number are used.
struct Shape {
    bool valid = false;
    DecimalMark shown = DecimalMark::Unknown; // the decimal mark the number shows by itself
    QChar single;                             // the one separator of an ambiguous "1,500"
};

// Groups of thousands after the first: exactly three digits each.
bool groupsOfThree(const QString& digits, QChar grouping) {
    const QStringList groups = digits.split(grouping);
    // The first group takes one to three digits and every later one exactly three: "1.234.567"
    // passes, while "12.34" and ".500" do not.
    if (groups.front().isEmpty() || groups.front().size() > 3) return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return false;
    return true;
}

Shape shapeOf(const QString& bare) {
    QString digits = bare;
    // Only one leading sign is allowed; a second sign or any other character makes the shape
    // invalid.
    if (digits.startsWith('-') || digits.startsWith('+')) digits.remove(0, 1);
    if (digits.isEmpty()) return {};
    for (const QChar c : digits)
        if (!c.isDigit() && c != ',' && c != '.') return {};
    const qsizetype commas = digits.count(','), points = digits.count('.');
    if (commas == 0 && points == 0) return {true, DecimalMark::Unknown, {}};
    if (commas > 0 && points > 0) {
        // Both: the last one is the decimal mark, the other groups thousands.
        const bool commaLast = digits.lastIndexOf(',') > digits.lastIndexOf('.');
        const QChar decimal = commaLast ? ',' : '.';
        // With both kinds present, the decimal mark may appear once, after every grouping mark:
        // "1.234,50" gives Comma and "1,234.50" Point, while "12,34.5" fails the grouping check.
        if (digits.count(decimal) != 1) return {};
        if (!groupsOfThree(digits.section(decimal, 0, 0), commaLast ? '.' : ',')) return {};
        return {true, commaLast ? DecimalMark::Comma : DecimalMark::Point, {}};
    }
    const QChar separator = commas > 0 ? ',' : '.';
    const DecimalMark asDecimal = commas > 0 ? DecimalMark::Comma : DecimalMark::Point;
    const DecimalMark asGrouping = commas > 0 ? DecimalMark::Point : DecimalMark::Comma;
    // For example, "1.234.567" has points only as thousands, so its decimal mark is Comma.
    if (digits.count(separator) > 1) // only thousands can repeat
        return groupsOfThree(digits, separator) ? Shape{true, asGrouping, {}} : Shape{};
    const QString whole = digits.section(separator, 0, 0), fraction = digits.section(separator, 1);
    // A trailing separator with nothing after it, as in "12,", is not a price.
    if (fraction.isEmpty()) return {};
    // A lone separator is ambiguous only when it could group thousands: three digits after it and
    // one to three before, not led by zero. "1,500" is ambiguous, while "0,500", "1234,500" and
    // "12,5" take the separator as decimal.
    const bool couldGroup = fraction.size() == 3 && !whole.isEmpty() && whole.size() <= 3 && whole[0] != '0';
    return couldGroup ? Shape{true, DecimalMark::Unknown, separator} : Shape{true, asDecimal, {}};
}

} // namespace

DecimalMark decimalMarkOf(const QString& text) {
    return shapeOf(bareNumber(text)).shown;
}

DecimalMark decideDecimalMark(const QStringList& texts) {
    bool comma = false, point = false;
    for (const QString& text : texts) {
        const DecimalMark mark = decimalMarkOf(text);
        comma = comma || mark == DecimalMark::Comma;
        point = point || mark == DecimalMark::Point;
    }
    // Prices that show no mark are ignored, and one comma price with one point price in the same
    // list cancel out to Unknown.
    return comma == point ? DecimalMark::Unknown : comma ? DecimalMark::Comma : DecimalMark::Point;
}

ParsedPrice parsePrice(const QString& text, DecimalMark fileMark) {
    QString bare = bareNumber(text);
    const Shape shape = shapeOf(bare);
    if (!shape.valid) return {};
    DecimalMark mark = shape.shown;
    // Only the ambiguous lone separator takes the file's mark; a number that shows its own mark
    // keeps it whatever the file says. With fileMark Point, "1,500" becomes 1500; with Comma it
    // becomes 1.5.
    if (!shape.single.isNull()) {
        if (fileMark == DecimalMark::Unknown) return {ParsedPrice::Ambiguous, {}};
        mark = fileMark;
    }
    // Thousands separators out, the decimal mark as a point.
    if (mark == DecimalMark::Comma)
        bare.remove('.').replace(',', '.');
    else
        bare.remove(',');
    bool ok = false;
    // A value beyond Money's range is reported as NotANumber, the same as a text Money::parse
    // rejects.
    try {
        const Money value = Money::parse(bare, &ok);
        if (ok) return {ParsedPrice::Read, value};
    } catch (const MoneyRangeError&) {
    }
    return {};
}

std::optional<Money> parsePriceText(const QString& text, DecimalMark fileMark) {
    const ParsedPrice price = parsePrice(text, fileMark);
    if (price.status == ParsedPrice::Read) return price.value;
    return std::nullopt;
}

} // namespace zarbin

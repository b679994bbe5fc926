#include "core/catalogues/PriceColumns.h"

#include "core/base/Text.h"
#include "core/catalogues/ImportTexts.h"

namespace zarbin {

namespace ti = texts::import;

namespace {

constexpr int HeaderSearchRows = 20;

template <size_t N> bool startsWithAny(const QString& cell, const char* const (&words)[N]) {
    for (const char* word : words)
        if (cell.startsWith(u(word))) return true;
    return false;
}

} // namespace

std::optional<PriceColumns> columnsFromHeader(const QStringList& cells) {
    PriceColumns columns;
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells[i].simplified().toLower();
        if (cell.isEmpty()) continue;
        int* slot = nullptr;
        if (startsWithAny(cell, ti::TypeHeadings))
            slot = &columns.type;
        else if (startsWithAny(cell, ti::NameHeadings))
            slot = &columns.name;
        else if (startsWithAny(cell, ti::UnitHeadings))
            slot = &columns.unit;
        else if (startsWithAny(cell, ti::BasePriceHeadings) ||
                 (startsWithAny(cell, ti::PriceHeadings) &&
                  startsWithAny(cell.section(' ', 1), ti::BasePriceHeadings)))
            slot = &columns.basePrice;
        else if (startsWithAny(cell, ti::PriceHeadings))
            slot = &columns.price;
        else if (startsWithAny(cell, ti::CodeHeadings))
            slot = &columns.code;
        if (slot && *slot < 0) *slot = i; // the first column of a heading wins
    }
    if (columns.name < 0) return std::nullopt;
    return columns;
}

int detectHeaderRow(const std::vector<SourceRow>& rows) {
    for (int i = 0; i < int(rows.size()) && i < HeaderSearchRows; ++i) {
        const auto columns = columnsFromHeader(rows[size_t(i)].cells);
        if (columns && (columns->price >= 0 || columns->code >= 0 || columns->unit >= 0)) return i;
    }
    return -1;
}

std::optional<PriceColumns> parseColumnMap(const QString& text) {
    PriceColumns columns;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const QString field = part.section('=', 0, 0).trimmed().toLower();
        bool numeric = false;
        const int column = part.section('=', 1).trimmed().toInt(&numeric) - 1;
        if (!numeric || column < 0 || !part.contains('=')) return std::nullopt;
        int* slot = field == "code"     ? &columns.code
                    : field == "name"   ? &columns.name
                    : field == "unit"   ? &columns.unit
                    : field == "price"  ? &columns.price
                    : field == "bprice" ? &columns.basePrice
                    : field == "type"   ? &columns.type
                                        : nullptr;
        if (!slot) return std::nullopt;
        *slot = column;
    }
    return columns;
}

std::optional<Money> parsePriceText(const QString& text) {
    QString s = text.trimmed().toLower();
    for (const char* mark : ti::CurrencyMarks)
        if (s.endsWith(u(mark))) {
            s.chop(u(mark).size());
            break;
        }
    QString digits;
    digits.reserve(s.size());
    for (const QChar c : s)
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F) && c != QChar(0x2009) && c != '\'')
            digits += c;
    if (digits.isEmpty()) return std::nullopt;
    // Both separators: the last one is the decimal one, the other groups thousands.
    const qsizetype comma = digits.lastIndexOf(','), point = digits.lastIndexOf('.');
    if (comma >= 0 && point >= 0) {
        const QChar grouping = comma > point ? '.' : ',';
        const QString whole = digits.left(std::max(comma, point)).remove(grouping);
        digits = whole + digits.mid(std::max(comma, point));
    }
    bool ok = false;
    try {
        const Money value = Money::parse(digits, &ok);
        if (ok) return value;
    } catch (const MoneyRangeError&) {
    }
    return std::nullopt;
}

} // namespace zarbin

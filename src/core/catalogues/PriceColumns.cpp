/*
 * Works out which spreadsheet column holds each price-list field, either from a header row or from
 * a typed map, and describes the choice for the import report. columnsFromHeader sorts heading
 * cells through the word-matching helpers. detectHeaderRow runs it on the first rows until one
 * qualifies. parseColumnMap reads "field=number" pairs instead. describeColumns turns either
 * result back into text, using the header's headings when there are any.
 */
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

// A whole word at the start: "тип работ" and "тип" are a type, "типоразмер" is not.
template <size_t N> bool startsWithWord(const QString& cell, const char* const (&words)[N]) {
    for (const char* word : words) {
        const QString w = u(word);
        if (cell.startsWith(w) && (cell.size() == w.size() || !cell[w.size()].isLetter())) return true;
    }
    return false;
}

// "Цена", "Цена с НДС", "Стоимость, руб.", and "Розничная цена": a price word anywhere.
bool namesAPrice(const QString& cell) {
    if (startsWithAny(cell, ti::PriceHeadings)) return true;
    // Otherwise the stem counts wherever it starts a word, at position 0 or after a non-letter; a
    // stem inside a longer word is ignored.
    const QString stem = u(ti::PriceWordStem);
    for (qsizetype at = cell.indexOf(stem); at >= 0; at = cell.indexOf(stem, at + 1))
        if (at == 0 || !cell[at - 1].isLetter()) return true;
    return false;
}

// A base price is a cell that starts with a base-price heading, or a price heading whose remaining
// words, from the second space-separated word on, start with one.
bool namesABasePrice(const QString& cell) {
    return startsWithAny(cell, ti::BasePriceHeadings) ||
           (startsWithAny(cell, ti::PriceHeadings) &&
            startsWithAny(cell.section(' ', 1), ti::BasePriceHeadings));
}

bool withoutVat(const QString& cell) {
    return cell.contains(u(ti::WithoutVatWords));
}

} // namespace

std::optional<PriceColumns> columnsFromHeader(const QStringList& cells) {
    PriceColumns columns;
    std::vector<int> prices;
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells[i].simplified().toLower();
        if (cell.isEmpty()) continue;
        int* slot = nullptr;
        // The tests run in this order and the first match decides, so a base-price heading is
        // never also collected as a plain price.
        if (startsWithWord(cell, ti::TypeHeadings))
            slot = &columns.type;
        else if (startsWithAny(cell, ti::NameHeadings))
            slot = &columns.name;
        else if (startsWithAny(cell, ti::UnitHeadings))
            slot = &columns.unit;
        else if (namesABasePrice(cell))
            slot = &columns.basePrice;
        else if (namesAPrice(cell))
            prices.push_back(i);
        else if (startsWithAny(cell, ti::CodeHeadings))
            slot = &columns.code;
        if (slot && *slot < 0) *slot = i; // the first column of a heading wins
    }
    // Without a name column the row is not a header, whatever price or code columns it names.
    if (columns.name < 0) return std::nullopt;
    // Example: price headings in columns 3 and 5, with column 5 marked without VAT, give price 5
    // and otherPrices {3}; if neither is marked, price is 3 and otherPrices is {5}.
    if (!prices.empty()) {
        columns.price = prices.front();
        for (const int i : prices)
            if (withoutVat(cells[i].simplified().toLower())) {
                columns.price = i;
                break;
            }
        for (const int i : prices)
            if (i != columns.price) columns.otherPrices.push_back(i);
    }
    return columns;
}

int detectHeaderRow(const std::vector<SourceRow>& rows) {
    // A row that names only a name column is passed over, and so is any row after index 19.
    for (int i = 0; i < int(rows.size()) && i < HeaderSearchRows; ++i) {
        const auto columns = columnsFromHeader(rows[size_t(i)].texts());
        if (columns && (columns->price >= 0 || columns->code >= 0 || columns->unit >= 0)) return i;
    }
    return -1;
}

std::optional<PriceColumns> parseColumnMap(const QString& text) {
    PriceColumns columns;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const QString field = part.section('=', 0, 0).trimmed().toLower();
        bool numeric = false;
        // Numbers are 1-based: "price=4" gives column 3, while "price=0" gives -1 and makes the
        // whole map fail.
        const int column = part.section('=', 1).trimmed().toInt(&numeric) - 1;
        if (!numeric || column < 0 || column >= MaxSheetColumns || !part.contains('=')) return std::nullopt;
        // An unknown field fails the map, and a field given twice keeps its last column. No field
        // is required here; importPriceList checks for name and price.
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

QStringList describeColumns(const PriceColumns& columns, const QStringList& header) {
    // Column index 4 prints as number 5, with its heading only when the header row reaches that
    // column and the heading is not blank.
    const auto column = [&header](int i) {
        const QString heading = i < header.size() ? header[i].simplified() : QString();
        return heading.isEmpty() ? ti::ColumnNumber.arg(i + 1)
                                 : ti::ColumnWithHeading.arg(i + 1).arg(heading);
    };
    const std::pair<const QString*, int> fields[] = {
        {&ti::CodeField, columns.code},           {&ti::NameField, columns.name},
        {&ti::UnitField, columns.unit},           {&ti::PriceField, columns.price},
        {&ti::BasePriceField, columns.basePrice}, {&ti::TypeField, columns.type}};
    QStringList used;
    for (const auto& [field, index] : fields)
        if (index >= 0) used << ti::FieldColumn.arg(*field, column(index));
    QStringList lines{ti::ColumnsUsed.arg(used.join("; "))};
    if (!columns.otherPrices.empty()) {
        QStringList others;
        for (const int i : columns.otherPrices)
            others << column(i);
        lines << ti::PriceColumnChosen.arg(column(columns.price), others.join(", "));
    }
    return lines;
}

} // namespace zarbin

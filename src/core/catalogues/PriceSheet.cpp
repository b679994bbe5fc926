/*
 * Holds the row, budget and sheet helpers shared by the price list readers. SourceRow keeps its
 * cells sorted by column so that cell and set can binary-search them. ReadBudget adds up held and
 * unpacked bytes and throws once either total passes its limit. chooseSheet and numberCellText
 * turn a user's sheet request and a stored number into what the import uses.
 */
#include "core/catalogues/PriceSheet.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"

#include <algorithm>
#include <cmath>

namespace zarbin {

namespace ti = texts::import;

namespace {

// This is the comparator for std::lower_bound against a bare column number, and it relies on cells
// staying in ascending column order.
bool byColumn(const SourceCell& cell, int column) {
    return cell.column < column;
}

} // namespace

const SourceCell* SourceRow::cell(int column) const {
    const auto it = std::lower_bound(cells.begin(), cells.end(), column, byColumn);
    return it != cells.end() && it->column == column ? &*it : nullptr;
}

QString SourceRow::text(int column) const {
    const SourceCell* found = cell(column);
    return found ? found->text : QString();
}

int SourceRow::width() const {
    return cells.empty() ? 0 : cells.back().column + 1;
}

// Gaps are padded with empty strings: cells at columns 0 and 3 give four entries, the middle two
// empty.
QStringList SourceRow::texts() const {
    QStringList out;
    for (const SourceCell& c : cells) {
        while (out.size() < c.column)
            out << QString();
        out << c.text;
    }
    return out;
}

void SourceRow::set(int column, const QString& text, CellKind kind) {
    const auto it = std::lower_bound(cells.begin(), cells.end(), column, byColumn);
    const bool there = it != cells.end() && it->column == column;
    // A whitespace-only text deletes any cell already there instead of storing it, so cells holds
    // only non-blank values. Inserting at the lower_bound position keeps the order.
    if (text.trimmed().isEmpty()) {
        if (there) cells.erase(it);
    } else if (there) {
        *it = SourceCell{column, text, kind};
    } else {
        cells.insert(it, SourceCell{column, text, kind});
    }
}

void ReadBudget::hold(qint64 bytes) {
    // The totals only grow, and the check runs after adding, so the piece that crosses the limit
    // is the one that throws.
    m_held += bytes;
    if (m_held > m_limits.heldBytes) refuse();
}

void ReadBudget::unpack(qint64 bytes) {
    m_unpacked += bytes;
    if (m_unpacked > m_limits.unpackedBytes) refuse();
}

void ReadBudget::refuse() const {
    // The limit is shown in megabytes: heldBytes shifted right by 20, which is 256 for the
    // default.
    throw Error(ti::TooLarge.arg(m_path).arg(m_limits.heldBytes >> 20));
}

int chooseSheet(const QStringList& names, const QString& wanted) {
    const QString name = wanted.trimmed();
    // An exact name, ignoring case, wins over a number, so a sheet named "2" is chosen before the
    // second sheet.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    bool numeric = false;
    const int number = name.isEmpty() ? 1 : name.toInt(&numeric);
    // A number outside 1 to the sheet count, a non-numeric name, or a workbook with no sheets
    // gives -1.
    if ((name.isEmpty() || numeric) && number >= 1 && number <= names.size()) return number - 1;
    return -1;
}

QString numberCellText(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    // Fifteen significant digits: what a spreadsheet shows, without the binary fraction's tail.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains('e')) return text;
    // Exponent forms fall back to six fixed decimals, with trailing zeros and the point trimmed:
    // 1e20 becomes "100000000000000000000", and 1e-7 trims down to "0".
    text = QString::number(value, 'f', 6);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text;
}

QString numberCellText(const QString& stored) {
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok ? numberCellText(value) : stored;
}

} // namespace zarbin

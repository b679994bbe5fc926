#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zarbin {

// What a cell of a supplier's file holds, as the file types it: a date or a yes/no cell is never
// read as a price, whatever its text looks like.
enum class CellKind { Text, Number, Date, Boolean };

struct SourceCell {
    int column = 0; // from 0
    QString text;   // a number as "1234.5", a date as "31.12.2024"
    CellKind kind = CellKind::Text;
};

// One row of a supplier's price list: its non-empty cells, with the line (CSV) or row (sheets)
// number the user sees in the file, so a skipped row can be named. Empty cells are not kept: a
// row with one value in column XFD holds one cell.
struct SourceRow {
    int line = 0;
    std::vector<SourceCell> cells; // by column, ascending
    QString problem;               // why the row cannot be taken though the file was read; empty: none

    const SourceCell* cell(int column) const;
    QString text(int column) const; // "" for an empty cell
    int width() const;              // the last column with a value, plus one
    QStringList texts() const;      // the columns up to width(), empty ones as ""
    bool isBlank() const { return cells.empty(); }
    // Puts a value at `column`, replacing one there; a blank text leaves the cell empty.
    void set(int column, const QString& text, CellKind kind = CellKind::Text);
};

// The largest sheet the spreadsheet formats allow: columns A to XFD, 1,048,576 rows.
constexpr int MaxSheetColumns = 16384;
constexpr int MaxSheetRows = 1048576;

// What reading one price list may cost at most. A file past it is refused as soon as it gets
// there, not after it has been read: a small damaged or hostile file cannot take the memory.
struct ReadLimits {
    qint64 heldBytes = qint64(256) << 20;   // the text and cells kept for the import
    qint64 unpackedBytes = qint64(1) << 30; // the XML unpacked from a workbook
};

// The memory a reading has taken against its limit. Throws Error with the file's name once past it.
class ReadBudget {
public:
    ReadBudget(const QString& path, const ReadLimits& limits) : m_path(path), m_limits(limits) {}
    void holdText(const QString& text) { hold(qint64(text.size()) * 2 + CellOverhead); }
    void hold(qint64 bytes);
    void unpack(qint64 bytes);
    // Refuses a single piece of markup (a text, a tag) longer than any a spreadsheet writes.
    void pending(qint64 bytes) const {
        if (bytes > MaxPendingBytes) refuse();
    }
    const ReadLimits& limits() const { return m_limits; }
    const QString& path() const { return m_path; }
    [[noreturn]] void refuse() const;

    // What a kept cell or row costs beyond its characters: the string and vector headers.
    static constexpr qint64 CellOverhead = 48;
    // A cell holds 32,767 characters at most; no tag or text of a sheet comes near this.
    static constexpr qint64 MaxPendingBytes = qint64(16) << 20;

private:
    QString m_path;
    ReadLimits m_limits;
    qint64 m_held = 0;
    qint64 m_unpacked = 0;
};

// The sheet a user asked for among a workbook's: by name (in any letter case) or by its number from
// 1; an empty request is the first sheet. -1 when there is no such sheet.
int chooseSheet(const QStringList& names, const QString& wanted);

// A spreadsheet's number as a price field shows it: "1234.5", "0.3", never "1.2345E3" or
// "0.30000000000000004".
QString numberCellText(double value);
// A stored number's text ("1.2345E3") the same way; the text itself when it is not a number.
QString numberCellText(const QString& stored);

} // namespace zarbin

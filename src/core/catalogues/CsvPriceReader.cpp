#include "core/catalogues/CsvPriceReader.h"

#include "core/base/Error.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/PriceColumns.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>

namespace zarbin {

namespace ti = texts::import;

namespace {

// How many quotes left open to the end of the file are read past before the file is refused:
// each costs a further pass over the rest of it.
constexpr int MaxUnclosedQuotes = 10;
// The lines the delimiter is decided on.
constexpr int DelimiterSampleLines = 200;
constexpr qsizetype DelimiterSampleChars = qsizetype(1) << 20;

// Whether bytes are well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or
// code points past U+10FFFF.
bool isUtf8(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > size || p[i + 1] < low || p[i + 1] > high) return false;
        for (int k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

// The lines of bytes as the CSV reader counts them: "\n", "\r\n" and a lone "\r" end a line.
template <typename Visit> void forEachLine(const QByteArray& bytes, Visit visit) {
    qsizetype start = 0;
    int line = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') continue;
        qsizetype end = i;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        visit(line++, start, end, i + 1);
        start = i + 1;
    }
    visit(line, start, bytes.size(), bytes.size());
}

bool hasHighBytes(const char* data, qsizetype size) {
    return std::any_of(data, data + size, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

enum class Utf16 { None, LittleEndian, BigEndian };

// UTF-16 without a byte-order mark: the high byte of each character of Latin and Cyrillic text
// is 0x00 or 0x04, bytes that 8-bit text hardly ever holds.
Utf16 sniffUtf16(const QByteArray& bytes) {
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 4096) / 2;
    if (pairs < 2) return Utf16::None;
    const auto high = [](char c) { return c == 0x00 || c == 0x04; };
    qsizetype evenHigh = 0, oddHigh = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenHigh += high(bytes[2 * i]);
        oddHigh += high(bytes[2 * i + 1]);
    }
    if (oddHigh * 10 >= pairs * 8 && evenHigh * 10 < pairs * 2) return Utf16::LittleEndian;
    if (evenHigh * 10 >= pairs * 8 && oddHigh * 10 < pairs * 2) return Utf16::BigEndian;
    return Utf16::None;
}

DecodedText decodeUtf16(const QByteArray& bytes, Utf16 order) {
    QStringDecoder decoder(order == Utf16::LittleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    DecodedText out{decoder.decode(bytes), {}};
    if (!decoder.hasError() && bytes.size() % 2 == 0) return out;
    // The lines holding what could not be decoded (unpaired surrogates, a cut last character).
    int line = 1;
    bool marked = false;
    for (qsizetype i = 0; i < out.text.size(); ++i) {
        const QChar c = out.text[i];
        if (c == QChar::ReplacementCharacter && !marked) {
            out.badLines.push_back(line);
            marked = true;
        }
        if (c == '\n' || (c == '\r' && !(i + 1 < out.text.size() && out.text[i + 1] == '\n'))) {
            ++line;
            marked = false;
        }
    }
    if (bytes.size() % 2 != 0 && (out.badLines.empty() || out.badLines.back() != line))
        out.badLines.push_back(line);
    return out;
}

DecodedText decodeUtf8(const QByteArray& bytes) {
    DecodedText out;
    forEachLine(bytes, [&](int line, qsizetype start, qsizetype end, qsizetype) {
        if (!isUtf8(bytes.constData() + start, end - start)) out.badLines.push_back(line);
    });
    out.text = QString::fromUtf8(bytes); // a bad line keeps what it has, with replacement marks
    return out;
}

DecodedText decodeEightBit(const QByteArray& bytes) {
    int utf8Lines = 0, otherLines = 0;
    forEachLine(bytes, [&](int, qsizetype start, qsizetype end, qsizetype) {
        const char* data = bytes.constData() + start;
        if (!hasHighBytes(data, end - start)) return;
        ++(isUtf8(data, end - start) ? utf8Lines : otherLines);
    });
    // Text in Windows-1251 hardly ever happens to be valid UTF-8, so one damaged line does not
    // turn a UTF-8 file into Windows-1251.
    if (utf8Lines >= otherLines) return decodeUtf8(bytes);
    QStringDecoder cp1251("windows-1251");
    if (!cp1251.isValid()) throw Error(ti::NoWindows1251);
    DecodedText out{cp1251.decode(bytes), {}};
    // 0x98 is the one byte Windows-1251 leaves undefined.
    forEachLine(bytes, [&](int line, qsizetype start, qsizetype end, qsizetype) {
        if (std::find(bytes.constData() + start, bytes.constData() + end, '\x98') != bytes.constData() + end)
            out.badLines.push_back(line);
    });
    return out;
}

class CsvParser {
public:
    CsvParser(const QString& text, QChar delimiter, ReadBudget* budget)
        : m_text(text), m_delimiter(delimiter), m_budget(budget) {}

    std::vector<SourceRow> run() {
        qsizetype i = 0;
        int unclosed = 0;
        while (true) {
            i = scan(i);
            if (!m_quoted) break;
            // A quote left open to the end: its line becomes a row of its own, marked, and the
            // reading goes on after that line.
            if (++unclosed > MaxUnclosedQuotes) throw Error(ti::UnclosedQuotes.arg(m_quoteLine));
            qsizetype lineEnd = m_quoteAt;
            while (lineEnd < m_text.size() && m_text[lineEnd] != '\n' && m_text[lineEnd] != '\r')
                ++lineEnd;
            m_quoted = m_cellWasQuoted = false;
            m_cell = m_text.mid(m_quoteAt, lineEnd - m_quoteAt);
            m_line = m_quoteLine;
            m_row.problem = ti::UnclosedQuote;
            i = lineEnd;
        }
        if (!m_cell.isEmpty() || !m_row.cells.empty() || m_column > 0 || m_cellWasQuoted) endRow();
        return std::move(m_rows);
    }

private:
    // Reads from `i` to the end of the text; m_quoted is left set when a quote was never closed.
    qsizetype scan(qsizetype i) {
        const qsizetype size = m_text.size();
        for (; i < size; ++i) {
            const QChar c = m_text[i];
            if (m_quoted) {
                if (c == '"' && i + 1 < size && m_text[i + 1] == '"') {
                    m_cell += '"';
                    ++i;
                } else if (c == '"') {
                    m_quoted = false;
                } else {
                    if (c == '\n' || (c == '\r' && !(i + 1 < size && m_text[i + 1] == '\n'))) ++m_line;
                    m_cell += c;
                }
            } else if (c == '"' && m_cell.trimmed().isEmpty()) {
                m_quoted = m_cellWasQuoted = true;
                m_quoteAt = i;
                m_quoteLine = m_line;
                m_cell.clear();
            } else if (c == m_delimiter) {
                endCell();
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && i + 1 < size && m_text[i + 1] == '\n') ++i;
                ++m_line;
                endRow();
            } else {
                m_cell += c;
            }
        }
        return i;
    }

    void endCell() {
        const QString text = m_cellWasQuoted ? m_cell : m_cell.trimmed();
        if (!text.trimmed().isEmpty()) {
            if (m_budget) m_budget->holdText(text);
            m_row.cells.push_back({m_column, text, CellKind::Text});
        }
        ++m_column;
        m_cell.clear();
        m_cellWasQuoted = false;
    }

    void endRow() {
        endCell();
        if (m_budget) m_budget->hold(ReadBudget::CellOverhead);
        m_rows.push_back(std::move(m_row));
        m_row = SourceRow{m_line, {}, {}};
        m_column = 0;
    }

    const QString& m_text;
    const QChar m_delimiter;
    ReadBudget* m_budget;
    std::vector<SourceRow> m_rows;
    SourceRow m_row{1, {}, {}};
    QString m_cell;
    int m_column = 0;
    int m_line = 1;
    bool m_quoted = false, m_cellWasQuoted = false;
    qsizetype m_quoteAt = 0;
    int m_quoteLine = 0;
};

// Lines split into the same number of fields by `delimiter` (outside quotes): how many lines
// share the most common count above one field.
int consistentLines(const QString& sample, QChar delimiter) {
    QHash<int, int> linesWithCount;
    int count = 0;
    bool quoted = false;
    for (qsizetype i = 0; i <= sample.size(); ++i) {
        const QChar c = i < sample.size() ? sample[i] : QChar('\n');
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') {
            if (count > 0) ++linesWithCount[count];
            count = 0;
        } else if (c == delimiter) {
            ++count;
        }
    }
    int best = 0;
    for (const int lines : linesWithCount)
        best = std::max(best, lines);
    return best;
}

// A header row under `delimiter` and how many rows below it read as its table.
int headerScore(const QString& sample, QChar delimiter) {
    const std::vector<SourceRow> rows = parseCsv(sample, delimiter);
    const int header = detectHeaderRow(rows);
    if (header < 0) return 0;
    const int width = rows[size_t(header)].width();
    int score = 1;
    for (size_t i = size_t(header) + 1; i < rows.size(); ++i)
        if (rows[i].width() >= 2 && rows[i].width() <= width) ++score;
    return score;
}

} // namespace

DecodedText decodePriceText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return decodeUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) return decodeUtf16(bytes.mid(2), Utf16::LittleEndian);
    if (bytes.startsWith("\xFE\xFF")) return decodeUtf16(bytes.mid(2), Utf16::BigEndian);
    if (const Utf16 order = sniffUtf16(bytes); order != Utf16::None) return decodeUtf16(bytes, order);
    return decodeEightBit(bytes);
}

bool isUtf16Text(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || sniffUtf16(bytes) != Utf16::None;
}

QChar detectDelimiter(const QString& text) {
    qsizetype end = -1;
    for (int line = 0; line < DelimiterSampleLines; ++line) {
        const qsizetype next = text.indexOf('\n', end + 1);
        if (next < 0) {
            end = text.size();
            break;
        }
        end = next;
    }
    const QString sample = text.left(std::min(end, DelimiterSampleChars));
    // In order of preference when the evidence is even.
    const std::array<QChar, 3> candidates{QChar(';'), QChar('\t'), QChar(',')};
    QChar best = candidates[0];
    std::pair<int, int> bestScore{-1, -1};
    for (const QChar candidate : candidates) {
        const std::pair<int, int> score{headerScore(sample, candidate), consistentLines(sample, candidate)};
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

std::vector<SourceRow> parseCsv(const QString& text, QChar delimiter, ReadBudget* budget) {
    return CsvParser(text, delimiter, budget).run();
}

std::vector<SourceRow> readCsv(const QByteArray& bytes, QChar delimiter, ReadBudget& budget) {
    const DecodedText decoded = decodePriceText(bytes);
    std::vector<SourceRow> rows =
        parseCsv(decoded.text, delimiter.isNull() ? detectDelimiter(decoded.text) : delimiter, &budget);
    // A row spans the lines up to the next row's first.
    auto bad = decoded.badLines.begin();
    for (size_t i = 0; i < rows.size() && bad != decoded.badLines.end(); ++i) {
        const int next = i + 1 < rows.size() ? rows[i + 1].line : std::numeric_limits<int>::max();
        while (bad != decoded.badLines.end() && *bad < rows[i].line)
            ++bad;
        if (bad != decoded.badLines.end() && *bad < next && rows[i].problem.isEmpty())
            rows[i].problem = ti::BadEncodingLine;
    }
    return rows;
}

} // namespace zarbin

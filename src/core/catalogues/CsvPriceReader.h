#pragma once

#include "core/catalogues/PriceSheet.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zarbin {

// Text of a CSV file, with the lines that are in no encoding the file can be read in.
struct DecodedText {
    QString text;
    std::vector<int> badLines; // from 1, ascending
};

// CSV bytes as text. A byte-order mark decides (UTF-8, UTF-16); UTF-16 without one is recognised
// by its zero bytes. Otherwise the file is UTF-8 when most of its lines with letters beyond ASCII
// are UTF-8, and Windows-1251 (what Russian spreadsheets save as "CSV") when most are not; a line
// that is not in the file's encoding is listed, not guessed at.
DecodedText decodePriceText(const QByteArray& bytes);

// Whether bytes (the start of a file will do) are UTF-16 text, with or without a byte-order mark.
bool isUtf16Text(const QByteArray& bytes);

// The delimiter (";", tab or ",") under which a header row and the rows below it read as a table;
// without a header, the one that splits most lines into the same number of fields.
QChar detectDelimiter(const QString& text);

// Rows of CSV text; quoted fields may hold delimiters, doubled quotes and line breaks. A quote
// left open to the end of the file spoils only its own line: that row is marked and the lines
// after it are read as if it were not there. Kept text is charged to `budget` when given.
std::vector<SourceRow> parseCsv(const QString& text, QChar delimiter, ReadBudget* budget = nullptr);

// A whole CSV file: decoded, its delimiter detected unless given (a null QChar: detect), the rows
// that hold a line in no encoding marked with that problem.
std::vector<SourceRow> readCsv(const QByteArray& bytes, QChar delimiter, ReadBudget& budget);

} // namespace zarbin

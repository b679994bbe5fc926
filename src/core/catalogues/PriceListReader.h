#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarbin {

// One row of a supplier's price list as its cells, with the line (CSV) or row (XLSX) number the
// user sees in the file, so a skipped row can be named.
struct SourceRow {
    int line = 0;
    QStringList cells;
};

// CSV bytes as text: UTF-8 with or without its byte-order mark, otherwise Windows-1251 (what
// Russian spreadsheets save as "CSV").
QString decodePriceText(const QByteArray& bytes);
// The delimiter used by most lines of the first ones: ";", "," or tab (outside quotes).
QChar detectDelimiter(const QString& text);
// Rows of CSV text; quoted fields may hold delimiters, doubled quotes and line breaks.
std::vector<SourceRow> parseCsv(const QString& text, QChar delimiter);

// The sheet names of an XLSX workbook, in the workbook's order. Throws Error.
QStringList xlsxSheetNames(const QString& path);
// The cells of one sheet, chosen by name or by its number from 1; empty: the first sheet.
// Throws Error for a file that is not a workbook or a sheet that is not in it.
std::vector<SourceRow> readXlsx(const QString& path, const QString& sheet = {});

// A price list by its extension: ".xlsx" as a workbook, anything else as CSV. Throws Error.
std::vector<SourceRow> readPriceList(const QString& path, const QString& sheet = {});

} // namespace zarbin

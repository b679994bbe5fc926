#pragma once

#include "core/catalogues/PriceSheet.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zarbin {

// The formats a supplier's price list is read from, told by the file's content, not its name.
enum class PriceListFormat { Csv, Xlsx, Ods, Xls };

struct PriceListOptions {
    QString sheet;   // a workbook's sheet by name or number from 1; empty: the first
    QChar delimiter; // a CSV file's ";", "," or tab; null: detected from its header and rows
    ReadLimits limits;
};

// The format of the file at `path`. Throws Error for a file that cannot be opened, a workbook
// whose content is not one, and any other binary file ("сохраните файл как XLSX, ODS или CSV").
PriceListFormat priceListFormat(const QString& path);
// The sheet names of a workbook, in order; empty for CSV. Throws Error.
QStringList priceListSheets(const QString& path, const ReadLimits& limits = {});
// The rows of a price list in any of the formats, within the limits. Throws Error.
std::vector<SourceRow> readPriceList(const QString& path, const PriceListOptions& options = {});

} // namespace zarbin

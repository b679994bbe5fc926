#pragma once

#include "core/catalogues/PriceSheet.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zarbin {

class ZipArchive;

// The sheet names of an XLSX workbook, in the workbook's order. Throws Error.
QStringList xlsxSheetNames(const ZipArchive& book, ReadBudget& budget);
// The cells of one sheet (see chooseSheet). Shared strings and the sheet are read as they unpack;
// a cell reference beyond XFD1048576 makes the workbook damaged. Throws Error.
std::vector<SourceRow> readXlsx(const ZipArchive& book, const QString& sheet, ReadBudget& budget);

} // namespace zarbin

#pragma once

#include "core/catalogues/PriceSheet.h"

#include <QStringList>

#include <vector>

namespace zarbin {

// The sheet names of an Excel 97–2003 workbook (read with FreeXL). Throws Error.
QStringList xlsSheetNames(const QString& path, ReadBudget& budget);
// The cells of one sheet (see chooseSheet). Throws Error.
std::vector<SourceRow> readXls(const QString& path, const QString& sheet, ReadBudget& budget);

} // namespace zarbin

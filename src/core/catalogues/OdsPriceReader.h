#pragma once

#include "core/catalogues/PriceSheet.h"

#include <QStringList>

#include <vector>

namespace zarbin {

class ZipArchive;

// The sheet names of an OpenDocument spreadsheet, in order. Throws Error.
QStringList odsSheetNames(const ZipArchive& book, ReadBudget& budget);
// The cells of one sheet (see chooseSheet). Repeated empty rows and cells (LibreOffice writes
// counts near a million) only move the position on; repeated values are laid out, and a value
// beyond XFD1048576 makes the file damaged. Throws Error.
std::vector<SourceRow> readOds(const ZipArchive& book, const QString& sheet, ReadBudget& budget);

} // namespace zarbin

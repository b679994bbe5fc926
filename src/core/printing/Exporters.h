#pragma once

#include "core/printing/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace zarbin::printing {

// Exports made from the rendered bands: each band row becomes a row, its objects the cells in the
// order of their x positions.
QByteArray exportHtml(const PreparedReport& report, const QString& title);
// CSV with ";" between cells, UTF-8 with a BOM. The cells of a table's bands go into the columns of
// the data band they belong under, so a section's total stands under the lines' costs.
QByteArray exportCsv(const PreparedReport& report);
QByteArray exportText(const PreparedReport& report); // plain text, cells at their x positions
// XLSX through libxlsxwriter: columns between the objects' edges, rows from their tops with the
// heights of the laid-out bands, each value spanning its object's width; the template's paper,
// orientation and margins, one page wide. Throws Error.
void exportXlsx(const PreparedReport& report, const QString& path, const QString& sheetName);
// OpenDocument text (the package's bytes; empty when it cannot be made): bands of stacked texts as
// paragraphs, bands of cells side by side as tables whose columns come from the objects' edges.
QByteArray exportOdt(const PreparedReport& report, const QString& title);

// Writes `path` by its extension (.pdf .png .html .htm .csv .txt .xlsx .odt); returns the files written.
// Throws Error for an unknown extension or a file that cannot be written.
QStringList exportByExtension(const PreparedReport& report, const QString& path, const QString& title);

} // namespace zarbin::printing

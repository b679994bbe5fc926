/*
 * Widens a grid column so that its bold footer texts fit, measuring each text with a bold copy of
 * the grid's font plus 16 pixels of padding; it never narrows the column.
 */
#include "ui/estimates/FooterWidth.h"

#include "ui/common/DataGrid.h"

#include <QFontMetrics>

#include <algorithm>

namespace zarbin {

void widenForFooter(DataGrid& grid, const QString& field, const std::vector<QString>& texts) {
    QFont bold = grid.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int needed = 0;
    for (const QString& text : texts)
        needed = std::max(needed, metrics.horizontalAdvance(text) + 16); // the cell's padding
    if (grid.columnWidth(field) < needed) grid.setColumnWidth(field, needed);
}

} // namespace zarbin

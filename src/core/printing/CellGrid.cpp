/*
 * Builds a table grid from the cells of rendered bands. columnEdges gathers the left and right
 * edges of the cells that show something, sorts them and merges the near ones. layOnGrid then
 * takes rows from the cells' tops and gives each cell a range of slots from its nearest edges. It
 * places cells in row-then-column order into an owner table of slots, so a later cell is cut short
 * where an earlier one lies, or is listed as overlapping when its first slot is already taken.
 */
#include "core/printing/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace zarbin::printing {

namespace {

// Cells whose tops differ by less than this start one row (mm).
constexpr double RowTolerance = 0.25;

// Index of the edge nearest to x, with a tie going to the left edge. Below the first edge it gives
// 0, beyond the last the last index. Example: with edges {0, 10, 20} and x = 14, lower_bound stops
// at 20, and 14 - 10 = 4 <= 6 gives index 1.
int nearestEdge(const std::vector<double>& edges, double x) {
    const auto it = std::lower_bound(edges.begin(), edges.end(), x);
    if (it == edges.begin()) return 0;
    if (it == edges.end()) return int(edges.size()) - 1;
    return x - *(it - 1) <= *it - x ? int(it - edges.begin()) - 1 : int(it - edges.begin());
}

} // namespace

QString plainCellText(const PreparedReport& report, const BandCell& cell) {
    QString s = report.resolve(cell.text);
    // No-break spaces are dropped only for cells that carry a value, so a plain text cell keeps
    // them.
    if (cell.value.isValid()) s.remove(QChar(0x00A0));
    return s;
}

bool showsSomething(const BandCell& cell) {
    return !cell.text.trimmed().isEmpty() || cell.frame != 0;
}

std::vector<double> columnEdges(const std::vector<const RenderedBand*>& bands) {
    std::vector<double> all;
    for (const RenderedBand* band : bands)
        for (const BandCell& cell : band->cells)
            if (showsSomething(cell)) {
                all.push_back(cell.x);
                all.push_back(cell.x + cell.w);
            }
    std::sort(all.begin(), all.end());
    std::vector<double> edges;
    for (double x : all)
        if (edges.empty() || x > edges.back() + GridEdgeTolerance) edges.push_back(x);
    return edges;
}

BandGrid layOnGrid(const RenderedBand& band, const std::vector<double>& edges, bool fromBandTop) {
    BandGrid grid;
    std::vector<const BandCell*> cells;
    for (const BandCell& cell : band.cells)
        if (showsSomething(cell)) cells.push_back(&cell);
    // With fewer than two edges there is no column, so every cell goes to `overlapping` with -1
    // and no rows are made.
    if (edges.size() < 2) {
        for (const BandCell* cell : cells)
            grid.overlapping.push_back({cell, -1});
        return grid;
    }

    std::vector<double> tops;
    for (const BandCell* cell : cells)
        tops.push_back(cell->y);
    std::sort(tops.begin(), tops.end());
    // A cell whose top lies within RowTolerance of the band's top joins this row 0 rather than
    // starting a row of its own.
    if (fromBandTop) grid.rowTops.push_back(0);
    for (double y : tops)
        if (grid.rowTops.empty() || y > grid.rowTops.back() + RowTolerance) grid.rowTops.push_back(y);
    const int rows = int(grid.rowTops.size());
    for (int r = 0; r < rows; ++r) {
        // Each row ends where the next begins. The last row reaches the band's height, or further
        // down to the lowest bottom of the cells that start in it, so a cell taller than the band
        // is not cut. Every row is at least RowTolerance high.
        double bottom = r + 1 < rows ? grid.rowTops[size_t(r) + 1] : band.height;
        if (r + 1 == rows)
            for (const BandCell* cell : cells)
                if (cell->y >= grid.rowTops[size_t(r)] - RowTolerance)
                    bottom = std::max(bottom, cell->y + cell->h);
        grid.rowHeights.push_back(std::max(bottom - grid.rowTops[size_t(r)], RowTolerance));
    }
    // The last row whose top is at most y + RowTolerance, clamped to 0 for a y above the first
    // row.
    auto rowOf = [&](double y) {
        const auto it = std::upper_bound(grid.rowTops.begin(), grid.rowTops.end(), y + RowTolerance);
        return std::max(0, int(it - grid.rowTops.begin()) - 1);
    };
    const int columns = int(edges.size()) - 1;

    std::vector<GridCell> wanted;
    for (const BandCell* cell : cells) {
        GridCell g;
        g.cell = cell;
        g.row = rowOf(cell->y);
        // The bottom is raised by twice the tolerance so a cell that only just reaches into the
        // next row does not span it. Example: rows at 0 and 5, and a cell at 0 with height 5.3
        // gives 4.8, so it stays in row 0.
        g.lastRow = std::max(g.row, rowOf(cell->y + cell->h - 2 * RowTolerance));
        // The column is clamped so a cell starting on the last edge still gets the last column.
        // lastColumn is the edge nearest its right side minus one, never less than the first
        // column.
        g.column = std::min(nearestEdge(edges, cell->x), columns - 1);
        g.lastColumn = std::max(g.column, nearestEdge(edges, cell->x + cell->w) - 1);
        wanted.push_back(g);
    }
    // The sort is stable, so among cells on the same slot the one earlier in the band is placed
    // and the others overlap it.
    std::stable_sort(wanted.begin(), wanted.end(), [](const GridCell& a, const GridCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });

    // Which placed cell covers each slot.
    std::vector<int> owner(size_t(rows) * size_t(columns), -1);
    auto ownerOf = [&](int r, int c) -> int& { return owner[size_t(r) * size_t(columns) + size_t(c)]; };
    for (GridCell g : wanted) {
        // When the top left slot is already owned, the cell is not placed; its entry points at the
        // owner's index in grid.cells.
        if (const int over = ownerOf(g.row, g.column); over >= 0) {
            grid.overlapping.push_back({g.cell, over});
            continue;
        }
        // A cell that runs into another ends where the other begins.
        for (int c = g.column + 1; c <= g.lastColumn; ++c)
            if (ownerOf(g.row, c) >= 0) {
                // The cell is first cut to the columns that are free along its first row.
                g.lastColumn = c - 1;
                break;
            }
        // Then its rows are cut at the first row where any slot in those columns is owned. After
        // lastRow = r - 1 the outer loop ends as well, because r now exceeds lastRow.
        for (int r = g.row + 1; r <= g.lastRow; ++r)
            for (int c = g.column; c <= g.lastColumn; ++c)
                if (ownerOf(r, c) >= 0) {
                    g.lastRow = r - 1;
                    break;
                }
        // The owner table stores indices into grid.cells, the same indices the overlapping entries
        // refer to.
        const int index = int(grid.cells.size());
        for (int r = g.row; r <= g.lastRow; ++r)
            for (int c = g.column; c <= g.lastColumn; ++c)
                ownerOf(r, c) = index;
        grid.cells.push_back(g);
    }
    return grid;
}

} // namespace zarbin::printing

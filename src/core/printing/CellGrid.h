#pragma once

#include "core/printing/PreparedReport.h"

#include <vector>

namespace zarbin::printing {

// The text cells of rendered bands laid on a grid, for the formats that are tables (a spreadsheet,
// a word processor's tables): columns between the cells' left and right edges, rows from their
// tops, and each cell spanning the columns and rows it covers, so that nothing is narrower or
// lower in the file than on paper.

// Edges closer than this are one column boundary (mm): no hairline columns for a cell that ends a
// little before the next begins.
constexpr double GridEdgeTolerance = 0.75;

// The column boundaries of the cells of these bands, left to right.
std::vector<double> columnEdges(const std::vector<const RenderedBand*>& bands);

// A cell's text for a spreadsheet or CSV: "1234,56", without the no-break spaces that group
// thousands on paper.
QString plainCellText(const PreparedReport& report, const BandCell& cell);

// Whether a cell shows anything: a text, or a frame (an empty box, a line to write on).
bool showsSomething(const BandCell& cell);

struct GridCell {
    const BandCell* cell = nullptr;
    int row = 0, column = 0;         // the top left slot: rows of the band, columns of the grid
    int lastRow = 0, lastColumn = 0; // the bottom right slot it spans to
};

struct BandGrid {
    std::vector<double> rowTops;    // mm from the band's top
    std::vector<double> rowHeights; // mm; together they fill the band down to its bottom
    std::vector<GridCell> cells;    // in rows, left to right
    // Cells whose top left slot another cell already covers (overlapping objects), to be placed
    // apart: each with the index in `cells` of the cell it lies on (-1 when the band has no grid).
    std::vector<std::pair<const BandCell*, int>> overlapping;
};

// Lays the cells of a band that show something on the columns `edges`. With `fromBandTop` the first
// row starts at the band's top (an empty row above the first cell when it stands lower), as a
// spreadsheet keeps the band's height; otherwise at the first cell.
BandGrid layOnGrid(const RenderedBand& band, const std::vector<double>& edges, bool fromBandTop);

} // namespace zarbin::printing

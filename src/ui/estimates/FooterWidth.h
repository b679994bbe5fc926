#pragma once

#include <QString>

#include <vector>

namespace zarbin {

class DataGrid;

// Widens `field` of `grid` so that none of `texts`, shown bold in its footer, is cut.
void widenForFooter(DataGrid& grid, const QString& field, const std::vector<QString>& texts);

} // namespace zarbin

#pragma once

#include "core/db/Columns.h"
#include "core/estimates/EstimateList.h"
#include "ui/common/DataGrid.h"

#include <vector>

namespace zarbin {

// The columns of the main window's two lists (built with the shared column factories) and how a listed
// estimate or act fills a grid row. The first column of each is the key, never shown and never remembered.
std::vector<GridColumn> estimateGridColumns();
GridRow estimateGridRow(const EstimateRow& estimate);
std::vector<GridRow> estimateGridRows(const std::vector<EstimateRow>& estimates);

std::vector<GridColumn> actGridColumns();
std::vector<GridRow> actGridRows(const std::vector<ActRow>& acts);

// Key columns of the two grids.
inline const QString EstimateKeyField = QString(col::smeta::KodSMETA);
inline const QString ActKeyField = QString(col::akt::KodAKT);

} // namespace zarbin

#pragma once

// The parts of a DataGrid, for the files that make it up; no window includes this.

#include "ui/common/DataGrid.h"
#include "ui/common/GridColumnWidths.h"
#include "ui/common/GridFooter.h"
#include "ui/common/GridFrozenColumns.h"
#include "ui/common/GridHeader.h"
#include "ui/common/GridModel.h"
#include "ui/common/GridView.h"

#include <memory>

class QScrollBar;

namespace zarbin {

struct DataGrid::Private {
    GridModel* model = nullptr;
    GridView* view = nullptr;
    GridHeader* header = nullptr;
    GridFooter* footer = nullptr;
    QScrollBar* hscroll = nullptr;
    std::unique_ptr<GridColumnWidths> widths;
    std::unique_ptr<GridFrozenColumns> frozen;
    QString keyField;
    int keyColumn = -1;
    bool footerVisible = false;
    bool editable = false;
    int lastRow = -1;
    std::function<bool(const std::vector<qint64>&, int)> dropHandler;
    // Incremental search: what was typed, and when the last key came.
    QString search;
    qint64 searchTime = 0;
};

} // namespace zarbin

#pragma once

#include "ui/common/DataGrid.h"

namespace zarbin {

class EditableRowSet;

// Columns built the same way in every window. Widths are in pixels.
GridColumn textColumn(const QString& field, const QString& title, int width, bool visible = true);
GridColumn integerColumn(const QString& field, const QString& title, int width, bool visible = true);
GridColumn moneyColumn(const QString& field, const QString& title, int width, bool visible = true);
GridColumn dateColumn(const QString& field, const QString& title, bool visible = true);
GridColumn checkColumn(const QString& field, const QString& title, int width, bool visible = true);
// The key of a list: never shown, never edited.
GridColumn keyColumn(const QString& field);

// A column of a table's field, shown and edited as the table definition types it (money, dates,
// whole numbers, check boxes); a field the table does not have is shown read-only.
GridColumn tableColumn(const QString& table, const QString& field, const QString& title, int width,
                       bool visible = true);

// Pixels of a column that shows `chars` characters: the font's average letter plus the cell's margins.
int columnPixels(int chars, const QFontMetrics& metrics);

} // namespace zarbin

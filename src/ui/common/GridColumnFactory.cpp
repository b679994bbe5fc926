/*
 * Builds GridColumn values the same way for every window. textColumn fills the common fields, and
 * the other builders start from it and change format, kind or readOnly. tableColumn looks the
 * field up through schemaTable and derives title, format, alignment, check-box kind and read-only
 * state from its ColumnDef type. columnPixels turns a character count into a pixel width.
 */
#include "ui/common/GridColumnFactory.h"

#include "core/db/Schema.h"

#include <QFontMetrics>

namespace zarbin {

GridColumn textColumn(const QString& field, const QString& title, int width, bool visible) {
    GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.visible = visible;
    c.format = GridFormat::Text;
    return c;
}

GridColumn integerColumn(const QString& field, const QString& title, int width, bool visible) {
    GridColumn c = textColumn(field, title, width, visible);
    c.format = GridFormat::Integer;
    return c;
}

GridColumn moneyColumn(const QString& field, const QString& title, int width, bool visible) {
    GridColumn c = textColumn(field, title, width, visible);
    c.format = GridFormat::Money;
    return c;
}

GridColumn dateColumn(const QString& field, const QString& title, bool visible) {
    // Date columns take a fixed 82 pixels and have no width parameter.
    GridColumn c = textColumn(field, title, 82, visible);
    c.format = GridFormat::Date;
    return c;
}

GridColumn checkColumn(const QString& field, const QString& title, int width, bool visible) {
    GridColumn c = textColumn(field, title, width, visible);
    // Format goes back to Auto, and the CheckBox kind decides how the value is drawn.
    c.format = GridFormat::Auto;
    c.kind = GridColumnKind::CheckBox;
    return c;
}

GridColumn keyColumn(const QString& field) {
    // Zero width and hidden. readOnly keeps it from being edited even when the grid is editable.
    GridColumn c = integerColumn(field, QString(), 0, false);
    c.readOnly = true;
    return c;
}

GridColumn tableColumn(const QString& table, const QString& field, const QString& title, int width,
                       bool visible) {
    const TableDef* def = schemaTable(table);
    const ColumnDef* col = def ? def->column(field) : nullptr;
    // A given title wins. Without one, the schema's title is used, or the field name when that is
    // empty. A field absent from the schema keeps the given, possibly empty, title.
    const QString shownTitle = !title.isEmpty() || !col ? title : (col->title.isEmpty() ? field : col->title);
    GridColumn c = textColumn(field, shownTitle, width, visible);
    c.format = GridFormat::Auto;
    // Unknown fields and key fields are read-only. Unknown fields return here with Auto format.
    c.readOnly = !col || col->type == ColumnType::Key;
    if (!col) return c;
    switch (col->type) {
    case ColumnType::Money:
        c.format = GridFormat::Money;
        break;
    case ColumnType::Date:
        c.format = GridFormat::Date;
        break;
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Key:
        c.format = GridFormat::Integer;
        break;
    // Floats keep Auto format and are only right-aligned.
    case ColumnType::Float:
        c.alignment = Qt::AlignRight;
        break;
    case ColumnType::Boolean:
        c.kind = GridColumnKind::CheckBox;
        break;
    // Other column types stay Auto text.
    default:
        break;
    }
    return c;
}

int columnPixels(int chars, const QFontMetrics& metrics) {
    // For example, 10 characters at an average width of 7 pixels give 80 pixels.
    return chars * metrics.averageCharWidth() + 10;
}

} // namespace zarbin

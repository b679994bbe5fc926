#pragma once

#include "ui/common/DataGrid.h"

#include <QAbstractItemModel>

#include <functional>

namespace zarbin {

// The item model behind DataGrid: the rows as given, shown flat or under one or two levels of
// group rows. Group rows are nodes of their own; data rows keep their index in `rows`.
class GridModel : public QAbstractItemModel {
public:
    struct Node {
        int parent = -1;  // node index; -1 for the root
        int row = -1;     // index into rows; -1 for the root and group rows
        int level = 0;    // 1 or 2 for group rows
        int position = 0; // position among the parent's children
        QString caption;  // group rows
        std::vector<int> children;
    };

    explicit GridModel(QObject* parent = nullptr);

    // What the model shows; after changing columns, rows or grouping call rebuild().
    const std::vector<GridColumn>& columns() const { return m_columns; }
    GridColumn& column(int column) { return m_columns[size_t(column)]; }
    void setColumns(std::vector<GridColumn> columns) { m_columns = std::move(columns); }
    const std::vector<GridRow>& rows() const { return m_rows; }
    void setRows(std::vector<GridRow> rows) { m_rows = std::move(rows); }
    void removeRowAt(int row);
    // Changes one value and tells the views.
    void setCellValue(int row, int column, const QVariant& value);
    const std::vector<GroupLevel>& grouping() const { return m_grouping; }
    void setGrouping(std::vector<GroupLevel> levels) { m_grouping = std::move(levels); }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool dragsRows() const { return m_dragRows; }
    void setDragRows(bool on) { m_dragRows = on; }
    void setDragData(std::function<QMimeData*(const std::vector<qint64>&)> make) {
        m_dragData = std::move(make);
    }
    void setKeyColumn(int column) { m_keyColumn = column; }
    // Told of every value the user edited in place.
    void setOnEdited(std::function<void(int row, int column)> onEdited) { m_onEdited = std::move(onEdited); }

    // Rebuilds the group tree after rows, columns or grouping changed (a model reset).
    void rebuild();
    void appendRow(GridRow row); // flat lists grow in place; grouped ones are rebuilt

    const std::vector<Node>& nodes() const { return m_nodes; }
    int nodeOf(const QModelIndex& index) const;
    bool isGroup(const QModelIndex& index) const;
    int dataRow(const QModelIndex& index) const; // -1 for group rows and invalid indexes
    QModelIndex indexOfRow(int row, int column) const;
    // Data rows in the order they are shown.
    const std::vector<int>& displayOrder() const { return m_order; }
    int displayPosition(int row) const { return m_position[size_t(row)]; }

    QString displayText(int row, int column) const;
    QString formatValue(int column, const QVariant& value) const;
    void valueChanged(int row, int column);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    QModelIndex indexOfNode(int node, int column) const;
    Qt::Alignment alignmentOf(int column) const;

private:
    void buildNodes();

    std::vector<GridColumn> m_columns;
    std::vector<GridRow> m_rows;
    std::vector<GroupLevel> m_grouping;
    bool m_editable = false;
    bool m_dragRows = false;
    std::function<QMimeData*(const std::vector<qint64>&)> m_dragData;
    int m_keyColumn = -1;
    std::function<void(int row, int column)> m_onEdited;

    std::vector<Node> m_nodes;
    std::vector<int> m_nodeOfRow;
    std::vector<int> m_order;
    std::vector<int> m_position;
};

// Value helpers shared by the grid and its footer.
bool isNumericValue(const QVariant& value);
QDate dateOfValue(const QVariant& value);
bool boolOfValue(const QVariant& value);

} // namespace zarbin

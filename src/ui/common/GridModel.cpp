/*
 * Holds a grid's rows and columns and shows them to Qt views as a tree of nodes. m_nodes[0] is an
 * invisible root; every other node is either a group heading (row < 0) or a data row, where row
 * indexes m_rows. Each QModelIndex carries its node id as internalId, and its row is the node's
 * position among its parent's children. buildNodes rebuilds the tree from m_grouping together with
 * m_nodeOfRow (data row to node), m_order (data rows in shown order) and m_position (data row to
 * its place in m_order); rebuild wraps this in a model reset. formatValue turns stored values into
 * text for data(), group captions and the footer, and setData turns typed text back into the
 * column's kind.
 */
#include "ui/common/GridModel.h"

#include "core/base/Money.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QMimeData>

#include <algorithm>

namespace zarbin {

// Only integer and floating types count as numbers; a number stored as text does not.
bool isNumericValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Text is first read as an ISO date from its first ten characters, so a date-time text still gives
// its date. Failing that, it is read as day.month.year, and if neither matches the result is an
// invalid date.
QDate dateOfValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return {};
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(text, "dd.MM.yyyy");
    return d;
}

// Null and invalid values are false, and numbers are true unless zero. Text is true only for "1"
// or "true" after trimming, in any case, so "yes" is false.
bool boolOfValue(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return false;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isNumericValue(value)) return value.toDouble() != 0;
    const QString text = value.toString().trimmed().toLower();
    return text == "1" || text == "true";
}

GridModel::GridModel(QObject* parent) : QAbstractItemModel(parent) {
    // The root node exists from construction, so node 0 can be looked up before any build.
    m_nodes.push_back(Node{});
}

void GridModel::rebuild() {
    beginResetModel();
    buildNodes();
    endResetModel();
}

// Values are padded or cut to the column count. With grouping, the new row's group must be found,
// so the whole tree is rebuilt under a reset. Without grouping, the row becomes the root's last
// child with one insert notification, and m_order and m_position grow in step because the shown
// order is then the order of insertion.
void GridModel::appendRow(GridRow row) {
    row.values.resize(m_columns.size());
    if (!m_grouping.empty()) {
        m_rows.push_back(std::move(row));
        rebuild();
        return;
    }
    const int at = int(m_nodes[0].children.size());
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    Node node;
    node.parent = 0;
    node.row = int(m_rows.size()) - 1;
    node.position = at;
    m_nodes.push_back(node);
    m_nodes[0].children.push_back(int(m_nodes.size()) - 1);
    m_nodeOfRow.push_back(int(m_nodes.size()) - 1);
    m_order.push_back(node.row);
    m_position.push_back(int(m_order.size()) - 1);
    endInsertRows();
}

namespace {

// Groups sort by number when both values are numbers, by date when both are dates, else by text.
bool lessForGrouping(const QVariant& a, const QString& ta, const QVariant& b, const QString& tb) {
    if (isNumericValue(a) && isNumericValue(b)) return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) return a.toDate() < b.toDate();
    return QString::localeAwareCompare(ta, tb) < 0;
}

} // namespace

void GridModel::buildNodes() {
    m_nodes.clear();
    m_nodes.push_back(Node{});
    // Every row is padded to the column count before its values are read by column index below.
    m_nodeOfRow.assign(m_rows.size(), -1);
    for (auto& r : m_rows)
        r.values.resize(m_columns.size());

    auto addNode = [this](int parent, Node node) {
        node.parent = parent;
        node.position = int(m_nodes[size_t(parent)].children.size());
        m_nodes.push_back(std::move(node));
        const int id = int(m_nodes.size()) - 1;
        m_nodes[size_t(parent)].children.push_back(id);
        return id;
    };

    // Grouping levels whose field names no column are skipped, at most two columns are used, and
    // with duplicate field names the last match counts.
    std::vector<int> levelColumns;
    for (const auto& level : m_grouping) {
        int c = -1;
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].field.compare(level.field, Qt::CaseInsensitive) == 0) c = int(i);
        if (c >= 0) levelColumns.push_back(c);
        if (levelColumns.size() == 2) break;
    }

    // Splits `members` (data rows in their given order) into groups of level `depth` under `parent`.
    std::function<void(int, const std::vector<int>&, size_t)> place =
        [&](int parent, const std::vector<int>& members, size_t depth) {
            // Past the last level, the members become data-row leaves in the order given, which
            // for the top call is the stored order.
            if (depth >= levelColumns.size()) {
                for (int r : members) {
                    Node node;
                    node.row = r;
                    m_nodeOfRow[size_t(r)] = addNode(parent, node);
                }
                return;
            }
            const int column = levelColumns[depth];
            const GroupLevel& level = m_grouping[depth];
            struct Group {
                QVariant value;
                QString caption;
                std::vector<int> members;
            };
            std::vector<Group> groups;
            // Rows fall into groups by caption, not by raw value, so values that display alike
            // share one group. Groups start in first-seen order.
            QHash<QString, int> byCaption;
            for (int r : members) {
                const QVariant& v = m_rows[size_t(r)].values[size_t(column)];
                // The level's caption function names the group when it is set; otherwise the
                // cell's display text does.
                const QString caption = level.caption ? level.caption(v) : displayText(r, column);
                auto it = byCaption.find(caption);
                if (it == byCaption.end()) {
                    it = byCaption.insert(caption, int(groups.size()));
                    groups.push_back({v, caption, {}});
                }
                groups[size_t(*it)].members.push_back(r);
            }
            // Descending order swaps the arguments instead of negating the result, so in either
            // direction stable_sort keeps equal groups in first-seen order.
            std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
                return level.order == Qt::AscendingOrder
                           ? lessForGrouping(a.value, a.caption, b.value, b.caption)
                           : lessForGrouping(b.value, b.caption, a.value, a.caption);
            });
            for (const Group& g : groups) {
                Node node;
                // Group levels count from 1; data() reads m_grouping[level - 1] to style a group
                // row.
                node.level = int(depth) + 1;
                node.caption = g.caption;
                const int id = addNode(parent, node);
                place(id, g.members, depth + 1);
            }
        };

    std::vector<int> all(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        all[i] = int(i);
    // The reserve covers the root and one node per row; group nodes may grow the vector beyond it.
    m_nodes.reserve(m_rows.size() + 1);
    place(0, all, 0);

    m_order.clear();
    m_order.reserve(m_rows.size());
    // A depth-first walk lists data rows in the order shown when all groups are expanded. Groups A
    // {2, 0} and B {1} give m_order 2, 0, 1 and m_position [1, 2, 0].
    std::function<void(int)> walk = [&](int node) {
        for (int child : m_nodes[size_t(node)].children) {
            if (m_nodes[size_t(child)].row >= 0)
                m_order.push_back(m_nodes[size_t(child)].row);
            else
                walk(child);
        }
    };
    walk(0);
    m_position.assign(m_rows.size(), 0);
    for (size_t i = 0; i < m_order.size(); ++i)
        m_position[size_t(m_order[i])] = int(i);
}

int GridModel::nodeOf(const QModelIndex& index) const {
    // An invalid index stands for the root, node 0.
    return index.isValid() ? int(index.internalId()) : 0;
}

bool GridModel::isGroup(const QModelIndex& index) const {
    return index.isValid() && m_nodes[index.internalId()].row < 0;
}

int GridModel::dataRow(const QModelIndex& index) const {
    // Group rows, invalid indexes and indexes of another model all give -1.
    if (!index.isValid() || index.model() != this) return -1;
    return m_nodes[index.internalId()].row;
}

QModelIndex GridModel::indexOfNode(int node, int column) const {
    // The root and out-of-range ids give an invalid index, which is how parent() reports top-level
    // nodes.
    if (node <= 0 || size_t(node) >= m_nodes.size()) return {};
    return createIndex(m_nodes[size_t(node)].position, column, quintptr(node));
}

QModelIndex GridModel::indexOfRow(int row, int column) const {
    if (row < 0 || size_t(row) >= m_nodeOfRow.size()) return {};
    return indexOfNode(m_nodeOfRow[size_t(row)], column);
}

QString GridModel::formatValue(int column, const QVariant& value) const {
    const GridColumn& col = m_columns[size_t(column)];
    // A value equal to one of the column's choices shows that choice's name before any other rule
    // applies.
    for (const auto& [choice, name] : col.choices)
        if (choice == value) return name;
    // Next comes the column's display function. Without one, check box and icon columns show no
    // text, and neither do null values.
    if (col.display) return col.display(value);
    if (col.kind != GridColumnKind::Text) return {};
    if (value.isNull() || !value.isValid()) return {};
    const QLocale locale;
    GridFormat format = col.format;
    // Auto picks the format from the value's type: doubles in shortest form, integer types as
    // Integer, dates as Date, a Bool as one of two fixed words, anything else as its string.
    if (format == GridFormat::Auto) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            format = GridFormat::Integer;
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            format = GridFormat::Date;
            break;
        case QMetaType::Bool:
            return value.toBool() ? QString::fromUtf8("Да") : QString::fromUtf8("Нет");
        default:
            return value.toString();
        }
    }
    switch (format) {
    case GridFormat::Integer: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok) return value.toString();
        QLocale plain = locale;
        // Integers show without group separators, so 1234567 stays 1234567.
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(n);
    }
    case GridFormat::Number: {
        bool ok = false;
        const double x = value.toDouble(&ok);
        // Number always shows two decimals in the locale's form; text that is not a number shows
        // as stored.
        return ok ? locale.toString(x, 'f', 2) : value.toString();
    }
    case GridFormat::Money: {
        bool ok = false;
        const double x = value.toDouble(&ok);
        if (!ok) return value.toString();
        // A stored amount money cannot hold (only a hand-edited file has one) shows as it is
        // rather than take the window down from inside a paint.
        if (!Money::inRange(x)) return locale.toString(x, 'g', 6);
        return locale.toString(double(Money::kopecks(Money::fromReal(x).toLongDouble()).toLongDouble()), 'f',
                               2);
    }
    case GridFormat::Date: {
        const QDate d = dateOfValue(value);
        // Dates show as day.month.year; a value that reads as no date shows empty.
        return d.isValid() ? d.toString("dd.MM.yyyy") : QString();
    }
    default:
        return value.toString();
    }
}

QString GridModel::displayText(int row, int column) const {
    // A row or column out of range gives an empty text, so callers need no checks of their own.
    if (row < 0 || size_t(row) >= m_rows.size() || column < 0 || size_t(column) >= m_columns.size())
        return {};
    return formatValue(column, m_rows[size_t(row)].values[size_t(column)]);
}

Qt::Alignment GridModel::alignmentOf(int column) const {
    const GridColumn& col = m_columns[size_t(column)];
    // An explicit column alignment keeps its horizontal part and is always centred vertically.
    if (col.alignment) return col.alignment | Qt::AlignVCenter;
    // Check box and icon columns are centred both ways.
    if (col.kind != GridColumnKind::Text) return Qt::AlignCenter;
    switch (col.format) {
    case GridFormat::Integer:
    case GridFormat::Number:
    case GridFormat::Money:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const {
    // Rows are positions among the parent's children, and only column 0 has children, as in
    // rowCount.
    if (column < 0 || size_t(column) >= m_columns.size() || row < 0) return {};
    const int p = nodeOf(parent);
    if (parent.isValid() && parent.column() != 0) return {};
    const auto& children = m_nodes[size_t(p)].children;
    if (size_t(row) >= children.size()) return {};
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex GridModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    // Top-level nodes have parent 0, for which indexOfNode gives the invalid root index.
    return indexOfNode(m_nodes[index.internalId()].parent, 0);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return int(m_nodes[size_t(nodeOf(parent))].children.size());
}

int GridModel::columnCount(const QModelIndex&) const {
    return int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node& node = m_nodes[index.internalId()];
    const int column = index.column();
    if (node.row < 0) {
        // A group row spans the grid and shows its caption from whichever column comes first.
        const GroupLevel& level = m_grouping[size_t(node.level - 1)];
        switch (role) {
        case Qt::DisplayRole:
            return node.caption;
        case Qt::FontRole: {
            QFont font;
            // The Bold style gives a bold font; every other style gives italic.
            if (level.style == GroupStyle::Bold)
                font.setBold(true);
            else
                font.setItalic(true);
            return font;
        }
        default:
            return {};
        }
    }
    const GridRow& row = m_rows[size_t(node.row)];
    const GridColumn& col = m_columns[size_t(column)];
    const QVariant& value = row.values[size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
        return formatValue(column, value);
    case Qt::EditRole:
        // In Date columns, a stored value that reads as a date is returned as a QDate; anything
        // else is returned unchanged.
        if (col.format == GridFormat::Date) {
            const QDate d = dateOfValue(value);
            return d.isValid() ? QVariant(d) : value;
        }
        return value;
    case Qt::CheckStateRole:
        // The check state follows boolOfValue, so "1", "true" and nonzero numbers show as checked.
        if (col.kind == GridColumnKind::CheckBox) return boolOfValue(value) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (col.kind == GridColumnKind::Icon) {
            bool ok = false;
            // Icon columns store an index into the column's icons; a value that is not a number or
            // is out of range shows no icon.
            const int i = value.toInt(&ok);
            if (ok && i >= 0 && size_t(i) < col.icons.size()) return col.icons[size_t(i)];
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(column));
    case Qt::ForegroundRole: {
        // A per-cell colour wins over the row's; cellTextColours may be shorter than the column
        // list.
        if (size_t(column) < row.cellTextColours.size() && row.cellTextColours[size_t(column)].isValid())
            return row.cellTextColours[size_t(column)];
        if (row.textColour.isValid()) return row.textColour;
        return {};
    }
    case Qt::BackgroundRole:
        if (col.background.isValid()) return col.background;
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = dataRow(index);
    if (row < 0) return false;
    const int column = index.column();
    const GridColumn& col = m_columns[size_t(column)];
    QVariant stored;
    // A check box stores a bool that is true only for Qt::Checked, so PartiallyChecked stores
    // false.
    if (role == Qt::CheckStateRole && col.kind == GridColumnKind::CheckBox) {
        stored = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        stored = value;
        const QVariant& old = m_rows[size_t(row)].values[size_t(column)];
        // Numbers typed as text keep their kind; a date edited keeps the stored form of dates.
        if (value.typeId() == QMetaType::QString &&
            (col.format == GridFormat::Number || col.format == GridFormat::Money ||
             col.format == GridFormat::Integer || isNumericValue(old))) {
            // Number, Money and Integer columns, and any column whose old value was a number,
            // parse typed text. Spaces and no-break spaces are dropped and a comma counts as the
            // decimal point, so "1 234,5" stores 1234.5. Empty text clears the cell, and Integer
            // columns truncate, so "7,9" stores 7.
            QString text = value.toString().trimmed();
            if (text.isEmpty()) {
                stored = QVariant();
            } else {
                text.remove(QChar(' ')).remove(QChar(0xA0));
                text.replace(',', '.');
                bool ok = false;
                const double x = text.toDouble(&ok);
                // Not a number: kept as typed, for the grid's owner to refuse with a message.
                if (ok) stored = (col.format == GridFormat::Integer) ? QVariant(qlonglong(x)) : QVariant(x);
            }
        } else if (value.typeId() == QMetaType::QDate && old.typeId() == QMetaType::QString) {
            // A date typed into a cell that held text is stored as ISO text, keeping the cell's
            // kind.
            stored = value.toDate().toString(Qt::ISODate);
        }
    } else {
        // Other roles are refused and nothing is stored.
        return false;
    }
    // Views are told through dataChanged before m_onEdited is called with the data row and column.
    m_rows[size_t(row)].values[size_t(column)] = stored;
    emit dataChanged(index, index);
    if (m_onEdited) m_onEdited(row, column);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Group rows can be selected but never dragged, edited or checked.
    if (m_nodes[index.internalId()].row < 0) return f;
    if (m_dragRows) f |= Qt::ItemIsDragEnabled;
    const GridColumn& col = m_columns[size_t(index.column())];
    // A cell can be edited only when the model allows edits, the column isn't read-only, and it
    // has no display function or else has named choices. Check boxes become checkable and text
    // cells editable; icon cells are neither.
    if (m_editable && !col.readOnly && (!col.display || !col.choices.empty())) {
        if (col.kind == GridColumnKind::CheckBox)
            f |= Qt::ItemIsUserCheckable;
        else if (col.kind == GridColumnKind::Text)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.size()) return {};
    const GridColumn& col = m_columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return col.title;
    case Qt::ToolTipRole:
        // Empty hints and null icons give no value, so nothing is shown for them.
        return col.hint.isEmpty() ? QVariant() : QVariant(col.hint);
    case Qt::DecorationRole:
        return col.titleIcon.isNull() ? QVariant() : QVariant(col.titleIcon);
    default:
        return {};
    }
}

QStringList GridModel::mimeTypes() const {
    return {DataGrid::rowKeysMimeType()};
}

// The keys of the dragged rows, in the order shown, as "12,7,30".
QMimeData* GridModel::mimeData(const QModelIndexList& indexes) const {
    // Only data rows are kept. A row comes once for each selected column, so after sorting by
    // shown position its copies sit together and unique leaves one.
    std::vector<int> dragged;
    for (const QModelIndex& i : indexes)
        if (const int r = dataRow(i); r >= 0) dragged.push_back(r);
    std::sort(dragged.begin(), dragged.end(),
              [this](int a, int b) { return displayPosition(a) < displayPosition(b); });
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());
    std::vector<qint64> keys;
    // Without a key column no keys are collected.
    for (int r : dragged)
        if (m_keyColumn >= 0) keys.push_back(m_rows[size_t(r)].values[size_t(m_keyColumn)].toLongLong());
    // A drag-data builder, when set, makes the mime data from the keys in place of the default
    // list.
    if (m_dragData) return m_dragData(keys);
    QStringList texts;
    for (qint64 key : keys)
        texts << QString::number(key);
    auto* data = new QMimeData;
    data->setData(DataGrid::rowKeysMimeType(), texts.join(',').toUtf8());
    return data;
}

void GridModel::setCellValue(int row, int column, const QVariant& value) {
    // Stores the value as given, with no conversion, and tells the views; unlike setData it does
    // not call m_onEdited.
    m_rows[size_t(row)].values[size_t(column)] = value;
    valueChanged(row, column);
}

void GridModel::removeRowAt(int row) {
    // Only m_rows shrinks. The nodes, m_nodeOfRow, m_order and m_position keep their old row
    // numbers until buildNodes runs again, and no view is told.
    m_rows.erase(m_rows.begin() + row);
}

void GridModel::valueChanged(int row, int column) {
    // A row with no node gives an invalid index, so no signal is sent.
    const QModelIndex i = indexOfRow(row, column);
    if (i.isValid()) emit dataChanged(i, i);
}

} // namespace zarbin

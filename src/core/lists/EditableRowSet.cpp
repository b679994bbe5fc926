/*
 * Holds rows read from a table or a select in memory and edits them like a dataset. The list shows
 * a filtered subset, in which m_visible maps list positions to RowTable rows and m_current is a
 * position in m_visible. A Browse, Insert or Edit state tracks the current row, with m_original
 * holding its values as they were for isModified and cancel. Edits change memory only until post
 * writes the row in a transaction and reads it back; cancel undoes them, and removeCurrent deletes
 * or archives. Column 0 is taken as the key.
 */
#include "core/lists/EditableRowSet.h"

#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/lists/ListTexts.h"

#include <QDate>

namespace zarbin {

namespace {

// Equal for the list: a blank text typed into an empty cell is no change.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Example: an empty or blank string equals a null value, but 0 does not, because numbers are
    // never blank.
    if (isBlankValue(a) || isBlankValue(b)) return isBlankValue(a) && isBlankValue(b);
    return a == b;
}

// Returns null when the table or the column is missing from the schema; callers then fall back to
// the field name or the raw value.
const ColumnDef* columnOf(const QString& table, const QString& field) {
    const TableDef* def = schemaTable(table);
    return def ? def->column(field) : nullptr;
}

} // namespace

bool isBlankValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return true;
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

EditableRowSet::EditableRowSet(Database& db, RowSetSource source, QObject* parent)
    : QObject(parent), m_db(db), m_source(std::move(source)) {
}

EditableRowSet::~EditableRowSet() = default;

void EditableRowSet::open() {
    // Opening twice does nothing. The first visible row becomes current, or -1 when the list is
    // empty.
    if (m_open) return;
    readRows();
    m_open = true;
    applyFilter(0);
    emit rowsReset();
    emit currentChanged(m_current);
}

// Drops any unposted edit without writing it.
void EditableRowSet::close() {
    m_open = false;
    m_table.clear();
    m_visible.clear();
    m_current = -1;
    m_original.clear();
    setState(State::Browse);
    emit rowsReset();
}

void EditableRowSet::refresh(qint64 key) {
    // By default the current record stays current after the rows are read again. Unposted edits
    // are lost because the rows are replaced.
    if (key <= 0) key = currentKey();
    m_original.clear();
    setState(State::Browse);
    readRows();
    m_open = true;
    applyFilter(key);
    emit rowsReset();
    emit currentChanged(m_current);
}

void EditableRowSet::setQueryParams(const QVariantList& params) {
    m_source.select.params = params;
    // A closed set only stores the parameters and uses them when it opens.
    if (m_open) refresh();
}

void EditableRowSet::readRows() {
    // With no select text the whole table is read. The parameters are bound in order.
    const QString sql = m_source.select.text.isEmpty()
                            ? QStringLiteral("select * from %1").arg(sqlTableName(m_source.table))
                            : m_source.select.text;
    Statement st = m_db.prepare(sql);
    st.bindAll(m_source.select.params);
    m_table = RowTable::read(st);
}

void EditableRowSet::applyFilter(qint64 keepKey) {
    // While the row is being edited it stays visible even if it no longer matches the filter. Its
    // table index is taken before m_visible is cleared, because m_current refers to the old list.
    const int edited = (m_state != State::Browse && m_current >= 0) ? m_visible[size_t(m_current)] : -1;
    m_visible.clear();
    for (int i = 0; i < m_table.rowCount(); ++i)
        if (i == edited || m_filter.matches(m_table.columns(), m_table.row(i))) m_visible.push_back(i);
    m_current = m_visible.empty() ? -1 : 0;
    if (edited >= 0) {
        for (size_t i = 0; i < m_visible.size(); ++i)
            if (m_visible[i] == edited) m_current = int(i);
    } else if (keepKey > 0) {
        // The key is searched among the newly visible rows; if it is not found, the first row
        // stays current.
        if (const int row = findKey(keepKey); row >= 0) m_current = row;
    }
}

void EditableRowSet::setState(State state) {
    // stateChanged is emitted only on a real change.
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

// moveTo does not post; setCurrent and locate post before calling it.
void EditableRowSet::moveTo(int row) {
    if (row == m_current) return;
    m_current = row;
    emit currentChanged(row);
}

QString EditableRowSet::fieldTitle(const QString& field) const {
    const ColumnDef* col = columnOf(m_source.table, field);
    return col && !col->title.isEmpty() ? col->title : field;
}

void EditableRowSet::setFilter(const QString& expression) {
    m_filter = RecordFilter::parse(expression);
    // The expression is parsed even when the set is closed and is applied when the set opens.
    if (!m_open) return;
    applyFilter(currentKey());
    emit rowsReset();
    emit currentChanged(m_current);
}

const RowTable::Row& EditableRowSet::row(int row) const {
    // at() throws for a position outside the list.
    return m_table.row(m_visible.at(size_t(row)));
}

QVariant EditableRowSet::value(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= rowCount()) return {};
    return this->row(row)[size_t(c)];
}

qint64 EditableRowSet::keyOf(int row) const {
    // Returns 0 for a position outside the list or when there are no columns.
    if (row < 0 || row >= rowCount() || fields().isEmpty()) return 0;
    return this->row(row)[0].toLongLong();
}

int EditableRowSet::findKey(qint64 key) const {
    for (int i = 0; i < rowCount(); ++i)
        if (keyOf(i) == key) return i;
    return -1;
}

void EditableRowSet::setCurrent(int row) {
    if (row < 0 || row >= rowCount() || row == m_current) return;
    const qint64 wanted = keyOf(row);
    // If post throws because the row is refused, the exception leaves the current row where it
    // was. Posting an untouched new row removes it, which shifts later positions; this is why the
    // key is looked up again.
    if (m_state != State::Browse) {
        post();
        // Posting may have taken the edited row out of the list: the wanted row keeps its key.
        const int found = findKey(wanted);
        row = found >= 0 ? found : std::min(row, rowCount() - 1);
    }
    moveTo(row);
}

bool EditableRowSet::locate(qint64 key) {
    // A key that is not in the list returns false before any posting. Posting can reorder the
    // list, so the position is found again afterwards.
    if (findKey(key) < 0) return false;
    if (m_state != State::Browse && findKey(key) != m_current) post();
    const int row = findKey(key);
    if (row >= 0) moveTo(row);
    return row >= 0;
}

bool EditableRowSet::isModified() const {
    if (m_state == State::Browse || m_current < 0) return false;
    const RowTable::Row& r = row(m_current);
    for (size_t i = 0; i < r.size(); ++i)
        if (!sameValue(r[i], i < m_original.size() ? m_original[i] : QVariant())) return true;
    return false;
}

RowTable::Row& EditableRowSet::currentStored() {
    return m_table.row(m_visible.at(size_t(m_current)));
}

void EditableRowSet::append() {
    // Any pending edit is posted first. newRowValues replace the filter's fixed values for the
    // same field, and only fields the select carries are set.
    if (!m_open) open();
    if (m_state != State::Browse) post();
    RowTable::Row fresh(size_t(fields().size()));
    QVariantMap start = m_filter.fixedValues();
    for (auto it = m_source.newRowValues.begin(); it != m_source.newRowValues.end(); ++it)
        start.insert(it.key(), it.value());
    for (auto it = start.begin(); it != start.end(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0) fresh[size_t(c)] = it.value();
    // The snapshot equals the new row, so a new row left untouched is not modified and post drops
    // it.
    m_original = fresh;
    // The new row goes to the end of the list, whatever the select's order.
    m_visible.push_back(m_table.appendRow(std::move(fresh)));
    m_current = int(m_visible.size()) - 1;
    setState(State::Insert);
    emit rowsReset();
    emit currentChanged(m_current);
}

void EditableRowSet::edit() {
    if (m_current < 0 || m_state != State::Browse) return;
    m_original = row(m_current);
    setState(State::Edit);
}

QVariant EditableRowSet::converted(const QString& field, const QVariant& value) const {
    const ColumnDef* col = columnOf(m_source.table, field);
    // Only typed text is converted; other values and unknown columns pass through as they are.
    if (!col || value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString().trimmed();
    switch (col->type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Float:
    case ColumnType::Money: {
        if (text.isEmpty()) return QVariant();
        QString plain = text;
        // Normal and non-breaking spaces are removed first. Example: "1 234,5" becomes "1234,5",
        // which is read in the locale or, failing that, with a dot as "1234.5".
        plain.remove(QChar(' ')).remove(QChar(0xA0));
        std::optional<double> x = localeTextToNumber(plain);
        if (!x) {
            bool ok = false;
            const double y = QString(plain).replace(',', '.').toDouble(&ok);
            if (ok) x = y;
        }
        if (!x) throw Error(notANumberMessage(text));
        if (col->type == ColumnType::Integer || col->type == ColumnType::SmallInt) {
            // Integer columns refuse fractions: "2,5" throws, while "3" gives 3.
            if (*x != double(qlonglong(*x))) throw Error(notANumberMessage(text));
            return qlonglong(*x);
        }
        return *x;
    }
    case ColumnType::Date: {
        if (text.isEmpty()) return QVariant();
        QDate d = QDate::fromString(text, "dd.MM.yyyy");
        if (!d.isValid()) d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) throw Error(u(texts::NotADate).arg(text));
        // Accepts dd.MM.yyyy or ISO input and always stores ISO text.
        return d.toString(Qt::ISODate);
    }
    case ColumnType::String:
        // The width cut uses the untrimmed text, so leading blanks count toward it.
        return col->width > 0 && value.toString().size() > col->width ? value.toString().left(col->width)
                                                                      : value;
    default:
        return value;
    }
}

void EditableRowSet::setValue(const QString& field, const QVariant& value) {
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0) return;
    // A refused value throws here, before the state or the row is touched.
    const QVariant v = converted(field, value);
    if (m_state == State::Browse) {
        // In Browse, a value that only looks different (a blank typed into an empty cell) does not
        // start an edit.
        if (sameValue(row(m_current)[size_t(c)], v)) return;
        edit();
    }
    QVariant& cell = currentStored()[size_t(c)];
    // Nullness is checked as well as equality, so a change between null and a valid value is still
    // written.
    if (cell == v && cell.isNull() == v.isNull()) return;
    cell = v;
    emit rowChanged(m_current);
}

QVariantMap EditableRowSet::tableValues(const RowTable::Row& values, bool onlyChanged) const {
    QVariantMap map;
    const TableDef* table = schemaTable(m_source.table);
    if (!table) return map;
    // Starts at 1 to skip the key. Key-typed and unknown columns are never written. With
    // onlyChanged, an update holds only the cells that differ from the snapshot.
    for (qsizetype i = 1; i < fields().size(); ++i) {
        const ColumnDef* col = table->column(fields()[i]);
        if (!col || col->type == ColumnType::Key) continue;
        if (onlyChanged && size_t(i) < m_original.size() &&
            sameValue(m_original[size_t(i)], values[size_t(i)]))
            continue;
        map.insert(col->name, values[size_t(i)]);
    }
    return map;
}

void EditableRowSet::checkRow() const {
    // Required fields are checked only when the select carries them. After that, a non-empty text
    // from m_check refuses the row.
    for (const QString& field : m_source.requiredFields)
        if (hasField(field) && isBlankValue(currentValue(field)))
            throw Error(u(texts::RequiredFieldEmpty).arg(fieldTitle(field)));
    if (m_check)
        if (const QString refused = m_check(*this); !refused.isEmpty()) throw Error(refused);
}

bool EditableRowSet::post() {
    // False means nothing was written. A read-only set throws even with no changes.
    if (m_state == State::Browse || m_current < 0) return false;
    if (isReadOnly()) throw Error(u(texts::ReadOnlyList));
    if (m_state == State::Insert && !isModified()) {
        // A row added and left as it started is not worth a row in the table.
        cancel();
        return false;
    }
    if (m_state == State::Edit && !isModified()) {
        m_original.clear();
        setState(State::Browse);
        return false;
    }
    // A refused row throws before the transaction, stays in its edit state and writes nothing.
    checkRow();
    const int index = m_visible[size_t(m_current)];
    RowTable::Row& r = m_table.row(index);
    qint64 key = r[0].toLongLong();
    QVariantMap stored;
    {
        Transaction transaction(m_db);
        if (m_state == State::Insert) {
            // Columns the select does not carry but a new row must start with (VidPOK of a characteristic).
            QVariantMap values = tableValues(r, false);
            const TableDef* table = schemaTable(m_source.table);
            for (auto it = m_source.newRowValues.begin(); it != m_source.newRowValues.end(); ++it)
                if (!values.contains(it.key()) && table && table->column(it.key()))
                    values.insert(it.key(), it.value());
            key = insertRow(m_db, m_source.table, values);
        } else {
            updateRow(m_db, m_source.table, key, tableValues(r, true));
        }
        // The row is read back inside the same transaction as the write.
        stored = readRow(m_db, m_source.table, key);
        transaction.commit();
    }
    // Show what the table holds now (texts cut to their columns, numbers as stored).
    r[0] = key;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0) r[size_t(c)] = it.value();
    m_original.clear();
    const int place = m_current;
    const int before = rowCount();
    // The state is set directly so that stateChanged is emitted once, after the current row is
    // settled.
    m_state = State::Browse;
    // The row is no longer exempt from the filter, so it can drop out of the list here.
    applyFilter(key);
    // When the row count is unchanged, the posted row is still visible, so only that row is
    // repainted.
    if (rowCount() == before) {
        m_current = findKey(key);
        emit rowChanged(m_current);
    } else {
        // The row left the list: stay at its place, on the row that took it.
        m_current = m_visible.empty() ? -1 : std::min(place, rowCount() - 1);
        emit rowsReset();
    }
    emit stateChanged(m_state);
    emit currentChanged(m_current);
    return true;
}

void EditableRowSet::cancel() {
    if (m_state == State::Browse) return;
    // In a non-Browse state there is always a current row, so the index is valid.
    const int index = m_visible[size_t(m_current)];
    const bool inserted = m_state == State::Insert;
    if (inserted) {
        m_table.removeRow(index);
        m_visible.erase(m_visible.begin() + m_current);
        // Later table indexes shift down: removing table row 5 turns 6 and 7 into 5 and 6.
        for (int& v : m_visible)
            if (v > index) --v;
        m_current = std::min(m_current, int(m_visible.size()) - 1);
    } else {
        // An edited row gets back its snapshot values.
        m_table.row(index) = m_original;
    }
    m_original.clear();
    setState(State::Browse);
    if (inserted) {
        emit rowsReset();
        emit currentChanged(m_current);
    } else {
        emit rowChanged(m_current);
    }
}

EditableRowSet::Removal EditableRowSet::removeCurrent() {
    if (m_current < 0 || isReadOnly()) return Removal::Nothing;
    // An unposted new row is only dropped from memory, and that counts as deleted.
    if (m_state == State::Insert) {
        cancel();
        return Removal::Deleted;
    }
    // A pending edit is cancelled first, so the stored row is removed as it was read.
    cancel();
    const qint64 key = currentKey();
    const int index = m_visible[size_t(m_current)];
    const int arh = fieldIndex("Arh");
    Removal done;
    {
        Transaction transaction(m_db);
        // Without an Arh column the row is deleted. With one, a live row is archived, and only a
        // row already archived is deleted.
        if (arh < 0 || flagValue(m_table.row(index)[size_t(arh)])) {
            deleteRow(m_db, m_source.table, key);
            done = Removal::Deleted;
        } else {
            updateRow(m_db, m_source.table, key, {{"Arh", true}});
            done = Removal::Archived;
        }
        transaction.commit();
    }
    // Memory is updated the same way, so the list matches the database without reading it again.
    if (done == Removal::Deleted)
        m_table.removeRow(index);
    else
        m_table.row(index)[size_t(arh)] = 1;
    // The list closes up; the row that took the removed one's place becomes current.
    const int place = m_current;
    applyFilter(0);
    // An archived row that the filter still shows stays current. Otherwise the current position
    // stays where it was, limited to the last row.
    if (done == Removal::Archived && findKey(key) >= 0)
        m_current = findKey(key);
    else
        m_current = m_visible.empty() ? -1 : std::min(place, int(m_visible.size()) - 1);
    emit rowsReset();
    emit currentChanged(m_current);
    return done;
}

} // namespace zarbin

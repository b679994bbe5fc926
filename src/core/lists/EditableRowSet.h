#pragma once

#include "core/db/LibSQL.h"
#include "core/lists/RecordFilter.h"
#include "core/lists/RowTable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace zarbin {

class Database;

// Where the rows of an editable list come from and where its changes go.
struct RowSetSource {
    QString table;                // the table posts write to, through its definition; empty: read-only
    SqlText select;               // the rows, the integer key first; empty: every column of `table`
    QVariantMap newRowValues{};   // what a new row starts with (also columns the select lacks)
    QStringList requiredFields{}; // a row with one of these blank is never stored
};

// Rows of a query or a table held in memory, standing in for an editable dataset: a record filter,
// a current row, and one row at a time being edited or added. Every change goes to the table at once
// on post, one transaction per post; nothing else is cached. Windows bind it to a grid
// (RowSetGridBinder) and follow its signals.
//
//     EditableRowSet items(db, {"rab", SqlText("select R.* from rab R where KodVR=? order by NameRAB",
//                                              {kind})});
//     items.setFilter("Arh=False");
//     items.open();
//     items.refresh(newKey);               // after a card was saved: re-read, stand on its row
class EditableRowSet : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };
    enum class Removal { Deleted, Archived, Nothing };
    // A check of the row about to be stored: "" when it may be stored, else what the user is told.
    using RowCheck = std::function<QString(const EditableRowSet& rows)>;

    EditableRowSet(Database& db, RowSetSource source, QObject* parent = nullptr);
    ~EditableRowSet() override;

    const RowSetSource& source() const { return m_source; }
    Database& database() { return m_db; }
    bool isReadOnly() const { return m_source.table.isEmpty(); }

    bool isOpen() const { return m_open; }
    void open();  // reads the rows; the first becomes current
    void close(); // drops the rows and any unposted change
    // Re-reads the rows, dropping an unposted change, and stands on `key` (0: the current row's
    // key); the first row when that key is no longer listed.
    void refresh(qint64 key = 0);
    void reopen() { refresh(); }
    // New values for the select's parameters (the kind whose items are listed); re-reads when open.
    void setQueryParams(const QVariantList& params);

    // Columns of the select, the key first.
    const QStringList& fields() const { return m_table.columns(); }
    int fieldIndex(const QString& name) const { return m_table.columnIndex(name); } // -1: absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // How the user knows a field: its title in the table definition, else its name.
    virtual QString fieldTitle(const QString& field) const;

    // The filter, on exactly when the expression is not blank after trimming.
    void setFilter(const QString& expression);
    bool isFiltered() const { return m_filter.isActive(); }

    // Rows passing the filter, in the select's order.
    int rowCount() const { return int(m_visible.size()); }
    const RowTable::Row& row(int row) const;
    QVariant value(int row, const QString& field) const;
    QVariant currentValue(const QString& field) const { return value(m_current, field); }
    qint64 keyOf(int row) const;   // 0 for a row not posted yet
    int findKey(qint64 key) const; // -1 when not listed

    int current() const { return m_current; } // -1 when the list is empty
    // Moves to a row; a pending change is posted first (throws as post does, staying put), and the
    // row wanted is found again by its key, wherever posting left it.
    void setCurrent(int row);
    qint64 currentKey() const { return keyOf(m_current); }
    // Exact match on the key; false (position unchanged) when the key is not listed.
    bool locate(qint64 key);

    State state() const { return m_state; }
    int editedRow() const { return m_state == State::Browse ? -1 : m_current; }
    // Values typed that differ from the row as it was (or, for a new row, as it started).
    bool isModified() const;

    // Appends a row with the filter's fixed values and the source's new-row values; it becomes
    // current. A pending change is posted first.
    void append();
    // Puts the current row into editing (a pending change elsewhere is posted first).
    void edit();
    // Sets a field of the current row (editing it when not yet). Text typed for a number or a
    // date is converted; throws Error when it is not one (the row keeps its old value).
    void setValue(const QString& field, const QVariant& value);
    // Writes the pending row in one transaction and stays on it. Returns false when nothing was
    // stored: no pending row, or a new row left as it started, which is dropped as by cancel().
    // Throws Error when a required field is blank, the row check refuses or the database does
    // (the change stays pending). A posted row that no longer passes the filter leaves the list.
    bool post();
    void cancel();
    void setRowCheck(RowCheck check) { m_check = std::move(check); }

    // The delete command: a row of a list without `Arh`, or whose `Arh` is true, is deleted; a row
    // whose `Arh` is false (or empty) is archived. An unposted new row is simply dropped.
    Removal removeCurrent();

signals:
    void rowsReset();             // rows read, added, removed or filtered: show them all again
    void rowChanged(int row);     // the values of one row changed
    void currentChanged(int row); // the current row (or its state) changed
    void stateChanged(EditableRowSet::State state);

private:
    void readRows();
    void applyFilter(qint64 keepKey);
    void setState(State state);
    void moveTo(int row);
    void checkRow() const;
    QVariant converted(const QString& field, const QVariant& value) const;
    QVariantMap tableValues(const RowTable::Row& values, bool onlyChanged) const;
    RowTable::Row& currentStored();

    Database& m_db;
    RowSetSource m_source;
    bool m_open = false;
    RowTable m_table;           // every row read
    std::vector<int> m_visible; // rows passing the filter
    RecordFilter m_filter;
    int m_current = -1;
    State m_state = State::Browse;
    RowTable::Row m_original; // the edited row as it was; a new row as it started
    RowCheck m_check;
};

// Blank for a required field: nothing, or only spaces.
bool isBlankValue(const QVariant& value);

} // namespace zarbin

#pragma once

#include "core/db/LibSQL.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;

// The generic reference list (ShowRefs, window TfmRefs): what can be decided without a screen.

// The option letters of a call: 'W' edit, 'R' pick, 'V' view with a close button, 'P' print.
struct RefsOptions {
    bool edit = false;
    bool pick = false;
    bool view = false;
    bool print = false;

    static RefsOptions parse(const QString& letters); // any order, either letter case; others ignored
};

// What the window shows for a set of options.
struct RefsLayout {
    bool add = false;       // tool buttons "Добавить", "Изменить", "Удалить"
    bool choose = false;    // tool button "Выбрать"
    bool cancel = false;    // tool button "Отменить"
    bool close = false;     // button "Закрыть"
    bool print = false;     // tool button "Печать"
    bool editCells = false; // cells editable, row indicator shown
    bool fixedBorder = false;
};
RefsLayout refsLayout(const RefsOptions& options);

// Window width from the summed column widths: W = columns + 30; the screen's width when the screen
// is narrower than W, else W but at least 300; 23 more with 'W'.
int refsWindowWidth(int columnsWidth, int screenWidth, const RefsOptions& options);

inline const char* const RefsDeleteQuestion = "Удалить запись ?";
inline const char* const RefsUnsavedQuestion = "Данне были изменены. Сохранить изменения?";
inline const char* const RefsNoReportsWarning = "Не внесены печатные формы!";
inline const char* const RefsCountCaption = "Всего записей: ";

// A record filter as the callers write it: "Field=Value" terms joined by "and". Values are True,
// False, numbers or 'quoted text'. An empty (NULL) flag counts as False, so rows whose archive flag
// was never set stay in a list filtered on "Arh=False".
class RecordFilter {
public:
    RecordFilter() = default;
    // Throws Error for a filter it cannot read (a caller's mistake, shown like any error).
    static RecordFilter parse(const QString& expression);

    bool isActive() const { return !m_terms.empty(); }
    // True when the row (values in the order of `fields`) passes every term. Throws Error when a
    // term names a field the list does not have.
    bool matches(const QStringList& fields, const std::vector<QVariant>& row) const;
    // The values the terms fix, for a new row: {Arh: false}, {VidPOK: 2}.
    QVariantMap fixedValues() const;

private:
    struct Term {
        QString field;
        QVariant value;
    };
    std::vector<Term> m_terms;
};

// How a field of the list shows: its title and display width in characters (0: the column's
// width from the table definition, or a default for its type).
struct RefsField {
    QString name;
    QString title;
    int widthChars = 0;
};

// The list a caller hands to ShowRefs: a select whose first column is the integer key, the table
// that edits go to (empty for a read-only list), the fields shown (in order; every other column
// is hidden) and the values a new row starts with.
struct RefsSource {
    QString table;
    SqlText select;
    std::vector<RefsField> shown;
    QVariantMap newRowValues;
};

// The in-memory list behind the window, standing in for an editable dataset: rows of the select,
// a record filter, a current row, and one row at a time being edited or added. Every write goes
// to the table at once on post; nothing else is cached.
class RefsDataset {
public:
    enum class State { Browse, Edit, Insert };
    enum class Removal { Deleted, Archived, Nothing };

    RefsDataset(Database& db, RefsSource source);

    const RefsSource& source() const { return m_source; }
    Database& database() { return m_db; }

    bool isOpen() const { return m_open; }
    void open();   // reads the rows; the first becomes current
    void close();  // drops the rows and any unposted change
    void reopen(); // shows the stored rows again, staying on the current key where it still is

    // Columns of the select, the key first.
    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; case-insensitive
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // Title and width of a shown field; {} for a hidden one.
    const RefsField* shownField(const QString& name) const;
    int displayWidthChars(const QString& name) const;

    // The filter, on exactly when the expression is not blank after trimming.
    void setFilter(const QString& expression);
    bool isFiltered() const { return m_filter.isActive(); }

    // Rows passing the filter, in the select's order.
    int rowCount() const { return int(m_visible.size()); }
    const std::vector<QVariant>& row(int row) const;
    QVariant value(int row, const QString& field) const;
    qint64 keyOf(int row) const;   // 0 for a row not posted yet
    int findKey(qint64 key) const; // -1 when not listed

    int current() const { return m_current; } // -1 when the list is empty
    void setCurrent(int row);
    qint64 currentKey() const { return keyOf(m_current); }
    // Exact match on the key; false (position unchanged) when the key is not listed.
    bool locate(qint64 key);

    State state() const { return m_state; }
    int editedRow() const { return m_state == State::Browse ? -1 : m_current; }
    // Changes typed but not written yet.
    bool isModified() const;

    // Appends a row with the filter's fixed values and the source's new-row values; it becomes
    // current. A pending change is posted first.
    void append();
    // Puts the current row into editing (a pending change elsewhere is posted first).
    void edit();
    // Sets a field of the current row (editing it when not yet). Text typed for a number or a
    // date is converted; throws Error when it is not one (the row keeps its old value).
    void setValue(const QString& field, const QVariant& value);
    // Writes the pending row; throws Error when the database refuses (the change stays pending).
    // A posted row that no longer passes the filter leaves the list.
    void post();
    void cancel();

    // The delete command: a row of a list without `Arh`, or whose `Arh` is true, is deleted; a row
    // whose `Arh` is false (or empty) is archived. An unposted new row is simply dropped.
    Removal removeCurrent();

private:
    void readRows();
    void applyFilter(qint64 keepKey);
    QVariant converted(const QString& field, const QVariant& value) const;
    QVariantMap tableValues(const std::vector<QVariant>& values, bool onlyChanged) const;

    Database& m_db;
    RefsSource m_source;
    bool m_open = false;
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows; // every row read
    std::vector<int> m_visible;                // rows passing the filter
    RecordFilter m_filter;
    int m_current = -1;
    State m_state = State::Browse;
    std::vector<QVariant> m_original; // the edited row as it was
    bool m_modified = false;
};

// The lists of the references opened from the main window, and of the pickers of later windows.
namespace refs {
RefsSource vatRates(); // nds: "Наименование", "Значение"
RefsSource units();    // edizm: "Наименование" (15), "Полное наименование" (30)
RefsSource characteristics();      // pokaz: "Наименование" (100); a new row gets VidPOK 2
RefsSource workTypes();            // trab by SortNom, pick only
RefsSource indicatorGroups();      // grpok by name, pick only
RefsSource reportsOfKind(int tip); // reports of a kind by SortREP (contract templates: 6), pick only
} // namespace refs

} // namespace zarbin

#pragma once

#include "core/lists/EditableRowSet.h"
#include "core/lists/ListTexts.h"

#include <QString>
#include <QStringList>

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

// How a field of the list shows: its title and display width in characters (0: the column's
// width from the table definition, or a default for its type).
struct RefsField {
    QString name;
    QString title;
    int widthChars = 0;
};

// The list a caller hands to ShowRefs: the rows (a select whose first column is the integer key,
// the table that edits go to, empty for a read-only list, the values a new row starts with, the
// fields a row must have) and the fields shown, in order; every other column is hidden.
struct RefsSource : RowSetSource {
    std::vector<RefsField> shown{};
};

// The row set behind the reference list window: an editable row set that knows which fields it
// shows and how wide.
class RefsDataset : public EditableRowSet {
    Q_OBJECT
public:
    RefsDataset(Database& db, RefsSource source);

    const std::vector<RefsField>& shownFields() const { return m_shown; }
    // Title and width of a shown field; nullptr for a hidden one.
    const RefsField* shownField(const QString& name) const;
    int displayWidthChars(const QString& name) const;
    // The shown title first, so that a message names the field as the user sees it.
    QString fieldTitle(const QString& field) const override;

private:
    std::vector<RefsField> m_shown;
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

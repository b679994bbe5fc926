/*
 * Turns the option letters of a reference list into what its window shows and how wide it is, and
 * defines the lists that open in it. RefsOptions::parse gives flags, refsLayout and
 * refsWindowWidth derive the window from them, and the refs functions build RefsSource values.
 * RefsDataset takes such a source, passes its row part to EditableRowSet and keeps the shown
 * fields for titles and display widths.
 */
#include "core/lists/Refs.h"

#include "core/base/Text.h"
#include "core/db/Schema.h"

namespace zarbin {

// ---- options ------------------------------------------------------------------------------------

RefsOptions RefsOptions::parse(const QString& letters) {
    RefsOptions o;
    // Letters outside W, R, V and P pass silently; "wrp" gives edit, pick and print.
    for (QChar c : letters.toUpper()) {
        if (c == 'W')
            o.edit = true;
        else if (c == 'R')
            o.pick = true;
        else if (c == 'V')
            o.view = true;
        else if (c == 'P')
            o.print = true;
    }
    return o;
}

RefsLayout refsLayout(const RefsOptions& options) {
    RefsLayout l;
    l.add = options.edit;
    l.editCells = options.edit;
    // Cancel shows only for a plain pick such as "R"; "RW" gets choose and close but no cancel.
    l.close = options.edit || options.view;
    l.choose = options.pick;
    l.cancel = options.pick && !options.edit;
    l.fixedBorder = options.pick;
    l.print = options.print;
    return l;
}

int refsWindowWidth(int columnsWidth, int screenWidth, const RefsOptions& options) {
    const int wanted = columnsWidth + 30;
    // Columns 400 on a 1024 screen give 430; columns 200 give the floor of 300; columns 1100 give
    // the screen's 1024. With W each gets 23 more, even the screen case.
    int width = screenWidth < wanted ? screenWidth : std::max(wanted, 300);
    if (options.edit) width += 23;
    return width;
}

// ---- row set ------------------------------------------------------------------------------------

RefsDataset::RefsDataset(Database& db, RefsSource source)
    : EditableRowSet(db, static_cast<RowSetSource&>(source)), m_shown(std::move(source.shown)) {
}

// A linear scan without regard to letter case; the first field of that name wins.
const RefsField* RefsDataset::shownField(const QString& name) const {
    for (const RefsField& f : m_shown)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString RefsDataset::fieldTitle(const QString& field) const {
    // A shown field with an empty title falls back to the base row set's title.
    if (const RefsField* f = shownField(field); f && !f->title.isEmpty()) return f->title;
    return EditableRowSet::fieldTitle(field);
}

int RefsDataset::displayWidthChars(const QString& name) const {
    // A positive width set in the list wins; otherwise the table definition decides, and a name
    // the schema lacks gets 20 characters.
    if (const RefsField* f = shownField(name); f && f->widthChars > 0) return f->widthChars;
    const TableDef* table = schemaTable(source().table);
    const ColumnDef* col = table ? table->column(name) : nullptr;
    if (!col) return 20;
    switch (col->type) {
    case ColumnType::String:
        // Text columns show their declared width, e.g. 40 characters for a column declared 40
        // wide.
        return col->width;
    case ColumnType::Date:
        return 10;
    case ColumnType::Boolean:
        return 5;
    case ColumnType::Float:
    case ColumnType::Money:
        return 10;
    default:
        return 8;
    }
}

// ---- the lists ----------------------------------------------------------------------------------

namespace refs {

namespace {

// Every list names its rows by one field: a row without it is never stored.
RefsSource list(const QString& table, SqlText select, std::vector<RefsField> shown,
                QVariantMap newRowValues = {}) {
    // The first shown field becomes the only required field, so a list's shown fields must not be
    // empty.
    RefsSource s;
    s.table = table;
    s.select = std::move(select);
    s.newRowValues = std::move(newRowValues);
    s.requiredFields = {shown.front().name};
    s.shown = std::move(shown);
    return s;
}

} // namespace

RefsSource vatRates() {
    return list("nds", SqlText("select N.* from NDS N"),
                {{"NameNDS", u("Наименование"), 0}, {"ValueNDS", u("Значение"), 0}});
}

RefsSource units() {
    return list("edizm", SqlText("select E.* from EdIzm E"),
                {{"NameEI", u("Наименование"), 15}, {"FullNameEI", u("Полное наименование"), 30}});
}

RefsSource characteristics() {
    // The fourth argument gives each new characteristic row VidPOK 2.
    return list("pokaz", SqlText("select P.* from pokaz P"), {{"NamePOK", u("Наименование"), 100}},
                {{"VidPOK", 2}});
}

RefsSource workTypes() {
    return list("trab", SqlText("select * from trab order by SortNom"), {{"NameTR", u("Наименование"), 0}});
}

RefsSource indicatorGroups() {
    return list("grpok", SqlText("select * from grpok order by NameGRPOK"),
                {{"NameGRPOK", u("Наименование"), 0}});
}

// The kind is bound as the select's parameter, so each kind yields its own list sorted by SortREP.
RefsSource reportsOfKind(int tip) {
    return list(
        "reports",
        SqlText("select KodREP, NameREP, TipREP, SortREP from reports where TipREP=? order by SortREP",
                {tip}),
        {{"NameREP", u("Наименование"), 0}});
}

} // namespace refs

} // namespace zarbin

/*
 * Keeps the print-form entries of the `reports` table. It reads a row into a ReportEntry, checks
 * and saves it, deletes it after a prompt, lists the entries of one kind and keeps their SortREP
 * numbers in order through the ordered-list helpers. saveReportEntry, DeleteReport and
 * storeReportTemplate each open a Transaction and commit only after their write. A template
 * reaches `Rep` either through a save whose entry carries `rep` or through storeReportTemplate,
 * and readTemplateFile parses a file before handing its bytes on.
 */
#include "core/printing/ReportRegistry.h"

#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/printing/ReportRegistryTexts.h"
#include "core/printing/TemplateXml.h"

#include <QFile>

namespace zarbin {

namespace t = printing::texts;

namespace {

constexpr int PriceListKind = 3;

// Builds the column values for insertRow and updateRow. `Rep` is included only when the entry
// carries a newly read template, so a plain save leaves the stored template as it is, and the
// flags go out as 0 or 1.
QVariantMap columnsOf(const ReportEntry& e) {
    QVariantMap v{{"NameREP", e.nameRep},         {"TipREP", e.tipRep},       {"SortREP", e.sortRep},
                  {"FileNameREP", e.fileNameRep}, {"CopiesREP", e.copiesRep}, {"HideRep", int(e.hideRep)},
                  {"PrintNow", int(e.printNow)},  {"Test", int(e.test)},      {"KodRegiona", e.kodRegiona}};
    if (e.rep) v.insert("Rep", *e.rep);
    return v;
}

} // namespace

// Both bound values are the same kind: with 0 the first test holds and every row is listed, while
// with 2 only rows of kind 2 are listed.
RowSetSource reportListSource() {
    return {"reports",
            {"select KodREP, NameREP, TipREP, HideRep, PrintNow, Test, SortREP, FileNameREP, "
             "CopiesREP, KodRegiona from reports where (?=0 or TipREP=?) order by TipREP, SortREP, KodREP",
             {0, 0}}};
}

int NextSortREP(Database& db, int kind) {
    // A kind of 0 or below is read as PriceListKind; with the largest SortREP of that kind at 4,
    // the result is 5.
    if (kind <= 0) kind = PriceListKind;
    return SQLMax(db, "SortREP", "reports", {"TipREP=?", {kind}}).toInt() + 1;
}

ReportEntry newReportEntry(Database& db, int kind) {
    ReportEntry e;
    e.tipRep = kind;
    e.sortRep = int(nextPosition(db, OrderedList::reports(kind)));
    return e;
}

std::optional<ReportEntry> readReportEntry(Database& db, qint64 kodRep) {
    const QVariantMap row = readRow(db, "reports", kodRep);
    if (row.isEmpty()) return std::nullopt;
    ReportEntry e;
    e.kodRep = kodRep;
    e.nameRep = row.value("NameREP").toString();
    e.tipRep = row.value("TipREP").toInt();
    e.sortRep = row.value("SortREP").toInt();
    e.fileNameRep = row.value("FileNameREP").toString();
    e.copiesRep = row.value("CopiesREP").toInt();
    // HideRep and Test count as set only at exactly 1, and PrintNow at any value other than 0.
    e.hideRep = row.value("HideRep").toInt() == 1;
    e.printNow = row.value("PrintNow").toInt() != 0;
    e.test = row.value("Test").toInt() == 1;
    e.kodRegiona = row.value("KodRegiona");
    return e;
}

ReportEntryRefusal checkReportEntry(const ReportEntry& entry) {
    if (entry.nameRep.trimmed().isEmpty())
        return {ReportEntryField::Name, QString::fromUtf8(t::NoReportName)};
    const QString file = entry.fileNameRep.trimmed();
    // A file name that is blank, or is only the bare template extension (which is also the default
    // of a new ReportEntry), is refused.
    if (file.isEmpty() || file == QLatin1String(t::EmptyTemplateExtension))
        return {ReportEntryField::FileName, QString::fromUtf8(t::NoReportFileName)};
    return {};
}

qint64 saveReportEntry(Database& db, ReportEntry& entry) {
    Transaction tx(db);
    // A key of 0 marks an unsaved entry; the key insertRow returns is kept in the entry, so saving
    // it again updates that row.
    if (entry.kodRep == 0)
        entry.kodRep = insertRow(db, "reports", columnsOf(entry));
    else
        updateRow(db, "reports", entry.kodRep, columnsOf(entry));
    tx.commit();
    // Cleared only after the commit, so a later save of the same entry does not write the template
    // again unless a new one is set.
    entry.rep.reset();
    return entry.kodRep;
}

bool DeleteReport(Database& db, Prompts& prompts, qint64 kodRep) {
    const auto entry = readReportEntry(db, kodRep);
    if (!entry) return false;
    if (prompts.confirm(QString::fromUtf8(t::DeleteReportHead) + '"' + entry->nameRep + '"' +
                        QString::fromUtf8(t::DeleteReportTail))) {
        Transaction tx(db);
        deleteRow(db, "reports", kodRep);
        tx.commit();
    }
    // Returns true as soon as the entry exists, whether or not the user agreed to delete it.
    return true;
}

std::vector<qint64> reportKeysOfKind(Database& db, int kind) {
    std::vector<qint64> keys;
    for (const QVariantMap& row :
         readRows(db, "select KodREP from reports where TipREP=? order by SortREP, KodREP", {kind}))
        keys.push_back(row.value("KodREP").toLongLong());
    return keys;
}

std::vector<ReportChoice> reportChoicesOfKind(Database& db, int kind) {
    std::vector<ReportChoice> choices;
    Statement st = db.prepare("select KodREP, NameREP from reports where TipREP=? order by SortREP, KodREP");
    st.bind(1, kind);
    while (st.next())
        choices.push_back({st.integer(0), st.text(1)});
    return choices;
}

bool storeReportTemplate(Database& db, qint64 kodRep, const QByteArray& rep) {
    Transaction tx(db);
    // A key with no row returns false before any update, leaving the transaction without a commit.
    if (db.scalar("select count(*) from reports where KodREP=?", {kodRep}).toLongLong() == 0) return false;
    db.exec("update reports set Rep=? where KodREP=?", {rep, kodRep});
    tx.commit();
    return true;
}

bool moveReport(Database& db, qint64 kodRep, MoveDirection direction) {
    // The entry is read only to learn its kind, whose keys in listed order are what moveRow steps
    // through.
    const auto entry = readReportEntry(db, kodRep);
    if (!entry) return false;
    return moveRow(db, OrderedList::reports(entry->tipRep), reportKeysOfKind(db, entry->tipRep), kodRep,
                   direction);
}

void renumberReports(Database& db, int kind) {
    renumber(db, OrderedList::reports(kind), reportKeysOfKind(db, kind));
}

QByteArray readTemplateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(QString::fromUtf8(t::CannotReadTemplate).arg(path));
    QByteArray xml = file.readAll();
    printing::readTemplate(xml); // a file that is no template never reaches `Rep`
    return xml;
}

} // namespace zarbin

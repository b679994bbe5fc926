#pragma once

#include "core/lists/EditableRowSet.h"
#include "core/lists/OrderedList.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace zarbin {

class Database;
class Prompts;

// One entry of the print forms as the entry editor edits it.
struct ReportEntry {
    qint64 kodRep = 0; // 0 for an entry not saved yet
    QString nameRep;
    int tipRep = 1;
    int sortRep = 1;
    QString fileNameRep = QStringLiteral(".frf");
    int copiesRep = 1;
    bool hideRep = false;
    bool printNow = false;
    bool test = false;
    QVariant kodRegiona;           // carried unchanged
    std::optional<QByteArray> rep; // a template read from a file; unset keeps the stored one
};

// The print forms window's list over `reports`: every entry, or those of one kind (the query's two
// values are the kind; 0 for every kind), by kind and number.
RowSetSource reportListSource();

// The number a new entry of `kind` takes: one past the largest of its kind (1 for none); a kind of
// 0 or less stands for the price lists.
int NextSortREP(Database& db, int kind);

// A new entry of `kind` with the defaults, numbered at the end of its kind.
ReportEntry newReportEntry(Database& db, int kind);
// The entry `kodRep`; empty when it no longer exists.
std::optional<ReportEntry> readReportEntry(Database& db, qint64 kodRep);

// Why the editor refuses to close with OK: the message to show, empty when the entry may be saved.
enum class ReportEntryField { None, Name, FileName };
struct ReportEntryRefusal {
    ReportEntryField field = ReportEntryField::None;
    QString message;
};
ReportEntryRefusal checkReportEntry(const ReportEntry& entry);

// Writes the entry (a new one is inserted) in one transaction; returns its key.
qint64 saveReportEntry(Database& db, ReportEntry& entry);

// Stores a template into the entry `kodRep`, in one transaction; false when the entry no longer exists.
bool storeReportTemplate(Database& db, qint64 kodRep, const QByteArray& rep);

// The entries of one kind by number, as a drop-down lists them (the contract templates).
struct ReportChoice {
    qint64 kodRep = 0;
    QString nameRep;
};
std::vector<ReportChoice> reportChoicesOfKind(Database& db, int kind);

// Asks before deleting the entry; false when there is no such entry (then nothing is asked).
bool DeleteReport(Database& db, Prompts& prompts, qint64 kodRep);

// The keys of one kind's entries in the order the lists show them.
std::vector<qint64> reportKeysOfKind(Database& db, int kind);
// Exchanges the entry's number with its neighbour's within its kind; false at either end.
bool moveReport(Database& db, qint64 kodRep, MoveDirection direction);
// Numbers the entries of one kind 1, 2, 3, ... in their listed order.
void renumberReports(Database& db, int kind);

// Reads a template file for `Rep`; throws Error when it cannot be read or is no report template.
QByteArray readTemplateFile(const QString& path);

} // namespace zarbin

/*
 * Lists the default print forms and writes them into the reports registry, each with its template
 * read from the program's resources. installDefaultReports adds every entry.
 * addDefaultReportsSince adds only entries newer than the given version whose template file the
 * registry does not hold yet.
 */
#include "core/printing/DefaultReports.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include "core/base/Error.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/OrderedList.h"

#include <QFile>

namespace zarbin::printing {

namespace {

// Two entries share kind 2, so each gets its own sort position within that kind from nextPosition
// when it is inserted.
const DefaultReport reports[] = {
    {1, "Смета", "smeta.frf"},
    {2, "Акт о приемке выполненных работ", "akt.frf"},
    {3, "Прайс-лист", "price.frf"},
    {4, "Реестр смет", "obshchiy.frf"},
    {5, "Список контрагентов", "kontragenty.frf"},
    {6, "Договор подряда", "dogovor.frf"},
    {7, "График производства работ", "grafik.frf"},
    {2, "Справка о стоимости выполненных работ и затрат", "ks3.frf", 2.4},
};

} // namespace

const DefaultReport* defaultReports(int* count) {
    *count = int(std::size(reports));
    return reports;
}

QByteArray defaultTemplate(const QString& fileName) {
    QFile file(":/templates/" + fileName);
    // A missing resource throws before its row is inserted; entries inserted earlier in the same
    // loop stay in the database.
    if (!file.open(QIODevice::ReadOnly)) throw Error(u(texts::NoBuiltInTemplate).arg(fileName));
    return file.readAll();
}

namespace {

void install(Database& db, const DefaultReport& r) {
    insertRow(db, "reports",
              {{"NameREP", QString::fromUtf8(r.name)},
               {"TipREP", r.tipRep},
               {"SortREP", nextPosition(db, OrderedList::reports(r.tipRep))},
               {"FileNameREP", QString::fromUtf8(r.fileName)},
               {"Rep", defaultTemplate(QString::fromUtf8(r.fileName))},
               {"CopiesREP", 1},
               {"HideRep", 0},
               {"PrintNow", 0},
               {"Test", 0},
               {"KodRegiona", 0}});
}

} // namespace

void installDefaultReports(Database& db) {
    for (const DefaultReport& r : reports)
        install(db, r);
}

void addDefaultReportsSince(Database& db, double fromVersion) {
    // Example: from version 2.3 only the entry with since 2.4 qualifies, and only when no entry
    // has its file name, compared case-insensitively. Entries with since 0 never qualify for a
    // version of 0 or more.
    for (const DefaultReport& r : reports)
        if (r.since > fromVersion &&
            db.scalar("select count(*) from reports where lower(FileNameREP)=lower(?)",
                      {QString::fromUtf8(r.fileName)})
                    .toLongLong() == 0)
            install(db, r);
}

} // namespace zarbin::printing

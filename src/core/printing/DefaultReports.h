#pragma once

#include <QByteArray>
#include <QString>

namespace zarbin {
class Database;
}

namespace zarbin::printing {

struct DefaultReport {
    int tipRep;
    const char* name;     // NameREP
    const char* fileName; // FileNameREP, also the file under templates/ and in the resources
    double since = 0;     // the database version that brought it; 0: there from the start
};

// The print forms a new database starts with, one of each kind.
const DefaultReport* defaultReports(int* count);
// The template built into the program (":/templates/<file>"); throws Error when it is missing.
QByteArray defaultTemplate(const QString& fileName);

// Registers the default print forms with their templates. The firm's own requisites that the
// contract and the act print ("[!ИННОрганизации]" and the like) become constants the first time
// they are printed, and the user fills them in the constants window.
void installDefaultReports(Database& db);

// The update of a database of `fromVersion`: the default print forms that came later, each at the
// end of its kind, unless the registry already holds an entry of that template file.
void addDefaultReportsSince(Database& db, double fromVersion);

} // namespace zarbin::printing

#pragma once

#include "core/printing/PreparedReport.h"
#include "core/printing/ReportHost.h"
#include "ui/printing/DesignerCommands.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarbin {
class Database;
}

namespace zarbin::designer {

// What the designer runs against: the registry entry it came from (0: a file), the report's kind
// and where the print started, so that its preview shows the data the print would show.
struct DesignerSource {
    qint64 kodRep = 0;
    QString name;
    int tipRep = printing::KindSmeta;
    QString filePath; // the template file last opened or saved
    printing::PrintContext where;
};

// Prepares the template being designed exactly as a print of its entry would: the report host over
// the data of `where`, the variables of the kind, in one transaction.
printing::PreparedReport prepareDesign(Database& db, const Template& t, const DesignerSource& source);

// A fault of the template and where it lies: an object, or only a band, or neither.
struct DesignFault {
    QString object;
    QString message;
    ObjectRef ref;
    int band = -1;
};

// The faults of the template: expressions that do not parse (in every object, printed or not) and
// what preparing it over the current data reports, each tied to the object that holds it.
std::vector<DesignFault> checkDesign(Database& db, const Template& t, const DesignerSource& source);
// The object (or band) a fault of the engine names: by the object's name, by "band, объект N", or
// by the band's name.
DesignFault locateFault(const Template& t, const printing::Fault& fault);

// Writes the template into the entry's `Rep` in one transaction; throws Error when the entry is gone.
void saveDesignToEntry(Database& db, qint64 kodRep, const Template& t);
// Writes the template file; throws Error when it cannot be written.
void saveDesignToFile(const QString& path, const Template& t);

} // namespace zarbin::designer

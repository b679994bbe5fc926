#include "Commands.h"
#include "ConsolePrompts.h"
#include "QuietLibraries.h"

#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/printing/Exporters.h"
#include "core/printing/PrintingTexts.h"
#include "core/printing/ReportHost.h"

#include <QFileInfo>

#include <optional>

namespace zarbin::cli {

namespace {

using namespace zarbin::printing;

// Exit codes of `print`.
enum PrintExit {
    Done = 0,
    Failed = 1,     // the report, the object or anything to print is missing, or the file is not written
    WrongUsage = 2, // the command line or the data folder is wrong
    WithFaults = 4, // the document is written, but its template has faults (listed on standard error)
};

int usageError(const QString& text) {
    printError(text);
    printError(u(texts::PrintUsage));
    return WrongUsage;
}

// The estimate (or act) to print: the one given, which must exist, or the first there is.
qint64 chosenKey(Database& db, const char* table, const char* key, std::optional<qint64> given,
                 const QString& extraCondition, const QVariantList& params, const char* noneText,
                 const char* notFoundText, QString* missing) {
    if (given) {
        if (db.scalar(QString("select count(*) from %1 where %2=?").arg(table, key), {*given}).toLongLong() ==
            0)
            *missing = u(notFoundText).arg(*given);
        return *given;
    }
    const qint64 first =
        db.scalar(QString("select min(%1) from %2 where 1=1%3").arg(key, table, extraCondition), params)
            .toLongLong();
    if (first <= 0) *missing = u(noneText);
    return first;
}

PrintContext contextFor(Database& db, int tipRep, std::optional<qint64> kodSmeta,
                        std::optional<qint64> kodAkt, QString* missing) {
    PrintContext context;
    switch (tipRep) {
    case KindAkt:
        context.place = PrintContext::Place::Acts;
        // Without an act: the first act of the given estimate, or the first act of all.
        context.kodAkt = chosenKey(db, "akt", "KodAKT", kodAkt, kodSmeta ? " and KodSMETA=?" : "",
                                   kodSmeta ? QVariantList{*kodSmeta} : QVariantList{}, texts::NoActs,
                                   texts::ActNotFound, missing);
        context.kodSmeta =
            db.scalar("select KodSMETA from akt where KodAKT=?", {context.kodAkt}).toLongLong();
        return context;
    case KindSmeta:
    case KindDogovor:
    case KindGrafik:
        context.place = tipRep == KindGrafik ? PrintContext::Place::Schedule : PrintContext::Place::Estimates;
        context.kodSmeta = chosenKey(db, "smeta", "KodSMETA", kodSmeta, {}, {}, texts::NoEstimates,
                                     texts::EstimateNotFound, missing);
        return context;
    case KindPrice:
        context.place = PrintContext::Place::Catalogue;
        return context;
    case KindKontr:
        context.place = PrintContext::Place::Contractors;
        return context;
    default:
        context.place = PrintContext::Place::General;
        return context;
    }
}

int listReports(const QString& dataPath) {
    // Listing only reads: the database is opened read-only and nothing in it changes.
    auto db = openDataFolder(dataPath, /*readOnly=*/true);
    Statement st =
        db->prepare("select KodREP, TipREP, NameREP from reports order by TipREP, SortREP, KodREP");
    while (st.next())
        printLine(QString("%1\t%2\t%3").arg(st.integer(0)).arg(st.integer(1)).arg(st.text(2)));
    return Done;
}

} // namespace

int runPrint(const QStringList& args) {
    if (args.isEmpty() || args.first().startsWith("--")) return usageError(u(texts::NoDataFolderGiven));
    const QString dataPath = args.first();
    bool list = false;
    std::optional<qint64> kodRep, kodSmeta, kodAkt;
    QString out;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto number = [&](std::optional<qint64>* target) {
            bool ok = false;
            if (i + 1 < args.size()) *target = args[++i].toLongLong(&ok);
            return ok;
        };
        if (a == "--list") {
            list = true;
        } else if (a == "--report") {
            if (!number(&kodRep)) return usageError(u(texts::ReportKeyExpected));
        } else if (a == "--estimate") {
            if (!number(&kodSmeta)) return usageError(u(texts::EstimateKeyExpected));
        } else if (a == "--act") {
            if (!number(&kodAkt)) return usageError(u(texts::ActKeyExpected));
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            return usageError(u(texts::UnknownParameter).arg(a));
        }
    }
    if (!list && (!kodRep || out.isEmpty())) return usageError(u(texts::ListOrReport));
    if (!list && QFileInfo(out).suffix().isEmpty()) return usageError(u(texts::NoOutputFormat).arg(out));
    if (const QString problem = dataFolderProblem(dataPath); !problem.isEmpty()) {
        printError(problem);
        return WrongUsage;
    }
    try {
        if (list) return listReports(dataPath);
        // A report may add the constants it asks for; a firm on a CD or a read-only share is printed
        // all the same, from a read-only connection. Printing does not wait for the check of the
        // database, only a write would.
        auto db = openDataFolder(dataPath, dataFolderWritable(dataPath) ? DataAccess::WriteAfterCheck
                                                                        : DataAccess::Read);
        const QVariant tip = db->scalar("select TipREP from reports where KodREP=?", {*kodRep});
        if (!tip.isValid()) {
            printError(u(texts::ReportWithKey) + QString::number(*kodRep) + u(texts::NotFoundTail));
            return Failed;
        }
        QString missing;
        const PrintContext context = contextFor(*db, tip.toInt(), kodSmeta, kodAkt, &missing);
        if (!missing.isEmpty()) {
            printError(missing);
            return Failed;
        }
        ConsolePrompts prompts;
        std::optional<PreparedPrint> print = preparePrint(*db, prompts, *kodRep, context);
        if (!print) return Failed;
        for (const Fault& f : print->report.faults)
            printError(u(texts::TemplateFault).arg(print->job.name, f.object, f.message));
        if (yieldsNothing(print->report)) {
            printError(u(texts::NothingToPrint).arg(print->job.name));
            return Failed;
        }
        QStringList written;
        {
            const QuietLibraries quiet;
            written = exportByExtension(print->report, out, print->job.name);
        }
        for (const QString& file : written)
            printLine(file);
        return print->report.faults.empty() ? Done : WithFaults;
    } catch (const Error& e) {
        printError(e.text());
        return Failed;
    }
}

} // namespace zarbin::cli

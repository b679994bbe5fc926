#include "Commands.h"
#include "ConsolePrompts.h"

#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/printing/Exporters.h"
#include "core/printing/ReportHost.h"

namespace zarbin::cli {

namespace {

using namespace zarbin::printing;

const char* const printUsage =
    "Использование: zarbin-tool print КАТАЛОГ --list\n"
    "               zarbin-tool print КАТАЛОГ --report КОД [--estimate КОД] [--act КОД] --out ФАЙЛ\n"
    "Формат определяется расширением файла: .pdf, .png, .html, .csv, .txt, .xlsx.";

int usageError(const QString& text) {
    printError(text);
    printError(QString::fromUtf8(printUsage));
    return 2;
}

PrintContext contextFor(Database& db, int tipRep, qint64 kodSmeta, qint64 kodAkt, QString* missing) {
    PrintContext context;
    switch (tipRep) {
    case KindAkt:
        context.place = PrintContext::Place::Acts;
        // Without an act: the first act of the given estimate, or the first act of all.
        if (kodAkt <= 0)
            kodAkt = (kodSmeta > 0 ? db.scalar("select min(KodAKT) from akt where KodSMETA=?", {kodSmeta})
                                   : db.scalar("select min(KodAKT) from akt"))
                         .toLongLong();
        if (kodAkt <= 0)
            *missing = QString::fromUtf8("Нет ни одного акта для печати.");
        else if (db.scalar("select count(*) from akt where KodAKT=?", {kodAkt}).toLongLong() == 0)
            *missing = QString::fromUtf8("Акт с кодом %1 не найден.").arg(kodAkt);
        context.kodAkt = kodAkt;
        context.kodSmeta = db.scalar("select KodSMETA from akt where KodAKT=?", {kodAkt}).toLongLong();
        return context;
    case KindSmeta:
    case KindDogovor:
    case KindGrafik:
        context.place = tipRep == KindGrafik ? PrintContext::Place::Schedule : PrintContext::Place::Estimates;
        if (kodSmeta <= 0) kodSmeta = db.scalar("select min(KodSMETA) from smeta").toLongLong();
        if (kodSmeta <= 0)
            *missing = QString::fromUtf8("Нет ни одной сметы для печати.");
        else if (db.scalar("select count(*) from smeta where KodSMETA=?", {kodSmeta}).toLongLong() == 0)
            *missing = QString::fromUtf8("Смета с кодом %1 не найдена.").arg(kodSmeta);
        context.kodSmeta = kodSmeta;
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

} // namespace

// Exit codes: 0 done, 1 the report or the object does not exist or the file cannot be written,
// 2 the command line or the data folder is wrong.
int runPrint(const QStringList& args) {
    if (args.isEmpty() || args.first().startsWith("--"))
        return usageError(QString::fromUtf8("Не указан каталог базы данных."));
    const QString dataPath = args.first();
    bool list = false;
    qint64 kodRep = 0, kodSmeta = 0, kodAkt = 0;
    QString out;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto number = [&](qint64* target) {
            bool ok = false;
            if (i + 1 < args.size()) *target = args[++i].toLongLong(&ok);
            return ok;
        };
        if (a == "--list") {
            list = true;
        } else if (a == "--report") {
            if (!number(&kodRep)) return usageError(QString::fromUtf8("После --report нужен код отчета."));
        } else if (a == "--estimate") {
            if (!number(&kodSmeta)) return usageError(QString::fromUtf8("После --estimate нужен код сметы."));
        } else if (a == "--act") {
            if (!number(&kodAkt)) return usageError(QString::fromUtf8("После --act нужен код акта."));
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            return usageError(QString::fromUtf8("Неизвестный параметр \"%1\".").arg(a));
        }
    }
    if (!list && (kodRep == 0 || out.isEmpty()))
        return usageError(QString::fromUtf8("Укажите --list или --report КОД и --out ФАЙЛ."));
    if (!dataFolderReady(dataPath)) {
        printError(missingDataFolderMessage(dataPath));
        return 2;
    }
    try {
        auto db = openDataFolder(dataPath);
        if (list) {
            Statement st =
                db->prepare("select KodREP, TipREP, NameREP from reports order by TipREP, SortREP, KodREP");
            while (st.next())
                printLine(QString("%1\t%2\t%3").arg(st.integer(0)).arg(st.integer(1)).arg(st.text(2)));
            return 0;
        }
        const QVariant tip = db->scalar("select TipREP from reports where KodREP=?", {kodRep});
        if (!tip.isValid()) {
            printError(QString::fromUtf8("Отчет с кодом %1 не найден!").arg(kodRep));
            return 1;
        }
        QString missing;
        const PrintContext context = contextFor(*db, tip.toInt(), kodSmeta, kodAkt, &missing);
        if (!missing.isEmpty()) {
            printError(missing);
            return 1;
        }
        ConsolePrompts prompts;
        std::optional<PrintJob> job = ItemClick(*db, prompts, kodRep, context);
        if (!job) return 1;
        const PreparedReport report = job->host->prepare();
        for (const Fault& f : report.faults)
            printError(QString::fromUtf8("Ошибка в шаблоне \"%1\", объект \"%2\": %3")
                           .arg(job->name, f.object, f.message));
        for (const QString& file : exportByExtension(report, out, job->name))
            printLine(file);
    } catch (const Error& e) {
        printError(e.text());
        return 1;
    }
    return 0;
}

} // namespace zarbin::cli

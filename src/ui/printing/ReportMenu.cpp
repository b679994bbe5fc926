#include "ui/printing/ReportMenu.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/printing/PageRenderer.h"
#include "core/printing/PrintingTexts.h"
#include "ui/common/CommandGuard.h"

#include <QCursor>
#include <QMenu>

namespace zarbin {

namespace {

void printToPdf(const AppContext& context, qint64 kodRep, const QString& name,
                const printing::PrintContext& where) {
    const auto prepared = printing::preparePrint(context.db, context.prompts, kodRep, where);
    if (!prepared) return;
    QString path = context.prompts.saveFile(name, QString(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    printing::writePdf(prepared->report, path, name);
}

} // namespace

void fillReportMenu(QMenu& menu, const AppContext& context, int kind, const printing::PrintContext& where) {
    for (const printing::ReportMenuItem& r : printing::BuildReportMenu(context.db, kind)) {
        const qint64 kodRep = r.kodRep;
        const QString name = r.name;
        QAction* item = menu.addAction(name);
        connectCommand(item, &menu, context.prompts,
                       [context, kodRep, name, where] { printToPdf(context, kodRep, name, where); });
    }
}

void popUpReportMenu(QMenu& menu, Prompts& prompts) {
    if (menu.isEmpty()) {
        prompts.warning(u(printing::texts::NoReports));
        return;
    }
    menu.exec(QCursor::pos());
}

} // namespace zarbin

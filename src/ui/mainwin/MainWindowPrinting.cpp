/*
 * Fills the main window's two printing launchers. print opens the estimates report menu when tab
 * is 0 and the acts menu otherwise, and printGeneral runs one general report by its code with an
 * empty context.
 */
#include "ui/mainwin/MainWindowPrinting.h"

#include "core/printing/ReportHost.h"
#include "ui/printing/ReportMenu.h"

namespace zarbin {

void connectPrinting(MainWindowLaunchers& launchers, const AppContext& context) {
    using printing::PrintContext;
    launchers.print = [context](int tab, qint64 kodSmeta, qint64 kodAkt) {
        const bool estimates = tab == 0;
        const PrintContext where{estimates ? PrintContext::Place::Estimates : PrintContext::Place::Acts,
                                 kodSmeta, estimates ? 0 : kodAkt};
        popUpReportMenu(context, estimates ? printing::KindSmeta : printing::KindAkt, where);
    };
    launchers.printGeneral = [context](qint64 kodRep) { runReport(context, kodRep, PrintContext{}); };
}

} // namespace zarbin

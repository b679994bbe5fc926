#pragma once

#include "core/printing/DataSets.h"
#include "core/printing/PreparedReport.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/Template.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zarbin {
class Database;
class Prompts;
} // namespace zarbin

namespace zarbin::printing {

// Report kinds of the registry (`reports.TipREP`).
enum ReportKind {
    KindSmeta = 1,
    KindAkt = 2,
    KindPrice = 3,
    KindGeneral = 4,
    KindKontr = 5,
    KindDogovor = 6,
    KindGrafik = 7,
};

// Where a print starts, and so which rows the datasets stand on.
struct PrintContext {
    enum class Place { Estimates, Acts, Catalogue, Contractors, Schedule, General };
    Place place = Place::General;
    qint64 kodSmeta = 0; // the estimate chosen in the main window (estimates page, acts page, schedule)
    qint64 kodAkt = 0;   // the act chosen on the acts page
};

struct ReportMenuItem {
    qint64 kodRep = 0; // -1 for the "Договор" item
    QString name;
    int tipRep = 0;
};

// The report menu of a window: entries of the kind (kinds 1 and 7 for estimates) that are not
// hidden, by kind and order; for estimates a last item "Договор" (key -1) when the chosen
// estimate has a contract template.
std::vector<ReportMenuItem> BuildReportMenu(Database& db, int kind, qint64 chosenKodSmeta = 0);

enum class PrintAction { Designer, PrintNow, Preview };
// `Test` = 1 opens the designer whatever `PrintNow` says; a non-zero `PrintNow` prints at once.
PrintAction choosePrintAction(const QVariant& test, const QVariant& printNow);

// The name of the image object that the host fills with the schedule's Gantt chart.
inline constexpr const char* scheduleChartObject = "GanttChart";

// The report host: the datasets a template reads, the report variables, the "!"-constants and
// the functions MONEYTOSTR, DAYOFWEEK and DAYOFWEEKSTR.
class ReportHost : public ReportCallbacks {
public:
    explicit ReportHost(Database& db);

    // Loads the shared datasets and positions them as the window of the context does.
    void openData(const PrintContext& context);
    DataSets& data() { return m_data; }

    // Throws Error for a malformed or newer template.
    void loadTemplate(const QByteArray& rep);
    Template& report() { return m_template; }
    const Template& report() const { return m_template; }

    // The report variables of a report of this kind, in their order and categories.
    void setVariables(int tipRep, const PrintContext& context);

    // Prepares the report. An image object named `scheduleChartObject` shows the schedule's chart,
    // painted as the schedule window paints it and sized to the picture within its width.
    PreparedReport prepare();

    bool getValue(const QString& name, Value* out) override;
    bool userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) override;

private:
    void setEstimateVariables(const PrintContext& context);
    void setActVariables(qint64 kodAkt);
    void setContractVariables(qint64 kodSmeta);
    void fillScheduleCharts();

    Database& m_db;
    DataSets m_data;
    Template m_template;
};

// One chosen menu item made ready to print: the host with its template and variables, and what
// to do with it.
struct PrintJob {
    std::unique_ptr<ReportHost> host;
    PrintAction action = PrintAction::Preview;
    int copies = 1;
    qint64 kodRep = 0;
    int tipRep = 0;
    QString name;
};

// The template of a registry entry (a row of `reports`): its `Rep`, or when that is empty the
// template file named by `FileNameREP` (an absolute path, or a template built into the program).
QByteArray templateOf(const QVariantMap& entry);

// The menu item's click: finds the entry (the estimate's contract template for key -1), loads its
// template and sets the variables. Shows the failure through the prompts and returns nothing.
std::optional<PrintJob> ItemClick(Database& db, Prompts& prompts, qint64 key, const PrintContext& context);

struct PreparedPrint {
    PrintJob job;
    PreparedReport report;
};

// The menu item's click and the preparation of its report in one transaction: the document shows
// one state of the data even while another program writes, and the "!"-constants the template
// names are added together with it (or not at all when preparing fails). Throws Error.
std::optional<PreparedPrint> preparePrint(Database& db, Prompts& prompts, qint64 key,
                                          const PrintContext& context);

// Whether a prepared report has anything on its pages.
bool yieldsNothing(const PreparedReport& report);

} // namespace zarbin::printing

#pragma once

#include "core/app/DataService.h"
#include "core/base/AppContext.h"
#include "core/estimates/EstimateList.h"
#include "core/lists/LauncherModes.h"
#include "core/lists/Period.h"
#include "ui/common/ActionRegistry.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace zarbin {

class DataGrid;
struct RefsSource;

// The commands of the main window, as its menus, tool bar, pop-up menu and keys offer them.
enum class MainCommand {
    New,
    Copy,
    Edit,
    Delete,
    Print,
    Restore,
    Archive,
    Exit,
    WorksOpen,
    WorkTypes,
    Indicators,
    Contractors,
    Vat,
    Units,
    Characteristics,
    ListView,
    ContractorView,
    Totals,
    PrintForms,
    Parameters,
    Reindex,
    Pack,
    Backup,
    RestoreBackup,
    Manual,
    About,
    SelectPeriod,
    SelectColumns,
};

// The windows the main window opens that live in other parts of the program. A command whose
// launcher is not set is shown disabled.
struct MainWindowLaunchers {
    // Estimate editor: a new estimate (key 0) or the estimate `key`; the saved key or 0.
    std::function<qint64(EditMode mode, qint64 key)> editSmeta;
    // Act editor: a new act for the estimate `key`, or the act `key`; the saved key or 0.
    std::function<qint64(EditMode mode, qint64 key)> editAkt;
    // Printing of the current estimate or act (`tab` 0 estimates, 1 acts) and of a general report.
    std::function<void(int tab, qint64 kodSmeta, qint64 kodAkt)> print;
    std::function<void(qint64 kodRep)> printGeneral;
    std::function<void()> showRab, showTRab, showPokaz, showKontr, showReports, showValues;
    // The data service: each gets the hook that closes and re-reads the window's lists around it.
    std::function<void(const OpenDataSets&openDataSets)> reindex, pack, backup;
    // Restoring a backup replaces the database under the window: the launcher closes the window
    // when the user has chosen a backup, and the program opens it again over the restored data.
    std::function<void()> restoreBackup;
};

// The program's home window: the estimates of a period and the acts, with every command that
// leads to the rest of the program.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { EstimatesTab = 0, ActsTab = 1 };

    explicit TfmMain(const AppContext& context, MainWindowLaunchers launchers = {},
                     QWidget* parent = nullptr);
    ~TfmMain() override;

    // What the window does each time it becomes active: at the first time it loads the period,
    // then it re-reads the list of the tab shown and re-applies the remembered columns.
    void activate();
    // Re-reads the list of the tab shown and makes the row with `key` current (0: stay).
    void RefreshLists(qint64 key = 0);
    // The hook the data service closes (false) and re-reads (true) the window's lists with.
    OpenDataSets dataSetsHook();

    // Commands, as the menus, tool bar and keys call them.
    void addClick();
    void editClick();
    void copyClick();
    void deleteClick();
    void restoreClick();
    void selectPeriodClick();
    void selectGridColumnsClick();
    void archiveClick();
    void setContractorView(bool on);
    void setTotalsShown(bool on);
    void showTab(Tab tab);
    void setActsOfCurrentEstimate(bool on);

    // Stores the columns of the estimates list (the window does it when it closes).
    void storeGridColumns();

    // State, for the program's own checks and tests.
    const Period& period() const { return m_period; }
    bool archiveView() const;
    bool contractorView() const;
    bool totalsShown() const;
    bool firstActivationPending() const { return m_firstActivation; }
    Tab currentTab() const;
    DataGrid* estimatesGrid() const { return m_grSmeta; }
    DataGrid* actsGrid() const { return m_grAkt; }
    QString statusText(int panel) const;
    QString actsCaption() const;
    bool actsCaptionShown() const;
    QAction* action(MainCommand command) const { return m_actions[command]; }
    // The pop-up menu of a grid as it would open now.
    QMenu* popupMenuFor(DataGrid* grid);
    // The estimate the commands work on: the current act's on the tab "Акты" with the check box
    // off, else the current row of the estimates list (0 when none).
    qint64 currentEstimateKey() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void connectActions();
    void buildMenus();
    void buildToolBar();
    void buildTabs();
    void buildStatusBar();
    void buildReportMenu();
    void updateCommands();
    void refreshEstimates(qint64 key);
    void refreshActs(qint64 key);
    void applyStoredColumns();
    // After a window opened from here has closed: the window is active again.
    void reactivate(qint64 key);
    void showRefsList(const QString& caption, const RefsSource& source, const QString& filter);
    void restorePlacement();
    void storePlacement();
    const EstimateRow* estimateRow(qint64 key) const;
    // The key to stand on after the row `row` of `grid` has left the list: the row shown below
    // it, or above it when it was the last one shown (0: none).
    static qint64 neighbourKey(const DataGrid& grid, int row);
    // The width a column of the estimates or acts grid takes when it is shown again: the stored
    // one, else the one it was made with.
    int shownWidth(DataGrid* grid, const QString& field) const;

    AppContext m_context;
    Database& m_db;
    Prompts& m_prompts;
    RunValues& m_values;
    MainWindowLaunchers m_launchers;
    ActionRegistry<MainCommand> m_actions;

    Period m_period;
    bool m_firstActivation = true;
    std::vector<EstimateRow> m_estimates;
    std::vector<ActRow> m_acts;
    QHash<QString, int> m_estimateWidths; // field -> width to show a column with
    QHash<QString, int> m_actWidths;

    QTabWidget* m_tabs = nullptr;
    DataGrid* m_grSmeta = nullptr;
    DataGrid* m_grAkt = nullptr;
    QLabel* m_lbAktCaption = nullptr;
    QCheckBox* m_cbAktsOfSmeta = nullptr;
    QLabel* m_status1 = nullptr;
    QLabel* m_status2 = nullptr;
    QMenu* m_mnReports = nullptr;
    QAction* m_mnReportsAction = nullptr;
    QMenu* m_popup = nullptr;
};

} // namespace zarbin

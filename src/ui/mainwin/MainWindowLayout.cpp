/*
 * Builds the main window's commands and the widgets that show them. buildActions registers each
 * MainCommand's look in m_actions, and connectActions attaches behaviour to those commands.
 * buildMenus, buildToolBar and buildTabs then place the same QAction objects, so a command's
 * enabled, checked or visible state shows alike in every place. Once buildMenus has made the
 * reports menu, buildReportMenu can refill it from the database. The two tabs hold DataGrid lists
 * whose signals send row activation, row changes and context menus back to the window's handlers,
 * and buildStatusBar adds two fixed-width labels.
 */
#include "ui/mainwin/MainWindow.h"

#include "core/base/RunValues.h"
#include "core/db/Columns.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/Refs.h"
#include "core/printing/ReportHost.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/mainwin/About.h"
#include "ui/mainwin/EstimateGrids.h"
#include "ui/mainwin/MainWindowTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

// How the main window is put together: its actions, menus, tool bar, tabs and status bar.
namespace zarbin {

// --- building ---------------------------------------------------------------------------------

// Every command with its texts, icon and key, in one place.
void TfmMain::buildActions() {
    using C = MainCommand;
    // Only New and Copy carry a popupText. Fields left out of an entry keep CommandLook's member
    // defaults.
    const std::pair<MainCommand, CommandLook> looks[] = {
        {C::New,
         {.text = mainwin_texts::CmdNew,
          .icon = "add",
          .hint = mainwin_texts::CmdAdd,
          .popupText = mainwin_texts::CmdAdd,
          .shortcut = QKeySequence(Qt::Key_Insert)}},
        {C::Copy,
         {.text = mainwin_texts::CmdCopy,
          .icon = "copy",
          .popupText = mainwin_texts::CmdAddByCopy,
          .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {C::Edit, {.text = mainwin_texts::CmdEdit, .icon = "edit"}},
        {C::Delete,
         {.text = mainwin_texts::CmdDelete, .icon = "delete", .shortcut = QKeySequence(Qt::Key_Delete)}},
        {C::Print, {.text = mainwin_texts::CmdPrint, .icon = "print"}},
        {C::Restore, {.text = mainwin_texts::CmdRestore, .icon = "restore"}},
        {C::Archive, {.text = mainwin_texts::CmdArchive, .checkable = true}},
        {C::Exit, {.text = mainwin_texts::CmdExit, .icon = "exit", .hint = mainwin_texts::HintExit}},
        {C::WorksOpen,
         {.text = mainwin_texts::CmdWorksOpen, .icon = "works", .hint = mainwin_texts::HintWorks}},
        {C::WorkTypes, {.text = mainwin_texts::CmdWorkTypes}},
        {C::Indicators, {.text = mainwin_texts::CmdIndicators}},
        {C::Contractors, {.text = mainwin_texts::CmdContractors, .icon = "contractors"}},
        {C::Vat, {.text = mainwin_texts::CmdVat}},
        {C::Units, {.text = mainwin_texts::CmdUnits}},
        {C::Characteristics, {.text = mainwin_texts::CmdCharacteristics}},
        {C::ListView, {.text = mainwin_texts::CmdListView, .checkable = true}},
        {C::ContractorView, {.text = mainwin_texts::CmdContractorView, .checkable = true}},
        {C::Totals, {.text = mainwin_texts::CmdTotals, .checkable = true}},
        {C::PrintForms, {.text = mainwin_texts::CmdPrintForms}},
        {C::Parameters, {.text = mainwin_texts::CmdParameters}},
        {C::Reindex, {.text = mainwin_texts::CmdReindex}},
        {C::Pack, {.text = mainwin_texts::CmdPack}},
        {C::Backup, {.text = mainwin_texts::CmdBackup}},
        {C::RestoreBackup, {.text = mainwin_texts::CmdRestoreBackup}},
        {C::Manual, {.text = mainwin_texts::CmdManual, .icon = "help"}},
        {C::About, {.text = mainwin_texts::CmdAbout, .icon = "help"}},
        {C::SelectPeriod, {.text = mainwin_texts::HintSelectPeriod, .icon = "period"}},
        {C::SelectColumns, {.text = mainwin_texts::HintSelectColumns, .icon = "columns"}},
    };
    // Registration must come first: the lines below and the other build steps fetch these commands
    // through action().
    for (const auto& [command, look] : looks)
        m_actions.add(command, look);

    // A QActionGroup is exclusive by default, so checking one of the two view commands unchecks
    // the other.
    auto* views = new QActionGroup(this);
    views->addAction(action(C::ListView));
    views->addAction(action(C::ContractorView));
    // setChecked emits toggled but not triggered, so the window starts in list view without
    // calling setContractorView.
    action(C::ListView)->setChecked(true);
    // The manual's file name is appended directly to ProgPath, so the item shows only when that
    // exact path exists. ProgPath must end with a separator for the path to point inside the
    // program folder.
    action(C::Manual)->setVisible(QFileInfo::exists(m_values.ProgPath + mainwin_texts::ManualFile));
}

// What each command does; the registry shows any error it raises.
void TfmMain::connectActions() {
    using C = MainCommand;
    m_actions.onTriggered(C::New, [this] { addClick(); });
    m_actions.onTriggered(C::Copy, [this] { copyClick(); });
    m_actions.onTriggered(C::Edit, [this] { editClick(); });
    m_actions.onTriggered(C::Delete, [this] { deleteClick(); });
    m_actions.onTriggered(C::Restore, [this] { restoreClick(); });
    m_actions.onTriggered(C::Archive, [this] { archiveClick(); });
    m_actions.onTriggered(C::Exit, [this] { close(); });
    m_actions.onTriggered(C::SelectPeriod, [this] { selectPeriodClick(); });
    m_actions.onTriggered(C::SelectColumns, [this] { selectGridColumnsClick(); });
    m_actions.onTriggered(C::Vat,
                          [this] { showRefsList(mainwin_texts::VatList, refs::vatRates(), "Arh=False"); });
    m_actions.onTriggered(C::Units,
                          [this] { showRefsList(mainwin_texts::UnitsList, refs::units(), "Arh=False"); });
    m_actions.onTriggered(C::Characteristics, [this] {
        showRefsList(mainwin_texts::CharacteristicsList, refs::characteristics(), "VidPOK=2");
    });
    m_actions.onTriggered(C::ListView, [this] { setContractorView(false); });
    m_actions.onTriggered(C::ContractorView, [this] { setContractorView(true); });
    // Totals listens to toggled rather than triggered, so setTotalsShown also runs when the check
    // state is changed from code, not only by the user.
    connect(action(C::Totals), &QAction::toggled, this, &TfmMain::setTotalsShown);
    m_actions.onTriggered(C::Manual, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_values.ProgPath + mainwin_texts::ManualFile));
    });
    m_actions.onTriggered(C::About, [this] {
        TfmAbout::showModal(m_values, this);
        // reactivate(0) follows each dialog or outside window that hands control back here.
        reactivate(0);
    });

    // Commands whose windows belong to other parts of the program.
    auto launch = [this](MainCommand command, const std::function<void()>& launcher,
                         bool rebuildReports = false) {
        // The launcher is copied into the handler when it is connected, so m_launchers' show
        // functions must be filled before connectActions runs. An empty one makes the command do
        // nothing. Print forms rebuild the reports menu afterwards so that it reflects any change
        // made there.
        m_actions.onTriggered(command, [this, launcher, rebuildReports] {
            if (!launcher) return;
            launcher();
            if (rebuildReports) buildReportMenu();
            reactivate(0);
        });
    };
    launch(C::WorksOpen, m_launchers.showRab);
    launch(C::WorkTypes, m_launchers.showTRab);
    launch(C::Indicators, m_launchers.showPokaz);
    launch(C::Contractors, m_launchers.showKontr);
    launch(C::PrintForms, m_launchers.showReports, true);
    auto service = [this](MainCommand command, const std::function<void(const OpenDataSets&)>& launcher) {
        m_actions.onTriggered(command, [this, launcher] {
            // Data services receive the window's open data sets from dataSetsHook. These handlers
            // copy their launcher the same way but do not call reactivate.
            if (launcher) launcher(dataSetsHook());
        });
    };
    service(C::Reindex, m_launchers.reindex);
    service(C::Pack, m_launchers.pack);
    service(C::Backup, m_launchers.backup);
    // Unlike the copied launchers above, RestoreBackup, Parameters and Print read m_launchers only
    // when triggered, so assigning these later still takes effect.
    m_actions.onTriggered(C::RestoreBackup, [this] {
        if (m_launchers.restoreBackup) m_launchers.restoreBackup();
    });
    m_actions.onTriggered(C::Parameters, [this] {
        if (!m_launchers.showValues) return;
        m_launchers.showValues();
        // Parameters can change the organisation name, so it is read again from the database
        // constant and the caption is rebuilt as CaptionWithOrg followed by the new name.
        m_values.OrgName = GetConst(m_db, ConstName::OrgName);
        setWindowTitle(mainwin_texts::CaptionWithOrg + m_values.OrgName);
        reactivate(0);
    });
    m_actions.onTriggered(C::Print, [this] {
        if (!m_launchers.print) return;
        // Print gets the current tab index, the current estimate key and the act grid's current
        // key; connectPrinting decides which of them are used.
        m_launchers.print(currentTab(), currentEstimateKey(), m_grAkt->currentKey());
        reactivate(0);
    });
}

void TfmMain::buildMenus() {
    using C = MainCommand;
    // fill adds commands in the given order; an empty optional in the list becomes a separator.
    auto fill = [this](QMenu* menu, std::initializer_list<std::optional<MainCommand>> commands) {
        for (const auto& command : commands)
            if (command)
                menu->addAction(action(*command));
            else
                menu->addSeparator();
    };
    constexpr std::nullopt_t separator = std::nullopt;

    fill(menuBar()->addMenu(mainwin_texts::MenuEstimates),
         {C::New, C::Copy, C::Edit, C::Delete, separator, C::Print, separator, C::Archive, separator,
          C::Exit});

    QMenu* refs = menuBar()->addMenu(mainwin_texts::MenuReferences);
    QMenu* rab = refs->addMenu(mainwin_texts::MenuWorks);
    rab->setObjectName("mmnRab");
    fill(rab, {C::WorksOpen, C::WorkTypes, C::Indicators});
    fill(refs, {C::Contractors, separator, C::Vat, C::Units, C::Characteristics});

    fill(menuBar()->addMenu(mainwin_texts::MenuView), {C::ListView, C::ContractorView, separator, C::Totals});

    // The menu is kept in m_mnReports and its menu-bar entry in m_mnReportsAction so that
    // buildReportMenu can refill and hide them later. Both must exist before that first call.
    m_mnReports = new QMenu(mainwin_texts::MenuReports, this);
    m_mnReports->setObjectName("mnReports");
    m_mnReportsAction = menuBar()->addMenu(m_mnReports);
    buildReportMenu();

    QMenu* settings = menuBar()->addMenu(mainwin_texts::MenuSettings);
    fill(settings, {C::PrintForms, C::Parameters});
    fill(settings->addMenu(mainwin_texts::MenuData),
         {C::Reindex, C::Pack, separator, C::Backup, C::RestoreBackup});

    fill(menuBar()->addMenu(mainwin_texts::MenuHelp), {C::Manual, C::About});

    m_popup = new QMenu(this);
    fill(m_popup, {C::New, C::Copy, C::Edit, C::Delete, separator, C::Print, separator, C::Restore});
    // Only New and Copy have a popupText set in buildActions.
    m_actions.usePopupTexts(m_popup);
    // The main menu always offers "Копировать"; only the pop-up hides it on the tab "Акты".
    connect(m_popup, &QMenu::aboutToHide, this, [this] { action(MainCommand::Copy)->setVisible(true); });
}

void TfmMain::buildReportMenu() {
    // One item per general report; the menu shows only when there is one. Printing it belongs to
    // the report host, so without it the items stay disabled.
    m_mnReports->clear();
    const auto reports = printing::BuildReportMenu(m_db, printing::KindGeneral);
    for (const printing::ReportMenuItem& r : reports) {
        // kodRep is copied into each item's handler so every entry prints its own report.
        const qint64 kodRep = r.kodRep;
        QAction* item = m_mnReports->addAction(r.name);
        // The enabled state is fixed when the menu is built, and the handler checks printGeneral
        // again when triggered.
        item->setEnabled(bool(m_launchers.printGeneral));
        connectCommand(item, this, m_prompts, [this, kodRep] {
            if (m_launchers.printGeneral) {
                m_launchers.printGeneral(kodRep);
                reactivate(0);
            }
        });
    }
    m_mnReportsAction->setVisible(!reports.empty());
}

void TfmMain::buildToolBar() {
    using C = MainCommand;
    QToolBar* bar = addToolBar(mainwin_texts::ToolBarTitle);
    bar->setObjectName("tbMain");
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    // The tool bar reuses the menus' QActions, fixed in place with 24x24 icons; each empty
    // optional becomes a separator.
    for (const auto& command :
         {std::optional(C::New), std::optional(C::Edit), std::optional(C::Delete), std::optional<C>(),
          std::optional(C::SelectPeriod), std::optional(C::SelectColumns), std::optional<C>(),
          std::optional(C::Contractors), std::optional(C::WorksOpen), std::optional<C>(),
          std::optional(C::Print), std::optional<C>(), std::optional(C::Exit)})
        if (command)
            bar->addAction(action(*command));
        else
            bar->addSeparator();
}

void TfmMain::buildTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pcMain");

    // Tab "Сметы"
    m_grSmeta = new DataGrid(this);
    m_grSmeta->setObjectName("grSmeta");
    m_grSmeta->setColumns(estimateGridColumns());
    // Each column's starting width from estimateGridColumns is kept per field in m_estimateWidths
    // before the user can resize anything.
    for (const GridColumn& c : m_grSmeta->columns())
        m_estimateWidths.insert(c.field, c.width);
    m_grSmeta->setKeyField(EstimateKeyField);
    // In the footer, the Nomer column shows the totals caption and Pay, BPay and NDS show sums.
    // The footer starts hidden.
    m_grSmeta->setFooter({{{{col::smeta::Nomer, FooterKind::Text, mainwin_texts::TotalsCaption},
                            {col::smeta::Pay, FooterKind::Sum, {}},
                            {col::smeta::BPay, FooterKind::Sum, {}},
                            {col::smeta::NDS, FooterKind::Sum, {}}}}});
    m_grSmeta->setFooterVisible(false);
    m_grSmeta->setFitToWidth(true);
    m_tabs->addTab(m_grSmeta, mainwin_texts::EstimatesTabTitle);

    // Tab "Акты"
    auto* acts = new QWidget(this);
    m_lbAktCaption = new QLabel(acts);
    m_lbAktCaption->setObjectName("lbAktCaption");
    QFont bold = m_lbAktCaption->font();
    bold.setBold(true);
    m_lbAktCaption->setFont(bold);
    m_lbAktCaption->setStyleSheet("color: #1a3fbf;");
    m_lbAktCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long object name must not make the window wider than the screen: the line is cut instead.
    m_lbAktCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_grAkt = new DataGrid(acts);
    m_grAkt->setObjectName("grAkt");
    m_grAkt->setColumns(actGridColumns());
    for (const GridColumn& c : m_grAkt->columns())
        m_actWidths.insert(c.field, c.width);
    m_grAkt->setKeyField(ActKeyField);
    // The act footer sums only Pay and NDS and is shown from the start, unlike the estimates
    // footer.
    m_grAkt->setFooter({{{{col::smeta::Nomer, FooterKind::Text, mainwin_texts::TotalsCaption},
                          {col::smeta::Pay, FooterKind::Sum, {}},
                          {col::smeta::NDS, FooterKind::Sum, {}}}}});
    m_grAkt->setFooterVisible(true);
    m_grAkt->setFitToWidth(true);
    m_cbAktsOfSmeta = new QCheckBox(mainwin_texts::ActsOfEstimateOnly, acts);
    m_cbAktsOfSmeta->setObjectName("cbAktsOfSmeta");
    m_cbAktsOfSmeta->setChecked(true);
    // Clicking the box refreshes the lists through runCommand, the same way a tab change does.
    connect(m_cbAktsOfSmeta, &QCheckBox::clicked, this,
            [this] { runCommand(m_prompts, [this] { RefreshLists(0); }); });
    auto* actsLayout = new QVBoxLayout(acts);
    actsLayout->setContentsMargins(0, 4, 0, 4);
    actsLayout->addWidget(m_lbAktCaption);
    actsLayout->addWidget(m_grAkt, 1);
    actsLayout->addWidget(m_cbAktsOfSmeta);
    m_tabs->addTab(acts, mainwin_texts::ActsTabTitle);

    m_grSmeta->addAction(action(MainCommand::Copy));
    setCentralWidget(m_tabs);
    // Switching tabs refreshes the lists.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { runCommand(m_prompts, [this] { RefreshLists(0); }); });

    for (DataGrid* grid : {m_grSmeta, m_grAkt}) {
        // Activating a row opens it through editClick, and moving the current row calls
        // updateCommands, for both grids alike.
        connect(grid, &DataGrid::rowActivated, this,
                [this] { runCommand(m_prompts, [this] { editClick(); }); });
        connect(grid, &DataGrid::currentRowChanged, this, [this] { updateCommands(); });
        QTreeView* view = grid->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area such as QTreeView the requested point is in viewport coordinates, so
        // it is mapped through the viewport to place the menu at the cursor. popupMenuFor chooses
        // the menu for that grid.
        connect(view, &QWidget::customContextMenuRequested, this, [this, grid, view](const QPoint& at) {
            popupMenuFor(grid)->popup(view->viewport()->mapToGlobal(at));
        });
        // Ins and Del work wherever a grid has the focus; Ctrl+Ins only on the tab "Сметы".
        grid->addAction(action(MainCommand::New));
        grid->addAction(action(MainCommand::Delete));
    }
}

void TfmMain::buildStatusBar() {
    // The panels are 270 and 150 pixels wide, or as wide as their longest text needs in the
    // user's font, so that a period never shows cut off.
    m_status1 = new QLabel(this);
    m_status1->setObjectName("sbPanel1");
    const QFontMetrics metrics(m_status1->font());
    // For example, if the sample measures 300 px the panel is 316 px wide; if it measures 200 px
    // the panel stays at 270 px. The extra 16 px leaves room beyond the text.
    m_status1->setFixedWidth(std::max(270, metrics.horizontalAdvance(mainwin_texts::StatusPanelSample) + 16));
    m_status2 = new QLabel(this);
    m_status2->setObjectName("sbPanel2");
    m_status2->setFixedWidth(std::max(150, metrics.horizontalAdvance(mainwin_texts::CountPanelSample) + 16));
    statusBar()->addWidget(m_status1);
    statusBar()->addWidget(m_status2);
}

} // namespace zarbin

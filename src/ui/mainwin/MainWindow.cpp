/*
 * TfmMain is the home window. It lists the estimates of a period on one tab and acts on the other,
 * and it routes every command to a launcher or a core call. The lists are read into m_estimates
 * and m_acts and shown through two DataGrids. Nothing is read until the first activation has
 * loaded the period. Each command runs its database work through runCommand and then calls
 * reactivate or RefreshLists with the key of the row to stand on, and updateCommands then
 * re-derives which actions are enabled. View check states persist in Settings through the three
 * SettingKeys, and column widths and visibility come from the database; the widths are kept in
 * m_estimateWidths so a hidden column reappears at its stored width.
 */
#include "ui/mainwin/MainWindow.h"

#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/db/Columns.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateCommands.h"
#include "core/lists/GridColumns.h"
#include "core/lists/Refs.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"
#include "ui/common/WindowPlacement.h"
#include "ui/mainwin/EstimateGrids.h"
#include "ui/mainwin/MainWindowTexts.h"
#include "ui/mainwin/SelectDatePeriod.h"
#include "ui/mainwin/SelectGridColumns.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <memory>

namespace zarbin {

namespace {

// The contractor field is used both as the grouping field of the contractor view and as a column
// that is shown or hidden on its own.
const QString ContractorField = QStringLiteral("NameKontrTabl");

// The window's place is kept by WindowPlacement; these are the View items kept beside it.
const SettingKey<bool> ListViewSetting{"windows/TfmMain/properties/mmnListView", true};
// The second value of each key is the default used when nothing has been stored yet.
const SettingKey<bool> ContractorViewSetting{"windows/TfmMain/properties/mmnKontrView", false};
const SettingKey<bool> TotalsSetting{"windows/TfmMain/properties/mmnTotals", false};
const char* const PlacementName = "TfmMain";

} // namespace

TfmMain::TfmMain(const AppContext& context, MainWindowLaunchers launchers, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_db(context.db), m_prompts(context.prompts),
      m_values(context.values), m_launchers(std::move(launchers)), m_actions(this, context.prompts) {
    setObjectName("fmMain");
    setWindowTitle(mainwin_texts::ProductName);
    // The organisation name is read from the database constants once, while the window is built.
    m_values.OrgName = GetConst(m_db, ConstName::OrgName);

    // restorePlacement sets action check states, and updateCommands reads both the tabs and the
    // grids, so the actions and tabs must exist before these two run, and updateCommands comes
    // last.
    buildActions();
    connectActions();
    buildTabs();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    resize(1000, 640);
    // The default size is set first, so that a stored placement overrides it.
    restorePlacement();
    updateCommands();
}

TfmMain::~TfmMain() = default;

// --- state --------------------------------------------------------------------------------------

bool TfmMain::archiveView() const {
    // The view states have no fields of their own; the checked state of each action is the state.
    return action(MainCommand::Archive)->isChecked();
}
bool TfmMain::contractorView() const {
    return action(MainCommand::ContractorView)->isChecked();
}
bool TfmMain::totalsShown() const {
    return action(MainCommand::Totals)->isChecked();
}
TfmMain::Tab TfmMain::currentTab() const {
    // Tab index 1 is the acts tab; any other index counts as the estimates tab.
    return m_tabs->currentIndex() == 1 ? ActsTab : EstimatesTab;
}
QString TfmMain::statusText(int panel) const {
    // Panel 1 reads the first status label; any other number reads the second.
    return panel == 1 ? m_status1->text() : m_status2->text();
}
QString TfmMain::actsCaption() const {
    return m_lbAktCaption->text();
}
bool TfmMain::actsCaptionShown() const {
    return !m_lbAktCaption->isHidden();
}

const EstimateRow* TfmMain::estimateRow(qint64 key) const {
    // This is a linear search of the loaded list. The returned pointer is valid only until
    // m_estimates is read again, and an estimate that isn't listed gives nullptr.
    for (const EstimateRow& e : m_estimates)
        if (e.KodSMETA == key) return &e;
    return nullptr;
}

int TfmMain::shownWidth(DataGrid* grid, const QString& field) const {
    // The grid chooses the width map, and 0 means no width was stored for the field.
    return (grid == m_grAkt ? m_actWidths : m_estimateWidths).value(field, 0);
}

qint64 TfmMain::currentEstimateKey() const {
    // With the acts of the period listed, the current act's estimate is the current one; with no act
    // listed, the estimates list's current row still is.
    if (currentTab() == ActsTab && !m_cbAktsOfSmeta->isChecked()) {
        const int row = m_grAkt->currentRow();
        // The grid can report row -1, or a row past the loaded acts, so the index is checked
        // before m_acts is read.
        if (row >= 0 && row < int(m_acts.size())) return m_acts[size_t(row)].KodSMETA;
    }
    // A group row of the contractor view stands for the first estimate of its group.
    return m_grSmeta->recordKey();
}

void TfmMain::updateCommands() {
    const bool estimates = currentTab() == EstimatesTab;
    // Only a positive key counts as an estimate being present.
    const bool hasSmeta = currentEstimateKey() > 0;
    const bool hasRow = estimates ? m_grSmeta->rowCount() > 0 : m_grAkt->rowCount() > 0;
    // On the acts tab, a new act needs both the act launcher and an estimate to attach it to; with
    // no estimate current, New is disabled.
    const bool canAdd = estimates ? bool(m_launchers.editSmeta) : bool(m_launchers.editAkt) && hasSmeta;
    const bool canEdit = hasRow && (estimates ? bool(m_launchers.editSmeta) : bool(m_launchers.editAkt));

    action(MainCommand::New)->setEnabled(canAdd);
    action(MainCommand::Edit)->setEnabled(canEdit);
    action(MainCommand::Delete)->setEnabled(hasRow);
    action(MainCommand::Copy)->setEnabled(hasSmeta);
    action(MainCommand::Print)->setEnabled(bool(m_launchers.print) && hasRow);
    action(MainCommand::SelectColumns)->setEnabled(estimates);

    // Each of these commands depends only on whether its launcher was supplied.
    const std::pair<MainCommand, bool> catalogues[] = {
        {MainCommand::WorksOpen, bool(m_launchers.showRab)},
        {MainCommand::WorkTypes, bool(m_launchers.showTRab)},
        {MainCommand::Indicators, bool(m_launchers.showPokaz)},
        {MainCommand::Contractors, bool(m_launchers.showKontr)},
        {MainCommand::PrintForms, bool(m_launchers.showReports)},
        {MainCommand::Parameters, bool(m_launchers.showValues)},
        {MainCommand::Reindex, bool(m_launchers.reindex)},
        {MainCommand::Pack, bool(m_launchers.pack)},
        {MainCommand::Backup, bool(m_launchers.backup)},
        {MainCommand::RestoreBackup, bool(m_launchers.restoreBackup)},
    };
    for (const auto& [command, enabled] : catalogues)
        action(command)->setEnabled(enabled);
}

QMenu* TfmMain::popupMenuFor(DataGrid* grid) {
    // Enabled states are refreshed first, so the menu matches the current row.
    updateCommands();
    bool archived = false;
    if (grid == m_grSmeta) {
        const EstimateRow* current = estimateRow(m_grSmeta->recordKey());
        // Restore is offered only when the pop-up belongs to the estimates grid and its current
        // estimate is archived; the acts grid never shows it.
        archived = current && current->Arh;
    }
    action(MainCommand::Restore)->setVisible(archived);
    // "Добавить копированием" is offered on the tab "Сметы" only; the main menu keeps it.
    action(MainCommand::Copy)->setVisible(currentTab() == EstimatesTab);
    // The same menu object is returned each time; only the visibility of its items changes.
    return m_popup;
}

// --- activation and lists -----------------------------------------------------------------------

void TfmMain::activate() {
    if (m_firstActivation) {
        // If loading the period fails, m_firstActivation stays true, so RefreshLists keeps doing
        // nothing and the next activation loads the period again.
        if (!runCommand(m_prompts, [this] { m_period = loadPeriod(m_db, m_values.StartDate); }))
            return; // tried again at the next activation
        action(MainCommand::ListView)->setChecked(true);
        m_firstActivation = false;
    }
    // Key 0 keeps the grid on the row it already stands on.
    RefreshLists(0);
    applyStoredColumns();
    // The estimates footer follows the totals item each time the window becomes active.
    m_grSmeta->setFooterVisible(totalsShown());
}

void TfmMain::reactivate(qint64 key) {
    // Before the first activation there is no period, so the full activation runs and the key is
    // dropped.
    if (m_firstActivation) {
        activate();
        return;
    }
    RefreshLists(key);
    applyStoredColumns();
    m_grSmeta->setFooterVisible(totalsShown());
}

void TfmMain::applyStoredColumns() {
    const auto stored = readStoredColumns(m_db);
    // With no stored columns, the grids keep the columns they were built with.
    if (stored.empty()) return;
    for (const GridColumn& column : m_grSmeta->columns()) {
        // The key column and the archive column are skipped: refreshEstimates shows the archive
        // column according to archiveView.
        if (column.field == EstimateKeyField || column.field == col::smeta::Arh) continue;
        if (const StoredColumn* row = findStoredColumn(stored, column.field)) {
            // Only a positive stored width is remembered, and it is also the width used whenever
            // showGridColumn brings this column back.
            if (row->width > 0) {
                m_estimateWidths.insert(column.field, row->width);
                m_grSmeta->setColumnWidth(column.field, row->width);
            }
            showGridColumn(*m_grSmeta, column.field, row->visible > 0, shownWidth(m_grSmeta, column.field));
        }
    }
}

OpenDataSets TfmMain::dataSetsHook() {
    // The lists are read into memory and hold no statement, so closing leaves nothing open; the
    // row that was current is remembered and stood on again when they are re-read.
    auto held = std::make_shared<qint64>(0);
    return [this, held](bool active) {
        DataGrid* grid = currentTab() == EstimatesTab ? m_grSmeta : m_grAkt;
        if (!active)
            *held = grid->currentKey();
        else
            RefreshLists(*held);
    };
}

void TfmMain::RefreshLists(qint64 key) {
    // Before the first activation there is no period to read with, so RefreshLists does nothing.
    if (m_firstActivation) return; // nothing to list before the period is known
    // Screen updates wait until the list is complete, and come back even when reading fails.
    struct UpdatesSuspended {
        QWidget* w;
        explicit UpdatesSuspended(QWidget* widget) : w(widget) { w->setUpdatesEnabled(false); }
        // Running the reset in the destructor turns updates back on even if reading the list
        // throws.
        ~UpdatesSuspended() { w->setUpdatesEnabled(true); }
    } suspended(this);
    if (currentTab() == EstimatesTab)
        refreshEstimates(key);
    else
        refreshActs(key);

    const bool byKontr = contractorView();
    // Grouping is set only when it differs from the current view, so a refresh doesn't rebuild the
    // groups each time.
    if (byKontr != m_grSmeta->isGrouped()) {
        if (byKontr)
            m_grSmeta->setGrouping({{.field = ContractorField, .style = GroupStyle::Bold}});
        else
            m_grSmeta->setGrouping({});
    }
    // The contractor column is shown in the contractor view, or when storedVisibleSum for the
    // field is nonzero.
    showGridColumn(*m_grSmeta, ContractorField, byKontr || storedVisibleSum(m_db, ContractorField),
                   shownWidth(m_grSmeta, ContractorField));
    // Commands are re-derived after the lists change, because the row counts and the current
    // estimate may differ now.
    updateCommands();
}

void TfmMain::refreshEstimates(qint64 key) {
    // Key 0 means stay on the estimate the grid currently stands on.
    if (key == 0) key = m_grSmeta->recordKey();
    // The archive item decides whether archived estimates are read at all.
    m_estimates = readEstimates(m_db, m_period, archiveView());
    m_grSmeta->reread(estimateGridRows(m_estimates), key);
    // The archive flag column is visible only while archived estimates are listed.
    showGridColumn(*m_grSmeta, col::smeta::Arh, archiveView(), shownWidth(m_grSmeta, col::smeta::Arh));
    m_status1->setText(mainwin_texts::EstimatesOfPeriod + shortDate(m_period.first) +
                       mainwin_texts::PeriodTo + shortDate(m_period.last));
    m_status2->setText(mainwin_texts::EstimatesCount + QString::number(m_estimates.size()));
}

void TfmMain::refreshActs(qint64 key) {
    if (key == 0) key = m_grAkt->currentKey();
    const bool ofEstimate = m_cbAktsOfSmeta->isChecked();
    // The estimate is taken from the estimates grid, even while the acts tab is shown.
    const qint64 kodSmeta = m_grSmeta->recordKey();
    const EstimateRow* estimate = estimateRow(kodSmeta);

    if (ofEstimate) {
        m_acts = readActsOfEstimate(m_db, kodSmeta);
        // When that estimate isn't in the loaded list, the status line is left blank.
        m_status1->setText(estimate ? mainwin_texts::ActsOfEstimateStatus + QString::number(estimate->Nomer) +
                                          mainwin_texts::DatedOn + shortDate(estimate->Data)
                                    : QString());
    } else {
        m_acts = readActsOfPeriod(m_db, m_period);
        m_status1->setText(mainwin_texts::ActsOfPeriod + shortDate(m_period.first) + mainwin_texts::PeriodTo +
                           shortDate(m_period.last));
    }
    m_grAkt->reread(actGridRows(m_acts), key);
    // When the acts of one estimate are listed, every act shares the same estimate and contractor,
    // so both columns are hidden.
    showGridColumn(*m_grAkt, "Smeta", !ofEstimate, shownWidth(m_grAkt, "Smeta"));
    showGridColumn(*m_grAkt, col::kontr::NameKONTR, !ofEstimate, shownWidth(m_grAkt, col::kontr::NameKONTR));
    m_lbAktCaption->setVisible(ofEstimate);

    // The caption is built whenever the estimate is known, but the label shows only while the
    // check box is on.
    if (estimate) {
        m_status2->clear();
        QString caption = mainwin_texts::ActsCaption + QString::number(estimate->Nomer) +
                          mainwin_texts::DatedOn + shortDate(estimate->Data);
        // The site name is appended only if it isn't blank, giving for example the caption prefix,
        // number 12, the date, " - " and the site name.
        if (!estimate->NameStroyki.trimmed().isEmpty()) caption += " - " + estimate->NameStroyki;
        m_lbAktCaption->setText(caption);
        m_lbAktCaption->setToolTip(caption.trimmed());
    } else {
        m_lbAktCaption->clear();
    }
}

// --- commands -----------------------------------------------------------------------------------

void TfmMain::addClick() {
    if (currentTab() == EstimatesTab) {
        // Without a launcher, the command does nothing.
        if (!m_launchers.editSmeta) return;
        const qint64 r = m_launchers.editSmeta(EditMode::New, 0);
        // A positive saved key becomes the current row; 0 keeps the grid where it was.
        reactivate(r > 0 ? r : 0);
    } else {
        const qint64 kodSmeta = currentEstimateKey();
        // An act can't be added without an estimate to attach it to.
        if (!m_launchers.editAkt || kodSmeta <= 0) return;
        const qint64 r = m_launchers.editAkt(EditMode::New, kodSmeta);
        reactivate(r > 0 ? r : 0);
    }
}

void TfmMain::editClick() {
    if (currentTab() == EstimatesTab) {
        const qint64 key = m_grSmeta->recordKey();
        if (!m_launchers.editSmeta || key <= 0) return;
        m_launchers.editSmeta(EditMode::Existing, key);
        // The editor's return value is ignored, and the grid stays on the edited estimate.
        reactivate(key);
    } else {
        const qint64 key = m_grAkt->currentKey();
        if (!m_launchers.editAkt || key <= 0) return;
        m_launchers.editAkt(EditMode::Existing, key);
        // Key 0 keeps the acts grid on its current act.
        reactivate(0);
    }
}

void TfmMain::copyClick() {
    const qint64 key = currentEstimateKey();
    if (key <= 0) return;
    qint64 copy = 0;
    // If the lambda doesn't complete, copy stays 0 and the lists are re-read without changing the
    // row.
    runCommand(m_prompts, [&] { copy = CopySmeta(m_db, key, m_values.StartDate, m_values.today()); });
    // The tab shown stays. The estimates list is re-read on the copy; the acts list is re-read in
    // place, as the new key names an estimate and not an act (the copy shows under "Сметы").
    reactivate(copy > 0 && currentTab() == EstimatesTab ? copy : 0);
}

qint64 TfmMain::neighbourKey(const DataGrid& grid, int row) {
    return grid.keyOf(grid.neighbourRow(row));
}

void TfmMain::deleteClick() {
    const bool estimates = currentTab() == EstimatesTab;
    DataGrid& grid = estimates ? *m_grSmeta : *m_grAkt;
    // The estimates grid gives the row of its record, and the acts grid gives its current row;
    // recordRow is used for estimates because recordKey is what names an estimate elsewhere in
    // this window.
    const int row = estimates ? grid.recordRow() : grid.currentRow();
    const qint64 key = grid.keyOf(row);
    // With no row, or a row without a positive key, nothing is deleted.
    if (row < 0 || key <= 0) return;
    bool changed = false;
    runCommand(m_prompts, [&] {
        changed = estimates ? DeleteSmeta(m_db, m_prompts, DeleteMode::Delete, key)
                            : DeleteAkt(m_db, m_prompts, DeleteMode::Delete, key);
    });
    // If nothing changed, because the command was declined or failed, the lists are not re-read.
    if (!changed) return;
    // A removed row, or an estimate archived while archived ones are hidden, leaves the list: the
    // neighbour shown below it (above it, for the last one) becomes current.
    bool stillListed = false;
    if (estimates) {
        // The row is read again to see whether it is still listed. An empty map means it was
        // removed. With the archive view off, a row whose Arh is now 1 has also left the list.
        const QVariantMap now = readRow(m_db, "smeta", key);
        stillListed = !now.isEmpty() && (archiveView() || now.value(col::smeta::Arh).toLongLong() == 0);
    }
    // The neighbour is taken from the grid before reactivate re-reads it, while the row index
    // still refers to the old list.
    reactivate(stillListed ? key : neighbourKey(grid, row));
}

void TfmMain::restoreClick() {
    const qint64 key = m_grSmeta->recordKey();
    if (key <= 0) return;
    bool changed = false;
    runCommand(m_prompts, [&] { changed = DeleteSmeta(m_db, m_prompts, DeleteMode::Restore, key); });
    // The lists are re-read directly, staying on the restored estimate.
    if (changed) RefreshLists(key);
}

void TfmMain::selectPeriodClick() {
    // No period can be chosen before one has been loaded.
    if (m_firstActivation) return;
    // A cancelled choice keeps the period, but the lists are still re-read below.
    if (const auto chosen = TfmSelectDatePeriod::choose(m_period, this)) {
        m_period = *chosen;
        // The chosen period is stored in the database, and the next first activation loads it from
        // there.
        storePeriod(m_db, m_period);
    }
    reactivate(0);
}

void TfmMain::selectGridColumnsClick() {
    // Column selection applies only to the estimates grid.
    if (currentTab() != EstimatesTab) return;
    SelectGridColumns(m_db, *m_grSmeta, EstimateKeyField, EstimatesGridKind, MainUser, this,
                      [this](const QString& field) { return shownWidth(m_grSmeta, field); });
    reactivate(0);
}

void TfmMain::archiveClick() {
    RefreshLists(0);
}

void TfmMain::setContractorView(bool on) {
    // The on argument chooses which of the two view actions becomes checked.
    action(on ? MainCommand::ContractorView : MainCommand::ListView)->setChecked(true);
    RefreshLists(0);
}

void TfmMain::setTotalsShown(bool on) {
    // The state is set only if it differs, so an already matching item is not set again.
    if (action(MainCommand::Totals)->isChecked() != on) action(MainCommand::Totals)->setChecked(on);
    m_grSmeta->setFooterVisible(on);
}

void TfmMain::showTab(Tab tab) {
    // ActsTab maps to index 1, and every other tab maps to index 0.
    m_tabs->setCurrentIndex(tab == ActsTab ? 1 : 0);
}

void TfmMain::setActsOfCurrentEstimate(bool on) {
    // The check box switches the acts list between acts of the period and acts of the current
    // estimate, so the list is read again.
    m_cbAktsOfSmeta->setChecked(on);
    RefreshLists(0);
}

void TfmMain::showRefsList(const QString& caption, const RefsSource& source, const QString& filter) {
    // The dataset reads from the given source for the list window, and the lists are re-read after
    // it closes.
    RefsDataset dataset(m_db, source);
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_prompts;
    ShowRefs(caption, dataset, 0, filter, "W", extras);
    reactivate(0);
}

// --- closing and placement ---------------------------------------------------------------------

void TfmMain::storeGridColumns() {
    // The column states of the estimates grid are written to the database, with EstimateKeyField
    // naming the key column.
    storeColumns(m_db, gridColumnStates(*m_grSmeta, EstimateKeyField));
}

void TfmMain::closeEvent(QCloseEvent* event) {
    // The columns are stored inside runCommand, like every other database call here; the placement
    // is saved and the close is accepted after that.
    runCommand(m_prompts, [this] { storeGridColumns(); });
    storePlacement();
    event->accept();
}

// The window's place and the check states of the three View items; the first activation puts
// the list view back, so of those only the totals row really lasts between runs.
void TfmMain::restorePlacement() {
    Settings& settings = m_context.settings;
    // The saved window placement is applied to this window by name.
    WindowPlacement(PlacementName, settings).restore(*this);
    const bool byKontr = settings.value(ContractorViewSetting);
    // If both views were stored as checked, the contractor view wins, and the list view is left
    // unchecked.
    action(MainCommand::ListView)->setChecked(settings.value(ListViewSetting) && !byKontr);
    action(MainCommand::ContractorView)->setChecked(byKontr);
    action(MainCommand::Totals)->setChecked(settings.value(TotalsSetting));
}

void TfmMain::storePlacement() {
    Settings& settings = m_context.settings;
    WindowPlacement(PlacementName, settings).save(*this);
    settings.setValue(ListViewSetting, action(MainCommand::ListView)->isChecked());
    settings.setValue(ContractorViewSetting, contractorView());
    settings.setValue(TotalsSetting, totalsShown());
    // sync writes the settings out right away instead of waiting.
    settings.sync();
}

} // namespace zarbin

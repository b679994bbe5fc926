#include "ui/mainwin/MainWindow.h"
#include "core/base/Text.h"

#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateCommands.h"
#include "core/lists/GridColumns.h"
#include "core/lists/Refs.h"
#include "ui/common/DataGrid.h"
#include "ui/common/TfmRefs.h"
#include "ui/common/WindowPlacement.h"
#include "ui/mainwin/EstimateGrids.h"
#include "ui/mainwin/SelectDatePeriod.h"
#include "ui/mainwin/SelectGridColumns.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace zarbin {

namespace {

const QString ContractorField = QStringLiteral("NameKontrTabl");

} // namespace

TfmMain::TfmMain(Database& db, Prompts& prompts, RunValues& values, MainWindowLaunchers launchers,
                 QWidget* parent)
    : QMainWindow(parent), m_db(db), m_prompts(prompts), m_values(values), m_launchers(std::move(launchers)) {
    setObjectName("fmMain");
    setWindowTitle(u("Зарбин"));
    m_values.OrgName = GetConst(m_db, ConstName::OrgName);

    buildActions();
    buildTabs();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    resize(1000, 640);
    restorePlacement();
    updateCommands();
}

TfmMain::~TfmMain() = default;

// --- state --------------------------------------------------------------------------------------

QAction* TfmMain::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

bool TfmMain::archiveView() const {
    return action("mmnArh")->isChecked();
}
bool TfmMain::contractorView() const {
    return action("mmnKontrView")->isChecked();
}
bool TfmMain::totalsShown() const {
    return action("mmnTotals")->isChecked();
}
TfmMain::Tab TfmMain::currentTab() const {
    return m_tabs->currentIndex() == 1 ? ActsTab : EstimatesTab;
}
QString TfmMain::statusText(int panel) const {
    return panel == 1 ? m_status1->text() : m_status2->text();
}
QString TfmMain::actsCaption() const {
    return m_lbAktCaption->text();
}
bool TfmMain::actsCaptionShown() const {
    return !m_lbAktCaption->isHidden();
}

const EstimateRow* TfmMain::estimateRow(qint64 key) const {
    for (const EstimateRow& e : m_estimates)
        if (e.KodSMETA == key) return &e;
    return nullptr;
}

int TfmMain::shownWidth(DataGrid* grid, const QString& field) const {
    return (grid == m_grAkt ? m_actWidths : m_estimateWidths).value(field, 0);
}

qint64 TfmMain::currentEstimateKey() const {
    // With the acts of the period listed, the current act's estimate is the current one; with no act
    // listed, the estimates list's current row still is.
    if (currentTab() == ActsTab && !m_cbAktsOfSmeta->isChecked()) {
        const int row = m_grAkt->currentRow();
        if (row >= 0 && row < int(m_acts.size())) return m_acts[size_t(row)].KodSMETA;
    }
    // A group row of the contractor view stands for the first estimate of its group.
    return m_grSmeta->recordKey();
}

void TfmMain::updateCommands() {
    const bool estimates = currentTab() == EstimatesTab;
    const bool hasSmeta = currentEstimateKey() > 0;
    const bool hasRow = estimates ? m_grSmeta->rowCount() > 0 : m_grAkt->rowCount() > 0;
    const bool canAdd = estimates ? bool(m_launchers.editSmeta) : bool(m_launchers.editAkt) && hasSmeta;
    const bool canEdit = hasRow && (estimates ? bool(m_launchers.editSmeta) : bool(m_launchers.editAkt));

    for (const char* name : {"mmnNew", "ppmAdd", "tbtAdd"})
        action(name)->setEnabled(canAdd);
    for (const char* name : {"mmnEdit", "ppmEdit", "tbtEdit"})
        action(name)->setEnabled(canEdit);
    for (const char* name : {"mmnDel", "ppmDel", "tbtDel"})
        action(name)->setEnabled(hasRow);
    for (const char* name : {"mmnCopy", "ppmCopy"})
        action(name)->setEnabled(hasSmeta);
    for (const char* name : {"mmnPrint", "ppmPrint", "tbtPrint"})
        action(name)->setEnabled(bool(m_launchers.print) && hasRow);
    action("ppmCopy")->setVisible(estimates);
    action("tbtSelectGridColums")->setEnabled(estimates);

    const std::pair<const char*, bool> catalogues[] = {
        {"mmnRabOpen", bool(m_launchers.showRab)},     {"tbtRab", bool(m_launchers.showRab)},
        {"mmnTRab", bool(m_launchers.showTRab)},       {"mmnPokaz", bool(m_launchers.showPokaz)},
        {"mmnKontr", bool(m_launchers.showKontr)},     {"tbtKontr", bool(m_launchers.showKontr)},
        {"mmnReports", bool(m_launchers.showReports)}, {"mmnValues", bool(m_launchers.showValues)},
        {"mmnReindex", bool(m_launchers.reindex)},     {"mmnPack", bool(m_launchers.pack)},
    };
    for (const auto& [name, enabled] : catalogues)
        action(name)->setEnabled(enabled);
}

QMenu* TfmMain::popupMenuFor(DataGrid* grid) {
    updateCommands();
    bool archived = false;
    if (grid == m_grSmeta) {
        const EstimateRow* current = estimateRow(m_grSmeta->recordKey());
        archived = current && current->Arh;
    }
    action("ppmRestore")->setVisible(archived);
    return m_popup;
}

// --- activation and lists -----------------------------------------------------------------------

void TfmMain::activate() {
    if (m_firstActivation) {
        try {
            m_period = loadPeriod(m_db, m_values.StartDate);
        } catch (const Error& e) {
            m_prompts.error(e.text());
            return; // tried again at the next activation
        }
        action("mmnListView")->setChecked(true);
        m_firstActivation = false;
    }
    RefreshLists(0);
    applyStoredColumns();
    m_grSmeta->setFooterVisible(totalsShown());
}

void TfmMain::reactivate(qint64 key) {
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
    if (stored.empty()) return;
    for (const GridColumn& column : m_grSmeta->columns()) {
        if (column.field == EstimateKeyField || column.field == "Arh") continue;
        if (const StoredColumn* row = findStoredColumn(stored, column.field)) {
            if (row->width > 0) {
                m_estimateWidths.insert(column.field, row->width);
                m_grSmeta->setColumnWidth(column.field, row->width);
            }
            showGridColumn(*m_grSmeta, column.field, row->visible > 0, shownWidth(m_grSmeta, column.field));
        }
    }
}

void TfmMain::RefreshLists(qint64 key) {
    if (m_firstActivation) return; // nothing to list before the period is known
    // Screen updates wait until the list is complete, and come back even when reading fails.
    struct UpdatesSuspended {
        QWidget* w;
        explicit UpdatesSuspended(QWidget* widget) : w(widget) { w->setUpdatesEnabled(false); }
        ~UpdatesSuspended() { w->setUpdatesEnabled(true); }
    } suspended(this);
    if (currentTab() == EstimatesTab)
        refreshEstimates(key);
    else
        refreshActs(key);

    const bool byKontr = contractorView();
    if (byKontr != m_grSmeta->isGrouped()) {
        if (byKontr)
            m_grSmeta->setGrouping({{.field = ContractorField, .style = GroupStyle::Bold}});
        else
            m_grSmeta->setGrouping({});
    }
    showGridColumn(*m_grSmeta, ContractorField, byKontr || storedVisibleSum(m_db, ContractorField),
                   shownWidth(m_grSmeta, ContractorField));
    updateCommands();
}

void TfmMain::refreshEstimates(qint64 key) {
    if (key == 0) key = m_grSmeta->recordKey();
    m_estimates = readEstimates(m_db, m_period, archiveView());
    m_grSmeta->reread(estimateGridRows(m_estimates), key);
    showGridColumn(*m_grSmeta, "Arh", archiveView(), shownWidth(m_grSmeta, "Arh"));
    m_status1->setText(u("Сметы за период с ") + shortDate(m_period.first) + u(" по ") +
                       shortDate(m_period.last));
    m_status2->setText(u("Всего смет: ") + QString::number(m_estimates.size()));
}

void TfmMain::refreshActs(qint64 key) {
    if (key == 0) key = m_grAkt->currentKey();
    const bool ofEstimate = m_cbAktsOfSmeta->isChecked();
    const qint64 kodSmeta = m_grSmeta->recordKey();
    const EstimateRow* estimate = estimateRow(kodSmeta);

    if (ofEstimate) {
        m_acts = readActsOfEstimate(m_db, kodSmeta);
        m_status1->setText(estimate ? u("Все акты по смете №") + QString::number(estimate->Nomer) +
                                          u(" от ") + shortDate(estimate->Data)
                                    : QString());
    } else {
        m_acts = readActsOfPeriod(m_db, m_period);
        m_status1->setText(u("Акты за период с ") + shortDate(m_period.first) + u(" по ") +
                           shortDate(m_period.last));
    }
    m_grAkt->reread(actGridRows(m_acts), key);
    showGridColumn(*m_grAkt, "Smeta", !ofEstimate, shownWidth(m_grAkt, "Smeta"));
    showGridColumn(*m_grAkt, "NameKONTR", !ofEstimate, shownWidth(m_grAkt, "NameKONTR"));
    m_lbAktCaption->setVisible(ofEstimate);

    if (estimate) {
        m_status2->clear();
        QString caption =
            u(" Акты по смете №") + QString::number(estimate->Nomer) + u(" от ") + shortDate(estimate->Data);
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
        if (!m_launchers.editSmeta) return;
        const qint64 r = m_launchers.editSmeta(0, 0);
        reactivate(r > 0 ? r : 0);
    } else {
        const qint64 kodSmeta = currentEstimateKey();
        if (!m_launchers.editAkt || kodSmeta <= 0) return;
        const qint64 r = m_launchers.editAkt(0, kodSmeta);
        reactivate(r > 0 ? r : 0);
    }
}

void TfmMain::editClick() {
    if (currentTab() == EstimatesTab) {
        const qint64 key = m_grSmeta->recordKey();
        if (!m_launchers.editSmeta || key <= 0) return;
        m_launchers.editSmeta(1, key);
        reactivate(key);
    } else {
        const qint64 key = m_grAkt->currentKey();
        if (!m_launchers.editAkt || key <= 0) return;
        m_launchers.editAkt(1, key);
        reactivate(0);
    }
}

void TfmMain::copyClick() {
    const qint64 key = currentEstimateKey();
    if (key <= 0) return;
    qint64 copy = 0;
    try {
        copy = CopySmeta(m_db, key, m_values.StartDate, m_values.today());
    } catch (const Error& e) {
        m_prompts.error(e.text());
    }
    // The tab shown stays. The estimates list is re-read on the copy; the acts list is re-read in
    // place, as the new key names an estimate and not an act (the copy shows under "Сметы").
    reactivate(copy > 0 && currentTab() == EstimatesTab ? copy : 0);
}

void TfmMain::deleteClick() {
    if (currentTab() == EstimatesTab) {
        const int row = m_grSmeta->recordRow();
        const qint64 key = m_grSmeta->recordKey();
        if (row < 0 || key <= 0) return;
        bool changed = false;
        try {
            changed = DeleteSmeta(m_db, m_prompts, DeleteMode, key);
        } catch (const Error& e) {
            m_prompts.error(e.text());
        }
        if (!changed) return;
        // A removed estimate, or one archived while archived ones are hidden, leaves the list:
        // the neighbour below (above, for the last row) becomes current.
        const QVariantMap now = readRow(m_db, "smeta", key);
        const bool stillListed = !now.isEmpty() && (archiveView() || now.value("Arh").toLongLong() == 0);
        qint64 next = key;
        if (!stillListed) {
            const int count = m_grSmeta->rowCount();
            const int neighbour = row + 1 < count ? row + 1 : row - 1;
            next = neighbour >= 0 && neighbour < count ? m_grSmeta->keyOf(neighbour) : 0;
        }
        reactivate(next);
    } else {
        const int row = m_grAkt->currentRow();
        const qint64 key = m_grAkt->currentKey();
        if (row < 0 || key <= 0) return;
        bool changed = false;
        try {
            changed = DeleteAkt(m_db, m_prompts, DeleteMode, key);
        } catch (const Error& e) {
            m_prompts.error(e.text());
        }
        if (!changed) return;
        const int count = m_grAkt->rowCount();
        const int neighbour = row + 1 < count ? row + 1 : row - 1;
        reactivate(neighbour >= 0 && neighbour < count ? m_grAkt->keyOf(neighbour) : 0);
    }
}

void TfmMain::restoreClick() {
    const qint64 key = m_grSmeta->recordKey();
    if (key <= 0) return;
    bool changed = false;
    try {
        changed = DeleteSmeta(m_db, m_prompts, RestoreMode, key);
    } catch (const Error& e) {
        m_prompts.error(e.text());
    }
    if (changed) RefreshLists(key);
}

void TfmMain::selectPeriodClick() {
    if (m_firstActivation) return;
    if (const auto chosen = TfmSelectDatePeriod::choose(m_period, this)) {
        m_period = *chosen;
        storePeriod(m_db, m_period);
    }
    reactivate(0);
}

void TfmMain::selectGridColumnsClick() {
    if (currentTab() != EstimatesTab) return;
    SelectGridColumns(m_db, *m_grSmeta, EstimateKeyField, EstimatesGridKind, MainUser, this,
                      [this](const QString& field) { return shownWidth(m_grSmeta, field); });
    reactivate(0);
}

void TfmMain::archiveClick() {
    RefreshLists(0);
}

void TfmMain::setContractorView(bool on) {
    action(on ? "mmnKontrView" : "mmnListView")->setChecked(true);
    RefreshLists(0);
}

void TfmMain::setTotalsShown(bool on) {
    if (action("mmnTotals")->isChecked() != on) action("mmnTotals")->setChecked(on);
    m_grSmeta->setFooterVisible(on);
}

void TfmMain::showTab(Tab tab) {
    m_tabs->setCurrentIndex(tab == ActsTab ? 1 : 0);
}

void TfmMain::setActsOfCurrentEstimate(bool on) {
    m_cbAktsOfSmeta->setChecked(on);
    RefreshLists(0);
}

void TfmMain::showRefsList(const QString& caption, const RefsSource& source, const QString& filter) {
    RefsDataset dataset(m_db, source);
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_prompts;
    ShowRefs(caption, dataset, 0, filter, "W", extras);
    reactivate(0);
}

// --- closing and placement ---------------------------------------------------------------------

void TfmMain::storeGridColumns() {
    storeColumns(m_db, gridColumnStates(*m_grSmeta, EstimateKeyField));
}

void TfmMain::closeEvent(QCloseEvent* event) {
    try {
        storeGridColumns();
    } catch (const Error& e) {
        m_prompts.error(e.text());
    }
    storePlacement();
    event->accept();
}

// The window's place and the check states of the three View items; the first activation puts
// the list view back, so of those only the totals row really lasts between runs.
void TfmMain::restorePlacement() {
    WindowPlacement placement("TfmMain");
    placement.restore(*this);
    const bool byKontr = placement.value("mmnKontrView", false).toBool();
    action("mmnListView")->setChecked(placement.value("mmnListView", !byKontr).toBool());
    action("mmnKontrView")->setChecked(byKontr);
    action("mmnTotals")->setChecked(placement.value("mmnTotals", false).toBool());
}

void TfmMain::storePlacement() {
    WindowPlacement placement("TfmMain");
    placement.save(*this);
    placement.setValue("mmnListView", action("mmnListView")->isChecked());
    placement.setValue("mmnKontrView", contractorView());
    placement.setValue("mmnTotals", totalsShown());
    placement.sync();
}

} // namespace zarbin

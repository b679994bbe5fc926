/*
 * Lists the estimate's additional calculations in a grid, with add, edit, delete and move buttons
 * beside it. refresh() rebuilds the rows from the database for the session's estimate and then
 * enables the buttons to match the row count. Each button and each row activation runs its handler
 * through runCommand with the context's prompts. After a change the panel emits
 * recalculationNeeded with a key, or moved after a reorder. The totals footer comes from the
 * caller through setFooter.
 */
#include "ui/estimates/DopRaschPanel.h"

#include "core/base/Text.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/EstimateSession.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/FooterWidth.h"
#include "ui/estimates/TfmEditDOPRASH.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarbin {

namespace t = estimate_window_texts::dop_rasch;

namespace {

// The icon of a counted calculation: a green plus for a surcharge, a red minus for a deduction.
QIcon signIcon(bool plus) {
    // A 16x16 transparent picture with a 3-pixel round-capped bar; the vertical stroke that turns
    // the minus into a plus is drawn only for a surcharge.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(plus ? QColor(0, 140, 0) : QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(3, 8, 13, 8);
    if (plus) painter.drawLine(8, 3, 8, 13);
    return QIcon(picture);
}

// Column order must match the values built in listRows; the sign column's value picks an icon by
// index: 0 the empty icon, 1 plus, 2 minus.
std::vector<GridColumn> columns() {
    return {
        {.field = col::doprash::KodDR, .visible = false},
        {.field = col::doprash::SortNom, .visible = false},
        {.field = col::doprash::NameDR, .title = u(t::DopRaschColumnName), .width = 360},
        {.field = "SpRasch", .title = u(t::DopRaschColumnSpRasch), .width = 130},
        {.field = col::doprash::Pay,
         .title = u(t::DopRaschColumnPay),
         .width = 80,
         .format = GridFormat::Money},
        {.field = "SumKod",
         .title = QString(),
         .hint = u(t::DopRaschColumnSumKodHint),
         .width = 18,
         .kind = GridColumnKind::Icon,
         .icons = {QIcon(), signIcon(true), signIcon(false)}},
    };
}

// SpRasch and SumKod derive the two computed columns from each loaded row; the other values are
// copied from its fields.
std::vector<GridRow> listRows(Database& db, qint64 kodSmeta) {
    std::vector<GridRow> rows;
    for (const QVariantMap& row : loadDopRaschList(db, kodSmeta))
        rows.push_back({.values = {row.value(col::doprash::KodDR), row.value(col::doprash::SortNom),
                                   row.value(col::doprash::NameDR), SpRasch(row),
                                   row.value(col::doprash::Pay), SumKod(row)}});
    return rows;
}

} // namespace

DopRaschPanel::DopRaschPanel(const AppContext& context, EstimateSession& session, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(u(t::DopRaschGroup));
    outer->addWidget(group);
    auto* row = new QHBoxLayout(group);

    // Widgets are created without a parent; the layouts they are added to make them children of
    // the panel.
    m_grid = new DataGrid;
    m_grid->setObjectName("grProchRash");
    m_grid->setColumns(columns());
    m_grid->setKeyField(col::doprash::KodDR);
    m_grid->setFooterVisible(true);
    m_grid->setFitToWidth(true);
    row->addWidget(m_grid, 1);

    auto* buttons = new QVBoxLayout;
    sbtAddPROCHRASH = new QPushButton(appIcon("add"), u(t::DopRaschAdd));
    sbtEditPROCHRASH = new QPushButton(appIcon("edit"), u(t::DopRaschEditButton));
    sbtDelPROCHRASH = new QPushButton(appIcon("delete"), u(t::DopRaschDelete));
    for (QPushButton* b : {sbtAddPROCHRASH, sbtEditPROCHRASH, sbtDelPROCHRASH}) {
        // Keeps these buttons from becoming a dialog's default button when they get focus, so
        // Enter in an enclosing dialog does not press them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* moves = new QHBoxLayout;
    sbMoveUpDR = new QToolButton;
    sbMoveUpDR->setIcon(appIcon("up"));
    sbMoveUpDR->setToolTip(u(t::DopRaschMoveUp));
    sbMoveDownDR = new QToolButton;
    sbMoveDownDR->setIcon(appIcon("down"));
    sbMoveDownDR->setToolTip(u(t::DopRaschMoveDown));
    moves->addWidget(sbMoveUpDR);
    moves->addWidget(sbMoveDownDR);
    moves->addStretch();
    buttons->addLayout(moves);
    buttons->addStretch();
    row->addLayout(buttons);

    Prompts& prompts = context.prompts;
    // Connects a button to a member handler that runs through runCommand; prompts is captured by
    // reference, so the context must outlive the panel.
    const auto run = [&prompts, this](QAbstractButton* button, void (DopRaschPanel::*command)()) {
        connect(button, &QAbstractButton::clicked, this,
                [&prompts, this, command] { runCommand(prompts, [this, command] { (this->*command)(); }); });
    };
    run(sbtAddPROCHRASH, &DopRaschPanel::addClick);
    run(sbtEditPROCHRASH, &DopRaschPanel::editClick);
    run(sbtDelPROCHRASH, &DopRaschPanel::deleteClick);
    run(sbMoveUpDR, &DopRaschPanel::moveUpClick);
    run(sbMoveDownDR, &DopRaschPanel::moveDownClick);
    connect(m_grid, &DataGrid::rowActivated, this,
            [&prompts, this] { runCommand(prompts, [this] { editClick(); }); });

    // The first fill uses -1, so refresh takes the setRows path instead of re-reading around a
    // key.
    refresh(-1);
}

void DopRaschPanel::refresh(qint64 kodDR) {
    std::vector<GridRow> rows = listRows(m_context.db, m_session.kodSmeta());
    // A negative key fills the grid afresh; any other key re-reads and stands on that row. The
    // buttons are updated afterwards because the row count may have changed.
    if (kodDR < 0)
        m_grid->setRows(std::move(rows));
    else
        m_grid->reread(std::move(rows), kodDR);
    updateCommands();
}

qint64 DopRaschPanel::currentKodDR() const {
    return m_grid->recordKey();
}

int DopRaschPanel::rowCount() const {
    return m_grid->rowCount();
}

// Each totals row puts its caption under the name column and its value as text under the pay
// column; the pay column is then widened to fit every value.
void DopRaschPanel::setFooter(const std::vector<TotalsFooterRow>& rows) {
    std::vector<FooterRow> footer;
    for (const TotalsFooterRow& r : rows)
        footer.push_back({{{col::doprash::NameDR, FooterKind::Text, r.caption},
                           {col::doprash::Pay, FooterKind::Text, r.value}}});
    m_grid->setFooter(std::move(footer));
    m_grid->setFooterVisible(true);
    // The totals in the footer are never cut.
    std::vector<QString> values;
    for (const TotalsFooterRow& r : rows)
        values.push_back(r.value);
    widenForFooter(*m_grid, col::doprash::Pay, values);
}

void DopRaschPanel::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // In read-only mode the buttons are hidden, not disabled; activating a row still opens the
    // editor, which then only shows the calculation.
    for (QWidget* w : std::initializer_list<QWidget*>{sbtAddPROCHRASH, sbtEditPROCHRASH, sbtDelPROCHRASH,
                                                      sbMoveUpDR, sbMoveDownDR})
        w->setVisible(!readOnly);
    updateCommands();
}

void DopRaschPanel::updateCommands() {
    // Editing and deleting need at least one row; moving needs at least two.
    const bool any = m_grid->rowCount() > 0;
    sbtEditPROCHRASH->setEnabled(any);
    sbtDelPROCHRASH->setEnabled(any);
    sbMoveUpDR->setEnabled(m_grid->rowCount() > 1);
    sbMoveDownDR->setEnabled(m_grid->rowCount() > 1);
}

void DopRaschPanel::addClick() {
    if (m_readOnly) return;
    // A new calculation starts from key 0; a result of 0 or less means nothing was saved, so
    // nothing is refreshed or signalled.
    const qint64 key = EditDopRasch(m_context, m_session, EditMode::New, 0, false, window());
    if (key <= 0) return;
    refresh(key);
    emit recalculationNeeded(key);
}

void DopRaschPanel::editClick() {
    if (rowCount() == 0) return;
    // An archived estimate's calculations can still be looked at, but not changed.
    const qint64 key =
        EditDopRasch(m_context, m_session, EditMode::Existing, currentKodDR(), m_readOnly, window());
    // When nothing was saved, the grid is not refreshed and no recalculation is asked for.
    if (key <= 0) return;
    refresh(key);
    emit recalculationNeeded(key);
}

void DopRaschPanel::deleteClick() {
    if (m_readOnly || rowCount() == 0) return;
    const int row = m_grid->recordRow();
    const int neighbour = m_grid->neighbourRow(row);
    // The neighbour is taken before deleting; with none, stay is -1, so the refresh fills the grid
    // afresh.
    const qint64 stay = neighbour >= 0 ? m_grid->keyOf(neighbour) : -1;
    if (!m_session.deleteDopRasch(m_grid->keyOf(row))) return;
    refresh(stay);
    // The key sent is that of the row current after the refresh, not the deleted one.
    emit recalculationNeeded(currentKodDR());
}

void DopRaschPanel::moveUpClick() {
    move(true);
}

void DopRaschPanel::moveDownClick() {
    move(false);
}

void DopRaschPanel::move(bool up) {
    if (m_readOnly || rowCount() < 2) return;
    // The keys are collected in their shown order and passed to moveDopRasch with the current row,
    // which moves one place within that order.
    std::vector<qint64> shown;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        shown.push_back(m_grid->keyOf(r));
    const qint64 key = currentKodDR();
    if (!moveDopRasch(m_context.db, m_session.kodSmeta(), shown, key,
                      up ? MoveDirection::Up : MoveDirection::Down))
        return;
    refresh(key);
    // A successful move emits moved rather than recalculationNeeded, after re-reading and staying
    // on the moved row.
    emit moved(key);
}

} // namespace zarbin

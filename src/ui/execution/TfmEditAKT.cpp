/*
 * Builds the act editor as a view over an ActSession, which holds the act and its lines and does
 * the calculating and saving. The window has two tabs, the estimate's header with the act's number
 * and date and the act's lines with extra costs, above a totals strip. Each edit goes straight
 * into the session. After a change, ShowAktTotals rereads the lines and totals from the session
 * into the grid and labels. Commands run through runCommand or connectCommand with the context's
 * prompts. done() asks the session's closeQuery whether to save, discard or stay open. EditAkt
 * opens the session and runs the window modally.
 */
#include "ui/execution/TfmEditAKT.h"

#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Text.h"
#include "core/catalogues/PickLists.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/execution/ActSession.h"
#include "core/execution/ExecutionTexts.h"
#include "core/lists/ListTexts.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/execution/EditAkt.h"
#include "ui/execution/ExecutionWindowTexts.h"
#include "ui/execution/NotDonePicker.h"
#include "ui/execution/TfmEditAKTRAB.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace t = execution_texts;

namespace {

// Bold, wrapping, mouse-selectable label. It is used for the read-only estimate facts and for the
// totals.
QLabel* boldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TfmEditAKT::TfmEditAKT(const AppContext& context, ActSession& session, QWidget* parent)
    : ModalWindow(parent, "fmEditAKT", &context.settings), m_context(context), m_session(session) {
    setObjectName("fmEditAKT");
    setWindowTitle(session.caption());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    pages = new QTabWidget;
    pages->addTab(buildEstimatePage(), ExecutionText::pageEstimate);
    pages->addTab(buildLinesPage(), ExecutionText::pageLines);
    layout->addWidget(pages, 1);
    layout->addWidget(buildTotalsGroup());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(appIcon("save"), t::Save);
    auto* cancel = new QPushButton(appIcon("cancel"), t::Cancel);
    ok->setObjectName("bbtOK");
    cancel->setObjectName("bbtCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    pages->setCurrentIndex(0);
    resize(760, 560);
    // Fills the grid and totals for the first time. With 0, the grid keeps its current key.
    ShowAktTotals(0);
}

QWidget* TfmEditAKT::buildEstimatePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(t::Number));
    edNomer = new QSpinBox;
    edNomer->setObjectName("edNomer");
    // The act number is limited to 0..999999.
    edNomer->setRange(0, 999999);
    edNomer->setValue(m_session.act().value(col::akt::Nomer).toInt());
    head->addWidget(edNomer);
    head->addWidget(new QLabel(t::DatedOn));
    edData = new QDateEdit(m_session.act().value(col::akt::Data).toDate());
    edData->setObjectName("edData");
    edData->setCalendarPopup(true);
    edData->setDisplayFormat("dd.MM.yyyy");
    head->addWidget(edData);
    lbSmetaNoDat = new QLabel(m_session.estimateLabel());
    head->addWidget(lbSmetaNoDat);
    head->addStretch();
    layout->addLayout(head);
    // Back at its stored value, a field holds the stored value itself: the act is unchanged.
    const QVariant nomer = m_session.act().value(col::akt::Nomer),
                   dated = m_session.act().value(col::akt::Data);
    // nomer and dated are captured as they were when the window was built. Example: the stored
    // number is 12, the user types 13, then goes back to 12. The second call hands the session the
    // original QVariant instead of a fresh int.
    connect(edNomer, &QSpinBox::valueChanged, this, [this, nomer](int v) {
        m_session.setValue(col::akt::Nomer, v == nomer.toInt() ? nomer : QVariant(v));
    });
    connect(edData, &QDateEdit::dateChanged, this, [this, dated](const QDate& d) {
        m_session.setValue(col::akt::Data, d == dated.toDate() ? dated : QVariant(d));
    });

    const QVariantMap& smeta = m_session.estimate();
    auto* form = new QFormLayout;
    form->addRow(t::Contractor,
                 boldLabel(contractorName(m_context.db, smeta.value(col::smeta::KodKONTR).toLongLong())));
    form->addRow(t::SiteName, boldLabel(smeta.value(col::smeta::NameStroyki).toString()));
    form->addRow(t::ResponsibleName, boldLabel(smeta.value(col::smeta::OtvetctvenPoDogFIO).toString()));
    form->addRow(t::ResponsiblePost, boldLabel(smeta.value(col::smeta::OtvetctvenPoDogDoljn).toString()));
    form->addRow(t::WorksName, boldLabel(smeta.value(col::smeta::NameRabot).toString()));
    form->addRow(t::Basis, boldLabel(smeta.value(col::smeta::Osnovanie).toString()));
    form->addRow(t::EstimateCost,
                 boldLabel(formatActAmount(Money::fromReal(smeta.value(col::akt::Pay).toDouble()))));
    form->addRow(t::Discount,
                 boldLabel(formatActAmount(Money::fromReal(smeta.value(col::smeta::Skidka).toDouble()))));
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TfmEditAKT::buildLinesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    grAktRab = new DataGrid;
    grAktRab->setObjectName("grAktRab");
    // The minimum width keeps fit-to-width from squeezing the name column below 200.
    GridColumn name{col::rab::NameRAB, t::LineName, {}, {}, 320};
    name.minWidth = 200;
    grAktRab->setColumns({{col::aktrab::KodAR, col::aktrab::KodAR, {}, {}, 40, false},
                          name,
                          {col::aktrab::Count, t::Quantity, {}, {}, 70, true, GridFormat::Number},
                          {col::edizm::NameEI, t::Unit, {}, {}, 60},
                          {col::akt::Pay, t::Cost, t::CostHint, {}, 100, true, GridFormat::Money},
                          {"StValueNDS", t::VatRate, {}, {}, 80, false},
                          {"SummaNDS", t::VatSum, {}, {}, 90, false, GridFormat::Money}});
    grAktRab->setKeyField(col::aktrab::KodAR);
    grAktRab->setFitToWidth(true);
    row->addWidget(grAktRab, 1);

    auto* side = new QVBoxLayout;
    auto* add = new QAction(appIcon("add"), u(texts::Add), this);
    auto* edit = new QAction(appIcon("edit"), u(texts::Change), this);
    auto* del = new QAction(appIcon("delete"), u(texts::Remove), this);
    // Edit has no key of its own and is reached by activating a row. Adding and deleting also have
    // Insert and Delete.
    add->setShortcut(Qt::Key_Insert);
    del->setShortcut(Qt::Key_Delete);
    for (QAction* a : {add, edit, del}) {
        // The shortcuts fire only while the focus is inside the grid, so Delete in another field
        // never removes a line.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grAktRab->addAction(a);
        // Each action gets a side button that triggers it. The button, the key and the context
        // menu therefore run the same command.
        auto* b = new QPushButton(a->icon(), a->text());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        side->addWidget(b);
    }
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row, 1);
    connectCommand(add, this, m_context.prompts, [this] { sbtAddRABClick(); });
    connectCommand(edit, this, m_context.prompts, [this] { sbtEditRABClick(); });
    connectCommand(del, this, m_context.prompts, [this] { sbDelRABClick(); });
    connect(grAktRab, &DataGrid::rowActivated, this,
            [this](int) { runCommand(m_context.prompts, [this] { sbtEditRABClick(); }); });
    grAktRab->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu reuses the same three actions. The click position is in the view's viewport
    // coordinates, so it is mapped from the viewport.
    connect(grAktRab->view(), &QWidget::customContextMenuRequested, this, [this, add, edit, del](QPoint p) {
        QMenu menu;
        menu.addActions({add, edit, del});
        menu.exec(grAktRab->view()->viewport()->mapToGlobal(p));
    });

    pnProchRash = new QWidget;
    pnProchRash->setObjectName("pnProchRash");
    auto* dop = new QHBoxLayout(pnProchRash);
    dop->setContentsMargins(0, 0, 0, 0);
    dop->addStretch();
    dop->addWidget(new QLabel(t::DopRasch));
    ehnedDopRasch = new QLineEdit;
    ehnedDopRasch->setObjectName("ehnedDopRasch");
    ehnedDopRasch->setAlignment(Qt::AlignRight);
    ehnedDopRasch->setMaximumWidth(160);
    dopRaschButton = ehnedDopRasch->addAction(appIcon("refresh"), QLineEdit::TrailingPosition);
    dopRaschButton->setToolTip(ExecutionText::dopRaschHint);
    // Unlike the grid's keys, F5 works anywhere in the window.
    dopRaschButton->setShortcut(Qt::Key_F5);
    dopRaschButton->setShortcutContext(Qt::WindowShortcut);
    // The refresh button has the session fill the extra costs. Finishing an edit in the field
    // commits the typed value through dopRaschEdited.
    connect(dopRaschButton, &QAction::triggered, this, &TfmEditAKT::FillDopRasch);
    connect(ehnedDopRasch, &QLineEdit::editingFinished, this, &TfmEditAKT::dopRaschEdited);
    dop->addWidget(ehnedDopRasch);
    layout->addWidget(pnProchRash);
    return page;
}

QGroupBox* TfmEditAKT::buildTotalsGroup() {
    auto* group = new QGroupBox(ExecutionText::totalsGroup);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(new QLabel(t::TotalColon));
    lbPay = boldLabel({});
    lbPay->setObjectName("lbPay");
    lbRaschNDS = new QLabel;
    lbRaschNDS->setObjectName("lbRaschNDS");
    lbNDS = boldLabel({});
    lbNDS->setObjectName("lbNDS");
    layout->addWidget(lbPay);
    layout->addSpacing(20);
    layout->addWidget(lbRaschNDS);
    layout->addWidget(lbNDS);
    layout->addStretch();
    bbtCalc = new QPushButton(appIcon("refresh"), t::Calculate);
    bbtCalc->setObjectName("bbtCalc");
    connect(bbtCalc, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { bbtCalcClick(); }); });
    layout->addWidget(bbtCalc);
    return group;
}

void TfmEditAKT::ShowAktTotals(qint64 kodAR) {
    // A positive kodAR selects that line, such as a newly added line or a deleted line's
    // neighbour. Otherwise the grid stays on its current row.
    const qint64 key = kodAR > 0 ? kodAR : grAktRab->currentKey();
    std::vector<GridRow> rows;
    for (const ActLine& l : m_session.lines())
        rows.push_back(
            {{l.kodAR, l.nameRAB, l.count, l.nameEI, l.pay.toDouble(), l.stValueNDS, l.summaNDS.toDouble()}});
    grAktRab->reread(std::move(rows), key);

    const ActEditorTotals totals = m_session.totals();
    std::vector<FooterRow> footer;
    // Each footer row puts its caption under the name column and its value under the cost column.
    for (const TotalsFooterRow& r : totals.linesFooter)
        footer.push_back(
            {{{col::rab::NameRAB, FooterKind::Text, r.caption}, {col::akt::Pay, FooterKind::Text, r.value}}});
    grAktRab->setFooter(std::move(footer));
    grAktRab->setFooterVisible(!totals.linesFooter.empty());
    grAktRab->setColumnVisible("StValueNDS", totals.vatColumnsVisible);
    grAktRab->setColumnVisible("SummaNDS", totals.vatColumnsVisible);
    lbPay->setText(totals.lbPay);
    lbRaschNDS->setText(totals.lbRaschNDS);
    lbNDS->setText(totals.lbNDS);
    pnProchRash->setVisible(totals.dopRaschPanelVisible);
    // The field is always refilled from the act's stored extra costs, which replaces anything
    // typed but not committed.
    ehnedDopRasch->setText(
        formatActAmount(Money::fromReal(m_session.act().value(col::akt::ProchRash).toDouble())));
}

void TfmEditAKT::sbtAddRABClick() {
    // The session hands its not-done lines to this callback, and the picker returns the chosen
    // KodSR. A positive result means a line was added, and the refresh selects it.
    const qint64 kodAR = m_session.addLine(
        [this](const std::vector<NotDoneLine>& lines) { return chooseNotDoneLine(lines, this); });
    if (kodAR > 0) ShowAktTotals(kodAR);
}

void TfmEditAKT::sbtEditRABClick() {
    const qint64 kodAR = grAktRab->currentKey();
    // Nothing happens if no row is selected or the session no longer has that line.
    if (kodAR <= 0 || !m_session.line(kodAR)) return;
    // A positive result from the line editor means the line was saved. The refresh then keeps the
    // current row.
    if (runModal<TfmEditAKTRAB>(m_session, m_context.prompts, kodAR, this) > 0) ShowAktTotals(0);
}

void TfmEditAKT::sbDelRABClick() {
    const int row = grAktRab->currentRow();
    const qint64 kodAR = grAktRab->currentKey();
    if (kodAR <= 0) return;
    // The neighbour is looked up before the deletion, while the row still exists. The refresh then
    // selects it.
    const qint64 next = grAktRab->keyOf(grAktRab->neighbourRow(row));
    if (m_session.deleteLine(kodAR)) ShowAktTotals(next);
}

void TfmEditAKT::FillDopRasch() {
    m_session.FillDopRasch();
    // Only the field is refreshed here. The lines and totals are left as they were.
    ehnedDopRasch->setText(
        formatActAmount(Money::fromReal(m_session.act().value(col::akt::ProchRash).toDouble())));
}

void TfmEditAKT::dopRaschEdited() {
    const Money stored = Money::fromReal(m_session.act().value(col::akt::ProchRash).toDouble());
    bool ok = false;
    const Money typed = Money::parse(ehnedDopRasch->text(), &ok);
    // Nothing happens if the text parses to the stored amount. This avoids changing the act when
    // nothing was changed.
    if (ok && typed == stored) return;
    // If the text fails to parse, or the session rejects the amount, the stored amount is shown
    // again. The field is focused and selected so the user can retype.
    if (!ok || !m_session.setProchRash(typed)) {
        ehnedDopRasch->setText(formatActAmount(stored));
        ehnedDopRasch->setFocus();
        ehnedDopRasch->selectAll();
    }
}

void TfmEditAKT::bbtCalcClick() {
    // Recalculates the act in the session, then rebuilds the whole view from it.
    m_session.CalcAkt();
    ShowAktTotals(0);
}

bool TfmEditAKT::event(QEvent* event) {
    // Each time the window becomes active, the session is told and the view is rebuilt from it.
    if (event->type() == QEvent::WindowActivate) {
        m_session.activated();
        ShowAktTotals(0);
    }
    return ModalWindow::event(event);
}

// Overriding done routes every close through closeQuery. That covers Save, Cancel, Esc and the
// window's close button, because QDialog's reject goes through done.
void TfmEditAKT::done(int result) {
    ActSession::CloseAction action = ActSession::CloseAction::StayOpen;
    // If closeQuery fails under runCommand, the window stays open. closeQuery is told whether the
    // user chose Save.
    if (!runCommand(m_context.prompts, [&] { action = m_session.closeQuery(result == QDialog::Accepted); }))
        return;
    switch (action) {
    case ActSession::CloseAction::StayOpen:
        return;
    case ActSession::CloseAction::Save: {
        qint64 key = 0;
        // If saving fails, the window stays open. Otherwise the saved key becomes the window's
        // result.
        if (!runCommand(m_context.prompts, [&] { key = m_session.save(); })) return;
        setResultKey(key);
        ModalWindow::done(QDialog::Accepted);
        return;
    }
    case ActSession::CloseAction::Discard:
        // The window closes as rejected whether or not cancel succeeds.
        runCommand(m_context.prompts, [&] { m_session.cancel(); });
        ModalWindow::done(QDialog::Rejected);
        return;
    }
}

qint64 EditAkt(const AppContext& context, EditMode mode, qint64 code, QWidget* parent) {
    std::unique_ptr<ActSession> session;
    NewActContext when;
    // The new act's start date is the run's StartDate when it is valid, otherwise today.
    when.startDate = context.values.StartDate.isValid() ? context.values.StartDate : context.values.today();
    when.today = context.values.today();
    // If opening fails under runCommand, or yields no session, nothing is edited and 0 is
    // returned.
    if (!runCommand(context.prompts, [&] {
            session =
                ActSession::open(context.db, context.prompts,
                                 mode == EditMode::New ? ActSession::New : ActSession::Existing, code, when);
        }))
        return 0;
    if (!session) return 0;
    // Returns runModal's result for the editor. done() sets the saved act's key as that result
    // when the act is saved.
    return runModal<TfmEditAKT>(context, *session, parent);
}

} // namespace zarbin

/*
 * Provides the estimate editor window over an EstimateSession: four pages, a totals group and the
 * bottom buttons. Header fields write into the session as they change through setField, which
 * keeps the value read at opening when the new one means the same. ShowSmetaTotals rereads the
 * lines grid, its grouping, the footer and the totals labels from the database. It runs at
 * opening, after a recalculation, and after a window opened over this one closes, which event()
 * schedules. done() asks the session how to close, and stores the window placement before saving.
 */
#include "ui/estimates/TfmEditSMETA.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/WorkTypes.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/TotalsSummary.h"
#include "ui/catalogues/CatalogueComboBoxes.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/estimates/ContractPage.h"
#include "ui/estimates/DopRaschPanel.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/FooterWidth.h"
#include "ui/estimates/SelectionPanel.h"
#include "ui/estimates/TfmEditSMETA_PercentBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace t = estimate_window_texts::editor;

namespace {

// The window never gets smaller than this.
constexpr int MinimumWidth = 450;
constexpr int MinimumHeight = 500;

QLabel* boldLabel(const QString& objectName) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QPushButton* bottomButton(const QString& icon, const QString& text, const QString& name) {
    auto* b = new QPushButton(appIcon(icon), text);
    b->setObjectName(name);
    b->setAutoDefault(false); // Enter in the lines edits the line, it does not close the window
    return b;
}

// Texts held as the row holds them: an empty text and NULL are the same "nothing".
bool sameValue(const QVariant& a, const QVariant& b) {
    // NULL and an empty string count as the same "nothing", so opening with NULL and ending with
    // "" compares equal.
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty) return aEmpty && bEmpty;
    // If either side is a date, both are compared through toDate.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    // Everything else is compared as numbers, so int 5 equals double 5.0, and true equals 1.
    return a.toDouble() == b.toDouble();
}

} // namespace

TfmEditSMETA::TfmEditSMETA(const AppContext& context, EstimateSession& session, const EditorHooks& hooks,
                           QWidget* parent)
    : ModalWindow(parent, {}, &context.settings), m_context(context), m_session(session), m_hooks(hooks),
      m_opened(session.header()), m_readOnly(session.value(col::smeta::Arh).toBool()),
      m_actions(this, context.prompts) {
    setObjectName("fmEditSMETA");
    setWindowTitle(u(session.isNew() ? t::CaptionNew : t::CaptionEdit));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    setMinimumSize(MinimumWidth, MinimumHeight);

    // Commands are built before the pages and buttons, so that action() finds them in addAction
    // and applyReadOnly.
    buildCommands();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    pages = new QTabWidget;
    pages->setObjectName("pages");
    pages->addTab(buildMainPage(), u(t::PageMain));
    pages->addTab(buildOtherPage(), u(t::PageOther));
    pages->addTab(buildCalcPage(), u(t::PageCalc));
    contractPage = new ContractPage(context, session);
    contractPage->setObjectName("tshDogPodr");
    pages->addTab(contractPage, u(t::PageContract));
    layout->addWidget(pages, 1);

    // The totals above the buttons, so that a narrow window still shows both whole.
    layout->addWidget(buildTotalsGroup());
    bbtRazd = bottomButton("columns", u(t::Sections), "bbtRazd");
    bbtOk = bottomButton("save", u(t::Save), "bbtOk");
    bbtOk->setToolTip(u(t::SaveHint));
    bbtCancel = bottomButton("cancel", u(t::Close), "bbtCancel");
    auto* row = new QHBoxLayout;
    row->addWidget(bbtRazd);
    row->addStretch();
    row->addWidget(bbtOk);
    row->addWidget(bbtCancel);
    layout->addLayout(row);
    connect(bbtRazd, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { bbtRazdClick(); }); });
    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    addAction(action(EditorCommand::Save));
    connect(contractPage, &ContractPage::calculationDataChanged, this,
            [this] { m_session.setCalculationDataChanged(true); });

    // Placement and read-only state are applied before the first totals. In ShowSmetaTotals(-1,
    // -1), the negative kodSR makes the grid stand on the first line.
    applyStoredPlacement();
    applyReadOnly();
    pages->setCurrentIndex(0);
    ShowSmetaTotals(-1, -1);
    // Focus goes to Close when the estimate is read-only, to the number for a new estimate, and
    // otherwise to the lines grid.
    if (m_readOnly)
        bbtCancel->setFocus();
    else if (m_session.isNew())
        edNomer->setFocus();
    else
        grSmetRab->view()->setFocus();
}

TfmEditSMETA::~TfmEditSMETA() = default;

QWidget* TfmEditSMETA::buildHeaderPanel() {
    pnSmetData = new QWidget;
    pnSmetData->setObjectName("pnSmetData");
    auto* grid = new QGridLayout(pnSmetData);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* numberRow = new QHBoxLayout;
    edNomer = new QSpinBox;
    edNomer->setObjectName("edNomer");
    edNomer->setRange(0, 999999999);
    edNomer->setValue(m_session.value(col::smeta::Nomer).toInt());
    edData = new QDateEdit(m_session.value(col::smeta::Data).toDate());
    edData->setObjectName("edData");
    edData->setCalendarPopup(true);
    edData->setDisplayFormat("dd.MM.yyyy");
    numberRow->addWidget(edNomer);
    numberRow->addWidget(new QLabel(u(t::DatedOn)));
    numberRow->addWidget(edData);
    numberRow->addStretch();
    grid->addWidget(new QLabel(u(t::Number)), 0, 0);
    grid->addLayout(numberRow, 0, 1);

    auto* kontrRow = new QHBoxLayout;
    ehlcbKontr = new QComboBox;
    ehlcbKontr->setObjectName("ehlcbKontr");
    ehlcbKontr->setMaxVisibleItems(20);
    ehlcbKontr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ehlcbKontr->setMinimumContentsLength(20);
    fillKontrList();
    auto* select = new QToolButton;
    select->setObjectName("sbtSelectKontr");
    select->setIcon(appIcon("select"));
    select->setToolTip(u(t::SelectContractor));
    auto* open = new QToolButton;
    open->setObjectName("sbtEditKontr");
    open->setIcon(appIcon("contractors"));
    open->setToolTip(u(t::OpenContractor));
    kontrRow->addWidget(ehlcbKontr, 1);
    kontrRow->addWidget(select);
    kontrRow->addWidget(open);
    grid->addWidget(new QLabel(u(t::Contractor)), 1, 0);
    grid->addLayout(kontrRow, 1, 1);
    // F4 and F2 are attached to the contractor box with WidgetWithChildrenShortcut, so they act
    // only while it has focus. The two buttons trigger the same actions.
    auto *f4 = new QAction(this), *f2 = new QAction(this);
    f4->setShortcut(Qt::Key_F4);
    f2->setShortcut(Qt::Key_F2);
    for (QAction* a : {f4, f2}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ehlcbKontr->addAction(a);
    }
    connectCommand(f4, this, m_context.prompts, [this] { kontrSelect(); });
    connectCommand(f2, this, m_context.prompts, [this] { kontrEdit(); });
    connect(select, &QToolButton::clicked, f4, &QAction::trigger);
    connect(open, &QToolButton::clicked, f2, &QAction::trigger);

    edNameStroyki = new QLineEdit(m_session.value(col::smeta::NameStroyki).toString());
    edNameStroyki->setObjectName("edNameStroyki");
    edNameStroyki->setMaxLength(200);
    grid->addWidget(new QLabel(u(t::SiteName)), 2, 0);
    grid->addWidget(edNameStroyki, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(edNomer, &QSpinBox::valueChanged, this, [this](int v) { setField(col::smeta::Nomer, v); });
    connect(edData, &QDateEdit::dateChanged, this, [this](const QDate& d) { setField(col::smeta::Data, d); });
    connect(ehlcbKontr, &QComboBox::currentIndexChanged, this,
            [this](int) { setField(col::smeta::KodKONTR, ehlcbKontr->currentData()); });
    connect(edNameStroyki, &QLineEdit::textEdited, this,
            [this](const QString& s) { setField(col::smeta::NameStroyki, s); });
    return pnSmetData;
}

void TfmEditSMETA::fillKontrList() {
    const qint64 current = m_session.value(col::smeta::KodKONTR).toLongLong();
    fillContractorsBox(*ehlcbKontr, m_context.db, current);
}

void TfmEditSMETA::kontrSelect() {
    const qint64 current = m_session.value(col::smeta::KodKONTR).toLongLong();
    // Without a selectKontr hook, or when it returns 0 or less, nothing changes.
    const qint64 chosen = m_hooks.selectKontr ? m_hooks.selectKontr(current) : 0;
    if (chosen <= 0) return;
    setField(col::smeta::KodKONTR, chosen);
    // Refilled after setField, so the box is rebuilt with the newly chosen contractor as current.
    fillKontrList();
}

void TfmEditSMETA::kontrEdit() {
    const qint64 kodKontr = m_session.value(col::smeta::KodKONTR).toLongLong();
    // With no contractor stored, only a warning is shown and no edit hook is called.
    if (kodKontr <= 0) {
        m_context.prompts.warning(u(t::NoContractor));
        return;
    }
    // The list is refilled even without an editKontr hook, so the box shows the contractor as
    // stored now.
    if (m_hooks.editKontr) m_hooks.editKontr(kodKontr);
    fillKontrList();
}

QWidget* TfmEditSMETA::buildOtherPage() {
    auto* page = new QWidget;
    page->setObjectName("tshOther");
    auto* layout = new QVBoxLayout(page);
    // Each field writes into its column on textEdited, which only user edits emit. The column
    // pointer is captured by value for later use.
    auto line = [this](const char* column, const char* name, int length) {
        auto* edit = new QLineEdit(m_session.value(column).toString());
        edit->setObjectName(name);
        edit->setMaxLength(length);
        connect(edit, &QLineEdit::textEdited, this,
                [this, column](const QString& s) { setField(column, s); });
        return edit;
    };
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    edNameRabot = line(col::smeta::NameRabot, "edNameRabot", 100);
    edOsnovanie = line(col::smeta::Osnovanie, "edOsnovanie", 50);
    edAdresStroyki = line(col::smeta::AdresStroyki, "edAdresStroyki", 250);
    form->addRow(u(t::WorksName), edNameRabot);
    form->addRow(u(t::Basis), edOsnovanie);
    form->addRow(u(t::SiteAddress), edAdresStroyki);
    layout->addLayout(form);

    auto* author = new QGroupBox(u(t::DrawnUpBy));
    auto* authorForm = new QFormLayout(author);
    authorForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    edSmetuSostavilFIO = line(col::smeta::SmetuSostavilFIO, "edSmetuSostavilFIO", 50);
    edSmetuSostavilDolj = line(col::smeta::SmetuSostavilDolj, "edSmetuSostavilDolj", 100);
    authorForm->addRow(u(t::FullName), edSmetuSostavilFIO);
    authorForm->addRow(u(t::Post), edSmetuSostavilDolj);
    layout->addWidget(author);

    auto* note = new QGroupBox(u(t::Note));
    auto* noteLayout = new QVBoxLayout(note);
    edPrimech = new QPlainTextEdit(m_session.value(col::smeta::Primech).toString());
    edPrimech->setObjectName("edPrimech");
    chbShowPrimech = new QCheckBox(u(t::PrintNote));
    chbShowPrimech->setObjectName("chbShowPrimech");
    chbShowPrimech->setChecked(m_session.value(col::smeta::ShowPrimech).toBool());
    noteLayout->addWidget(edPrimech);
    noteLayout->addWidget(chbShowPrimech);
    layout->addWidget(note, 1);
    // Connected after the text is set, so filling the note at opening writes nothing. Every later
    // change, typed or not, writes the whole text.
    connect(edPrimech, &QPlainTextEdit::textChanged, this,
            [this] { setField(col::smeta::Primech, edPrimech->toPlainText()); });
    connect(chbShowPrimech, &QCheckBox::toggled, this,
            [this](bool on) { setField(col::smeta::ShowPrimech, on); });
    return page;
}

QGroupBox* TfmEditSMETA::buildTotalsGroup() {
    auto* group = new QGroupBox(u(t::TotalsGroup));
    group->setObjectName("gbTotals");
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(new QLabel(u(t::TotalOfEstimate)));
    lbPay = boldLabel("lbPay");
    lbRaschNDS = new QLabel(u(t::VatInTotal));
    lbRaschNDS->setObjectName("lbRaschNDS");
    lbNDS = boldLabel("lbNDS");
    layout->addWidget(lbPay);
    layout->addSpacing(16);
    layout->addWidget(lbRaschNDS);
    layout->addWidget(lbNDS);
    layout->addStretch();
    bbtCalc = bottomButton("refresh", u(t::Calculate), "bbtCalc");
    connect(bbtCalc, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { bbtCalcClick(); }); });
    layout->addWidget(bbtCalc);
    return group;
}

void TfmEditSMETA::setField(const QString& column, const QVariant& value) {
    const QVariant opened = m_opened.value(column);
    // If the opened value was NULL and the user types and then clears the field, "" means the
    // same, so the stored value goes back to NULL.
    m_session.setValue(column, sameValue(opened, value) ? opened : value);
}

void TfmEditSMETA::applyStoredPlacement() {
    // Stored sizes are raised to the minimum, so a stored width of 0 gives 450.
    const int width = std::max(MinimumWidth, m_session.value(col::smeta::SmetWindowWidth).toInt());
    const int height = std::max(MinimumHeight, m_session.value(col::smeta::SmetWindowHeight).toInt());
    setGeometry(m_session.value(col::smeta::SmetWindowLeft).toInt(),
                m_session.value(col::smeta::SmetWindowTop).toInt(), width, height);
    if (m_session.value(col::smeta::MaximizedSmetWindowState).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
    const int stored = m_session.value(col::smeta::PodborWidth).toInt();
    // Without a stored panel width, the selection panel gets 150.
    m_panelWidth = stored > 0 ? stored : 150;
    showPanel(m_session.value(col::smeta::PodborShowing).toBool(), false);
}

void TfmEditSMETA::applyReadOnly() {
    const bool editable = !m_readOnly;
    // pnSmetRabControl and the three action buttons are hidden rather than disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{bbtOk, bbtCalc, bbtRazd, pnSmetRabControl})
        w->setVisible(editable);
    for (EditorCommand c :
         {EditorCommand::Add, EditorCommand::AddSection, EditorCommand::Delete, EditorCommand::MoveUp,
          EditorCommand::MoveDown, EditorCommand::Save, EditorCommand::ViewMenu, EditorCommand::SumRepeats})
        action(c)->setEnabled(editable);
    for (EditorCommand c : {EditorCommand::Add, EditorCommand::AddSection, EditorCommand::Delete,
                            EditorCommand::MoveUp, EditorCommand::MoveDown})
        action(c)->setVisible(editable);
    pnSmetData->setEnabled(editable);
    // Starts at page 1, so the main page stays enabled for browsing lines while its header panel
    // is disabled separately.
    for (int i = 1; i < pages->count(); ++i)
        pages->widget(i)->setEnabled(editable);
    dopRaschPanel->setReadOnly(m_readOnly);
    contractPage->setReadOnly(m_readOnly);
    selectionPanel->setReadOnly(m_readOnly);
}

void TfmEditSMETA::ShowSmetaTotals(qint64 kodSR, qint64 kodDR) {
    // Clears the flag that event() set, so a queued refresh skips refreshAfterActivation once a
    // command has already shown the totals.
    m_refreshPending = false;
    // A kodSR of 0 keeps the grid's current line. A negative kodSR, or a current key of 0, falls
    // to the first line below, and a positive kodSR stands on that line.
    const qint64 key = kodSR == 0 ? grSmetRab->recordKey() : kodSR;
    const LinesViewMode mode = viewMode();
    m_lines = readEstimateLines(m_context.db, m_session.kodSmeta(), mode);
    std::vector<GridRow> rows;
    rows.reserve(m_lines.rows.size());
    for (const EstimateLineRow& r : m_lines.rows) {
        GridRow row;
        // The order of the values follows the grid's columns.
        row.values = {r.nameRab,         r.count,        r.nameEI, r.payInPrice.toDouble(), r.pay.toDouble(),
                      r.bPay.toDouble(), r.stValueNDS,   r.nds,    int(r.reCalc),           int(r.ruchEdit),
                      r.typeGroup,       r.sectionGroup, r.kodSR};
        if (r.color > 0) row.cellTextColours = {colourOfWorkType(r.color)};
        rows.push_back(std::move(row));
    }
    // Grouping is rebuilt only on the first call or when the view mode changes.
    if (mode != m_shownMode || !m_groupingApplied) {
        std::vector<GroupLevel> levels;
        if (mode != LinesViewMode::Plain)
            levels.push_back(
                {.field = "NameRAZD_Tabl", .style = GroupStyle::Bold, .caption = [this](const QVariant& v) {
                     // The captions are read from m_lines when they are drawn, so they follow
                     // every later reread.
                     return m_lines.sectionCaptions.value(v.toInt());
                 }});
        if (mode == LinesViewMode::BySectionAndWorkType)
            levels.push_back(
                {.field = "NameTR_Tabl", .style = GroupStyle::Italic, .caption = [this](const QVariant& v) {
                     return m_lines.typeCaptions.value(v.toInt());
                 }});
        grSmetRab->setGrouping(std::move(levels));
        m_shownMode = mode;
        m_groupingApplied = true;
    }
    // With no lines at all, the grid is asked to stand on key 0.
    const qint64 first = m_lines.rows.empty() ? 0 : m_lines.rows.front().kodSR;
    grSmetRab->reread(std::move(rows), key < 0 || key == 0 ? first : key);
    // Standing on the first line, the first section's caption above it shows too.
    if (grSmetRab->recordKey() == first) grSmetRab->view()->scrollToTop();

    dopRaschPanel->refresh(kodDR);
    // The additional calculations are refreshed first, because the summary takes their row count.
    const TotalsSummary totals = summariseTotals(m_context.db, m_session.header(), dopRaschPanel->rowCount());
    std::vector<FooterRow> footer;
    for (const TotalsFooterRow& r : totals.linesFooter)
        footer.push_back({{{col::rab::NameRAB, FooterKind::Text, r.caption},
                           {col::smeta::Pay, FooterKind::Text, r.value},
                           {col::smeta::BPay, FooterKind::Text, r.basePay}}});
    grSmetRab->setFooter(std::move(footer));
    std::vector<QString> amounts, basePays;
    for (const TotalsFooterRow& r : totals.linesFooter) {
        amounts.push_back(r.value);
        basePays.push_back(r.basePay);
    }
    // The amount and base-pay columns are widened to fit the footer's texts.
    widenForFooter(*grSmetRab, col::smeta::Pay, amounts);
    widenForFooter(*grSmetRab, col::smeta::BPay, basePays);
    grSmetRab->setFooterVisible(true);
    dopRaschPanel->setFooter(totals.dopRaschFooter);
    lbPay->setText(totals.lbPay);
    lbRaschNDS->setText(totals.lbRaschNDS);
    lbNDS->setText(totals.lbNDS);
    grSmetRab->setColumnVisible(col::smetrab::ReCalc, totals.reCalcColumnVisible);
    grSmetRab->setColumnHint(col::smetrab::ReCalc, reCalcHint());
    grSmetRab->setColumnVisible("StValueNDS", totals.vatColumnsVisible);
    grSmetRab->setColumnVisible(col::smeta::NDS, totals.vatColumnsVisible);
    grSmetRab->setColumnVisible(col::smeta::BPay, totals.basePayColumnVisible);
    ehcbVklNDS->setEnabled(totals.vatListsEnabled);
    ehcbValueNDS->setEnabled(totals.vatListsEnabled);
}

QString TfmEditSMETA::reCalcHint() const {
    // The ReCalc column's hint comes from the chosen recalculation type and the percentage's text.
    return reCalcColumnHint(ehcbehneTipPerescheta->currentText(), ehneProcentPerescheta->cleanText());
}

bool TfmEditSMETA::event(QEvent* event) {
    if (event->type() == QEvent::WindowUnblocked) {
        // A window opened over this one has closed, and may have changed what the lists show.
        // After the event, so that the command that opened that window has finished; not again
        // when that command has shown the totals itself.
        m_refreshPending = true;
        // A zero timer runs after the event has been handled. The activeModalWidget check skips
        // the refresh when another modal window is now on top.
        QTimer::singleShot(0, this, [this] {
            if (QApplication::activeModalWidget() != this) return;
            if (m_refreshPending) runCommand(m_context.prompts, [this] { refreshAfterActivation(); });
            runCommand(m_context.prompts, [this] { layOutPanelOnActivation(); });
        });
    }
    return ModalWindow::event(event);
}

void TfmEditSMETA::refreshAfterActivation() {
    // Unlike an opening, the user keeps the line and the additional calculation they stood on, and
    // a pending "Расчетные данные были изменены" question stays pending.
    checkViewItem();
    // The contractor box is refilled because the window that closed may have changed contractors.
    fillKontrList();
    ShowSmetaTotals(0, 0);
}

void TfmEditSMETA::layOutPanelOnActivation() {
    selectionPanel->fitKindsHeight();
    if (selectionPanel->isVisibleTo(this))
        selectionPanel->ShowPodbor(m_session.value(col::smeta::ViewRabPoVRab).toBool());
}

void TfmEditSMETA::resizeEvent(QResizeEvent* event) {
    ModalWindow::resizeEvent(event);
    // Each resize refits the kinds part of the selection panel.
    selectionPanel->fitKindsHeight();
}

void TfmEditSMETA::recalculateOn(qint64 kodSR, qint64 kodDR) {
    // First the session's calculation, then the conditions, then the contract's automatic
    // characteristics, and only then the display.
    m_session.CalcSmeta();
    reloadConditions();
    // The calculation fills the contract's automatic characteristics too.
    contractPage->RefreshSmetPok(0);
    ShowSmetaTotals(kodSR, kodDR);
}

void TfmEditSMETA::bbtCalcClick() {
    // kodSR 0 keeps the line the user stands on.
    recalculateOn(0);
    // Focus goes back to the lines on page 0, or to the additional calculations on page 2.
    if (pages->currentIndex() == 0) grSmetRab->view()->setFocus();
    if (pages->currentIndex() == 2) dopRaschPanel->setFocus();
}

void TfmEditSMETA::storeWindowState() {
    // When maximised, the normal geometry is stored, so reopening restores the window's
    // unmaximised size.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    m_session.setValue(col::smeta::SmetWindowTop, normal.top());
    m_session.setValue(col::smeta::SmetWindowLeft, normal.left());
    m_session.setValue(col::smeta::SmetWindowWidth, normal.width());
    m_session.setValue(col::smeta::SmetWindowHeight, normal.height());
    m_session.setValue(col::smeta::MaximizedSmetWindowState, isMaximized());
    // The panel's width is read only while it is visible, otherwise the last known width is kept.
    if (selectionPanel->isVisible()) m_panelWidth = selectionPanel->width();
    m_session.setValue(col::smeta::PodborWidth, m_panelWidth);
    m_session.setValue(col::smeta::SmetRabViewMode, int(viewMode()));
}

void TfmEditSMETA::done(int result) {
    EstimateSession::CloseAction act = EstimateSession::CloseAction::StayOpen;
    // A read-only window never asks to save, even when accepted. If closeQuery fails, the window
    // stays open.
    if (!runCommand(m_context.prompts,
                    [&] { act = m_session.closeQuery(result == QDialog::Accepted && !m_readOnly); }))
        return;
    switch (act) {
    case EstimateSession::CloseAction::StayOpen:
        return;
    case EstimateSession::CloseAction::Save: {
        qint64 key = 0;
        // Placement is written into the session before save, so it is stored along with the
        // estimate.
        storeWindowState();
        // If save fails, the window stays open and no key is set.
        if (!runCommand(m_context.prompts, [&] { key = m_session.save(); })) return;
        setResultKey(key);
        ModalWindow::done(QDialog::Accepted);
        return;
    }
    case EstimateSession::CloseAction::Discard:
        runCommand(m_context.prompts, [&] { m_session.cancel(); });
        ModalWindow::done(QDialog::Rejected);
        return;
    }
}

} // namespace zarbin

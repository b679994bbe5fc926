/*
 * Builds the modal editor for one work line of an estimate, kept as a QVariantMap copy in m_line.
 * The read methods fill the item, unit and section lists from the database, and showLine copies
 * m_line into every control. Each control's handler writes its field into m_line and lets the
 * session or LineRules recompute dependent fields. It then calls showLine with itself as source,
 * so the value being typed is not overwritten. EditSmetRabDialog runs the dialog and hands the
 * edited map back only on OK.
 */
#include "ui/estimates/TfmEditSMETRAB.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/PickLists.h"
#include "core/catalogues/Sections.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/RowValues.h"
#include "ui/catalogues/TfmEditRAB.h"
#include "ui/catalogues/TfmEditRAZD.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/catalogues/TfmRazd.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Icons.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/ItemLookupBox.h"
#include "ui/estimates/LineDialogFields.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace zarbin {

namespace t = estimate_window_texts::line_dialog;

namespace {

// WidgetWithChildrenShortcut limits a key to the widgets the action is added to. This lets F4 and
// F2 mean item commands in the item row and section commands in the section row. The tooltip shows
// the key in platform text, e.g. "hint (F4)", or the bare text when there is no key.
QAction* command(QWidget* owner, const char* icon, const QString& text, const QKeySequence& key) {
    auto* action = new QAction(appIcon(QString::fromLatin1(icon)), text, owner);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(
        key.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText)));
    return action;
}

} // namespace

// The order of steps matters. Widgets are built, the choice lists are read, showLine fills the
// controls, and only then are signals connected, so the initial filling does not run the edit
// handlers.
TfmEditSMETRAB::TfmEditSMETRAB(const AppContext& context, EstimateSession& session, const QVariantMap& line,
                               const LineDialogOptions& options, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_session(session), m_line(line) {
    setObjectName("fmEditSMETRAB");
    setWindowTitle(options.caption);

    actSelectRab = command(this, "select", u(t::ChooseItemHint), Qt::Key_F4);
    actOpenRab = command(this, "edit", u(t::OpenItemHint), Qt::Key_F2);
    actRefreshPrice = command(this, "refresh", u(t::RefreshPrice), Qt::Key_F3);
    actSelectRazd = command(this, "select", u(t::ChooseSection), Qt::Key_F4);
    actCreateRazd = command(this, "add", u(t::CreateSection), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    actClearRazd = command(this, "delete", u(t::ClearSection), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actOpenRazd = command(this, "edit", u(t::OpenSection), Qt::Key_F2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // SetFixedSize makes the dialog take the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(u(t::ItemLabel)));
    layout->addWidget(buildItemRow());
    ehchbRuchEdit = new QCheckBox(u(t::ManualPrice));
    layout->addWidget(ehchbRuchEdit);
    layout->addWidget(buildPriceRow());
    layout->addWidget(new QLabel(u(t::SectionLabel)));
    layout->addWidget(buildSectionRow());
    dbchbReCalc = new QCheckBox(u(t::ReCalcLabel));
    layout->addWidget(dbchbReCalc);
    layout->addSpacing(6);

    bbtOk = new QPushButton(appIcon("save"), u(t::LineSave));
    bbtOk->setDefault(true);
    bbtCancel = new QPushButton(appIcon("cancel"), u(t::LineCancel));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtOk);
    buttons->addWidget(bbtCancel);
    layout->addLayout(buttons);

    readItems();
    readUnits();
    readSections();
    showLine();
    connectControls();
    // Read-only mode disables the controls after they are filled, so the line is still shown in
    // full.
    if (options.readOnly) setReadOnly();

    if (options.adding)
        ehneCount->setFocus();
    else
        dblcbNameRAB->setFocus();
}

TfmEditSMETRAB::~TfmEditSMETRAB() = default;

// The tool buttons take no focus, so Tab moves only between input fields; the commands remain
// reachable by their shortcuts.
QToolButton* TfmEditSMETRAB::commandButton(QAction* action) {
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

QWidget* TfmEditSMETRAB::buildItemRow() {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    dblcbNameRAB = new ItemLookupBox;
    dblcbNameRAB->setObjectName("dblcbNameRAB");
    dblcbNameRAB->setMinimumWidth(640);
    dblcbNameRAB->addAction(actSelectRab);
    dblcbNameRAB->addAction(actOpenRab);
    box->addWidget(dblcbNameRAB, 1);
    sbtSelectRab = commandButton(actSelectRab);
    sbtOpenRab = commandButton(actOpenRab);
    box->addWidget(sbtSelectRab);
    box->addWidget(sbtOpenRab);
    return row;
}

QWidget* TfmEditSMETRAB::buildPriceRow() {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(u(t::UnitLabel)), 0, 0);
    grid->addWidget(new QLabel(u(t::UnitPriceLabel)), 0, 1);
    grid->addWidget(new QLabel(u(t::CountLabel)), 0, 2);
    grid->addWidget(new QLabel(u(t::CostLabel)), 0, 3);

    ehlcbEdIzm = new QComboBox;
    ehlcbEdIzm->setObjectName("ehlcbEdIzm");
    ehlcbEdIzm->setMinimumWidth(110);
    // The delegate draws the price that showLine stores under UnitPriceRole beside each unit name.
    ehlcbEdIzm->setItemDelegate(new UnitPriceDelegate(ehlcbEdIzm));
    grid->addWidget(ehlcbEdIzm, 1, 0);

    auto* price = new QWidget;
    auto* priceBox = new QHBoxLayout(price);
    priceBox->setContentsMargins(0, 0, 0, 0);
    priceBox->setSpacing(2);
    ehedPayInPrice = new MoneyField;
    ehedPayInPrice->setObjectName("ehedPayInPrice");
    ehedPayInPrice->setMinimumWidth(120);
    ehedPayInPrice->addAction(actRefreshPrice);
    sbtRefreshPrice = commandButton(actRefreshPrice);
    priceBox->addWidget(ehedPayInPrice, 1);
    priceBox->addWidget(sbtRefreshPrice);
    grid->addWidget(price, 1, 1);

    ehneCount = new NumberSpinBox;
    ehneCount->setObjectName("ehneCount");
    ehneCount->setDecimals(5);
    // The range also admits negative counts.
    ehneCount->setRange(-1e9, 1e9);
    ehneCount->setMinimumWidth(120);
    ehneCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(ehneCount, 1, 2);

    ehdbedPay = new MoneyField;
    ehdbedPay->setObjectName("ehdbedPay");
    ehdbedPay->setMinimumWidth(120);
    grid->addWidget(ehdbedPay, 1, 3);
    // Only the price column takes spare width.
    grid->setColumnStretch(1, 1);
    return row;
}

QWidget* TfmEditSMETRAB::buildSectionRow() {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    dblcbehKodRAZD = new QComboBox;
    dblcbehKodRAZD->setObjectName("dblcbehKodRAZD");
    dblcbehKodRAZD->setMaxVisibleItems(15);
    dblcbehKodRAZD->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblcbehKodRAZD->setMinimumContentsLength(20);
    // The same actions go on the combo box for their shortcuts and on the buttons. Each button
    // follows its action, so disabling an action also greys out its button.
    for (QAction* action : {actSelectRazd, actCreateRazd, actClearRazd, actOpenRazd}) {
        dblcbehKodRAZD->addAction(action);
    }
    box->addWidget(dblcbehKodRAZD, 1);
    for (QAction* action : {actSelectRazd, actCreateRazd, actClearRazd, actOpenRazd})
        box->addWidget(commandButton(action));
    return row;
}

// ehneCount uses valueChanged, which also fires on programmatic setValue. The combo boxes use
// activated, which fires only on user choice. This is why showLine blocks ehneCount's signals but
// not the combo boxes' signals.
void TfmEditSMETRAB::connectControls() {
    Prompts& prompts = m_context.prompts;
    connect(dblcbNameRAB, &ItemLookupBox::itemChosen, this, &TfmEditSMETRAB::itemChosen);
    connect(ehlcbEdIzm, qOverload<int>(&QComboBox::activated), this, &TfmEditSMETRAB::unitChosen);
    connect(ehchbRuchEdit, &QCheckBox::clicked, this, &TfmEditSMETRAB::ruchEditClicked);
    connect(ehedPayInPrice, &NumberEdit::valueEdited, this, &TfmEditSMETRAB::payInPriceEdited);
    connect(ehneCount, &QDoubleSpinBox::valueChanged, this, &TfmEditSMETRAB::countChanged);
    connect(ehdbedPay, &NumberEdit::valueEdited, this, &TfmEditSMETRAB::payEdited);
    connect(dblcbehKodRAZD, qOverload<int>(&QComboBox::activated), this, &TfmEditSMETRAB::sectionChosen);
    // ReCalc is only stored in the line; it triggers no recomputation and no refresh.
    connect(dbchbReCalc, &QCheckBox::clicked, this, [this](bool on) { m_line[col::smetrab::ReCalc] = on; });
    connectCommand(actSelectRab, this, prompts, [this] { selectRabClick(); });
    connectCommand(actOpenRab, this, prompts, [this] { openRabClick(); });
    connectCommand(actRefreshPrice, this, prompts, [this] { refreshPriceClick(); });
    connectCommand(actSelectRazd, this, prompts, [this] { selectRazdClick(); });
    connectCommand(actCreateRazd, this, prompts, [this] { createRazdClick(); });
    connectCommand(actClearRazd, this, prompts, [this] { clearRazdClick(); });
    connectCommand(actOpenRazd, this, prompts, [this] { openRazdClick(); });
    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// OK is disabled, so Cancel becomes the default button and Enter still closes the dialog.
void TfmEditSMETRAB::setReadOnly() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{dblcbNameRAB, ehchbRuchEdit, ehlcbEdIzm, ehedPayInPrice, ehneCount,
                                         ehdbedPay, dblcbehKodRAZD, dbchbReCalc, bbtOk})
        w->setEnabled(false);
    for (QAction* a :
         {actSelectRab, actRefreshPrice, actSelectRazd, actCreateRazd, actClearRazd, actOpenRazd})
        a->setEnabled(false);
    bbtCancel->setDefault(true);
}

// The item list is supplied as a loader. kodRab is captured by value at this call, so the loader
// stays tied to that key until readItems runs again. db is captured by reference and must outlive
// the lookup box.
void TfmEditSMETRAB::readItems() {
    const qint64 kodRab = intOf(m_line, col::smetrab::KodRAB);
    Database& db = m_context.db;
    dblcbNameRAB->setItemsLoader([&db, kodRab] { return loadItemChoices(db, kodRab); }, kodRab,
                                 itemName(db, kodRab));
}

// The units depend on the item, so this is rerun whenever KodRAB changes, before showLine.
void TfmEditSMETRAB::readUnits() {
    m_units = loadUnitChoices(m_context.db, intOf(m_line, col::smetrab::KodRAB));
}

// Index 0 holds an empty entry with key 0, which means no section. showLine falls back to it for a
// key not in the list, and clearRazdClick stores 0.
void TfmEditSMETRAB::readSections() {
    const QSignalBlocker quiet(dblcbehKodRAZD);
    dblcbehKodRAZD->clear();
    dblcbehKodRAZD->addItem(QString(), 0);
    for (const SectionRow& section : listSections(m_context.db, m_session.kodSmeta()))
        dblcbehKodRAZD->addItem(sectionChoiceCaption(section.nomer, section.name), section.kodRazd);
}

// source is the control whose edit caused the refresh, and it is skipped. With no source, as in
// the button handlers, every control is refreshed from m_line.
void TfmEditSMETRAB::showLine(const QWidget* source) {
    // setCurrentKey runs only when the key differs, so an unchanged item is not re-selected.
    if (source != dblcbNameRAB && dblcbNameRAB->currentKey() != intOf(m_line, col::smetrab::KodRAB))
        dblcbNameRAB->setCurrentKey(intOf(m_line, col::smetrab::KodRAB));
    {
        const QSignalBlocker quiet(ehlcbEdIzm);
        // The unit list is rebuilt on every call, because m_units changes whenever the item does.
        ehlcbEdIzm->clear();
        // Each unit with its price, so the estimator sees what a pack costs against a piece.
        int listWidth = 0;
        const QFontMetrics metrics(ehlcbEdIzm->view()->font());
        for (const UnitChoice& unit : m_units) {
            const QString price = groupedAmount(unit.pay, locale());
            ehlcbEdIzm->addItem(unit.name, unit.kodEI);
            ehlcbEdIzm->setItemData(ehlcbEdIzm->count() - 1, price, UnitPriceDelegate::UnitPriceRole);
            listWidth =
                std::max(listWidth, metrics.horizontalAdvance(unit.name) + metrics.horizontalAdvance(price));
        }
        // The popup is as wide as the widest name plus price, with 48 px spare. For example, a 60
        // px name and a 50 px price give 110, so the minimum width becomes 158.
        ehlcbEdIzm->view()->setMinimumWidth(listWidth + 48);
        const qint64 kodEI = intOf(m_line, col::smetrab::KodEI);
        if (kodEI > 0 && !findUnit(m_units, kodEI)) // a unit the item no longer has: still shown
            ehlcbEdIzm->addItem(unitName(m_context.db, kodEI), kodEI);
        // findData returns -1 when kodEI is 0 or not listed, which leaves no unit selected.
        ehlcbEdIzm->setCurrentIndex(ehlcbEdIzm->findData(kodEI));
    }
    ehchbRuchEdit->setChecked(flagOf(m_line, col::smetrab::RuchEdit));
    dbchbReCalc->setChecked(flagOf(m_line, col::smetrab::ReCalc));
    if (source != ehedPayInPrice) ehedPayInPrice->setAmount(moneyOf(m_line, col::smetrab::PayInPrice));
    if (source != ehneCount) {
        // setValue would emit valueChanged, run countChanged and recompute the line while it is
        // only being shown; the blocker prevents that.
        const QSignalBlocker quiet(ehneCount);
        ehneCount->setValue(realOf(m_line, col::smetrab::Count));
    }
    if (source != ehdbedPay) ehdbedPay->setAmount(moneyOf(m_line, col::smetrab::Pay));
    {
        const QSignalBlocker quiet(dblcbehKodRAZD);
        // A section missing from the list shows as the empty entry, while m_line keeps its stored
        // key.
        int index = dblcbehKodRAZD->findData(intOf(m_line, col::smetrab::KodRAZD));
        dblcbehKodRAZD->setCurrentIndex(index < 0 ? 0 : index);
    }
}

// The session updates the line for the new item first, then the units are reread for it, and then
// the display is refreshed. Passing dblcbNameRAB as the source keeps the box from being reset
// while the user is choosing in it.
void TfmEditSMETRAB::itemChosen(qint64 kodRab) {
    m_line[col::smetrab::KodRAB] = kodRab;
    m_session.qrSmetRabKodRABChange(m_line);
    readUnits();
    showLine(dblcbNameRAB);
}

void TfmEditSMETRAB::unitChosen(int index) {
    // The unit is found by key rather than index. The extra entry for a unit the item no longer
    // has is not in m_units, so choosing it changes nothing.
    const UnitChoice* unit = findUnit(m_units, ehlcbEdIzm->itemData(index).toLongLong());
    if (!unit) return;
    LineRules::unitChosen(m_session, m_line, *unit);
    showLine(ehlcbEdIzm);
}

void TfmEditSMETRAB::ruchEditClicked(bool manual) {
    m_line[col::smetrab::RuchEdit] = manual;
    // Turning manual pricing off lets LineRules recompute the price from m_units; turning it on
    // only sets the flag.
    if (!manual) LineRules::manualSwitchedOff(m_session, m_line, m_units);
    showLine(ehchbRuchEdit);
}

void TfmEditSMETRAB::payInPriceEdited(double price) {
    // The price is converted through Money before it is stored, and then price-dependent fields
    // are recomputed.
    m_line[col::smetrab::PayInPrice] = Money::fromReal(price).toDouble();
    LineRules::priceOrCountChanged(m_session, m_line);
    showLine(ehedPayInPrice);
}

void TfmEditSMETRAB::countChanged(double count) {
    m_line[col::smetrab::Count] = count;
    // The session reacts to the new count before LineRules recomputes from price and count.
    m_session.qrSmetRabCountChange(m_line);
    LineRules::priceOrCountChanged(m_session, m_line);
    showLine(ehneCount);
}

void TfmEditSMETRAB::payEdited(double pay) {
    // The cost is only stored: editing it recomputes nothing and does not refresh the other
    // controls.
    m_line[col::smetrab::Pay] = Money::fromReal(pay).toDouble();
}

void TfmEditSMETRAB::sectionChosen(int index) {
    // Choosing the empty entry at index 0 stores 0, meaning no section.
    m_line[col::smetrab::KodRAZD] = dblcbehKodRAZD->itemData(index).toLongLong();
}

void TfmEditSMETRAB::selectRabClick() {
    const qint64 chosen = SelectRab(m_context, intOf(m_line, col::smetrab::KodRAB), this);
    // A result of 0 or less leaves the item unchanged, but the list and display are still
    // refreshed below.
    if (chosen > 0) {
        m_line[col::smetrab::KodRAB] = chosen;
        m_session.qrSmetRabKodRABChange(m_line);
        readUnits();
    }
    readItems(); // the catalogue may have been edited in the picker
    showLine();
}

void TfmEditSMETRAB::openRabClick() {
    const qint64 kodRab = intOf(m_line, col::smetrab::KodRAB);
    // A line with no item has no card to open.
    if (kodRab <= 0) {
        m_context.prompts.warning(u(t::NoItem));
        return;
    }
    // Only a positive result causes the units, items and display to be reread.
    if (EditRab(m_context, 1, kodRab, this) > 0) {
        readUnits();
        readItems(); // its name or price may have changed
        showLine();
    }
}

void TfmEditSMETRAB::refreshPriceClick() {
    LineRules::refreshPrice(m_session, m_line, m_units);
    showLine();
}

void TfmEditSMETRAB::selectRazdClick() {
    // The section list is reread even when nothing is chosen, so it matches the database after the
    // picker closes. A cancelled pick leaves KodRAZD as it was.
    const qint64 chosen = SelectRazd(m_context, m_session.kodSmeta(), intOf(m_line, col::smetrab::KodRAZD));
    if (chosen > 0) m_line[col::smetrab::KodRAZD] = chosen;
    readSections();
    showLine();
}

void TfmEditSMETRAB::createRazdClick() {
    // The section belongs where the line does: provisional for a new line (cancelling the estimate
    // removes both), stored for a stored line, whose edit is kept by a cancel too and must not be
    // left pointing at a removed section.
    const qint64 created =
        EditRazd(m_context, EditMode::New, intOf(m_line, col::smetrab::KodSMETA), m_session.kodSmeta(), this);
    if (created <= 0) return;
    // The list is reread before KodRAZD is set, so showLine finds the new section instead of
    // falling back to the empty entry.
    readSections();
    m_line[col::smetrab::KodRAZD] = created;
    showLine();
}

void TfmEditSMETRAB::clearRazdClick() {
    m_line[col::smetrab::KodRAZD] = 0;
    showLine();
}

void TfmEditSMETRAB::openRazdClick() {
    const qint64 kodRazd = intOf(m_line, col::smetrab::KodRAZD);
    if (kodRazd <= 0) {
        m_context.prompts.warning(u(t::NoSection));
        return;
    }
    // The result is ignored; the list is reread in every case, so changes made in the section card
    // show.
    EditRazd(m_context, EditMode::Existing, kodRazd, m_session.kodSmeta(), this);
    readSections();
    showLine();
}

bool TfmEditSMETRAB::canClose(int result) {
    // On OK, any count typed but not yet committed is interpreted. This emits valueChanged, so
    // countChanged stores it in m_line before the dialog closes. Closing is never refused.
    if (result == Accepted) ehneCount->interpretText();
    return true;
}

bool EditSmetRabDialog(const AppContext& context, EstimateSession& session, QVariantMap& line,
                       const LineDialogOptions& options, QWidget* parent) {
    // Without a parent, the dialog is placed over activeWindowForDialogs().
    TfmEditSMETRAB dialog(context, session, line, options, parent ? parent : activeWindowForDialogs());
    if (dialog.exec() != QDialog::Accepted) return false;
    // The caller's map is replaced only on OK; on cancel it is left as it was.
    line = dialog.line();
    return true;
}

} // namespace zarbin

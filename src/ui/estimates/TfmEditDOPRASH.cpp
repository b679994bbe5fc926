/*
 * Provides the dialog that edits one additional calculation through a DopRaschEdit. The
 * constructor builds the controls, showValues fills them from the edit's row, and applyKind shows
 * only the controls that the row's kind uses. Then connectControls wires each control so that
 * every user change is written into m_edit at once, and ticks in the base list are written as base
 * members. On closing, canClose hands the decision to m_edit.close and records the saved key.
 * EditDopRasch gets the edit from the session, runs the dialog modally and returns the dialog's
 * result key.
 */
#include "ui/estimates/TfmEditDOPRASH.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Columns.h"
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/RowValues.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Icons.h"
#include "ui/common/NumberEdit.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/KindsLookupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarbin {

namespace t = estimate_window_texts::dop_rasch;

namespace {

// The base list's caption and height by kind: work types, the estimate's lines, other calculations.
struct BaseListLook {
    // A text key that applyKind passes to u(). An empty key hides the list's caption label.
    const char* caption;
    // The list's fixed height in pixels. A 0 here is raised to 1 by applyKind.
    int height;
};

// Kinds come in pairs sharing one look. For example, kinds 7 and 8 get a caption but height 0, and
// any kind outside 3 to 10 gets no caption.
BaseListLook baseListLook(int tipDR) {
    switch (tipDR) {
    case 3:
    case 4:
        return {t::DopRaschWorkTypes, 130};
    case 5:
    case 6:
        return {t::DopRaschEstimateTable, 250};
    case 7:
    case 8:
        return {t::DopRaschKindOfWorks, 0};
    case 9:
    case 10:
        return {t::DopRaschOthers, 130};
    default:
        return {"", 0};
    }
}

// The percentages the menu beside the percentage offers: 5, then 10 to 100 in steps of 10.
std::vector<int> menuPercentages() {
    std::vector<int> values{5};
    for (int p = 10; p <= 100; p += 10)
        values.push_back(p);
    return values;
}

} // namespace

TfmEditDOPRASH::TfmEditDOPRASH(const AppContext& context, DopRaschEdit& edit, const QString& caption,
                               bool readOnly, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_edit(edit) {
    setObjectName("fmEditDOPRASH");
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // SetFixedSize keeps the window at its size hint, so it shrinks and grows as applyKind hides
    // and shows controls, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(u(t::DopRaschDescription)));
    edNameDR = new QLineEdit;
    edNameDR->setObjectName("edNameDR");
    edNameDR->setMaxLength(150);
    edNameDR->setMinimumWidth(520);
    layout->addWidget(edNameDR);
    layout->addWidget(buildWayGroup());
    layout->addWidget(buildFollowUpGroup());

    chbShowProcent = new QCheckBox(u(t::DopRaschCounted));
    chbShowProcent->setToolTip(u(t::DopRaschCountedHint));
    chbVichestIzItoga = new QCheckBox(u(t::DopRaschDeduct));
    chbVichestIzItoga->setToolTip(u(t::DopRaschDeductHint));
    auto* counting = new QHBoxLayout;
    counting->addWidget(chbShowProcent);
    counting->addSpacing(16);
    counting->addWidget(chbVichestIzItoga);
    counting->addStretch();
    layout->addLayout(counting);

    auto* reportName = new QHBoxLayout;
    reportName->addWidget(new QLabel(u(t::DopRaschReportName)));
    edNameInREP = new QLineEdit;
    edNameInREP->setObjectName("edNameInREP");
    edNameInREP->setMaxLength(50);
    reportName->addWidget(edNameInREP, 1);
    layout->addLayout(reportName);
    layout->addSpacing(6);

    bbtOk = new QPushButton(appIcon("save"), u(t::DopRaschSave));
    bbtOk->setDefault(true);
    bbtCancel = new QPushButton(appIcon("cancel"), u(t::DopRaschCancel));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtOk);
    buttons->addWidget(bbtCancel);
    layout->addLayout(buttons);

    // Values are shown and the kind applied before connectControls, so the signals that filling
    // the controls emits (valueChanged, toggled, itemChanged) do not write back into m_edit.
    showValues();
    applyKind(int(intOf(m_edit.row(), col::doprash::TipDR)));
    connectControls();
    // Applied last, after everything is filled and connected.
    if (readOnly) setReadOnly();
    edNameDR->setFocus();
}

QWidget* TfmEditDOPRASH::buildWayGroup() {
    auto* group = new QGroupBox(u(t::DopRaschWayGroup));
    auto* grid = new QGridLayout(group);
    ehcbTipDR = new QComboBox;
    ehcbTipDR->setObjectName("ehcbTipDR");
    const QStringList kinds = DopRaschKind::names();
    for (int i = 0; i < kinds.size(); ++i)
        ehcbTipDR->addItem(kinds[i], i + 1);
    ehcbTipDR->setMaxVisibleItems(10);
    grid->addWidget(ehcbTipDR, 0, 0);

    lbSpRaschParam = new QLabel;
    lbSpRaschParam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbSpRaschParam->setMinimumWidth(60);
    grid->addWidget(lbSpRaschParam, 0, 1);
    auto* param = new QHBoxLayout;
    param->setSpacing(2);
    ehnedSpRaschProcent = new NumberSpinBox;
    ehnedSpRaschProcent->setObjectName("ehnedSpRaschProcent");
    ehnedSpRaschProcent->setDecimals(2);
    // The percentage is kept between 0 and 100, with two decimals.
    ehnedSpRaschProcent->setRange(0, 100);
    ehnedSpRaschProcent->setMinimumWidth(90);
    sbtProcentMenu = new QToolButton;
    sbtProcentMenu->setPopupMode(QToolButton::InstantPopup);
    sbtProcentMenu->setText(QStringLiteral("%"));
    sbtProcentMenu->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(sbtProcentMenu);
    for (int percent : menuPercentages())
        connect(menu->addAction(u(t::DopRaschPercentChoice).arg(percent)), &QAction::triggered, this,
                [this, percent] { procentChosen(percent); });
    sbtProcentMenu->setMenu(menu);
    ehedSpRaschPay = new NumberEdit;
    ehedSpRaschPay->setObjectName("ehedSpRaschPay");
    ehedSpRaschPay->setMinimumWidth(120);
    param->addWidget(ehnedSpRaschProcent);
    param->addWidget(sbtProcentMenu);
    param->addWidget(ehedSpRaschPay);
    param->addStretch();
    grid->addLayout(param, 0, 2);

    lbSpRaschTabl = new QLabel;
    grid->addWidget(lbSpRaschTabl, 1, 0, 1, 3);
    chblSpRaschTabl = new QListWidget;
    chblSpRaschTabl->setObjectName("chblSpRaschTabl");
    chblSpRaschTabl->setSpacing(1);
    grid->addWidget(chblSpRaschTabl, 2, 0, 1, 3);
    ehdblcbVidRAB = new KindsLookupBox;
    ehdblcbVidRAB->setObjectName("ehdblcbVidRAB");
    ehdblcbVidRAB->load(m_context.db);
    grid->addWidget(ehdblcbVidRAB, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* TfmEditDOPRASH::buildFollowUpGroup() {
    gbFollowUp = new QGroupBox(u(t::DopRaschFollowUpGroup));
    auto* row = new QHBoxLayout(gbFollowUp);
    row->addWidget(new QLabel(u(t::DopRaschResult)));
    ehcbKodOper = new QComboBox;
    ehcbKodOper->setObjectName("ehcbKodOper");
    const QStringList operators = DopRaschKind::operatorNames();
    for (int i = 0; i < operators.size(); ++i)
        ehcbKodOper->addItem(operators[i], i);
    row->addWidget(ehcbKodOper);
    row->addWidget(new QLabel(u(t::DopRaschOperand)));
    ehedKoefOper = new NumberEdit;
    ehedKoefOper->setObjectName("ehedKoefOper");
    ehedKoefOper->setMinimumWidth(100);
    row->addWidget(ehedKoefOper);
    row->addStretch();
    return gbFollowUp;
}

void TfmEditDOPRASH::connectControls() {
    connect(edNameDR, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_edit.setValue(col::doprash::NameDR, text); });
    connect(ehcbTipDR, qOverload<int>(&QComboBox::activated), this, &TfmEditDOPRASH::kindChosen);
    connect(ehnedSpRaschProcent, &QDoubleSpinBox::valueChanged, this,
            [this](double p) { m_edit.setValue(col::doprash::Procent, p); });
    connect(ehedSpRaschPay, &NumberEdit::valueEdited, this,
            [this](double pay) { m_edit.setValue(col::doprash::Pay, Money::fromReal(pay).toDouble()); });
    connect(chblSpRaschTabl, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // fillBaseList sets m_filling because setCheckState on each new item emits itemChanged.
        // Without the guard, refilling would write every candidate back as a base member.
        if (!m_filling) baseItemChecked(chblSpRaschTabl->row(item), item->checkState() == Qt::Checked);
    });
    connect(ehdblcbVidRAB, &KindsLookupBox::kindChosen, this, &TfmEditDOPRASH::kindOfWorksChosen);
    connect(ehcbKodOper, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_edit.setValue(col::doprash::KodOper, ehcbKodOper->itemData(index).toInt());
    });
    connect(ehedKoefOper, &NumberEdit::valueEdited, this,
            [this](double k) { m_edit.setValue(col::doprash::KoefOper, k); });
    connect(chbShowProcent, &QCheckBox::toggled, this, [this](bool on) {
        m_edit.setValue(col::doprash::ShowProcent, on);
        // The deduct box is shown only while the counted box is ticked, and its stored flag is
        // left as it was while it is hidden.
        chbVichestIzItoga->setVisible(on);
    });
    connect(chbVichestIzItoga, &QCheckBox::toggled, this,
            [this](bool on) { m_edit.setValue(col::doprash::VichestIzItoga, on); });
    connect(edNameInREP, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_edit.setValue(col::doprash::NameInREP, text); });
    // editingFinished comes on Enter or when the field loses focus, and the stored name is then
    // normalised and shown again.
    connect(edNameInREP, &QLineEdit::editingFinished, this, &TfmEditDOPRASH::nameInRepLeft);
    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmEditDOPRASH::setReadOnly() {
    // bbtOk is disabled here too, and canClose takes a disabled OK button to mean read-only.
    for (QWidget* w : std::initializer_list<QWidget*>{
             edNameDR, ehcbTipDR, ehnedSpRaschProcent, sbtProcentMenu, ehedSpRaschPay, chblSpRaschTabl,
             ehdblcbVidRAB, gbFollowUp, chbShowProcent, chbVichestIzItoga, edNameInREP, bbtOk})
        w->setEnabled(false);
    bbtCancel->setDefault(true);
}

void TfmEditDOPRASH::showValues() {
    const QVariantMap& row = m_edit.row();
    edNameDR->setText(row.value(col::doprash::NameDR).toString());
    // A stored kind not among the items gives findData -1, which leaves the combo with no current
    // item.
    ehcbTipDR->setCurrentIndex(ehcbTipDR->findData(int(intOf(row, col::doprash::TipDR))));
    {
        // Blocks valueChanged while the stored percentage is shown, so showing it writes nothing.
        const QSignalBlocker quiet(ehnedSpRaschProcent);
        ehnedSpRaschProcent->setValue(realOf(row, col::doprash::Procent));
    }
    ehedSpRaschPay->setMoney(moneyOf(row, col::doprash::Pay));
    ehdblcbVidRAB->setCurrentKey(intOf(row, col::doprash::KodRef));
    // qMax falls back to the first operator when the stored KodOper is not among the items.
    ehcbKodOper->setCurrentIndex(qMax(0, ehcbKodOper->findData(int(intOf(row, col::doprash::KodOper)))));
    // Shows up to 15 significant digits with the locale's decimal point. For example, 1.5 shows as
    // "1,5" where the comma is the separator.
    ehedKoefOper->setText(
        withLocaleDecimalPoint(QString::number(realOf(row, col::doprash::KoefOper), 'g', 15)));
    {
        const QSignalBlocker quiet(chbShowProcent), quietToo(chbVichestIzItoga);
        chbShowProcent->setChecked(flagOf(row, col::doprash::ShowProcent));
        chbVichestIzItoga->setChecked(flagOf(row, col::doprash::VichestIzItoga));
    }
    // Set by hand because the toggled handler that normally does this was blocked above.
    chbVichestIzItoga->setVisible(chbShowProcent->isChecked());
    edNameInREP->setText(row.value(col::doprash::NameInREP).toString());
}

void TfmEditDOPRASH::applyKind(int tipDR) {
    const bool percentage = DopRaschKind::isPercentage(tipDR);
    // Kind 2 is the one with a typed amount. Kinds that isPercentage accepts show the spin box and
    // menu, and any other kind gets an empty parameter label.
    const bool typed = tipDR == 2;
    ehnedSpRaschProcent->setVisible(percentage);
    sbtProcentMenu->setVisible(percentage);
    ehedSpRaschPay->setVisible(typed);
    lbSpRaschParam->setText(percentage ? u(t::DopRaschPercent) : typed ? u(t::DopRaschAmount) : QString());
    const BaseListLook look = baseListLook(tipDR);
    lbSpRaschTabl->setText(u(look.caption));
    // The label is hidden for the empty key from the default case of baseListLook.
    lbSpRaschTabl->setVisible(look.caption[0] != '\0');
    chblSpRaschTabl->setVisible(DopRaschKind::hasBaseSet(tipDR));
    // The list's visibility comes from hasBaseSet, not from the look. For kinds 7 and 8, height 0
    // becomes 1 pixel.
    chblSpRaschTabl->setFixedHeight(qMax(look.height, 1));
    ehdblcbVidRAB->setVisible(DopRaschKind::hasKindOfWorks(tipDR));
    gbFollowUp->setVisible(DopRaschKind::hasFollowUp(tipDR));
    // The list is rebuilt from baseCandidates on each apply, so after setKind it shows the
    // candidates of the new kind.
    if (DopRaschKind::hasBaseSet(tipDR)) fillBaseList();
}

void TfmEditDOPRASH::fillBaseList() {
    m_filling = true;
    chblSpRaschTabl->clear();
    for (const BaseCandidate& candidate : m_edit.baseCandidates()) {
        auto* item = new QListWidgetItem(candidate.name, chblSpRaschTabl);
        item->setData(Qt::UserRole, candidate.key);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(candidate.checked ? Qt::Checked : Qt::Unchecked);
    }
    // The list opens at its first candidate, not wherever the last one added left it.
    if (chblSpRaschTabl->count() > 0) chblSpRaschTabl->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    chblSpRaschTabl->scrollToTop();
    m_filling = false;
}

void TfmEditDOPRASH::kindChosen(int index) {
    const int tipDR = ehcbTipDR->itemData(index).toInt();
    // Compared with the row before setKind runs, so the focus move below happens only on a real
    // change of kind.
    const bool changed = tipDR != int(intOf(m_edit.row(), col::doprash::TipDR));
    // The controls are re-laid for the new kind only when setKind succeeds inside runCommand.
    if (!runCommand(m_context.prompts, [&] { m_edit.setKind(tipDR); })) return;
    applyKind(tipDR);
    if (changed && DopRaschKind::hasBaseSet(tipDR)) chblSpRaschTabl->setFocus();
}

void TfmEditDOPRASH::baseItemChecked(int row, bool checked) {
    QListWidgetItem* item = chblSpRaschTabl->item(row);
    if (!item) return;
    const qint64 key = item->data(Qt::UserRole).toLongLong();
    // If storing the tick fails, the list is rebuilt from baseCandidates, so the shown ticks match
    // the edit again.
    if (!runCommand(m_context.prompts, [&] { m_edit.setBaseMember(key, checked); })) fillBaseList();
}

void TfmEditDOPRASH::kindOfWorksChosen(qint64 kodVR) {
    m_edit.setValue(col::doprash::KodRef, kodVR);
}

void TfmEditDOPRASH::procentChosen(int percent) {
    // setValue emits valueChanged only when the value differs, so Procent is also written
    // directly. Choosing 10 while 10 is shown still stores it.
    ehnedSpRaschProcent->setValue(percent);
    m_edit.setValue(col::doprash::Procent, double(percent));
}

void TfmEditDOPRASH::nameInRepLeft() {
    m_edit.setValue(col::doprash::NameInREP, edNameInREP->text());
    m_edit.normaliseReportName();
    // Shows the name as the edit normalised it.
    edNameInREP->setText(m_edit.value(col::doprash::NameInREP).toString());
}

bool TfmEditDOPRASH::canClose(int result) {
    if (!bbtOk->isEnabled()) { // read-only: nothing to save
        m_edit.cancel();
        return true;
    }
    // Commits a percentage typed but not yet interpreted, whose valueChanged then stores it before
    // close runs.
    ehnedSpRaschProcent->interpretText();
    // Closing from the report-variable field leaves it; a name stored as it is stays untouched.
    if (edNameInREP->hasFocus()) nameInRepLeft();
    DopRaschEdit::CloseResult closed = DopRaschEdit::CloseResult::StayOpen;
    // If close fails inside runCommand, the window stays open.
    if (!runCommand(m_context.prompts, [&] { closed = m_edit.close(m_context.prompts, result == Accepted); }))
        return false;
    switch (closed) {
    case DopRaschEdit::CloseResult::Saved:
        setResultKey(m_edit.kodDR());
        return true;
    case DopRaschEdit::CloseResult::Cancelled:
        return true;
    case DopRaschEdit::CloseResult::StayOpen:
        break;
    }
    // For StayOpen the dialog stays up with the focus on the description.
    edNameDR->setFocus();
    return false;
}

qint64 EditDopRasch(const AppContext& context, EstimateSession& session, EditMode mode, qint64 kodDR,
                    bool readOnly, QWidget* parent) {
    std::optional<DopRaschEdit> edit = session.editDopRasch(int(mode), kodDR);
    // Without an edit from the session no dialog opens, and 0 is returned.
    if (!edit) return 0;
    namespace t = estimate_window_texts::dop_rasch;
    const QString caption =
        u(mode == EditMode::New ? t::DopRaschAddCaption : t::DopRaschEditCaption) + u(t::DopRaschCaptionTail);
    // With no parent given, the dialog is parented to activeWindowForDialogs().
    TfmEditDOPRASH dialog(context, *edit, caption, readOnly, parent ? parent : activeWindowForDialogs());
    dialog.exec();
    return dialog.resultKey();
}

} // namespace zarbin

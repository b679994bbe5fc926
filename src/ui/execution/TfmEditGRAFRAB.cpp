/*
 * Edits one schedule row held by a ScheduleRowEdit. The constructor fills the fields from the
 * row's column values, and the unit and contractor buttons re-read their combo boxes after a
 * catalogue window may have changed them. On any close, done copies back only the fields that
 * differ, then asks the edit's closeQuery whether to stay, discard or save; on save it stores the
 * row and returns its key. EditGrafRab opens the row edit, runs this dialog over it and returns
 * its result; the ScheduleHooks may replace the contractor list and card windows.
 */
#include "ui/execution/TfmEditGRAFRAB.h"

#include "core/db/Columns.h"
#include "ui/common/OptionalDateEdit.h"

#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/execution/ExecutionTexts.h"
#include "core/lists/Refs.h"
#include "ui/catalogues/CatalogueComboBoxes.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Icons.h"
#include "ui/common/TfmRefs.h"
#include "ui/execution/ExecutionWindowTexts.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace zarbin {

namespace t = execution_texts;

namespace {

OptionalDateEdit* optionalDate(const QDate& value) {
    auto* edit = new OptionalDateEdit;
    edit->setDateValue(value);
    return edit;
}

// Example: 12.5 shows as "12.5", 1000 as "1000", and a NULL value as an empty field.
QString numberText(const QVariant& v) {
    // Without group separators, so that the text reads back as the same number.
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// The number typed, with either decimal separator; empty text is NULL, other text nothing.
std::optional<QVariant> numberOf(const QString& text) {
    // Example: " 1 234,5 " loses its spaces and no-break spaces, becomes "1234.5" and yields
    // 1234.5. "abc" yields no value at all, which collect takes as leaving the column alone.
    QString t = text.trimmed();
    t.remove(QChar(' ')).remove(QChar(0x00A0));
    if (t.isEmpty()) return QVariant();
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return QVariant(v);
}

// The button is owned by parent; the caller connects its click.
QToolButton* ellipsis(QWidget* parent, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText("...");
    b->setToolTip(hint);
    return b;
}

} // namespace

TfmEditGRAFRAB::TfmEditGRAFRAB(const AppContext& context, ScheduleRowEdit& edit, const ScheduleHooks& hooks,
                               QWidget* parent)
    : ModalWindow(parent), m_context(context), m_edit(edit), m_hooks(hooks) {
    setObjectName("fmEditGRAFRAB");
    setWindowTitle(edit.caption());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edName = new QLineEdit(edit.value(col::grafrab::NameGRAFRAB).toString());
    edName->setObjectName("edName");
    form->addRow(t::StageNameLabel, edName);
    edNomer = new QSpinBox;
    edNomer->setRange(0, 999999);
    edNomer->setValue(edit.value(col::grafrab::Nomer).toInt());
    form->addRow(t::RowNumberLabel, edNomer);
    edCnt = new QLineEdit(numberText(edit.value(col::grafrab::Cnt)));
    form->addRow(t::Volume, edCnt);

    auto* unitRow = new QHBoxLayout;
    cbUnit = new QComboBox;
    cbUnit->setMaxVisibleItems(10);
    // The stored unit key becomes the current item of the box filled from the database.
    fillUnits(edit.value(col::grafrab::KodEI).toLongLong());
    auto* unitButton = ellipsis(this, ExecutionText::unitsCaption);
    // The unit picker has no shortcut; its command runs through runCommand with the context's
    // prompts, like the contractor commands below.
    connect(unitButton, &QToolButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { pickUnit(); }); });
    unitRow->addWidget(cbUnit, 1);
    unitRow->addWidget(unitButton);
    form->addRow(t::Unit, unitRow);

    edPay = new QLineEdit(numberText(edit.value(col::grafrab::Pay)));
    form->addRow(t::Cost, edPay);

    auto* kontrRow = new QHBoxLayout;
    cbKontr = new QComboBox;
    cbKontr->setMaxVisibleItems(20);
    fillContractors(edit.value(col::grafrab::KodKONTR).toLongLong());
    auto* pick = ellipsis(this, t::PickContractor);
    auto* open = new QToolButton(this);
    open->setIcon(appIcon("contractors"));
    open->setToolTip(t::OpenContractor);
    // F4 and F2 are actions added to the dialog, so the keys work from any field. The two buttons
    // only trigger them, so a click and a key run the same command through connectCommand.
    auto* f4 = new QAction(this);
    f4->setShortcut(Qt::Key_F4);
    auto* f2 = new QAction(this);
    f2->setShortcut(Qt::Key_F2);
    addAction(f4);
    addAction(f2);
    connect(pick, &QToolButton::clicked, f4, &QAction::trigger);
    connect(open, &QToolButton::clicked, f2, &QAction::trigger);
    connectCommand(f4, this, m_context.prompts, [this] { pickContractor(); });
    connectCommand(f2, this, m_context.prompts, [this] { openContractor(); });
    kontrRow->addWidget(cbKontr, 1);
    kontrRow->addWidget(pick);
    kontrRow->addWidget(open);
    form->addRow(t::Performer, kontrRow);

    edPrimech = new QLineEdit(edit.value(col::grafrab::Primech).toString());
    form->addRow(t::Remark, edPrimech);
    layout->addLayout(form);

    auto* dates = new QGroupBox(t::WorkDates);
    auto* datesLayout = new QFormLayout(dates);
    edStart = optionalDate(edit.value(col::grafrab::DtNachRab).toDate());
    edEnd = optionalDate(edit.value(col::grafrab::DtOkonchRab).toDate());
    datesLayout->addRow(t::StartOf, edStart);
    datesLayout->addRow(t::End, edEnd);
    layout->addWidget(dates);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton("&" + t::Save, QDialogButtonBox::AcceptRole);
    buttons->addButton("&" + t::Cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(480);
    edName->setFocus();
}

void TfmEditGRAFRAB::fillUnits(qint64 current) {
    fillUnitsBox(*cbUnit, m_context.db, current);
}

void TfmEditGRAFRAB::fillContractors(qint64 current) {
    fillContractorsBox(*cbKontr, m_context.db, current);
}

void TfmEditGRAFRAB::pickUnit() {
    RefsDataset units(m_context.db, refs::units());
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    // The list opens on the current unit. A returned key below 1 means nothing was chosen, and the
    // current unit is kept after the re-read.
    const qint64 key = ShowRefs(ExecutionText::unitsCaption, units, cbUnit->currentData().toLongLong(),
                                "Arh=False", "RW", extras);
    // The list may have gained a unit: read it again before standing on the choice.
    fillUnits(key >= 1 ? key : cbUnit->currentData().toLongLong());
}

void TfmEditGRAFRAB::pickContractor() {
    const qint64 current = cbKontr->currentData().toLongLong();
    // A selectKontr hook, when set, replaces the contractor list window. A key of 0 or less leaves
    // the box unchanged.
    const qint64 key = m_hooks.selectKontr ? m_hooks.selectKontr(current) : SelectKontr(m_context, current);
    if (key > 0) fillContractors(key);
}

void TfmEditGRAFRAB::openContractor() {
    const qint64 key = cbKontr->currentData().toLongLong();
    // With no contractor chosen (key 0 or less, as for an empty box), a warning is shown and no
    // card opens.
    if (key <= 0) {
        m_context.prompts.warning(ExecutionText::contractorNotChosen);
        return;
    }
    if (m_hooks.editKontr)
        m_hooks.editKontr(key);
    else
        EditKontr(m_context, EditMode::Existing, key, this);
    // The card may have renamed the contractor: read the list again.
    fillContractors(key);
}

void TfmEditGRAFRAB::collect() {
    // Only what the user changed: a value read back in another type (an integer key as text, an
    // empty remark as NULL) must not count as an edit.
    const auto set = [this](const QString& column, const QVariant& value) {
        // Example: Nomer stored as 5 and the spin box at 5 both read "5", so no edit is recorded.
        // An empty unit box gives NULL, which reads as "" just like a stored NULL.
        if (m_edit.value(column).toString() != value.toString()) m_edit.setValue(column, value);
    };
    const auto keyOrNull = [](const QComboBox* box) {
        const qint64 key = box->currentData().toLongLong();
        return key > 0 ? QVariant(key) : QVariant();
    };
    set(col::grafrab::NameGRAFRAB, edName->text());
    set(col::grafrab::Nomer, edNomer->value());
    // A text that is no number leaves the stored value as it was.
    if (const auto cnt = numberOf(edCnt->text())) set(col::grafrab::Cnt, *cnt);
    set(col::grafrab::KodEI, keyOrNull(cbUnit));
    if (const auto pay = numberOf(edPay->text())) set(col::grafrab::Pay, *pay);
    set(col::grafrab::KodKONTR, keyOrNull(cbKontr));
    set(col::grafrab::Primech, edPrimech->text());
    set(col::grafrab::DtNachRab, edStart->dateValue());
    set(col::grafrab::DtOkonchRab, edEnd->dateValue());
}

void TfmEditGRAFRAB::done(int result) {
    // The fields are copied into the edit first, so closeQuery judges the values on screen,
    // whichever button closed the dialog.
    collect();
    ScheduleRowEdit::CloseAction action = ScheduleRowEdit::CloseAction::StayOpen;
    // An error raised by closeQuery is shown and the dialog stays open.
    if (!runCommand(m_context.prompts,
                    [&] { action = m_edit.closeQuery(m_context.prompts, result == QDialog::Accepted); }))
        return;
    if (action == ScheduleRowEdit::CloseAction::StayOpen) {
        edName->setFocus();
        return;
    }
    if (action == ScheduleRowEdit::CloseAction::Discard) {
        ModalWindow::done(QDialog::Rejected);
        return;
    }
    qint64 key = 0;
    // A failed save likewise keeps the dialog open; only a saved row's key becomes the result.
    if (!runCommand(m_context.prompts, [&] { key = m_edit.save(m_context.db); })) return;
    setResultKey(key);
    ModalWindow::done(QDialog::Accepted);
}

qint64 EditGrafRab(const AppContext& context, int mode, qint64 code, const ScheduleHooks& hooks,
                   QWidget* parent) {
    std::optional<ScheduleRowEdit> edit;
    // An error from open, or an empty result, returns 0 without showing the dialog. Otherwise the
    // row edit lives on this frame while the dialog holds a reference to it, so it outlives the
    // modal run.
    if (!runCommand(context.prompts, [&] { edit = ScheduleRowEdit::open(context.db, mode, code); }) || !edit)
        return 0;
    return runModal<TfmEditGRAFRAB>(context, *edit, hooks, parent);
}

} // namespace zarbin

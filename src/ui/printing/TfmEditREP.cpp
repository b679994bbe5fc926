/*
 * Edits one report-registry entry in a modal dialog. The constructor fills the widgets from the
 * ReportEntry it is given. canClose, on acceptance only, copies the widgets back, checks the entry
 * with checkReportEntry and saves it, keeping the saved key as the dialog's result. Two helper
 * buttons, each also reached by F3 in its own field, set the sort number from NextSortREP or load
 * a template file into the entry's rep. EditReport is the entry point: it builds a fresh entry of
 * a kind or reads an existing one, then runs the dialog modally.
 */
#include "ui/printing/TfmEditREP.h"

#include "core/base/AppContext.h"
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/printing/ReportRegistryTexts.h"
#include "ui/common/Icons.h"
#include "ui/printing/RepConfigTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>

namespace zarbin {

namespace t = printing::texts;

namespace {

// A button beside a field that also answers F3 while the field has the focus.
QToolButton* f3Button(QWidget* field, const QString& text, const QString& hint) {
    auto* button = new QToolButton(field->parentWidget());
    button->setText(text);
    button->setToolTip(hint);
    // WidgetShortcut fires only while `field` itself has the focus, so the dialog's two F3 buttons
    // never clash. The shortcut just clicks the button, so F3 and the mouse run the same slot.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), field, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, button, &QToolButton::click);
    return button;
}

QHBoxLayout* row(QWidget* field, QWidget* button) {
    auto* line = new QHBoxLayout;
    // The field takes all spare width (stretch 1); the button keeps its own size.
    line->addWidget(field, 1);
    line->addWidget(button);
    return line;
}

} // namespace

TfmEditREP::TfmEditREP(const AppContext& context, ReportEntry entry, bool isNew, QWidget* parent)
    : ModalWindow(parent, "TfmEditREP", &context.settings), m_context(context), m_entry(std::move(entry)),
      m_isNew(isNew) {
    setWindowTitle(u(isNew ? t::Add : t::Fix) + u(t::EditCaptionTail));
    cbehTipREP = new QComboBox(this);
    for (const auto& kind : t::ReportKinds)
        cbehTipREP->addItem(u(kind.listName), kind.code);
    // findData gives -1 for a tipRep not among ReportKinds, and std::max turns that into the first
    // kind. This runs before kindChanged is connected, so filling the dialog never renumbers the
    // entry.
    cbehTipREP->setCurrentIndex(std::max(0, cbehTipREP->findData(m_entry.tipRep)));
    edehNameREP = new QLineEdit(m_entry.nameRep, this);
    edehNameREP->setMaxLength(50);
    ehcbFileNameREP = new QLineEdit(m_entry.fileNameRep, this);
    ehcbFileNameREP->setMaxLength(60);
    cbHideRep = new QCheckBox(u(t::CheckHide), this);
    cbHideRep->setChecked(m_entry.hideRep);
    cbPrintNow = new QCheckBox(u(t::CheckPrintNow), this);
    cbPrintNow->setChecked(m_entry.printNow);
    cbTest = new QCheckBox(u(t::CheckTest), this);
    cbTest->setChecked(m_entry.test);
    seCopiesREP = new QSpinBox(this);
    seCopiesREP->setRange(1, 999);
    // A stored copies count of 0 or less shows as 1, the spin box's lower bound.
    seCopiesREP->setValue(std::max(1, m_entry.copiesRep));
    seSortREP = new QSpinBox(this);
    seSortREP->setRange(0, 32767);
    seSortREP->setValue(m_entry.sortRep);

    QToolButton* ellipsis = f3Button(ehcbFileNameREP, "…", u(t::LabelFile));
    QToolButton* next = f3Button(seSortREP, QString(), u(t::HintNextSort));
    next->setIcon(appIcon("edit"));
    // The slots are tied to the buttons, so F3 in the file name or sort field reaches
    // chooseTemplateFile or setNextNumber through the button's click.
    connect(ellipsis, &QToolButton::clicked, this, &TfmEditREP::chooseTemplateFile);
    connect(next, &QToolButton::clicked, this, &TfmEditREP::setNextNumber);
    connect(cbehTipREP, &QComboBox::currentIndexChanged, this, &TfmEditREP::kindChanged);

    auto* form = new QFormLayout;
    form->addRow(u(t::LabelKind), cbehTipREP);
    form->addRow(u(t::LabelName), edehNameREP);
    form->addRow(u(t::LabelFile), row(ehcbFileNameREP, ellipsis));
    auto* note = new QLabel(u(t::TestNote), this);
    note->setIndent(20);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u(t::Save), QDialogButtonBox::AcceptRole)->setIcon(appIcon("save"));
    buttons->addButton(u(t::Cancel), QDialogButtonBox::RejectRole)->setIcon(appIcon("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* numbers = new QFormLayout;
    numbers->addRow(u(t::LabelCopies), seCopiesREP);
    numbers->addRow(u(t::LabelSort), row(seSortREP, next));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cbHideRep);
    layout->addWidget(cbPrintNow);
    layout->addWidget(cbTest);
    layout->addWidget(note);
    layout->addLayout(numbers);
    layout->addWidget(buttons);
    edehNameREP->setFocus();
}

int TfmEditREP::chosenKind() const {
    return cbehTipREP->currentData().toInt();
}

void TfmEditREP::kindChanged() {
    // An existing entry keeps its place; a new one goes to the end of the kind it now belongs to.
    if (m_isNew) seSortREP->setValue(NextSortREP(m_context.db, chosenKind()));
}

void TfmEditREP::setNextNumber() {
    // Unlike kindChanged, this renumbers an existing entry too, because the user asked for it.
    seSortREP->setValue(NextSortREP(m_context.db, chosenKind()));
}

void TfmEditREP::chooseTemplateFile() {
    const QString path = m_context.prompts.openFile(u(t::LabelFile), QString(), u(t::TemplateFilter));
    // An empty path means the file dialog was cancelled; the entry and the field stay as they
    // were.
    if (path.isEmpty()) return;
    try {
        // The contents reach the database only when OK passes canClose. If reading throws, the
        // assignment never happens, so rep and the shown file name both stay unchanged.
        m_entry.rep = readTemplateFile(path);
        // Only the bare name, without its folder, is shown and later saved as fileNameRep.
        ehcbFileNameREP->setText(QFileInfo(path).fileName());
    } catch (const Error& e) {
        m_context.prompts.error(e.text());
    }
}

bool TfmEditREP::canClose(int result) {
    // Cancel or closing the window never validates or saves.
    if (result != QDialog::Accepted) return true;
    // The entry is overwritten from the widgets before the check, so after a refused OK, m_entry
    // holds the typed values; the next OK reads them again anyway.
    m_entry.tipRep = chosenKind();
    m_entry.nameRep = edehNameREP->text().trimmed();
    m_entry.fileNameRep = ehcbFileNameREP->text().trimmed();
    m_entry.hideRep = cbHideRep->isChecked();
    m_entry.printNow = cbPrintNow->isChecked();
    m_entry.test = cbTest->isChecked();
    m_entry.copiesRep = seCopiesREP->value();
    m_entry.sortRep = seSortREP->value();
    const ReportEntryRefusal refusal = checkReportEntry(m_entry);
    // A refusal of the name focuses the name field; any other refused field sends the focus to the
    // file name.
    if (refusal.field != ReportEntryField::None) {
        m_context.prompts.warning(refusal.message);
        (refusal.field == ReportEntryField::Name ? edehNameREP : ehcbFileNameREP)->setFocus();
        return false;
    }
    try {
        // A save that throws keeps the dialog open with the input intact.
        setResultKey(saveReportEntry(m_context.db, m_entry));
    } catch (const Error& e) {
        m_context.prompts.error(e.text());
        return false;
    }
    return true;
}

qint64 EditReport(const AppContext& context, EditMode mode, qint64 code, QWidget* parent) {
    if (mode == EditMode::New)
        return runModal<TfmEditREP>(context, newReportEntry(context.db, int(code)), true, parent);
    const auto entry = readReportEntry(context.db, code);
    // An entry that cannot be read returns 0 without showing the dialog.
    if (!entry) return 0;
    return runModal<TfmEditREP>(context, *entry, false, parent);
}

} // namespace zarbin

/*
 * Builds a fixed-size dialog for editing one characteristic's description text and its auto-fill
 * flag. After OK, the caller reads the results through valuePOK() and autoFill(). The text is
 * capped at ValuePOKWidth characters by a textChanged handler, which cuts off any excess and puts
 * the cursor back at the end.
 */
#include "ui/estimates/TfmEditSMETA_Pok.h"

#include "core/base/Text.h"
#include "ui/common/Icons.h"
#include "ui/estimates/EstimateWindowTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zarbin {

namespace {
namespace t = estimate_window_texts::contract;
constexpr int ValuePOKWidth = 255;
} // namespace

TfmEditSMETA_Pok::TfmEditSMETA_Pok(const QString& namePOK, const QString& valuePOK, bool autoFill,
                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(u(t::DescriptionCaption) + namePOK);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(u(t::Description), this);
    dbmmValuePOK = new QPlainTextEdit(this);
    dbmmValuePOK->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves focus on to the checkbox instead of inserting a tab character into the stored
    // text.
    dbmmValuePOK->setTabChangesFocus(true);
    dbmmValuePOK->setPlainText(valuePOK);
    label->setBuddy(dbmmValuePOK);
    connect(dbmmValuePOK, &QPlainTextEdit::textChanged, this, &TfmEditSMETA_Pok::keepWithinColumn);
    dbchbAutoFill = new QCheckBox(u(t::AutoFillCheck), this);
    dbchbAutoFill->setChecked(autoFill);

    auto* buttons = new QDialogButtonBox(this);
    bbtOk = buttons->addButton(u(t::Save), QDialogButtonBox::AcceptRole);
    bbtOk->setIcon(appIcon("save"));
    bbtCancel = buttons->addButton(u(t::Cancel), QDialogButtonBox::RejectRole);
    bbtCancel->setIcon(appIcon("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout->addWidget(label);
    layout->addWidget(dbmmValuePOK, 1);
    layout->addWidget(dbchbAutoFill);
    layout->addWidget(buttons);
    // A fixed dialog border: the size the dialog opens with.
    setFixedSize(440, 260);
    dbmmValuePOK->setFocus();
    // The cursor starts at the end, so typing continues the existing description rather than
    // writing before it.
    dbmmValuePOK->moveCursor(QTextCursor::End);
}

QString TfmEditSMETA_Pok::valuePOK() const {
    return dbmmValuePOK->toPlainText();
}

bool TfmEditSMETA_Pok::autoFill() const {
    return dbchbAutoFill->isChecked();
}

void TfmEditSMETA_Pok::keepWithinColumn() {
    const QString text = dbmmValuePOK->toPlainText();
    if (text.size() <= ValuePOKWidth) return;
    // setPlainText emits textChanged again and would re-enter this handler; the blocker stops that
    // re-entry.
    const QSignalBlocker quiet(dbmmValuePOK);
    // Pasting 300 characters keeps the first 255 and drops the other 45, and the cursor is then
    // put at the end of what remains.
    dbmmValuePOK->setPlainText(text.left(ValuePOKWidth));
    dbmmValuePOK->moveCursor(QTextCursor::End);
}

} // namespace zarbin

/*
 * Edits a constant's name and description. Every non-OK close of a changed existing constant first
 * asks whether to keep the changes, and Yes turns that close into OK. OK then goes through
 * canClose into checkAndSave. checkAndSave has the check report which field is wrong and moves
 * focus there; otherwise it adds or updates the constant and makes its key the window's result.
 */
#include "ui/catalogues/TfmEditVAL.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/lists/ListTexts.h"
#include "ui/common/Icons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

TfmEditVAL::TfmEditVAL(const AppContext& context, const ConstantRow& constant, bool isNew, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_constant(constant), m_new(isNew) {
    setWindowTitle((isNew ? QString::fromUtf8(texts::Add) : QString::fromUtf8("Исправить")) +
                   texts::values::CardCaptionTail);
    dbedNAME = new QLineEdit(constant.name, this);
    dbedNAME->setMaxLength(30);
    dbedDISKR = new QLineEdit(constant.description, this);
    dbedDISKR->setMaxLength(100);
    dbcbTIP = new QComboBox(this);
    dbcbTIP->addItem(texts::values::KindValue, 1);
    dbcbTIP->addItem(texts::values::KindComputed, 2);
    // findData gives -1 for a kind other than 1 or 2, leaving the box without a current entry.
    dbcbTIP->setCurrentIndex(dbcbTIP->findData(constant.tip));
    dbcbTIP->setEnabled(false);
    dbcbTIP->hide();

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("Наименование"), dbedNAME);
    form->addRow(QString::fromUtf8("Описание"), dbedDISKR);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("Записать"), QDialogButtonBox::AcceptRole)->setIcon(appIcon("save"));
    buttons->addButton(QString::fromUtf8(texts::Cancel), QDialogButtonBox::RejectRole)
        ->setIcon(appIcon("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(367, 128);
    dbedNAME->setFocus();
}

bool TfmEditVAL::isModified() const {
    // The fields are compared with the values the window opened with, so text typed and then typed
    // back counts as unchanged.
    return dbedNAME->text() != m_constant.name || dbedDISKR->text() != m_constant.description;
}

void TfmEditVAL::done(int result) {
    // Closing a changed constant otherwise than with OK asks; Yes makes it an OK close.
    if (result != Accepted && !m_new && isModified() &&
        m_context.prompts.confirm(QString::fromUtf8(texts::UnsavedChangesQuestion)))
        result = Accepted;
    // The close goes on with the result, possibly changed to Accepted.
    ModalWindow::done(result);
}

bool TfmEditVAL::canClose(int result) {
    // Only an OK close has to pass the check and the save.
    return result != Accepted || checkAndSave();
}

bool TfmEditVAL::checkAndSave() {
    // The check names the first field it rejects; focus goes there and the window stays open.
    switch (checkConstantCard(m_context.prompts, dbedNAME->text(), dbedDISKR->text())) {
    case ConstantCardField::Name:
        dbedNAME->setFocus();
        return false;
    case ConstantCardField::Description:
        dbedDISKR->setFocus();
        return false;
    case ConstantCardField::None:
        break;
    }
    if (m_new) {
        // A new constant's key comes from addConstant.
        setResultKey(addConstant(m_context.db, dbedNAME->text(), dbedDISKR->text()));
    } else {
        updateConstant(m_context.db, m_constant.kod, dbedNAME->text(), dbedDISKR->text());
        setResultKey(m_constant.kod);
    }
    return true;
}

} // namespace zarbin

/*
 * Edits an IndicatorCard's name and the groups it belongs to. Each keystroke in the name field
 * goes straight into the card. Each click on a group's check mark runs through runCommand into
 * checkClick, which has the card toggle the group and then rebuilds the whole list from the card.
 * The m_filling flag keeps the list's own refills from being taken as clicks. EditPok opens the
 * card, runs the window, then saves or cancels the card according to how the window closed.
 */
#include "ui/catalogues/TfmEditPOK.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/Indicators.h"
#include "ui/catalogues/PokazWindowTexts.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/common/CommandGuard.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

TfmEditPOK::TfmEditPOK(const AppContext& context, IndicatorCard& card, QWidget* parent)
    : ModalWindow(parent, QStringLiteral("TfmEditPOK"), &context.settings), m_context(context), m_card(card) {
    setWindowTitle(card.caption());

    auto* label = new QLabel(u(texts::pokaz::NameLabel), this);
    dbedehNamePOK = new QLineEdit(card.name(), this);
    dbedehNamePOK->setMaxLength(200);
    label->setBuddy(dbedehNamePOK);
    // textEdited fires only for the user's typing, not for setText, so the card receives what was
    // typed and nothing else.
    connect(dbedehNamePOK, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_card.setName(text); });

    auto* box = new QGroupBox(u(texts::pokaz::InGroups), this);
    chbPokInGr = new QListWidget(box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(chbPokInGr);
    connect(chbPokInGr, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // fillGroups sets each new item's check state, which emits itemChanged; without this guard
        // a refill would toggle every group it draws.
        if (m_filling) return;
        const int row = chbPokInGr->row(item);
        // The row is kept instead of the item because fillGroups clears the list and deletes every
        // item; checkClick looks the item up again by row.
        runCommand(m_context.prompts, [this, row] { checkClick(row); });
    });

    auto* buttons = new QDialogButtonBox(this);
    bbtOk = buttons->addButton(u(texts::rab::Save), QDialogButtonBox::AcceptRole);
    bbtCancel = buttons->addButton(u(texts::rab::CardCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(dbedehNamePOK);
    layout->addWidget(box, 1);
    layout->addWidget(buttons);
    resize(435, 336);
    runCommand(m_context.prompts, [this] { fillGroups(); });
}

void TfmEditPOK::fillGroups() {
    m_filling = true;
    chbPokInGr->clear();
    for (const IndicatorCard::GroupLine& line : m_card.groupLines()) {
        auto* item = new QListWidgetItem(line.name, chbPokInGr);
        // The group key rides on the item, so checkClick can recover it from the row alone.
        item->setData(Qt::UserRole, line.kodGrpok);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(line.checked ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void TfmEditPOK::checkClick(int row) {
    QListWidgetItem* item = chbPokInGr->item(row);
    if (!item) return;
    // The card takes the name the field shows before toggleGroup acts on the card.
    m_card.setName(dbedehNamePOK->text());
    const qint64 group = item->data(Qt::UserRole).toLongLong();
    // Refilled whether or not it changed: a refused click must not leave its mark behind.
    const auto refill = [this, row] {
        fillGroups();
        chbPokInGr->setCurrentRow(row);
        setWindowTitle(m_card.caption());
    };
    try {
        m_card.toggleGroup(m_context.prompts, group);
    } catch (...) {
        refill();
        throw;
    }
    refill();
}

bool TfmEditPOK::canClose(int result) {
    // Any close other than OK is allowed without checks.
    if (result != Accepted) return true;
    m_card.setName(dbedehNamePOK->text());
    // An indicator without a name cannot be told from the others anywhere it is offered.
    if (m_card.name().trimmed().isEmpty()) {
        m_context.prompts.warning(u(texts::EmptyIndicatorName));
        dbedehNamePOK->setFocus();
        return false;
    }
    return true;
}

qint64 EditPok(const AppContext& context, int mode, qint64 code, QWidget* parent) {
    const std::unique_ptr<IndicatorCard> card = IndicatorCard::open(context.db, mode, code);
    // No card (for instance no such indicator) means no window and a result of 0.
    if (!card) return 0;
    TfmEditPOK window(context, *card, parent ? parent : activeWindowForDialogs());
    // When not accepted, cancel's result is returned, not 0.
    if (window.exec() == QDialog::Accepted) return card->save();
    return card->cancel();
}

} // namespace zarbin

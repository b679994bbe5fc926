/*
 * Shows an ItemCard on three pages and writes each change into the card as it is made. Text fields
 * write on textEdited, the check box on toggled and the drop-downs on activated. The two price
 * fields write on editingFinished through takePrice, which has the card parse the text and puts
 * the stored price back when the card refuses it. canClose takes both prices before any close.
 * After that, OK asks the card to accept and any other close asks the card whether to stay open.
 * EditRab ignores how the window closed and returns whatever the card reports as its result.
 */
#include "ui/catalogues/TfmEditRAB.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/WorkTypes.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/lists/Refs.h"
#include "ui/catalogues/CatalogueComboBoxes.h"
#include "ui/catalogues/RabIndicatorsPage.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/catalogues/TfmRabDopEI.h"
#include "ui/common/TfmRefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarbin {

namespace {

// A price as the field shows it: two decimals at least, the decimal comma.
QString priceText(Money price) {
    // For example, a price whose plain text is "12.50" shows as "12,50".
    return price.toPlainString().replace(u'.', u',');
}

void selectData(QComboBox* box, const QVariant& key) {
    const int at = box->findData(key.toLongLong());
    // A key the box does not offer falls back to the first entry; in the type box that is the
    // empty entry keyed 0.
    box->setCurrentIndex(at >= 0 ? at : 0);
}

} // namespace

TfmEditRAB::TfmEditRAB(const AppContext& context, ItemCard& card, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_card(card) {
    namespace t = texts::rab;
    setWindowTitle(card.caption());
    Database& db = context.db;

    m_pages = new QTabWidget(this);
    auto* main = new QWidget(m_pages);
    auto* form = new QFormLayout(main);

    m_name = new QLineEdit(main);
    m_name->setMaxLength(200);
    m_type = new QComboBox(main);
    // An empty first entry keyed 0 stands for "no type".
    m_type->addItem(QString(), 0);
    for (const WorkTypeRow& type : loadWorkTypes(db))
        m_type->addItem(type.name, type.key);

    m_unit = new QComboBox(main);
    m_unit->setMaxVisibleItems(10);
    m_unitsButton = new QToolButton(main);
    m_unitsButton->setText(QStringLiteral("…"));
    m_additionalUnits = new QPushButton(u(t::AdditionalUnits), main);
    m_additionalUnits->setToolTip(u(t::AdditionalUnitsHint));
    m_additionalUnits->setAutoDefault(false);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(m_unit, 1);
    unitRow->addWidget(m_unitsButton);
    unitRow->addWidget(m_additionalUnits);

    m_pay = new QLineEdit(main);
    m_pay->setToolTip(u(t::PayHint));
    m_bpay = new QLineEdit(main);
    m_bpay->setToolTip(u(t::BPayHint));
    auto* prices = new QHBoxLayout;
    prices->addWidget(m_pay, 1);
    auto* bpayLabel = new QLabel(u(t::BPayLabel), main);
    bpayLabel->setBuddy(m_bpay);
    prices->addWidget(bpayLabel);
    prices->addWidget(m_bpay, 1);

    m_kind = new QComboBox(main);
    m_kind->setMaxVisibleItems(15);
    fillKindsBox(*m_kind, db);
    m_vat = new QComboBox(main);
    fillVatRatesBox(*m_vat, db, m_card.value(col::rab::KodNDS).toLongLong());

    auto* nameLabel = new QLabel(u(t::NameLabel), main);
    nameLabel->setBuddy(m_name);
    auto* vbox = new QVBoxLayout;
    vbox->addWidget(nameLabel);
    vbox->addWidget(m_name);
    form->addRow(vbox);
    form->addRow(u(t::TypeLabel), m_type);
    // Rows whose field is a layout need their label's buddy set by hand for the "&" to work.
    auto* unitLabel = new QLabel(u(t::UnitLabel), main);
    unitLabel->setBuddy(m_unit);
    auto* payLabel = new QLabel(u(t::PayLabel), main);
    payLabel->setBuddy(m_pay);
    form->addRow(unitLabel, unitRow);
    form->addRow(payLabel, prices);
    form->addRow(u(t::KindLabel), m_kind);
    form->addRow(u(t::VatLabel), m_vat);
    m_pages->addTab(main, u(t::MainPage));

    auto* more = new QWidget(m_pages);
    auto* moreForm = new QFormLayout(more);
    m_nomer = new QLineEdit(more);
    m_nomer->setMaxLength(50);
    m_showInPrice = new QCheckBox(u(t::ShowInPrice), more);
    moreForm->addRow(u(t::NomerLabel), m_nomer);
    moreForm->addRow(m_showInPrice);
    m_pages->addTab(more, u(t::MorePage));
    m_indicators = new RabIndicatorsPage(context, card, m_pages);
    m_pages->addTab(m_indicators, u(t::IndicatorsPage));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u(t::Save), QDialogButtonBox::AcceptRole);
    buttons->addButton(u(t::CardCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    resize(460, 300);

    // The boxes are filled and the values shown before any signal is connected. setChecked in
    // showValues emits toggled, which would otherwise write the opened value straight back into
    // the card.
    fillUnits();
    showValues();

    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_card.setValue(col::rab::NameRAB, text); });
    connect(m_nomer, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_card.setValue(col::rab::Nomer, text); });
    connect(m_showInPrice, &QCheckBox::toggled, this,
            [this](bool on) { m_card.setValue(col::rab::ShowInPrice, on); });
    // Each drop-down writes its item's key into its column. activated fires only on a user's
    // choice, not when showValues selects an entry.
    const std::pair<QComboBox*, const char*> lookups[] = {{m_type, col::rab::TipRAB},
                                                          {m_unit, col::rab::KodEI},
                                                          {m_kind, col::rab::KodVR},
                                                          {m_vat, col::rab::KodNDS}};
    for (const auto& [box, column] : lookups)
        connect(box, &QComboBox::activated, this,
                [this, box, column] { m_card.setValue(column, box->currentData().toLongLong()); });
    // editingFinished comes with Enter or when focus leaves, so a half-typed price is not parsed
    // on every keystroke.
    connect(m_pay, &QLineEdit::editingFinished, this, [this] { takePrice(m_pay, col::rab::Pay); });
    connect(m_bpay, &QLineEdit::editingFinished, this, [this] { takePrice(m_bpay, col::rab::BPay); });
    // Both price fields pass their events through eventFilter below, for the clearing of a zero
    // price.
    m_pay->installEventFilter(this);
    m_bpay->installEventFilter(this);
    connect(m_unitsButton, &QToolButton::clicked, this, &TfmEditRAB::unitsClick);
    connect(m_additionalUnits, &QPushButton::clicked, this, &TfmEditRAB::additionalUnitsClick);
    m_name->setFocus();
}

void TfmEditRAB::fillUnits() {
    // The unit box is not selected in showValues; the card's current unit key is handed to
    // fillUnitsBox instead.
    fillUnitsBox(*m_unit, m_context.db, m_card.value(col::rab::KodEI).toLongLong());
}

void TfmEditRAB::showValues() {
    m_name->setText(m_card.value(col::rab::NameRAB).toString());
    m_nomer->setText(m_card.value(col::rab::Nomer).toString());
    m_showInPrice->setChecked(m_card.value(col::rab::ShowInPrice).toBool());
    selectData(m_type, m_card.value(col::rab::TipRAB));
    selectData(m_kind, m_card.value(col::rab::KodVR));
    selectData(m_vat, m_card.value(col::rab::KodNDS));
    m_pay->setText(priceText(m_card.pay()));
    m_bpay->setText(priceText(m_card.bpay()));
}

bool TfmEditRAB::takePrice(QLineEdit* field, const QString& column) {
    // The price the card holds now for this column is the one to restore if the new text is
    // refused.
    const Money before = column == QLatin1String(col::rab::Pay) ? m_card.pay() : m_card.bpay();
    // Text equal to the formatted stored price is not parsed again. For example, a stored zero
    // shows "0,00", and leaving "0,00" in place stores nothing.
    if (field->text().trimmed() == priceText(before)) return true; // untouched: nothing to store
    if (m_card.setPriceText(column, field->text(), m_context.prompts)) return true;
    // On refusal the field shows the stored price again and keeps focus with everything selected,
    // so the next keystroke replaces it.
    field->setText(priceText(before));
    field->setFocus();
    field->selectAll();
    return false;
}

// Entering a price that shows exactly "0" clears it, so typing replaces the zero.
bool TfmEditRAB::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && field->text() == QStringLiteral("0,00"))
            field->clear();
    // The event is always passed on, so the field still gets its focus.
    return ModalWindow::eventFilter(watched, event);
}

void TfmEditRAB::unitsClick() {
    RefsDataset units(m_context.db, refs::units());
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    const qint64 key = ShowRefs(u(texts::UnitsCaption), units, m_card.value(col::rab::KodEI).toLongLong(),
                                QStringLiteral("Arh=False"), QStringLiteral("WR"), extras);
    // Only a positive key changes the unit; closing the picker without a choice leaves the card's
    // unit as it was.
    if (key > 0) m_card.setValue(col::rab::KodEI, key);
    // The box is rebuilt from the database even when nothing was picked, so it reflects the units
    // as they are after the reference window closes.
    fillUnits();
}

void TfmEditRAB::additionalUnitsClick() {
    // Both prices go into the card first; a refused price stops the additional-units window from
    // opening.
    if (!takePrice(m_pay, col::rab::Pay) || !takePrice(m_bpay, col::rab::BPay)) return;
    // The card may refuse; then the window is not shown.
    if (!m_card.canEditAdditionalUnits(m_context.prompts)) return;
    TfmRabDopEI units(m_context, m_card, this);
    units.exec();
}

bool TfmEditRAB::canClose(int result) {
    Prompts& prompts = m_context.prompts;
    // The prices are taken for every kind of close, Cancel included, so a text that is not a
    // number keeps the window open.
    if (!takePrice(m_pay, col::rab::Pay) || !takePrice(m_bpay, col::rab::BPay)) return false;
    if (result == Accepted) {
        if (m_card.accept(prompts)) return true;
        // A refused accept brings back the first page and the name field.
        m_pages->setCurrentIndex(0);
        m_name->setFocus();
        return false;
    }
    // Only StayOpen keeps the window open; every other answer lets it close.
    return m_card.closeOtherwise(prompts) != ItemCard::Close::StayOpen;
}

qint64 EditRab(const AppContext& context, int mode, qint64 code, QWidget* parent) {
    const std::unique_ptr<ItemCard> card = ItemCard::open(context.db, mode, code);
    if (!card) return 0;
    TfmEditRAB window(context, *card, parent ? parent : activeWindowForDialogs());
    window.exec();
    // The return value comes from the card, whatever exec returned.
    return card->result();
}

} // namespace zarbin

/*
 * Lists the additional units of the item in a card and edits them one at a time through a small
 * form. The list window loads rows with loadAdditionalUnits for the card's key into a DataGrid.
 * Each add, edit or delete writes to the database and then calls refresh with the key to stand on.
 * The edit form fills its box and fields from a row map. Its canClose parses the three number
 * fields and checks the unit before storing them in m_values. The list window reads m_values only
 * after exec returns Accepted, and passes them on together with the card's pay and bpay.
 */
#include "ui/catalogues/TfmRabDopEI.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/AdditionalUnits.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/ItemCard.h"
#include "core/catalogues/NumberFields.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "ui/catalogues/CatalogueComboBoxes.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarbin {

namespace {

QString numberText(double value) {
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

} // namespace

TfmRabDopEI::TfmRabDopEI(const AppContext& context, const ItemCard& card, QWidget* parent)
    : ModalWindow(parent), m_context(context), m_card(card) {
    namespace t = texts::rab;
    setWindowTitle(u(texts::AdditionalUnitsCaption));
    m_grid = new DataGrid(this);
    // The hidden KodRDEI column is the key field set below. The other columns follow the order of
    // the values that refresh puts in each GridRow, so the two lists must change together.
    m_grid->setColumns({
        {.field = col::rabdopei::KodRDEI, .visible = false},
        {.field = col::edizm::NameEI, .title = u(t::AdditionalUnitColumn), .width = 200},
        {.field = col::rabdopei::Cnt, .title = u(t::CntColumn), .width = 170, .format = GridFormat::Number},
        {.field = col::rabdopei::Pay, .title = u(t::PayColumn), .width = 90, .format = GridFormat::Money},
        {.field = col::rabdopei::BPay, .title = u(t::BPayColumn), .width = 130, .format = GridFormat::Money},
    });
    m_grid->setKeyField(col::rabdopei::KodRDEI);
    // Activating a row edits it, wrapped in runCommand with the same prompts as the buttons.
    connect(m_grid, &DataGrid::rowActivated, this,
            [this] { runCommand(m_context.prompts, [this] { editClick(); }); });

    auto* buttons = new QHBoxLayout;
    // Builds one command button with autoDefault off, so it does not become the dialog's default
    // button. The click runs the given member function through runCommand.
    auto button = [&](const char* icon, const char* text, void (TfmRabDopEI::*command)()) {
        auto* b = new QPushButton(appIcon(QString::fromLatin1(icon)), u(text), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, command] { runCommand(m_context.prompts, [this, command] { (this->*command)(); }); });
        buttons->addWidget(b);
        return b;
    };
    bbtAdd = button("add", t::Add, &TfmRabDopEI::addClick);
    bbtEdit = button("edit", t::Edit, &TfmRabDopEI::editClick);
    bbtDel = button("delete", t::Delete, &TfmRabDopEI::deleteClick);
    buttons->addStretch(1);
    // Close rejects the dialog directly, outside runCommand, because it writes nothing.
    auto* close = new QPushButton(appIcon("close"), u(t::Close), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(640, 260);
    // Fills the grid once during construction, with 0 as the key to stand on.
    refresh(0);
}

void TfmRabDopEI::refresh(qint64 key) {
    std::vector<GridRow> rows;
    for (const AdditionalUnitRow& r : loadAdditionalUnits(m_context.db, m_card.key()))
        rows.push_back({.values = {r.key, r.nameEI, r.cnt, r.pay.toDouble(), r.bpay.toDouble()}});
    m_grid->reread(std::move(rows), key);
}

void TfmRabDopEI::addClick() {
    // The form starts from an empty row map, so the count field shows "0" and no unit key is
    // preselected.
    TfmEditRabDopEI form(m_context, {}, this);
    if (form.exec() != QDialog::Accepted) return;
    // The key returned by insertAdditionalUnit becomes the row that refresh stands on.
    refresh(insertAdditionalUnit(m_context.db, form.values(), m_card.pay(), m_card.bpay()));
}

void TfmRabDopEI::editClick() {
    const qint64 key = m_grid->recordKey();
    // A key of 0 or below means no unit is selected, so there is nothing to edit.
    if (key <= 0) return;
    // The form is filled from the stored rabdopei row read by key, not from the grid's displayed
    // cells.
    TfmEditRabDopEI form(m_context, readRow(m_context.db, "rabdopei", key), this);
    if (form.exec() != QDialog::Accepted) return;
    updateAdditionalUnit(m_context.db, key, form.values(), m_card.pay(), m_card.bpay());
    refresh(key);
}

void TfmRabDopEI::deleteClick() {
    const int row = m_grid->recordRow();
    if (row < 0) return;
    // The unit's name, taken from the grid, goes into the question. Declining leaves the data and
    // the grid untouched.
    if (!m_context.prompts.confirm(
            u(texts::DeleteRecordQuestion).arg(m_grid->value(row, col::edizm::NameEI).toString())))
        return;
    // The neighbour's key is found while the deleted row is still in the grid, so refresh has a
    // surviving row to stand on. With no neighbour, 0 is passed.
    const int neighbour = m_grid->neighbourRow(row);
    const qint64 next = neighbour >= 0 ? m_grid->keyOf(neighbour) : 0;
    deleteRow(m_context.db, "rabdopei", m_grid->keyOf(row));
    refresh(next);
}

TfmEditRabDopEI::TfmEditRabDopEI(const AppContext& context, const QVariantMap& row, QWidget* parent)
    : ModalWindow(parent), m_prompts(context.prompts) {
    namespace t = texts::rab;
    setWindowTitle(u(texts::AdditionalUnitsCaption));
    m_unit = new QComboBox(this);
    // Preselects the row's KodEI, which an empty map gives as 0.
    fillUnitsBox(*m_unit, context.db, row.value(col::rabdopei::KodEI).toLongLong());
    m_cnt = new QLineEdit(numberText(row.value(col::rabdopei::Cnt).toDouble()), this);
    // Prices go through Money::fromReal and get a comma separator, matching how the count field is
    // shown.
    m_pay = new QLineEdit(
        Money::fromReal(row.value(col::rabdopei::Pay).toDouble()).toPlainString().replace(u'.', u','), this);
    m_bpay = new QLineEdit(
        Money::fromReal(row.value(col::rabdopei::BPay).toDouble()).toPlainString().replace(u'.', u','), this);
    auto* form = new QFormLayout;
    form->addRow(u(t::AdditionalUnitColumn), m_unit);
    form->addRow(u(t::CntColumn), m_cnt);
    form->addRow(u(t::PayColumn), m_pay);
    form->addRow(u(t::BPayColumn), m_bpay);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(u(t::Cancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TfmEditRabDopEI::canClose(int result) {
    // Cancel always closes. For OK, all three fields are parsed before any check, and the first
    // one that fails gets a warning and the focus and keeps the form open.
    if (result != Accepted) return true;
    const auto cnt = parseQuantityField(m_cnt->text());
    const auto pay = parsePriceField(m_pay->text());
    const auto bpay = parsePriceField(m_bpay->text());
    const std::pair<QLineEdit*, bool> fields[] = {
        {m_cnt, bool(cnt)}, {m_pay, bool(pay)}, {m_bpay, bool(bpay)}};
    for (const auto& [field, ok] : fields)
        if (!ok) {
            m_prompts.warning(notANumberWarning(field->text()));
            field->setFocus();
            return false;
        }
    // A unit whose data is 0 or below keeps the form open with the focus on the box, without a
    // warning.
    if (m_unit->currentData().toLongLong() <= 0) {
        m_unit->setFocus();
        return false;
    }
    // m_values is set only after every check passes, so after an Accepted close it holds all four
    // fields: the count as parsed, the prices as doubles.
    m_values = {{col::rabdopei::KodEI, m_unit->currentData().toLongLong()},
                {col::rabdopei::Cnt, *cnt},
                {col::rabdopei::Pay, pay->toDouble()},
                {col::rabdopei::BPay, bpay->toDouble()}};
    return true;
}

} // namespace zarbin

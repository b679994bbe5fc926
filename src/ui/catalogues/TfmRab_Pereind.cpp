/*
 * Builds the price re-indexing dialog and turns its controls into a ReindexRequest. The scope is a
 * group of three radio buttons, with a kinds box and a work types box beside the first two.
 * Choosing from either box checks the matching button. OK goes through canClose, which builds the
 * request. If reindexRefusal refuses it, canClose shows a warning and keeps the dialog open.
 * Otherwise it asks the reindexQuestion and records the answer in m_confirmed. askReindex returns
 * the request only when the dialog was accepted and that answer was yes.
 */
#include "ui/catalogues/TfmRab_Pereind.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/WorkTypes.h"
#include "ui/catalogues/CatalogueComboBoxes.h"
#include "ui/catalogues/RabWindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarbin {

TfmRab_Pereind::TfmRab_Pereind(const AppContext& context, qint64 kind, QWidget* parent)
    : ModalWindow(parent), m_prompts(context.prompts) {
    namespace t = texts::rab;
    setWindowTitle(u(texts::ReindexCaption));

    auto* scopeBox = new QGroupBox(u(t::ScopeGroup), this);
    auto* grid = new QGridLayout(scopeBox);
    // The buttons are indexed 0 for kinds, 1 for type and 2 for all. request() relies on this
    // order, and index 0 starts checked.
    const char* scopeTexts[] = {t::ScopeKinds, t::ScopeType, t::ScopeAll};
    for (int i = 0; i < 3; ++i) {
        m_scope[i] = new QRadioButton(u(scopeTexts[i]), scopeBox);
        grid->addWidget(m_scope[i], i, 0);
    }
    m_scope[0]->setChecked(true);

    // The kinds as the catalogue's tree lists them, indented by level.
    m_kinds = new QComboBox(scopeBox);
    // An empty entry with data 0 comes first. The kind passed in is selected only when it is found
    // after that entry, otherwise index 0 stays.
    m_kinds->addItem(QString(), 0);
    fillKindsBox(*m_kinds, context.db);
    const int at = m_kinds->findData(kind);
    m_kinds->setCurrentIndex(at > 0 ? at : 0);
    m_types = new QComboBox(scopeBox);
    // The types box gets the same leading empty entry with data 0, followed by the work types in
    // the order they are loaded.
    m_types->addItem(QString(), 0);
    for (const WorkTypeRow& type : loadWorkTypes(context.db))
        m_types->addItem(type.name, type.key);
    grid->addWidget(m_kinds, 0, 1);
    grid->addWidget(m_types, 1, 1);
    grid->setColumnStretch(1, 1);
    // activated is emitted only for user choices, so the constructor's preselection leaves the
    // scope on index 0.
    connect(m_kinds, &QComboBox::activated, this, [this] { m_scope[0]->setChecked(true); });
    connect(m_types, &QComboBox::activated, this, [this] { m_scope[1]->setChecked(true); });

    m_direction = new QComboBox(this);
    // The item data is the sign, +1 or -1, which request() copies into direction.
    m_direction->addItem(u(texts::Increase), 1);
    m_direction->addItem(u(texts::Decrease), -1);
    m_percent = new QDoubleSpinBox(this);
    m_percent->setDecimals(1);
    // The percentage runs from 0 to 100 with one decimal and starts at 0.
    m_percent->setRange(0, 100);
    m_percent->setValue(0);
    auto* calc = new QHBoxLayout;
    calc->addWidget(new QLabel(u(t::WhileCalculating), this));
    calc->addWidget(m_direction);
    calc->addWidget(new QLabel(u(t::PriceBy), this));
    calc->addWidget(m_percent);
    calc->addWidget(new QLabel(QStringLiteral("%"), this));
    calc->addStretch(1);

    auto* quick = new QHBoxLayout;
    quick->addStretch(1);
    // Each quick button sets the spin box to its own value: 5, 10, 15 or 20.
    for (int value : {5, 10, 15, 20}) {
        auto* button = new QPushButton(QString::number(value), this);
        button->setToolTip(u(t::PercentHint).arg(value));
        button->setAutoDefault(false);
        button->setFixedWidth(36);
        connect(button, &QPushButton::clicked, this, [this, value] { m_percent->setValue(value); });
        quick->addWidget(button);
    }

    m_round = new QCheckBox(u(t::RoundToWhole), this);
    m_round->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(u(t::Cancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scopeBox);
    layout->addLayout(calc);
    layout->addLayout(quick);
    layout->addWidget(m_round);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(409, 196);
}

ReindexRequest TfmRab_Pereind::request() const {
    ReindexRequest request;
    // Only buttons 1 and 2 are tested. When neither is checked, the scope is Kind.
    request.scope = m_scope[1]->isChecked()   ? ReindexRequest::Type
                    : m_scope[2]->isChecked() ? ReindexRequest::All
                                              : ReindexRequest::Kind;
    // Both box keys are copied whatever the scope; 0 means the empty first entry was left
    // selected.
    request.kodVR = m_kinds->currentData().toLongLong();
    request.kodTR = m_types->currentData().toLongLong();
    request.direction = m_direction->currentData().toInt();
    request.percent = m_percent->value();
    request.roundToWhole = m_round->isChecked();
    return request;
}

bool TfmRab_Pereind::canClose(int result) {
    // Reset on every close attempt, so an earlier yes cannot carry over to a cancel or a refused
    // run.
    m_confirmed = false;
    if (result != Accepted) return true;
    const ReindexRequest run = request();
    // A refusal shows the warning and keeps the dialog open, so the choice can be corrected.
    if (const auto refusal = reindexRefusal(run)) {
        m_prompts.warning(*refusal);
        return false;
    }
    // "No" closes the dialog as if cancelled.
    m_confirmed = m_prompts.confirm(reindexQuestion(run, m_kinds->currentText().trimmed(),
                                                    m_types->currentText(), m_percent->cleanText()));
    return true;
}

std::optional<ReindexRequest> askReindex(const AppContext& context, qint64 kind, QWidget* parent) {
    TfmRab_Pereind dialog(context, kind, parent);
    // Accepted alone is not enough, because a "No" answer still returns true from canClose, so
    // confirmed() is checked too.
    if (dialog.exec() == QDialog::Accepted && dialog.confirmed()) return dialog.request();
    return std::nullopt;
}

} // namespace zarbin

// The editor's page "Условия расчета": the price adjustment, the regional coefficient, the base
// cost and VAT switches, and the additional calculations. A change that alters what the
// calculation gives recalculates the estimate at once.
#include "core/db/Columns.h"
#include "ui/estimates/TfmEditSMETA.h"

#include "core/base/Text.h"
#include "core/catalogues/WorkTypes.h"
#include "core/estimates/EstimateSession.h"
#include "ui/common/CommandGuard.h"
#include "ui/estimates/DopRaschPanel.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/TfmEditSMETA_PercentBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarbin {

namespace t = estimate_window_texts::editor;

namespace {

QComboBox* choiceBox(const char* name, const std::vector<std::pair<QString, QVariant>>& items) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const auto& [text, value] : items)
        box->addItem(text, value);
    return box;
}

// Finds the item whose data equals the value, comparing both as long integers; if several match,
// the last one wins, and if none match the index is -1, so the box shows nothing. Signals are
// blocked, so loading a stored value never reaches the change handlers and never recalculates.
void selectData(QComboBox* box, const QVariant& value) {
    const QSignalBlocker block(box);
    int index = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toLongLong() == value.toLongLong()) index = i;
    box->setCurrentIndex(index);
}

} // namespace

QWidget* TfmEditSMETA::buildCalcPage() {
    auto* page = new QWidget;
    page->setObjectName("tshCalc");
    auto* layout = new QVBoxLayout(page);

    auto* adjust = new QHBoxLayout;
    // TipPerescheta holds 1 for a raise and 2 for a lowering.
    ehcbehneTipPerescheta = choiceBox("ehcbehneTipPerescheta", {{u(t::Raise), 1}, {u(t::Lower), 2}});
    // Key 0 stands for all work types, ahead of every type read from the database; a stored
    // TipRabPerescheta of 0 therefore selects this first item.
    std::vector<std::pair<QString, QVariant>> types{{u(t::AllTypes), 0}};
    for (const WorkTypeRow& type : loadWorkTypes(m_context.db))
        types.push_back({type.name, type.key});
    cbedTipRabPersch = choiceBox("cbedTipRabPersch", types);
    ehneProcentPerescheta = new PercentBox;
    ehneProcentPerescheta->setObjectName("ehneProcentPerescheta");
    ehneProcentPerescheta->setKeyboardTracking(false); // one recalculation per typed value, not per key
    auto* percents = new QToolButton;
    percents->setObjectName("sbtProcentMenu");
    percents->setPopupMode(QToolButton::InstantPopup);
    percents->setArrowType(Qt::DownArrow);
    auto* menu = new QMenu(percents);
    // Each item sets the spin box value, which fires valueChanged like a typed value: it
    // recalculates if the percentage differs from the stored one. Picking the value already shown
    // emits nothing.
    for (int p : {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
        connect(menu->addAction(QString::number(p) + "%"), &QAction::triggered, this,
                [this, p] { ehneProcentPerescheta->setValue(p); });
    percents->setMenu(menu);
    adjust->addWidget(new QLabel(u(t::WhenCalculating)));
    adjust->addWidget(ehcbehneTipPerescheta);
    adjust->addWidget(new QLabel(u(t::ByType)));
    cbedTipRabPersch->setMinimumContentsLength(16);
    adjust->addWidget(cbedTipRabPersch);
    adjust->addStretch();
    layout->addLayout(adjust);
    // The percentage on a line of its own keeps the page narrow.
    adjust = new QHBoxLayout;
    adjust->addWidget(new QLabel(u(t::CostBy)));
    adjust->addWidget(ehneProcentPerescheta);
    adjust->addWidget(percents);
    adjust->addWidget(new QLabel(u(t::Percent)));
    adjust->addStretch();
    layout->addLayout(adjust);

    auto check = [](const char* name, const char* text) {
        auto* box = new QCheckBox(u(text));
        box->setObjectName(name);
        return box;
    };
    ehchbRaschBPay = check("ehchbRaschBPay", t::RaschBPay);
    ehchbRaschRK = check("ehchbRaschRK", t::RaschRK);
    ehchbRaschNDS = check("ehchbRaschNDS", t::RaschNDS);
    // Included (true) must stay at index 0 and not included at index 1, because reloadConditions
    // selects this box by index rather than by data.
    ehcbVklNDS = choiceBox("ehcbVklNDS", {{u(t::VatIncluded), true}, {u(t::VatNotIncluded), false}});
    ehcbValueNDS = choiceBox("ehcbValueNDS", {{u(t::VatFromCatalogue), 1}, {u(t::VatFromSettings), 2}});
    layout->addWidget(ehchbRaschBPay);
    layout->addWidget(ehchbRaschRK);
    // The two lists go under the check box they depend on, so the page stays narrow.
    layout->addWidget(ehchbRaschNDS);
    auto* vat = new QHBoxLayout;
    vat->setContentsMargins(20, 0, 0, 0);
    vat->addWidget(ehcbVklNDS);
    vat->addWidget(ehcbValueNDS);
    vat->addStretch();
    layout->addLayout(vat);

    // The panel draws its own group " Доп. расчеты ".
    dopRaschPanel = new DopRaschPanel(m_context, m_session);
    dopRaschPanel->setObjectName("pnDopRasch");
    layout->addWidget(dopRaschPanel, 1);
    // Runs before the handlers below are connected, so the controls open on the stored row without
    // storing or recalculating anything.
    reloadConditions();

    // Each handler compares with the row as it stands before the change.
    auto stored = [this](const char* column) { return m_session.value(column); };
    connect(ehcbehneTipPerescheta, &QComboBox::currentIndexChanged, this, [this, stored](int) {
        const QVariant v = ehcbehneTipPerescheta->currentData();
        conditionChanged(col::smeta::TipPerescheta, v,
                         v.toInt() != stored(col::smeta::TipPerescheta).toInt());
    });
    connect(cbedTipRabPersch, &QComboBox::currentIndexChanged, this, [this, stored](int) {
        const QVariant v = cbedTipRabPersch->currentData();
        conditionChanged(col::smeta::TipRabPerescheta, v,
                         v.toLongLong() != stored(col::smeta::TipRabPerescheta).toLongLong());
    });
    connect(ehneProcentPerescheta, &QDoubleSpinBox::valueChanged, this, [this, stored](double v) {
        conditionChanged(col::smeta::ProcentPerescheta, v,
                         v != stored(col::smeta::ProcentPerescheta).toDouble());
    });
    // Base cost and the regional coefficient recalculate only when switched on from off. For
    // example, stored false and now on gives a recalculation; stored true and now off only
    // re-reads and shows the totals.
    connect(ehchbRaschBPay, &QCheckBox::toggled, this, [this, stored](bool on) {
        conditionChanged(col::smeta::RaschBPay, on, on && !stored(col::smeta::RaschBPay).toBool());
    });
    connect(ehchbRaschRK, &QCheckBox::toggled, this, [this, stored](bool on) {
        conditionChanged(col::smeta::RaschRK, on, on && !stored(col::smeta::RaschRK).toBool());
    });
    // Unlike the two boxes above, VAT recalculates on any change in either direction.
    connect(ehchbRaschNDS, &QCheckBox::toggled, this, [this, stored](bool on) {
        conditionChanged(col::smeta::RaschNDS, on, on != stored(col::smeta::RaschNDS).toBool());
    });
    connect(ehcbVklNDS, &QComboBox::currentIndexChanged, this, [this, stored](int) {
        const bool v = ehcbVklNDS->currentData().toBool();
        conditionChanged(col::smeta::VklNDS, v, v != stored(col::smeta::VklNDS).toBool());
    });
    connect(ehcbValueNDS, &QComboBox::currentIndexChanged, this, [this, stored](int) {
        const QVariant v = ehcbValueNDS->currentData();
        conditionChanged(col::smeta::TipStavkiNDS, v, v.toInt() != stored(col::smeta::TipStavkiNDS).toInt());
    });
    // An additional calculation that needs it is recalculated while standing on its row; a move
    // only re-reads the lists and shows the totals, positioned on the moved row.
    connect(dopRaschPanel, &DopRaschPanel::recalculationNeeded, this,
            [this](qint64 kodDR) { runCommand(m_context.prompts, [&] { recalculateOn(0, kodDR); }); });
    connect(dopRaschPanel, &DopRaschPanel::moved, this,
            [this](qint64 kodDR) { runCommand(m_context.prompts, [&] { ShowSmetaTotals(0, kodDR); }); });
    return page;
}

void TfmEditSMETA::reloadConditions() {
    selectData(ehcbehneTipPerescheta, m_session.value(col::smeta::TipPerescheta));
    selectData(cbedTipRabPersch, m_session.value(col::smeta::TipRabPerescheta));
    {
        const QSignalBlocker block(ehneProcentPerescheta);
        ehneProcentPerescheta->setValue(m_session.value(col::smeta::ProcentPerescheta).toDouble());
    }
    for (auto [box, column] :
         {std::pair{ehchbRaschBPay, col::smeta::RaschBPay}, std::pair{ehchbRaschRK, col::smeta::RaschRK},
          std::pair{ehchbRaschNDS, col::smeta::RaschNDS}}) {
        const QSignalBlocker block(box);
        box->setChecked(m_session.value(column).toBool());
    }
    {
        const QSignalBlocker block(ehcbVklNDS);
        // Index 0 is "included" (true) and index 1 is "not included", matching the order set in
        // buildCalcPage.
        ehcbVklNDS->setCurrentIndex(m_session.value(col::smeta::VklNDS).toBool() ? 0 : 1);
    }
    selectData(ehcbValueNDS, m_session.value(col::smeta::TipStavkiNDS));
}

// The value is stored first, so the recalculation or the re-read already sees it. Both paths pass
// 0 and stay on the current line.
void TfmEditSMETA::conditionChanged(const QString& column, const QVariant& value, bool recalculate) {
    setField(column, value);
    runCommand(m_context.prompts, [&] {
        if (recalculate)
            recalculateOn(0);
        else
            ShowSmetaTotals(0, 0);
    });
}

} // namespace zarbin

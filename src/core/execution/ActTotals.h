#pragma once

#include "core/base/Money.h"
#include "core/estimates/TotalsSummary.h" // TotalsFooterRow

#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;

// What the act editor shows of the act's totals (`ShowAktTotals`): the lines grid's footer, the
// labels of the bottom group and which optional parts are on. Computed from the act row as the last
// calculation left it and the estimate's settings; nothing is stored.
struct ActEditorTotals {
    std::vector<TotalsFooterRow> linesFooter; // caption and the "Стоимость" column's value
    QString lbPay;
    QString lbRaschNDS;
    QString lbNDS;
    bool vatColumnsVisible = false; // "Ставка НДС" and "Сумма НДС"
    bool dopRaschPanelVisible = false;
};

// "0.00;;0": two decimals, no grouping, a zero as "0".
QString formatActAmount(Money amount, const QLocale& locale = QLocale());

ActEditorTotals summariseActTotals(Database& db, const QVariantMap& akt, const QVariantMap& smeta,
                                   const QLocale& locale = QLocale());

} // namespace zarbin

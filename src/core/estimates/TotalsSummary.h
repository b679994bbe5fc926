#pragma once

#include "core/base/Money.h"

#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace zarbin {

class Database;

// One footer row of a grid: the caption in the first column, the value in the amount column (an
// amount or a text such as "<Без НДС>"), and for the lines grid's first row the base cost.
struct TotalsFooterRow {
    QString caption;
    QString value;
    QString basePay;

    bool operator==(const TotalsFooterRow&) const = default;
};

// What the estimate editor shows of its totals (`ShowSmetaTotals`): the footers of both grids, the
// labels at the bottom and which optional columns and lists are on. Computed from the estimate row
// as the last calculation left it and from the settings as shown in the editor; nothing is stored.
struct TotalsSummary {
    std::vector<TotalsFooterRow> linesFooter;
    std::vector<TotalsFooterRow> dopRaschFooter; // one empty row when the list is empty
    QString lbPay;
    QString lbRaschNDS;
    QString lbNDS;

    bool reCalcColumnVisible = false;
    QString reCalcColumnHint;
    bool vatColumnsVisible = false; // "Ставка НДС" and "НДС"
    bool vatListsEnabled = false;   // VklNDS and TipStavkiNDS on the calculation page
    bool basePayColumnVisible = false;
};

// "#,##0.00;;0" in `locale`: grouped thousands, two decimals, a zero as "0".
QString formatTotal(Money amount, const QLocale& locale = QLocale());

// The title hint of the lines' `ReCalc` column: "При рассчете у помеченных " + the direction + " цену
// на " + the percentage + "%", with both texts as the conditions page shows them.
QString reCalcColumnHint(const QString& direction, const QString& percentage);

// `dopRaschRows` is the number of rows of the additional-calculations list.
TotalsSummary summariseTotals(Database& db, const QVariantMap& smeta, int dopRaschRows,
                              const QLocale& locale = QLocale());

} // namespace zarbin

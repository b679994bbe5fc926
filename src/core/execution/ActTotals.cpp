/*
 * Turns an act row's stored totals and its estimate's RK and VAT settings into the captions and
 * values of the act editor's footer and bottom labels. formatActAmount renders every amount.
 * summariseActTotals reads only what the last calculation left in the row, so its output stays
 * stale until CalcAkt runs.
 */
#include "core/execution/ActTotals.h"

#include "core/db/Constants.h"
#include "core/estimates/RowValues.h"
#include "core/execution/ExecutionTexts.h"

namespace zarbin {

QString formatActAmount(Money amount, const QLocale& locale) {
    // The zero section goes by the amount as shown: 0.004 reads "0", never "0.00" or "-0.00".
    const Money shown = amount.roundedToKopecks();
    if (shown.isZero()) return QStringLiteral("0");
    QLocale plain = locale;
    // Unlike formatTotal, no thousands separator is used: 1234.5 reads "1234.50", with the
    // locale's decimal mark.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(shown.toDouble(), 'f', 2);
}

ActEditorTotals summariseActTotals(Database& db, const QVariantMap& akt, const QVariantMap& smeta,
                                   const QLocale& locale) {
    using namespace ExecutionText;
    const Money itogo = moneyOf(akt, "Itogo");
    const Money rk = moneyOf(akt, "RK");
    const Money prochRash = moneyOf(akt, "ProchRash");
    const Money nds = moneyOf(akt, "NDS");
    const Money pay = moneyOf(akt, "Pay");
    const bool raschRK = flagOf(smeta, "RaschRK");
    const bool raschNDS = flagOf(smeta, "RaschNDS");
    const bool vklNDS = flagOf(smeta, "VklNDS");

    ActEditorTotals t;
    const QString vatCaption = vklNDS ? vatIncluded : vat;
    const QString vatValue = raschNDS ? formatActAmount(nds, locale) : withoutVat;
    // The running sum follows CalcAkt's Pay: Itogo 1000 and ProchRash 200 give 1200, plus RK 150
    // gives a subtotal of 1350, plus 270 of VAT added on top gives 1620.
    Money s = itogo + prochRash;
    t.linesFooter.push_back({directCosts, formatActAmount(itogo, locale), {}});
    if (raschRK) {
        s += rk;
        // A zero RK shows as not calculated rather than as 0.
        t.linesFooter.push_back({withRegionalCoefficient + GetConst(db, ConstName::RegionalCoefficient) + "%",
                                 rk.isZero() ? notCalculated : formatActAmount(rk, locale),
                                 {}});
        t.linesFooter.push_back({subtotal, formatActAmount(s, locale), {}});
    }
    if (raschNDS && !vklNDS) s += nds;
    t.linesFooter.push_back({vatCaption, vatValue, {}});
    t.linesFooter.push_back({total, formatActAmount(s, locale), {}});

    // A zero Pay or NDS reads as not calculated; with VAT off, the label reads without VAT
    // whatever NDS holds.
    t.lbPay = pay.isZero() ? notCalculated : formatActAmount(pay, locale);
    t.lbRaschNDS = vatCaption;
    t.lbNDS = !raschNDS ? withoutVat : nds.isZero() ? notCalculated : formatActAmount(nds, locale);
    // The columns appear only for TipStavkiNDS 1, the type under which CalcAkt adds up each line's
    // own VAT.
    t.vatColumnsVisible = raschNDS && intOf(smeta, "TipStavkiNDS") == 1;
    // The panel appears only when the estimate has additional calculations above zero.
    t.dopRaschPanelVisible = moneyOf(smeta, "ProchRash") > Money();
    return t;
}

} // namespace zarbin

/*
 * Turns an estimate row into what the editor's totals show: the footer rows of the lines list, the
 * footer of the additional-calculations list, the price and VAT labels, and which columns are
 * visible. Amounts come from the row map. The regional coefficient, the VAT rate and the VAT on
 * the additional calculations are read from the database. Every amount is formatted by
 * `formatTotal`, so all footers share one number format.
 */
#include "core/estimates/TotalsSummary.h"
#include "core/base/Text.h"

#include "core/base/LocaleNumbers.h"
#include "core/db/Constants.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/EstimateTexts.h"
#include "core/estimates/RowValues.h"

namespace zarbin {

namespace {

namespace T = EstimateText;

// Built once, then reused by every summary.
const QString notCalculated = u(T::NotCalculated);
const QString withoutVat = u(T::WithoutVat);

// A zero amount shows the "not calculated" placeholder, not "0".
QString totalOrNotCalculated(Money amount, const QLocale& locale) {
    return amount.isZero() ? notCalculated : formatTotal(amount, locale);
}

} // namespace

QString reCalcColumnHint(const QString& direction, const QString& percentage) {
    return u(T::ReCalcHintHead) + direction + u(T::ReCalcHintPrice) + percentage + "%";
}

// Group separators are switched on even when the given locale omits them, and two decimals are
// shown. For example, 1234.5 reads "1,234.50" in an English locale.
QString formatTotal(Money amount, const QLocale& locale) {
    // The zero section of "#,##0.00;;0" goes by the amount as shown: 0.004 reads "0", never "0.00"
    // or "-0.00".
    const Money shown = amount.roundedToKopecks();
    if (shown.isZero()) return QStringLiteral("0");
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(shown.toDouble(), 'f', 2);
}

TotalsSummary summariseTotals(Database& db, const QVariantMap& smeta, int dopRaschRows,
                              const QLocale& locale) {
    TotalsSummary t;
    const Money itogo = moneyOf(smeta, "Itogo");
    const Money rk = moneyOf(smeta, "RK");
    const Money prochRash = moneyOf(smeta, "ProchRash");
    const Money skidka = moneyOf(smeta, "Skidka");
    const Money nds = moneyOf(smeta, "NDS");
    const bool raschRK = flagOf(smeta, "RaschRK");
    const bool raschNDS = flagOf(smeta, "RaschNDS");
    const bool vklNDS = flagOf(smeta, "VklNDS");
    const int tipStavki = int(intOf(smeta, "TipStavkiNDS"));

    t.linesFooter.push_back(
        {u(T::DirectCosts), formatTotal(itogo, locale), formatTotal(moneyOf(smeta, "BPay"), locale)});
    // The running subtotal is direct costs plus the regional coefficient plus other costs minus
    // the discount. For example, 1000 + 150 + 50 − 20 gives 1180.
    Money s = itogo;
    bool subtotals = false;
    // The regional row appears whenever RaschRK is set. When its amount is zero it reads as not
    // calculated.
    if (raschRK) {
        t.linesFooter.push_back(
            {u(T::WithRegionalCoefficient) + GetConst(db, ConstName::RegionalCoefficient) + "%",
             totalOrNotCalculated(rk, locale),
             {}});
        s += rk;
        subtotals = true;
    }
    if (!prochRash.isZero()) {
        t.linesFooter.push_back({u(T::OtherCosts), formatTotal(prochRash, locale), {}});
        s += prochRash;
        subtotals = true;
    }
    if (!skidka.isZero()) {
        t.linesFooter.push_back({u(T::Discount), formatTotal(skidka, locale), {}});
        s -= skidka;
        subtotals = true;
    }
    // The subtotal row is added only when at least one of the three rows above was added.
    if (subtotals) t.linesFooter.push_back({u(T::Subtotal), formatTotal(s, locale), {}});

    QString vatCaption = vklNDS ? u(T::VatIncludedCaption) : u(T::VatCaption);
    // The label takes the caption before any rate is appended, so it never shows the rate.
    t.lbRaschNDS = vatCaption;
    // Only rate type 2 appends the rate. For example, a rate of 20 gives "НДС 20%", with the
    // shortest decimals and no grouping.
    if (tipStavki == 2) {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        vatCaption +=
            " " + plain.toString(double(ReadStavkaNDS(db).value), 'f', QLocale::FloatingPointShortest) + "%";
    }
    Money v;
    if (raschNDS) {
        v = nds;
        t.linesFooter.push_back({vatCaption, formatTotal(nds, locale), {}});
    } else {
        t.linesFooter.push_back({vatCaption, withoutVat, {}});
    }
    // When VAT is included, the grand total is the subtotal, because the VAT is already inside it.
    // Otherwise the VAT is added; it stays zero when VAT is not calculated.
    t.linesFooter.push_back({u(T::GrandTotal), formatTotal(vklNDS ? s : s + v, locale), {}});

    t.lbPay = totalOrNotCalculated(moneyOf(smeta, "Pay"), locale);
    t.lbNDS = raschNDS ? totalOrNotCalculated(nds, locale) : withoutVat;

    const int tipPerescheta = int(intOf(smeta, "TipPerescheta"));
    const double procent = realOf(smeta, "ProcentPerescheta");
    // The column needs both a positive kind and a positive percentage. Kinds other than 1 and 2
    // leave the direction in the hint empty.
    t.reCalcColumnVisible = tipPerescheta > 0 && procent > 0;
    const QString direction = tipPerescheta == 1 ? u(T::Raise) : tipPerescheta == 2 ? u(T::Lower) : QString();
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    t.reCalcColumnHint =
        reCalcColumnHint(direction, plain.toString(procent, 'f', QLocale::FloatingPointShortest));
    // The per-line VAT columns appear only with rate type 1.
    t.vatColumnsVisible = raschNDS && tipStavki == 1;
    t.vatListsEnabled = raschNDS;
    t.basePayColumnVisible = flagOf(smeta, "RaschBPay");

    // Two or more rows get a subtotal and a discount row, one or more get a VAT row, and none gets
    // a single empty entry.
    if (dopRaschRows >= 2) {
        t.dopRaschFooter.push_back({u(T::Subtotal), formatTotal(prochRash, locale), {}});
        t.dopRaschFooter.push_back({u(T::Discount), formatTotal(skidka, locale), {}});
    }
    if (dopRaschRows >= 1) {
        QString value = withoutVat;
        if (raschNDS)
            value = prochRash.isZero() ? notCalculated
                                       : formatTotal(NDSOnSum(db, prochRash - skidka, vklNDS), locale);
        t.dopRaschFooter.push_back({vatCaption, value, {}});
    } else {
        t.dopRaschFooter.push_back({});
    }
    return t;
}

} // namespace zarbin

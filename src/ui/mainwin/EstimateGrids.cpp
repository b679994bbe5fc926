/*
 * Describes the columns of the estimates and acts grids and turns listed estimates and acts into
 * grid rows. Each row's values are positional: the i-th value fills the i-th column, so each row
 * builder must list its fields in exactly the order of the matching column list. Dates pass
 * through dateValue, so an invalid date leaves an empty cell. Money passes through moneyValue, so
 * the grid holds a double. Some columns are adjusted after the factory call, with a hint, a title
 * icon, a display function or an alignment, before they go into the list.
 */
#include "ui/mainwin/EstimateGrids.h"

#include "core/base/Text.h"
#include "core/db/Columns.h"

#include "ui/common/GridColumnFactory.h"
#include "ui/common/Icons.h"

namespace zarbin {

namespace {

QVariant dateValue(const QDate& date) {
    // An invalid date becomes a null QVariant, so the cell stays empty instead of showing an
    // invalid date.
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant moneyValue(Money amount) {
    // The grid gets money as a plain double.
    return amount.toDouble();
}

} // namespace

std::vector<GridColumn> estimateGridColumns() {
    // The archive flag column has no title text; its title shows the icon instead, and the hint
    // explains it.
    GridColumn arh = checkColumn(col::smeta::Arh, QString(), 20, false);
    arh.hint = u("Архивные");
    arh.titleIcon = appIcon("archive");

    GridColumn pay = moneyColumn(col::smeta::Pay, u("Стоимость"), 110, true);
    pay.hint = u("Сметная стоимость");

    GridColumn vklNds = textColumn(col::smeta::VklNDS, u("Способ расчета НДС"), 160, false);
    // Shows the VAT flag as one of two phrases; a null value shows nothing instead of counting as
    // false.
    vklNds.display = [](const QVariant& v) {
        if (v.isNull()) return QString();
        return v.toBool() ? u("Включён в стоимость") : u("Не включён в стоимость");
    };

    // This field is named by a literal rather than a col::smeta constant, and its right alignment
    // makes the text column line up like the money columns.
    GridColumn done = textColumn("VsegoVipPoSmete", u("Выполнено"), 82, true);
    done.alignment = Qt::AlignRight | Qt::AlignVCenter;

    // These are 24 columns, and their order must match the 24 values in estimateGridRow. For
    // example, the fourteenth column, vklNds, takes e.VklNDS, which is the fourteenth value.
    return {
        keyColumn(col::smeta::KodSMETA),
        arh,
        integerColumn(col::smeta::Nomer, u("Номер"), 60, true),
        dateColumn(col::smeta::Data, u("Дата"), true),
        textColumn(col::smeta::NameStroyki, u("Наименование объекта"), 280, true),
        textColumn(col::smeta::NameRabot, u("Наименование работ"), 200, false),
        textColumn("NameKontrTabl", u("Контрагент"), 200, true),
        moneyColumn(col::smeta::Itogo, u("Итог по смете"), 110, false),
        moneyColumn(col::smeta::ProchRash, u("Прочие расх."), 100, false),
        moneyColumn(col::smeta::RK, u("Районный коэф."), 100, false),
        pay,
        moneyColumn(col::smeta::BPay, u("Базисная стоимость"), 120, false),
        moneyColumn(col::smeta::Skidka, u("Скидка"), 100, false),
        vklNds,
        moneyColumn(col::smeta::NDS, u("НДС"), 100, true),
        done,
        textColumn(col::smeta::Osnovanie, u("Основание"), 140, false),
        dateColumn(col::smeta::NachVipRabot, u("Период вып. работ|Начало"), false),
        dateColumn(col::smeta::OkonchVipRabot, u("Период вып. работ|Окончание"), false),
        textColumn(col::smeta::SmetuSostavilFIO, u("Смету составил"), 160, false),
        textColumn(col::smeta::OtvetctvenPoDogFIO, u("Ответственный по договору"), 180, false),
        textColumn(col::smeta::DogPodrNomer, u("Договор подряда|Номер"), 90, false),
        dateColumn(col::smeta::DogPodrData, u("Договор подряда|Дата"), false),
        textColumn(col::smeta::AdresStroyki, u("Адрес стройки"), 220, false),
    };
}

GridRow estimateGridRow(const EstimateRow& e) {
    // Each value goes into the column at the same position in estimateGridColumns, starting with
    // the key KodSMETA.
    GridRow row;
    row.values = {
        e.KodSMETA,
        e.Arh,
        e.Nomer,
        dateValue(e.Data),
        e.NameStroyki,
        e.NameRabot,
        e.NameKontrTabl,
        moneyValue(e.Itogo),
        moneyValue(e.ProchRash),
        moneyValue(e.RK),
        moneyValue(e.Pay),
        moneyValue(e.BPay),
        moneyValue(e.Skidka),
        e.VklNDS,
        moneyValue(e.NDS),
        e.VsegoVipPoSmete,
        e.Osnovanie,
        dateValue(e.NachVipRabot),
        dateValue(e.OkonchVipRabot),
        e.SmetuSostavilFIO,
        e.OtvetctvenPoDogFIO,
        e.DogPodrNomer,
        dateValue(e.DogPodrData),
        e.AdresStroyki,
    };
    return row;
}

std::vector<GridRow> estimateGridRows(const std::vector<EstimateRow>& estimates) {
    std::vector<GridRow> rows;
    // Reserving once avoids reallocating the vector while one row per estimate is added.
    rows.reserve(estimates.size());
    for (const EstimateRow& e : estimates)
        rows.push_back(estimateGridRow(e));
    return rows;
}

std::vector<GridColumn> actGridColumns() {
    // These are 7 columns, with the key first; actGridRows fills them in the same order.
    return {
        keyColumn(col::akt::KodAKT),
        integerColumn(col::akt::Nomer, u("Номер"), 70, true),
        dateColumn(col::akt::Data, u("Дата"), true),
        moneyColumn(col::akt::Pay, u("Стоимость"), 120, true),
        moneyColumn(col::akt::NDS, u("НДС"), 110, true),
        textColumn("Smeta", u("Смета"), 150, true),
        textColumn(col::kontr::NameKONTR, u("Контрагент"), 250, true),
    };
}

std::vector<GridRow> actGridRows(const std::vector<ActRow>& acts) {
    std::vector<GridRow> rows;
    rows.reserve(acts.size());
    for (const ActRow& a : acts) {
        GridRow row;
        // The values follow the column order: key, number, date, cost, VAT, estimate and
        // contractor.
        row.values = {a.KodAKT,          a.Nomer, dateValue(a.Data), moneyValue(a.Pay),
                      moneyValue(a.NDS), a.Smeta, a.NameKONTR};
        // The row is moved into the vector instead of being copied.
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace zarbin

#include "ui/mainwin/EstimateGrids.h"
#include "core/base/Text.h"

#include "ui/common/Icons.h"

namespace zarbin {

namespace {

QVariant dateValue(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant moneyValue(Money amount) {
    return amount.toDouble();
}

GridColumn text(const char* field, const char* title, int width, bool visible) {
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.title = u(title);
    c.width = width;
    c.visible = visible;
    c.format = GridFormat::Text;
    return c;
}

GridColumn money(const char* field, const char* title, int width, bool visible) {
    GridColumn c = text(field, title, width, visible);
    c.format = GridFormat::Money;
    return c;
}

GridColumn date(const char* field, const char* title, bool visible) {
    GridColumn c = text(field, title, 82, visible);
    c.format = GridFormat::Date;
    return c;
}

GridColumn integer(const char* field, const char* title, int width, bool visible) {
    GridColumn c = text(field, title, width, visible);
    c.format = GridFormat::Integer;
    return c;
}

GridColumn key(const char* field) {
    GridColumn c = integer(field, "", 0, false);
    c.readOnly = true;
    return c;
}

} // namespace

std::vector<GridColumn> estimateGridColumns() {
    GridColumn arh;
    arh.field = "Arh";
    arh.hint = u("Архивные");
    arh.titleIcon = appIcon("archive");
    arh.width = 20;
    arh.visible = false;
    arh.kind = GridColumnKind::CheckBox;

    GridColumn pay = money("Pay", "Стоимость", 110, true);
    pay.hint = u("Сметная стоимость");

    GridColumn vklNds = text("VklNDS", "Способ расчета НДС", 160, false);
    vklNds.display = [](const QVariant& v) {
        if (v.isNull()) return QString();
        return v.toBool() ? u("Включён в стоимость") : u("Не включён в стоимость");
    };

    GridColumn done = text("VsegoVipPoSmete", "Выполнено", 82, true);
    done.alignment = Qt::AlignRight | Qt::AlignVCenter;

    return {
        key("KodSMETA"),
        arh,
        integer("Nomer", "Номер", 60, true),
        date("Data", "Дата", true),
        text("NameStroyki", "Наименование объекта", 280, true),
        text("NameRabot", "Наименование работ", 200, false),
        text("NameKontrTabl", "Контрагент", 200, true),
        money("Itogo", "Итог по смете", 110, false),
        money("ProchRash", "Прочие расх.", 100, false),
        money("RK", "Районный коэф.", 100, false),
        pay,
        money("BPay", "Базисная стоимость", 120, false),
        money("Skidka", "Скидка", 100, false),
        vklNds,
        money("NDS", "НДС", 100, true),
        done,
        text("Osnovanie", "Основание", 140, false),
        date("NachVipRabot", "Период вып. работ|Начало", false),
        date("OkonchVipRabot", "Период вып. работ|Окончание", false),
        text("SmetuSostavilFIO", "Смету составил", 160, false),
        text("OtvetctvenPoDogFIO", "Ответственный по договору", 180, false),
        text("DogPodrNomer", "Договор подряда|Номер", 90, false),
        date("DogPodrData", "Договор подряда|Дата", false),
        text("AdresStroyki", "Адрес стройки", 220, false),
    };
}

GridRow estimateGridRow(const EstimateRow& e) {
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
    rows.reserve(estimates.size());
    for (const EstimateRow& e : estimates)
        rows.push_back(estimateGridRow(e));
    return rows;
}

std::vector<GridColumn> actGridColumns() {
    return {
        key("KodAKT"),
        integer("Nomer", "Номер", 70, true),
        date("Data", "Дата", true),
        money("Pay", "Стоимость", 120, true),
        money("NDS", "НДС", 110, true),
        text("Smeta", "Смета", 150, true),
        text("NameKONTR", "Контрагент", 250, true),
    };
}

std::vector<GridRow> actGridRows(const std::vector<ActRow>& acts) {
    std::vector<GridRow> rows;
    rows.reserve(acts.size());
    for (const ActRow& a : acts) {
        GridRow row;
        row.values = {a.KodAKT,          a.Nomer, dateValue(a.Data), moneyValue(a.Pay),
                      moneyValue(a.NDS), a.Smeta, a.NameKONTR};
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace zarbin

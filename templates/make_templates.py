#!/usr/bin/env python3
"""Writes the default report templates (*.frf) of a new database.

The templates are XML files in the program's own format; this script keeps their layout
arithmetic (column positions, widths) in one readable place. Run it after changing a layout:
    python3 templates/make_templates.py
"""
import os
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
SERIF = "Liberation Serif"
SANS = "Liberation Sans"
MONEY = "#,##0.00"
QTY = "#,##0.###"
UND22 = "_" * 22
UND17 = "_" * 17


def obj(kind, x, y, w, h, text="", **kw):
    return dict(kind=kind, x=x, y=y, w=w, h=h, text=text, **kw)


def text(x, y, w, h, t, **kw):
    return obj("text", x, y, w, h, t, **kw)


def line(x, y, w, h, **kw):
    return obj("line", x, y, w, h, **kw)


def band(type_, height, objects, **attrs):
    return dict(type=type_, height=height, objects=objects, attrs=attrs)


def attr_text(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float):
        return ("%.2f" % value).rstrip("0").rstrip(".")
    return str(value)


def write(name, page, variables, bands):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<zarbin-report version="1">']
    out.append(' <page width="%s" height="%s" orientation="%s" left="%s" top="%s" right="%s" bottom="%s"/>' % (
        attr_text(page["width"]), attr_text(page["height"]), page.get("orientation", "portrait"),
        attr_text(page["left"]), attr_text(page["top"]), attr_text(page["right"]), attr_text(page["bottom"])))
    out.append(" <dictionary>")
    for vname, value in variables:
        out.append("  <var name=%s>%s</var>" % (quoteattr(vname), escape(value)))
    out.append(" </dictionary>")
    for b in bands:
        attrs = "".join(" %s=%s" % (k, quoteattr(attr_text(v))) for k, v in b["attrs"].items())
        out.append(' <band type="%s" height="%s"%s>' % (b["type"], attr_text(b["height"]), attrs))
        for o in b["objects"]:
            kw = {k: v for k, v in o.items() if k not in ("kind", "x", "y", "w", "h", "text")}
            a = "".join(" %s=%s" % (k, quoteattr(attr_text(v))) for k, v in kw.items())
            out.append('  <%s x="%s" y="%s" w="%s" h="%s"%s>%s</%s>' % (
                o["kind"], attr_text(o["x"]), attr_text(o["y"]), attr_text(o["w"]), attr_text(o["h"]), a,
                escape(o["text"]), o["kind"]))
        out.append(" </band>")
    out.append("</zarbin-report>")
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


A4P = dict(width=210, height=297, left=20, top=12, right=10, bottom=12)
A4L = dict(width=210, height=297, orientation="landscape", left=15, top=12, right=10, bottom=12)


def columns_x(widths):
    xs, x = [], 0
    for w in widths:
        xs.append(x)
        x += w
    return xs


def table_header(cols, height=10, size=9, font=SERIF):
    xs = columns_x([c[1] for c in cols])
    objs = []
    for (title, w, *_), x in zip(cols, xs):
        objs.append(text(x, 0, w, height, title, font=font, size=size, bold=True, align="center", valign="center",
                         frame="ltrb", fill="#ffeeeeee"))
    return objs


def column_numbers(cols, size=7):
    xs = columns_x([c[1] for c in cols])
    return [text(x, 0, c[1], 4, str(i + 1), size=size, align="center", valign="center", frame="ltrb")
            for i, (c, x) in enumerate(zip(cols, xs))]


def table_row(cols, height=5, size=9, font=SERIF, bold=False):
    xs = columns_x([c[1] for c in cols])
    objs = []
    for c, x in zip(cols, xs):
        title, w, expr, align, fmt = c
        kw = dict(font=font, size=size, frame="ltrb", align=align, bold=bold)
        if fmt:
            kw["format"] = fmt
        objs.append(text(x, 0, w, height, expr, **kw))
    return objs


def total_row(label_width, value_width, label, value, bold=False, size=9, fmt=MONEY, height=5):
    return [text(0, 0, label_width, height, label, size=size, bold=bold, align="right", frame="ltrb"),
            text(label_width, 0, value_width, height, value, size=size, bold=bold, align="right", frame="ltrb",
                 format=fmt)]


def page_footer(width, size=8):
    return band("pageFooter", 6, [
        line(0, 1, width, 0, lineWidth=0.1),
        text(0, 1.5, width, 4.5, "Страница [PAGE#] из [TOTALPAGES]", size=size, align="right", wrap=False),
    ], name="PageFooter", firstPage=True)


def opt(prefix, expr, suffix="\n"):
    """Text that prints `prefix value` and a line break only when the value is not blank."""
    return "[IIF(TRIM(STR(%s))<>'', '%s' + STR(%s) + '%s', '')]" % (expr, prefix, expr, suffix)


def blank(expr, underscores=20):
    return "[IIF(TRIM(STR(%s))<>'', %s, '%s')]" % (expr, expr, "_" * underscores)


def date_or_blank(expr):
    return ("[IIF(LENGTH(STR(%s))>0, FORMATDATETIME('dd.mm.yyyy', %s), "
            "'«___» ____________ ' + FORMATDATETIME('yyyy', DATE) + ' г.')]" % (expr, expr))


# ---------------------------------------------------------------------------------------------
# 1. Local estimate
# ---------------------------------------------------------------------------------------------
def smeta():
    W = 180
    cols = [
        ("№\nп/п", 10, "[LINE#]", "center", None),
        ("Наименование работ и материалов", 86, '[dsSmetRab."NameRAB"]', "left", None),
        ("Ед. изм.", 16, '[dsSmetRab."NameEI"]', "center", None),
        ("Кол-во", 20, '[dsSmetRab."Count"]', "right", QTY),
        ("Цена, руб.", 23, '[dsSmetRab."PayInPrice"]', "right", MONEY),
        ("Стоимость, руб.", 25, '[dsSmetRab."Pay"]', "right", MONEY),
    ]
    LW, VW = W - 25, 25
    bands = [
        band("title", 78, [
            text(0, 0, 88, 5, "СОГЛАСОВАНО", bold=True, size=10),
            text(0, 5, 88, 5, "Заказчик: [Контрагент]", size=10),
            text(0, 10, 88, 5, "Смета на сумму [FORMATFLOAT('#,##0.00', СметнаяСтоимость)] руб.", size=10),
            text(0, 17, 88, 5, "____________________ /____________________/", size=10, wrap=False),
            text(0, 23, 88, 5, "«___» ____________ 20___ г.", size=10),
            text(95, 0, 85, 5, "УТВЕРЖДАЮ", bold=True, size=10),
            text(95, 5, 85, 5, "Подрядчик: [НаименованиеОрганизации]", size=10),
            text(95, 10, 85, 5, "Смета на сумму [FORMATFLOAT('#,##0.00', СметнаяСтоимость)] руб.", size=10),
            text(95, 17, 85, 5, "____________________ /____________________/", size=10, wrap=False),
            text(95, 23, 85, 5, "«___» ____________ 20___ г.", size=10),
            text(0, 32, W, 5, "Объект: [НаименованиеСтройки]" + opt(", ", "АдресСтройки", ""), size=10),
            text(0, 40, W, 7, "ЛОКАЛЬНАЯ СМЕТА № [НомерСметы]", size=14, bold=True, align="center"),
            # "на ремонт ванной", but "на ГВС": the first letter is lowered unless the word is an abbreviation.
            text(0, 47, W, 6, "на [IIF(COPY(НаименованиеРаботЗатрат, 2, 1) = LOWERCASE(COPY(НаименованиеРаботЗатрат, 2, 1)), "
                 "LOWERCASE(COPY(НаименованиеРаботЗатрат, 1, 1)) + COPY(НаименованиеРаботЗатрат, 2, 1000), "
                 "НаименованиеРаботЗатрат)]", size=12, bold=True, align="center"),
            text(0, 55, W, 5, "Основание: [IIF(TRIM(Основание)<>'', Основание, '—')]", size=10),
            text(0, 60, W, 5, "Сметная стоимость: [FORMATFLOAT('#,##0.00', СметнаяСтоимость)] руб.", size=10),
            text(0, 65, W, 5, "Составлена в текущих ценах по состоянию на [ДатаСметы]", size=10),
        ], name="Title", stretch=True),
        band("masterHeader", 14, table_header(cols, 10) + [
            dict(o, y=10) for o in column_numbers(cols)], name="LinesHeader", reprint=True, keepTogether=True, stretch=True),
        band("groupHeader", 5.5, [
            text(0, 0, W, 5.5, "[IIF([dsSmetRab.\"NomerRAZD\"] > 0, 'Раздел ' + STR([dsSmetRab.\"NomerRAZD\"]) + "
                 "'. ' + [dsSmetRab.\"NameRAZD\"], 'Работы и материалы')]",
                 size=9, bold=True, align="center", frame="ltrb", fill="#fff6f6f6"),
        ], name="Section", condition='[dsSmetRab."KodRAZD"]', stretch=True, keepTogether=True),
        band("masterData", 5, table_row(cols), name="Lines", source="dsSmetRab", stretch=True),
        band("groupFooter", 5, total_row(LW, VW, "Итого по разделу[IIF([dsSmetRab.\"NomerRAZD\"] > 0, ' ' + "
                                         "STR([dsSmetRab.\"NomerRAZD\"]), '')]",
                                         "[SUM([dsSmetRab.\"Pay\"])]", bold=True), name="SectionTotal"),
        band("masterFooter", 5.5, [dict(o, h=5.5) for o in total_row(
            LW, VW, "Итого прямые затраты", "[ИтогоЗатратыПоСмете]", bold=True)], name="DirectCosts"),
        band("summary", 5, total_row(LW, VW, "Районный коэффициент ([РайонныйКоэффицент]%)",
                                     "[СуммаРайонногоКоэф]"),
             name="Regional", filter="РассчитыватьРайонныйКоэф and (СуммаРайонногоКоэф <> 0)"),
        band("masterData", 5, total_row(
            LW, VW,
            "[dbDopRash.\"NameDR\"][IIF([dbDopRash.\"TipDR\"] = 1, ' (' + STR([dbDopRash.\"Procent\"]) + '%)', '')]",
            "[IIF([dbDopRash.\"VichestIzItoga\"], -[dbDopRash.\"Pay\"], [dbDopRash.\"Pay\"])]"),
             name="OtherCosts", source="dbDopRash", filter='[dbDopRash."Pay"] <> 0', stretch=True),
        band("summary", 5, total_row(LW, VW, "Итого без НДС", "[СметнаяСтоимость - СуммаНДС]"),
             name="WithoutVat", filter="РассчитыватьНДС and not ВключитьНДС"),
        band("summary", 5, total_row(LW, VW, "[IIF(СпособПолученияСтавкиНДС = 2, 'НДС ' + СтавкаНДС + '%', 'НДС')]",
                                     "[СуммаНДС]"),
             name="VatOnTop", filter="РассчитыватьНДС and not ВключитьНДС"),
        band("summary", 6, [dict(o, h=6) for o in total_row(
            LW, VW, "ВСЕГО ПО СМЕТЕ", "[СметнаяСтоимость]", bold=True, size=10)], name="Total"),
        band("summary", 5, total_row(LW, VW, "[IIF(СпособПолученияСтавкиНДС = 2, 'в том числе НДС ' + СтавкаНДС + "
                                     "'%', 'в том числе НДС')]", "[СуммаНДС]"),
             name="VatInside", filter="РассчитыватьНДС and ВключитьНДС"),
        band("summary", 5, [text(0, 0, W, 5, "Без налога (НДС)", size=9, align="right")],
             name="NoVat", filter="not РассчитыватьНДС"),
        band("summary", 14, [
            text(0, 4, W, 10, "Итого по смете: [MONEYTOSTR(СметнаяСтоимость)][IIF(РассчитыватьНДС, ', в том числе "
                 "НДС ' + FORMATFLOAT('#,##0.00', СуммаНДС) + ' руб.', ' (без НДС)')]", size=10, bold=True),
        ], name="InWords", stretch=True, keepTogether=True),
        band("summary", 8, [
            text(0, 2, W, 6, "Примечание: [Примечание]", size=10),
        ], name="Note", stretch=True, split=True, filter="ВывестиПримечание and (TRIM(Примечание) <> '')"),
        band("summary", 30, [
            text(0, 8, 22, 5, "Составил", size=10),
            text(22, 8, 45, 5, "", frame="b"),
            text(70, 8, 110, 5, "[СметуСоставилДолжность] [СметуСоставилФИО]", size=10),
            text(22, 13, 45, 4, "(подпись)", size=7, align="center"),
            text(0, 20, 22, 5, "Проверил", size=10),
            text(22, 20, 45, 5, "", frame="b"),
            text(70, 20, 110, 5, '[DM.qrKontr."ProverilSmetuDoljn"] [DM.qrKontr."ProverilSmetuFIO"]', size=10),
            text(22, 25, 45, 4, "(подпись)", size=7, align="center"),
        ], name="Signatures", keepTogether=True),
        page_footer(W),
    ]
    write("smeta.frf", A4P, [], bands)


# ---------------------------------------------------------------------------------------------
# 2. Act of completed work (after КС-2)
# ---------------------------------------------------------------------------------------------
def akt():
    W = 272
    cols = [
        ("№\nп/п", 12, "[LINE#]", "center", None),
        ("№ позиции по смете", 18, '[dbAktRab."NomerPoSmete"]', "center", None),
        ("Наименование работ", 116, '[dbAktRab."NameRAB"]', "left", None),
        ("Номер единичной расценки", 26, '[dbAktRab."NomerRAB"]', "center", None),
        ("Единица измерения", 20, '[dbAktRab."NameEI"]', "center", None),
        ("Количество", 24, '[dbAktRab."Count"]', "right", QTY),
        ("Цена за единицу, руб.", 26, '[dbAktRab."PayInPrice"]', "right", MONEY),
        ("Стоимость, руб.", 30, '[dbAktRab."Pay"]', "right", MONEY),
    ]
    LW, VW = W - 30, 30
    hdr = table_header(cols, 12)
    # The last three columns stand under one heading "Выполнено работ".
    xs = columns_x([c[1] for c in cols])
    done = text(xs[5], 0, W - xs[5], 5, "Выполнено работ", size=9, bold=True, align="center", valign="center",
                frame="ltrb", fill="#ffeeeeee")
    for o in hdr[5:]:
        o["y"], o["h"] = 5, 7
    hdr_objs = hdr[:5] + [done] + hdr[5:]
    for o in hdr[:5]:
        o["h"] = 12
    bands = [
        band("title", 62, [
            text(0, 0, 40, 5, "Подрядчик", size=10),
            text(40, 0, 170, 5, "[НаименованиеОрганизации]" + opt(", ", "[!АдресОрганизации]", "")
                 + opt(", тел. ", "[!ТелефонОрганизации]", ""), size=10, frame="b"),
            text(0, 6, 40, 5, "Заказчик", size=10),
            text(40, 6, 170, 5, "[Контрагент]" + opt(", ", '[DM.qrKontr."UrAdres"]', "")
                 + opt(", тел. ", '[DM.qrKontr."Telefon"]', ""), size=10, frame="b"),
            text(0, 12, 40, 5, "Стройка", size=10),
            text(40, 12, 170, 5, "[НаименованиеСтройки]", size=10, frame="b"),
            text(0, 18, 40, 5, "Объект", size=10),
            text(40, 18, 170, 5, "[АдресСтройки]", size=10, frame="b"),
            text(0, 24, 40, 5, "Договор подряда", size=10),
            text(40, 24, 170, 5, "[IIF(TRIM(НомерДоговораПодряда) <> '', '№ ' + НомерДоговораПодряда, '№ _______')]"
                 " от [IIF(LENGTH(STR(ДатаДоговораПодряда)) > 0, FORMATDATETIME('dd.mm.yyyy', ДатаДоговораПодряда), "
                 "'«___» __________ 20__ г.')]", size=10, frame="b"),
            text(222, 0, 50, 5, "Форма по ОКУД 0322005", size=7, align="right"),
            text(212, 24, 30, 8, "Номер документа", size=8, align="center", valign="center", frame="ltrb"),
            text(242, 24, 30, 8, "Дата составления", size=8, align="center", valign="center", frame="ltrb"),
            text(212, 32, 30, 5, "[НомерАкта]", size=10, bold=True, align="center", frame="ltrb"),
            text(242, 32, 30, 5, "[ДатаАкта]", size=10, bold=True, align="center", frame="ltrb"),
            text(0, 40, W, 7, "АКТ О ПРИЕМКЕ ВЫПОЛНЕННЫХ РАБОТ", size=14, bold=True, align="center"),
            text(0, 47, W, 5, "по смете № [НомерСметы] от [ДатаСметы] — [НаименованиеРаботЗатрат]", size=10,
                 align="center"),
            text(0, 53, W, 5, "Отчетный период: с [IIF(LENGTH(STR(НачалоРабот)) > 0, FORMATDATETIME('dd.mm.yyyy', "
                 "НачалоРабот), ДатаСметы)] по [ДатаАкта]", size=10, align="center"),
        ], name="Title", stretch=True),
        band("masterHeader", 16, hdr_objs + [dict(o, y=12) for o in column_numbers(cols)],
             name="LinesHeader", reprint=True, keepTogether=True, stretch=True),
        band("masterData", 5, table_row(cols), name="Lines", source="dbAktRab", stretch=True),
        band("masterFooter", 5.5, [dict(o, h=5.5) for o in total_row(LW, VW, "Итого", "[ИтогоЗатратыПоАкту]",
                                                                      bold=True)], name="Itogo"),
        band("summary", 5, total_row(LW, VW, "Районный коэффициент", "[СуммаРайонногоКоэфПоАкту]"),
             name="Regional", filter="СуммаРайонногоКоэфПоАкту <> 0"),
        band("summary", 5, total_row(LW, VW, "Прочие расходы", "[СуммаВсегоПрочихРасходовПоАкту]"),
             name="Other", filter="СуммаВсегоПрочихРасходовПоАкту <> 0"),
        band("summary", 5, total_row(LW, VW, "[IIF(СпособПолученияСтавкиНДС = 2, 'НДС ' + СтавкаНДС + '%', 'НДС')]",
                                     "[СуммаНДСпоАкту]"),
             name="VatOnTop", filter="РассчитыватьНДС and not ВключитьНДС"),
        band("summary", 6, [dict(o, h=6) for o in total_row(
            LW, VW, "[IIF(РассчитыватьНДС, 'Всего с НДС', 'Всего')]", "[СтоимостьВсегоПоАкту]", bold=True,
            size=10)], name="Total"),
        band("summary", 5, total_row(LW, VW, "в том числе НДС", "[СуммаНДСпоАкту]"),
             name="VatInside", filter="РассчитыватьНДС and ВключитьНДС"),
        band("summary", 5, [text(0, 0, W, 5, "Без налога (НДС)", size=9, align="right")],
             name="NoVat", filter="not РассчитыватьНДС"),
        band("summary", 12, [
            text(0, 3, W, 9, "Всего по акту: [MONEYTOSTR(СтоимостьВсегоПоАкту)][IIF(РассчитыватьНДС, ', в том "
                 "числе НДС ' + FORMATFLOAT('#,##0.00', СуммаНДСпоАкту) + ' руб.', ' (без НДС)')]",
                 size=10, bold=True),
        ], name="InWords", stretch=True, keepTogether=True),
        band("summary", 36, [
            text(0, 6, 125, 5, "Сдал (Подрядчик)", size=10, bold=True),
            text(0, 12, 125, 5, "[IIF(TRIM([!ДолжностьРуководителя]) <> '', [!ДолжностьРуководителя], "
                 "'" + UND22 + "')]", size=10),
            text(0, 19, 45, 5, "", frame="b"),
            text(50, 19, 75, 5, "/[IIF(TRIM([!РуководительОрганизации]) <> '', [!РуководительОрганизации], "
                 "'" + UND17 + "')]/", size=10),
            text(0, 24, 45, 4, "(подпись)", size=7, align="center"),
            text(0, 30, 20, 5, "М.П.", size=9),
            text(147, 6, 125, 5, "Принял (Заказчик)", size=10, bold=True),
            text(147, 12, 125, 5, "[IIF(TRIM(ОтветственныйПоДоговоруДолжность) <> '', "
                 "ОтветственныйПоДоговоруДолжность, '" + UND22 + "')]", size=10),
            text(147, 19, 45, 5, "", frame="b"),
            text(197, 19, 75, 5, "/[IIF(TRIM(ОтветственныйПоДоговоруФИО) <> '', ОтветственныйПоДоговоруФИО, '"
                 + UND17 + "')]/", size=10),
            text(147, 24, 45, 4, "(подпись)", size=7, align="center"),
            text(147, 30, 20, 5, "М.П.", size=9),
        ], name="Signatures", keepTogether=True),
        page_footer(W),
    ]
    write("akt.frf", A4L, [], bands)


# ---------------------------------------------------------------------------------------------
# 3. Price list
# ---------------------------------------------------------------------------------------------
def price():
    W = 180
    cols = [
        ("№\nп/п", 12, "[LINE#]", "center", None),
        ("Шифр", 18, '[DM.qrRab."Nomer"]', "center", None),
        ("Наименование работ (услуг), материалов", 106, '[DM.qrRab."NameRAB"]', "left", None),
        ("Ед. изм.", 18, '[DM.qrRab."NameEI"]', "center", None),
        ("Цена, руб.", 26, '[DM.qrRab."Pay"]', "right", MONEY),
    ]
    bands = [
        band("title", 30, [
            text(0, 0, W, 6, "[НаименованиеОрганизации]", size=12, bold=True, align="center"),
            text(0, 6, W, 5, opt("", "[!АдресОрганизации]", "") + opt(", тел. ", "[!ТелефонОрганизации]", ""),
                 size=9, align="center"),
            text(0, 13, W, 8, "ПРАЙС-ЛИСТ", size=16, bold=True, align="center"),
            text(0, 21, W, 5, "на работы и материалы по состоянию на [FORMATDATETIME('dd.mm.yyyy', DATE)]",
                 size=10, align="center"),
        ], name="Title", stretch=True),
        band("masterHeader", 10, table_header(cols, 10), name="Header", reprint=True, keepTogether=True, stretch=True),
        band("groupHeader", 5.5, [
            text(0, 0, W, 5.5, '[IIF(TRIM(STR([DM.qrRab."ParentNameVR"])) <> \'\', [DM.qrRab."ParentNameVR"] + '
                 '\'. \', \'\')][IIF(TRIM(STR([DM.qrRab."NameVR"])) <> \'\', [DM.qrRab."NameVR"], \'Прочее\')]',
                 size=9, bold=True, frame="ltrb", fill="#fff6f6f6"),
        ], name="Kind", condition='[DM.qrRab."KodVR"]', stretch=True, keepTogether=True, reprint=True),
        band("masterData", 5, table_row(cols), name="Items", source="DM.qrRab",
             filter='[DM.qrRab."ShowInPrice"]', stretch=True),
        band("summary", 14, [
            text(0, 4, W, 5, "Цены указаны в рублях[IIF(TRIM(СтавкаНДС) <> '' and СтавкаНДС <> '0', ', включая НДС', "
                 "'')]. Окончательная стоимость работ определяется сметой.", size=9, italic=True),
        ], name="Note", stretch=True),
        page_footer(W),
    ]
    write("price.frf", A4P, [], bands)


# ---------------------------------------------------------------------------------------------
# 4. Register of estimates ("Общий")
# ---------------------------------------------------------------------------------------------
def obshchiy():
    W = 180
    cols = [
        ("№\nп/п", 10, "[LINE#]", "center", None),
        ("№ сметы", 14, '[DM.qrSmetaTabl."Nomer"]', "center", None),
        ("Дата", 20, '[DM.qrSmetaTabl."Data"]', "center", None),
        ("Заказчик", 38, '[DM.qrSmetaTabl."NameKontrTabl"]', "left", None),
        ("Наименование работ, объект", 52, '[DM.qrSmetaTabl."NameRabot"]' + opt("\n", '[DM.qrSmetaTabl."NameStroyki"]', ""),
         "left", None),
        ("Сумма, руб.", 25, '[DM.qrSmetaTabl."Pay"]', "right", MONEY),
        ("в т. ч. НДС, руб.", 21, '[DM.qrSmetaTabl."NDS"]', "right", MONEY),
    ]
    bands = [
        band("title", 24, [
            text(0, 0, W, 6, "[НаименованиеОрганизации]", size=11, bold=True, align="center"),
            text(0, 8, W, 8, "РЕЕСТР СМЕТ", size=14, bold=True, align="center"),
            text(0, 16, W, 5, "по состоянию на [FORMATDATETIME('dd.mm.yyyy', DATE)]", size=10, align="center"),
        ], name="Title", stretch=True),
        band("masterHeader", 10, table_header(cols, 10), name="Header", reprint=True, keepTogether=True, stretch=True),
        band("masterData", 5, table_row(cols), name="Estimates", source="DM.qrSmetaTabl", stretch=True),
        band("masterFooter", 5.5, [
            text(0, 0, 134, 5.5, "Итого по [COUNT()] [IIF((COUNT() mod 10 = 1) and (COUNT() mod 100 <> 11), 'смете', "
                 "'сметам')]", size=9, bold=True, align="right", frame="ltrb"),
            text(134, 0, 25, 5.5, '[SUM([DM.qrSmetaTabl."Pay"])]', size=9, bold=True, align="right", frame="ltrb",
                 format=MONEY),
            text(159, 0, 21, 5.5, '[SUM([DM.qrSmetaTabl."NDS"])]', size=9, bold=True, align="right", frame="ltrb",
                 format=MONEY),
        ], name="Totals"),
        page_footer(W),
    ]
    write("obshchiy.frf", A4P, [], bands)


# ---------------------------------------------------------------------------------------------
# 5. Contractors with their requisites
# ---------------------------------------------------------------------------------------------
def kontragenty():
    W = 272
    k = 'DM.qrKontrTabl."%s"'
    cols = [
        ("№\nп/п", 10, "[LINE#]", "center", None),
        ("Наименование", 58, "[" + k % "NameKONTR" + "]" + opt("\n", "[" + k % "FullNameKONTR" + "]", ""),
         "left", None),
        ("ИНН / КПП", 30, opt("ИНН ", "[" + k % "INN" + "]") + "[IIF(" + k % "KPP" + " > 0, 'КПП ' + STR(" + k % "KPP"
         + "), '')]", "left", None),
        ("Адрес", 56, "[" + k % "UrAdres" + "]", "left", None),
        ("Телефон, e-mail", 38, opt("", "[" + k % "Telefon" + "]") + "[" + k % "EMail" + "]", "left", None),
        ("Банковские реквизиты / паспорт", 48,
         opt("р/с ", "[" + k % "BankSchet" + "]") + opt("", "[" + k % "BankNaim" + "]")
         + opt("БИК ", "[" + k % "BankBIK" + "]") + opt("к/с ", "[" + k % "BankKorSch" + "]")
         + opt("паспорт ", "[" + k % "PaspSer" + "] + ' ' + [" + k % "PaspNom" + "]") + opt("выдан ", "[" + k % "PaspKemVid" + "]"),
         "left", None),
        ("Руководитель, контактное лицо", 32, opt("", "[" + k % "BossDoljn" + "]") + opt("", "[" + k % "BossFIO" + "]")
         + opt("", "[" + k % "KontaktLico" + "]"), "left", None),
    ]
    bands = [
        band("title", 22, [
            text(0, 0, W, 6, "[НаименованиеОрганизации]", size=11, bold=True, align="center"),
            text(0, 8, W, 8, "СПИСОК КОНТРАГЕНТОВ", size=14, bold=True, align="center"),
            text(0, 16, W, 5, "по состоянию на [FORMATDATETIME('dd.mm.yyyy', DATE)]", size=10, align="center"),
        ], name="Title"),
        band("masterHeader", 10, table_header(cols, 10), name="Header", reprint=True, keepTogether=True, stretch=True),
        band("masterData", 5, table_row(cols, size=8.5), name="Contractors", source="DM.qrKontrTabl",
             filter='not [DM.qrKontrTabl."Arh"]', stretch=True),
        page_footer(W),
    ]
    write("kontragenty.frf", A4L, [], bands)


# ---------------------------------------------------------------------------------------------
# 6. Construction contract
# ---------------------------------------------------------------------------------------------
CONTRACT_SECTIONS = [
    ("1. ПРЕДМЕТ ДОГОВОРА", [
        "1.1. Подрядчик обязуется по заданию Заказчика выполнить работы: [ПредметДоговора] (далее — работы) на "
        "объекте: [НаименованиеСтройки], расположенном по адресу: [АдресСтройки], а Заказчик обязуется принять "
        "результат работ и оплатить его в порядке и на условиях настоящего договора.",
        "1.2. Состав, объем и стоимость работ определены сметой № [НомерСметы] от [ДатаСметы] (Приложение № 1), "
        "являющейся неотъемлемой частью настоящего договора.",
        "1.3. Работы выполняются из материалов Подрядчика, его силами и средствами, если иное не указано в смете.",
    ]),
    ("2. СРОКИ ВЫПОЛНЕНИЯ РАБОТ", [
        "2.1. Начало выполнения работ: [НачалоВыполненияРаботПоДоговору].",
        "2.2. Окончание выполнения работ: [ОкончаниеВыполненияРаботПоДоговору].",
        "2.3. Подрядчик вправе выполнить работы досрочно. Сроки продлеваются на время задержки, вызванной "
        "действиями или бездействием Заказчика (непредоставление доступа на объект, несвоевременная оплата аванса).",
    ]),
    ("3. СТОИМОСТЬ РАБОТ И ПОРЯДОК РАСЧЕТОВ", [
        "3.1. Стоимость работ по настоящему договору определяется сметой и составляет [СуммаДоговора] руб. "
        "([СуммаДоговораПрописью]), [IIF(РассчитыватьНДС, 'в том числе НДС ' + FORMATFLOAT('#,##0.00', СуммаНДС) + "
        "' руб.', 'НДС не облагается.')]",
        "3.2. Заказчик выплачивает Подрядчику аванс в размере 30 (тридцати) процентов стоимости работ в течение "
        "5 (пяти) банковских дней со дня подписания настоящего договора.",
        "3.3. Окончательный расчет производится в течение 5 (пяти) банковских дней со дня подписания Сторонами "
        "акта о приемке выполненных работ.",
        "3.4. Стоимость работ может быть изменена только по соглашению Сторон, оформленному дополнительным "
        "соглашением к настоящему договору.",
    ]),
    ("4. ПРАВА И ОБЯЗАННОСТИ СТОРОН", [
        "4.1. Подрядчик обязуется: выполнить работы качественно, в соответствии со строительными нормами и "
        "правилами и в сроки, установленные договором; соблюдать на объекте правила техники безопасности и пожарной "
        "безопасности; немедленно извещать Заказчика об обстоятельствах, препятствующих выполнению работ; после "
        "окончания работ вывезти строительный мусор и освободить объект от своего имущества.",
        "4.2. Заказчик обязуется: обеспечить Подрядчику доступ на объект и возможность пользоваться электроэнергией "
        "и водой; своевременно принимать выполненные работы; оплачивать работы в порядке и в сроки, установленные "
        "договором.",
        "4.3. Заказчик вправе во всякое время проверять ход и качество выполняемых работ, не вмешиваясь в "
        "хозяйственную деятельность Подрядчика.",
    ]),
    ("5. ПОРЯДОК СДАЧИ И ПРИЕМКИ РАБОТ", [
        "5.1. Сдача и приемка выполненных работ оформляются актом о приемке выполненных работ, подписанным обеими "
        "Сторонами.",
        "5.2. Заказчик в течение 5 (пяти) рабочих дней со дня получения акта подписывает его либо направляет "
        "Подрядчику мотивированный отказ с перечнем недостатков и сроками их устранения.",
    ]),
    ("6. ГАРАНТИИ", [
        "6.1. Подрядчик гарантирует качество выполненных работ в течение 12 (двенадцати) месяцев со дня подписания "
        "акта о приемке выполненных работ. Недостатки, выявленные в гарантийный срок, Подрядчик устраняет за свой "
        "счет в согласованный Сторонами срок.",
    ]),
    ("7. ОТВЕТСТВЕННОСТЬ СТОРОН", [
        "7.1. За нарушение сроков выполнения работ Подрядчик уплачивает Заказчику пеню в размере 0,1 % от стоимости "
        "невыполненных работ за каждый день просрочки, но не более 10 % стоимости работ.",
        "7.2. За нарушение сроков оплаты Заказчик уплачивает Подрядчику пеню в размере 0,1 % от неоплаченной суммы "
        "за каждый день просрочки, но не более 10 % стоимости работ.",
    ]),
    ("8. ОБСТОЯТЕЛЬСТВА НЕПРЕОДОЛИМОЙ СИЛЫ", [
        "8.1. Стороны освобождаются от ответственности за частичное или полное неисполнение обязательств по "
        "договору, если оно явилось следствием обстоятельств непреодолимой силы, возникших после заключения "
        "договора. Сторона, для которой возникли такие обстоятельства, в течение 5 (пяти) дней извещает о них "
        "другую Сторону.",
    ]),
    ("9. РАЗРЕШЕНИЕ СПОРОВ", [
        "9.1. Споры по договору разрешаются путем переговоров. Претензионный порядок обязателен, срок ответа на "
        "претензию — 10 (десять) дней. При недостижении согласия спор передается в суд по месту нахождения ответчика.",
    ]),
    ("10. ЗАКЛЮЧИТЕЛЬНЫЕ ПОЛОЖЕНИЯ", [
        "10.1. Договор вступает в силу со дня подписания и действует до полного исполнения Сторонами своих "
        "обязательств.",
        "10.2. Договор составлен в двух экземплярах, имеющих одинаковую юридическую силу, по одному для каждой из "
        "Сторон.",
        "10.3. Приложение: № 1 — смета № [НомерСметы] от [ДатаСметы].",
    ]),
]


def dogovor():
    W = 180
    d = 'DM.qrSmetaTabl."%s"'
    k = 'DM.qrKontr."%s"'
    characteristics = [
        (" Договор", ""),
        ("НомерДоговора", "IIF(TRIM(STR([%s])) <> '', [%s], '_______')" % (d % "DogPodrNomer", d % "DogPodrNomer")),
        ("ДатаДоговора", "IIF(LENGTH(STR([%s])) > 0, FORMATDATETIME('«dd» mmmm yyyy г.', [%s]), '\"____\"___________ ' + "
                         "FORMATDATETIME('yyyy', DATE))" % (d % "DogPodrData", d % "DogPodrData")),
        ("РуководительДолжность", "IIF(TRIM(STR([%s])) <> '', [%s], '%s')" % (d % "OtvetctvenPoDogDoljn",
                                                                            d % "OtvetctvenPoDogDoljn", UND22)),
        ("РуководительФИО", "IIF(TRIM(STR([%s])) <> '', [%s], '%s')" % (d % "OtvetctvenPoDogFIO",
                                                                      d % "OtvetctvenPoDogFIO", UND17)),
        ("РуководительДействуетНаОсновании", "IIF(TRIM(STR([%s])) <> '', [%s], '%s')" % (
            d % "OtvetctvenPoDogOsnovanie", d % "OtvetctvenPoDogOsnovanie", UND17)),
        ("НачалоВыполненияРаботПоДоговору", "IIF(LENGTH(STR([%s])) > 0, FORMATDATETIME('dd.mm.yyyy', [%s]), "
                                            "'\"____\"___________ ' + FORMATDATETIME('yyyy', DATE))"
         % (d % "NachVipRabot", d % "NachVipRabot")),
        ("ОкончаниеВыполненияРаботПоДоговору", "IIF(LENGTH(STR([%s])) > 0, FORMATDATETIME('dd.mm.yyyy', [%s]), "
                                               "'\"____\"___________ ' + FORMATDATETIME('yyyy', DATE))"
         % (d % "OkonchVipRabot", d % "OkonchVipRabot")),
        ("СуммаДоговора", "FORMATFLOAT('#,##0.00', [%s])" % (d % "Pay")),
        ("ПредметДоговора", "IIF(TRIM(STR([%s])) <> '', [%s], '%s')" % (d % "NameRabot", d % "NameRabot", "_" * 144)),
        ("СуммаДоговораПрописью", "MONEYTOSTR([%s])" % (d % "Pay")),
    ]
    body = dict(size=11, align="justify")
    bands = [
        band("title", 26, [
            text(0, 0, W, 7, "ДОГОВОР ПОДРЯДА № [НомерДоговора]", size=14, bold=True, align="center"),
            text(0, 8, W, 6, "на выполнение строительно-ремонтных работ", size=11, align="center"),
            text(0, 17, 90, 6, "г. [IIF(TRIM([!ГородДоговора]) <> '', [!ГородДоговора], '_______________')]",
                 size=11),
            text(90, 17, 90, 6, "[ДатаДоговора]", size=11, align="right"),
        ], name="Title", stretch=True),
        band("summary", 8, [
            text(0, 0, W, 8,
                 "[НаименованиеОрганизации], именуемое в дальнейшем «Подрядчик», в лице "
                 "[IIF(TRIM([!ДолжностьРуководителя]) <> '', LOWERCASE([!ДолжностьРуководителя]), '" + UND22 + "')] "
                 "[IIF(TRIM([!РуководительОрганизации]) <> '', [!РуководительОрганизации], '" + UND17 + "')], "
                 "действующего на основании Устава, с одной стороны, и [IIF(" + k % "VidKONTR" + " = 2, 'гражданин(ка) ' + "
                 "Контрагент + ', именуемый(ая)', Контрагент + ', именуемое')] в дальнейшем «Заказчик», [IIF(" + k % "VidKONTR" + " = 2, '', 'в лице ' + РуководительДолжность + ' ' + "
                 "РуководительФИО + ', действующего на основании ' + РуководительДействуетНаОсновании + ', ')]"
                 "с другой стороны, вместе именуемые «Стороны», заключили настоящий договор о нижеследующем:",
                 **body),
        ], name="Preamble", stretch=True, split=True),
    ]
    for i, (heading, paragraphs) in enumerate(CONTRACT_SECTIONS):
        bands.append(band("summary", 10, [text(0, 3, W, 7, heading, size=11, bold=True, align="center")],
                          name="Heading%d" % (i + 1), keepTogether=True))
        bands.append(band("summary", 6, [text(0, 0, W, 6, "\n".join(paragraphs), **body)],
                          name="Section%d" % (i + 1), stretch=True, split=True))
    req = dict(size=10)
    our = ("[НаименованиеОрганизации]\n"
           "Адрес: [IIF(TRIM([!АдресОрганизации]) <> '', [!АдресОрганизации], '" + "_" * 30 + "')]\n"
           "ИНН [IIF(TRIM([!ИННОрганизации]) <> '', [!ИННОрганизации], '____________')]"
           "[IIF(TRIM([!КППОрганизации]) <> '', ', КПП ' + [!КППОрганизации], '')]\n"
           "р/с [IIF(TRIM([!РасчетныйСчет]) <> '', [!РасчетныйСчет], '" + "_" * 20 + "')]\n"
           "в [IIF(TRIM([!Банк]) <> '', [!Банк], '" + "_" * 30 + "')]\n"
           "БИК [IIF(TRIM([!БИК]) <> '', [!БИК], '_________')], к/с [IIF(TRIM([!КоррСчет]) <> '', [!КоррСчет], '"
           + "_" * 20 + "')]" + opt("\nТел. ", "[!ТелефонОрганизации]", ""))
    their = ("[Контрагент]\n" + opt("Адрес: ", "[" + k % "UrAdres" + "]")
             + opt("ИНН ", "[" + k % "INN" + "]", "") + "[IIF(" + k % "KPP" + " > 0, ', КПП ' + STR(" + k % "KPP"
             + "), '')][IIF(TRIM(STR([" + k % "INN" + "])) <> '', '\n', '')]"
             + opt("р/с ", "[" + k % "BankSchet" + "]") + opt("в ", "[" + k % "BankNaim" + "]")
             + opt("БИК ", "[" + k % "BankBIK" + "]", "") + opt(", к/с ", "[" + k % "BankKorSch" + "]", "")
             + "[IIF(TRIM(STR([" + k % "BankBIK" + "])) <> '', '\n', '')]"
             + "[IIF(TRIM(STR([" + k % "PaspNom" + "])) <> '', 'Паспорт ' + [" + k % "PaspSer" + "] + ' № ' + ["
             + k % "PaspNom" + "] + ', выдан ' + [" + k % "PaspKemVid" + "] + '\n', '')]"
             + opt("Тел. ", "[" + k % "Telefon" + "]", ""))
    bands += [
        band("summary", 10, [text(0, 3, W, 7, "11. АДРЕСА, РЕКВИЗИТЫ И ПОДПИСИ СТОРОН", size=11, bold=True,
                                  align="center")], name="HeadingRequisites", keepTogether=True),
        band("summary", 8, [
            text(0, 0, 88, 6, "Подрядчик", size=11, bold=True),
            text(0, 6, 88, 2, our, **req),
            text(92, 0, 88, 6, "Заказчик", size=11, bold=True),
            text(92, 6, 88, 2, their, **req),
        ], name="Requisites", stretch=True, keepTogether=True),
        band("summary", 22, [
            text(0, 4, 88, 5, "[IIF(TRIM([!ДолжностьРуководителя]) <> '', [!ДолжностьРуководителя], 'Подрядчик')]",
                 size=10),
            text(0, 12, 40, 5, "", frame="b"),
            text(42, 12, 46, 5, "/[IIF(TRIM([!РуководительОрганизации]) <> '', [!РуководительОрганизации], '"
                 + UND17 + "')]/", size=10),
            text(0, 17, 20, 5, "М.П.", size=9),
            text(92, 4, 88, 5, "[IIF(" + k % "VidKONTR" + " = 2, 'Заказчик', РуководительДолжность)]", size=10),
            text(92, 12, 40, 5, "", frame="b"),
            text(134, 12, 46, 5, "/[IIF(" + k % "VidKONTR" + " = 2, Контрагент, РуководительФИО)]/", size=10),
            text(92, 17, 20, 5, "[IIF(" + k % "VidKONTR" + " = 2, '', 'М.П.')]", size=9),
        ], name="Signatures", keepTogether=True),
        page_footer(W),
    ]
    write("dogovor.frf", dict(A4P, left=25, right=12), characteristics, bands)


# ---------------------------------------------------------------------------------------------
# 7. Work schedule
# ---------------------------------------------------------------------------------------------
def grafik():
    W = 272
    g = 'dbGrafRab."%s"'
    cols = [
        ("№\nп/п", 10, "[" + g % "Nomer" + "]", "center", None),
        ("Наименование работ", 70, "[" + g % "NameGRAFRAB" + "]" + opt("\n", "[" + g % "Primech" + "]", ""),
         "left", None),
        ("Объем", 22, "[" + g % "Obiem" + "]", "center", None),
        ("Начало", 20, "[" + g % "DtNachRab" + "]", "center", None),
        ("Окончание", 20, "[" + g % "DtOkonchRab" + "]", "center", None),
        ("Дней", 12, "[IIF((LENGTH(STR(" + g % "DtNachRab" + ")) > 0) and (LENGTH(STR(" + g % "DtOkonchRab"
         + ")) > 0), " + g % "DtOkonchRab" + " - " + g % "DtNachRab" + " + 1, '')]", "center", None),
        ("Исполнитель", 36, "[" + g % "IspolnitRabot" + "]", "left", None),
        ("Стоимость, руб.", 26, "[" + g % "Pay" + "]", "right", MONEY),
    ]
    CX = sum(c[1] for c in cols)  # the chart column: the stages as bars over the period of the works
    CW = W - CX
    s_ = 'DM.qrSmetaTabl."%s"'
    variables = [
        (" График", ""),
        ("ГрафикНачало", "[%s]" % (s_ % "NachVipRabot")),
        ("ГрафикДней", "IIF((LENGTH(STR([%s])) > 0) and (LENGTH(STR([%s])) > 0) and ([%s] >= [%s]), [%s] - [%s] + 1, 0)"
         % (s_ % "NachVipRabot", s_ % "OkonchVipRabot", s_ % "OkonchVipRabot", s_ % "NachVipRabot",
            s_ % "OkonchVipRabot", s_ % "NachVipRabot")),
        ("ЭтапЕсть", "(ГрафикДней > 0) and (LENGTH(STR([%s])) > 0) and (LENGTH(STR([%s])) > 0)"
         % (g % "DtNachRab", g % "DtOkonchRab")),
        ("ЭтапС", "IIF([%s] < ГрафикНачало, 0, IIF([%s] - ГрафикНачало > ГрафикДней, ГрафикДней, [%s] - ГрафикНачало))"
         % (g % "DtNachRab", g % "DtNachRab", g % "DtNachRab")),
        ("ЭтапПо", "IIF([%s] - ГрафикНачало + 1 > ГрафикДней, ГрафикДней, IIF([%s] < ГрафикНачало, 0, "
                   "[%s] - ГрафикНачало + 1))" % (g % "DtOkonchRab", g % "DtOkonchRab", g % "DtOkonchRab")),
    ]
    scale = CW - 2
    bar = obj("rect", CX + 1, 1.2, 0, 2.6, fill="#ff5b7fa8", color="#ff3d5f87", lineWidth=0.1,
              xExpr="%s + IIF(ЭтапЕсть, %s * ЭтапС / ГрафикДней, 0)" % (CX + 1, scale),
              wExpr="IIF(ЭтапЕсть and (ЭтапПо > ЭтапС), %s * (ЭтапПо - ЭтапС) / ГрафикДней, 0)" % scale)
    weeks = [line(CX, 0, 0, 5, color="#ffc8c8c8", lineWidth=0.1,
                  xExpr="IIF(ГрафикДней > %d, %s + %s * %d / ГрафикДней, %s)" % (7 * k, CX + 1, scale, 7 * k, CX))
             for k in range(1, 16)]
    header = table_header(cols, 10) + [
        text(CX, 0, CW, 5, "График выполнения", size=9, bold=True, align="center", valign="center", frame="ltrb",
             fill="#ffeeeeee"),
        text(CX, 5, CW / 2, 5, "[IIF(ГрафикДней > 0, FORMATDATETIME('dd.mm.yy', ГрафикНачало), '')]", size=7,
             align="left", valign="center", frame="lb", fill="#ffeeeeee"),
        text(CX + CW / 2, 5, CW / 2, 5, "[IIF(ГрафикДней > 0, FORMATDATETIME('dd.mm.yy', [%s]), 'сроки не заданы')]"
             % (s_ % "OkonchVipRabot"), size=7, align="right", valign="center", frame="rb", fill="#ffeeeeee"),
    ]
    numbers = column_numbers(cols + [("", CW, "", "", None)])
    bands = [
        band("title", 40, [
            text(182, 0, 90, 5, "УТВЕРЖДАЮ", size=10, bold=True),
            text(182, 5, 90, 5, "[НаименованиеОрганизации]", size=10),
            text(182, 11, 90, 5, "____________________ «___» ____________ 20___ г.", size=10),
            text(0, 18, W, 7, "ГРАФИК ПРОИЗВОДСТВА РАБОТ", size=14, bold=True, align="center"),
            text(0, 25, W, 5, '[DM.qrSmetaTabl."NameRabot"] — по смете № [DM.qrSmetaTabl."Nomer"] от '
                 '[DM.qrSmetaTabl."Data"]', size=10, align="center"),
            text(0, 31, W, 5, 'Объект: [DM.qrSmetaTabl."NameStroyki"]' + opt(", ", '[DM.qrSmetaTabl."AdresStroyki"]', "")
                 + '. Заказчик: [DM.qrSmetaTabl."NameKontrTabl"]', size=10, align="center"),
        ], name="Title", stretch=True),
        band("masterHeader", 14, header + [dict(o, y=10) for o in numbers],
             name="Header", reprint=True, keepTogether=True, stretch=True),
        band("masterData", 5, table_row(cols) + [text(CX, 0, CW, 5, "", frame="ltrb")] + weeks + [bar],
             name="Stages", source="dbGrafRab", stretch=True),
        band("masterFooter", 5.5, [
            text(0, 0, CX - 26, 5.5, "Итого", size=9, bold=True, align="right", frame="ltrb"),
            text(CX - 26, 0, 26, 5.5, "[SUM(" + g % "Pay" + ")]", size=9, bold=True, align="right", frame="ltrb",
                 format=MONEY),
        ], name="Total"),
        band("summary", 8, [text(0, 2, W, 6, "Этапы работ по смете не заданы.", size=10, italic=True)],
             name="Empty", filter="COUNT() = 0"),
        # The stages as the schedule window draws them; the program paints the picture and sizes it.
        band("summary", 4, [obj("image", 0, 4, W, 0, name="GanttChart")], name="Chart", keepTogether=True),
        band("summary", 20, [
            text(0, 8, 40, 5, "Составил", size=10),
            text(40, 8, 50, 5, "", frame="b"),
            text(95, 8, 120, 5, '[DM.qrSmetaTabl."SmetuSostavilDolj"] [DM.qrSmetaTabl."SmetuSostavilFIO"]', size=10),
            text(40, 13, 50, 4, "(подпись)", size=7, align="center"),
        ], name="Signatures", keepTogether=True),
        page_footer(W),
    ]
    write("grafik.frf", A4L, variables, bands)


if __name__ == "__main__":
    smeta()
    akt()
    price()
    obshchiy()
    kontragenty()
    dogovor()
    grafik()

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
# 2. Act of completed work (КС-2) and the cost certificate (КС-3): the unified forms' header
# ---------------------------------------------------------------------------------------------
KS_W = 272
KS_CODE_X, KS_CODE_W = 247, 25  # the column of codes on the right
KS_VALUE_X, KS_VALUE_W = 47, 140
KS_LABEL_X, KS_LABEL_W = 189, 56  # "по ОКПО" and the like, right-aligned before the codes


def ks_requisites(name, address, phone):
    return name + opt(", ", address, "") + opt(", тел. ", phone, "")


def ks_header(form_no, okud, title, title_size=13):
    """The header both forms share: parties, site, contract, then the document's number, date and
    period beside its title. Returns the objects of a title band."""
    cx, cw, vx, vw, lx, lw = KS_CODE_X, KS_CODE_W, KS_VALUE_X, KS_VALUE_W, KS_LABEL_X, KS_LABEL_W
    k = 'DM.qrKontr."%s"'
    objs = [
        text(cx - 110, 0, 110 + cw, 3.5, "Унифицированная форма № " + form_no, size=7, align="right"),
        text(cx - 110, 3.5, 110 + cw, 3.5, "Утверждена постановлением Госкомстата России от 11.11.99 № 100",
             size=7, align="right"),
        text(cx, 7, cw, 4, "Код", size=8, align="center", valign="center", frame="ltrb"),
        text(lx, 11, lw, 5, "Форма по ОКУД", size=9, align="right"),
        text(cx, 11, cw, 5, okud, size=9, bold=True, align="center", frame="ltrb"),
    ]
    parties = [
        ("Инвестор", "[Инвестор]", "(организация, адрес, телефон, факс)", "по ОКПО", ""),
        ("Заказчик (Генподрядчик)",
         ks_requisites("[Контрагент]", '[DM.qrKontr."UrAdres"]', '[DM.qrKontr."Telefon"]'),
         "(организация, адрес, телефон, факс)", "по ОКПО", "[IIF(%s > 0, STR(%s), '')]" % (k % "OKPO", k % "OKPO")),
        ("Подрядчик (Субподрядчик)",
         ks_requisites("[НаименованиеОрганизации]", "[!АдресОрганизации]", "[!ТелефонОрганизации]"),
         "(организация, адрес, телефон, факс)", "по ОКПО", "[!ОКПООрганизации]"),
        ("Стройка", "[АдресСтройки]", "(наименование, адрес)", "", ""),
        ("Объект", "[НаименованиеСтройки]", "(наименование)", "Вид деятельности по ОКДП", ""),
    ]
    y = 16
    for label, value, caption, code_label, code in parties:
        objs += [
            text(0, y, vx, 5, label, size=9),
            text(vx, y, vw, 5, value, size=9, frame="b"),
            text(lx, y, lw, 5, code_label, size=9, align="right"),
            text(cx, y, cw, 5, code, size=9, align="center", frame="ltrb"),
            text(vx, y + 5, vw, 2.5, caption, size=6, align="center", stretch=False),
            text(cx, y + 5, cw, 2.5, "", frame="lr", stretch=False),
        ]
        y += 7.5
    contract = [
        ("Договор подряда (контракт)", "номер", "[НомерДоговораПодряда]"),
        ("", "дата", "[IIF(LENGTH(STR(ДатаДоговораПодряда)) > 0, FORMATDATETIME('dd.mm.yyyy', ДатаДоговораПодряда), '')]"),
        ("", "Вид операции", ""),
    ]
    for label, sub, code in contract:
        objs += [
            text(lx - 60, y, 60, 5, label, size=9, align="right"),
            text(lx, y, lw, 5, sub, size=9, align="right"),
            text(cx, y, cw, 5, code, size=9, align="center", frame="ltrb"),
        ]
        y += 5
    # The document's table: number, date, reporting period from and to; the title on its left.
    y += 1.5
    dx = [132, 162, 192, 222]  # columns of 30 mm (the period's two of 25)
    objs += [
        text(dx[0], y, 30, 8, "Номер документа", size=8, align="center", valign="center", frame="ltrb"),
        text(dx[1], y, 30, 8, "Дата составления", size=8, align="center", valign="center", frame="ltrb"),
        text(dx[2], y, 50, 4, "Отчетный период", size=8, align="center", valign="center", frame="ltrb"),
        text(dx[2], y + 4, 25, 4, "с", size=8, align="center", valign="center", frame="ltrb"),
        text(dx[2] + 25, y + 4, 25, 4, "по", size=8, align="center", valign="center", frame="ltrb"),
        text(dx[0], y + 8, 30, 5.5, "[НомерАкта]", size=10, bold=True, align="center", valign="center", frame="ltrb"),
        text(dx[1], y + 8, 30, 5.5, "[ДатаАкта]", size=10, bold=True, align="center", valign="center", frame="ltrb"),
        text(dx[2], y + 8, 25, 5.5, "[ОтчетныйПериодС]", size=10, align="center", valign="center", frame="ltrb"),
        text(dx[2] + 25, y + 8, 25, 5.5, "[ОтчетныйПериодПо]", size=10, align="center", valign="center",
             frame="ltrb"),
        text(0, y + 1, dx[0] - 4, 12.5, title, size=title_size, bold=True, align="right", valign="center"),
    ]
    return objs, y + 13.5


def ks_signatures(sides):
    """The two sides' signatures side by side: who (and the seal's place when `seal` is True or an expression
    that is true), then position, signature and the name spelt out."""
    objs = []
    for i, (who, position, name, seal) in enumerate(sides):
        x = i * 140
        objs += [
            text(x, 2, 100, 5, who, size=10, bold=True),
            text(x + 110, 2, 22, 5, "М.П." if seal is True else "[IIF(%s, 'М.П.', '')]" % seal, size=9, align="right"),
            text(x, 8, 50, 5, position, size=9, align="center", frame="b"),
            text(x + 53, 8, 28, 5, "", frame="b"),
            text(x + 84, 8, 48, 5, name, size=9, align="center", frame="b"),
            text(x, 13, 50, 3, "(должность)", size=6.5, align="center", stretch=False),
            text(x + 53, 13, 28, 3, "(подпись)", size=6.5, align="center", stretch=False),
            text(x + 84, 13, 48, 3, "(расшифровка подписи)", size=6.5, align="center", stretch=False),
        ]
    return objs, 16


# A signature is spelled out with the surname and initials.
OUR_SIGNER = ("[!ДолжностьРуководителя]", "[INITIALS([!РуководительОрганизации])]", True)
# A customer who is a private person signs in person, without a seal.
THEIR_SIGNER = ("[ОтветственныйПоДоговоруДолжность]",
                "[INITIALS(IIF((TRIM(ОтветственныйПоДоговоруФИО) = '') and (DM.qrKontr.\"VidKONTR\" = 2), "
                "DM.qrKontr.\"NameKONTR\", ОтветственныйПоДоговоруФИО))]",
                "DM.qrKontr.\"VidKONTR\" <> 2")


def akt():
    W = KS_W
    cols = [
        ("по порядку", 14, "[LINE#]", "center", None),
        ("позиции по смете", 16, '[dbAktRab."NomerPoSmete"]', "center", None),
        ("Наименование работ", 116, '[dbAktRab."NameRAB"]', "left", None),
        ("Номер единичной расценки", 26, '[dbAktRab."NomerRAB"]', "center", None),
        ("Единица измерения", 20, '[dbAktRab."NameEI"]', "center", None),
        ("количество", 24, '[dbAktRab."Count"]', "right", QTY),
        ("цена за единицу, руб.", 26, '[dbAktRab."PayInPrice"]', "right", MONEY),
        ("стоимость, руб.", 30, '[dbAktRab."Pay"]', "right", MONEY),
    ]
    LW, VW = W - 30, 30
    hdr = table_header(cols, 13)
    xs = columns_x([c[1] for c in cols])
    head = dict(size=9, bold=True, align="center", valign="center", frame="ltrb", fill="#ffeeeeee")
    # "Номер" over its two columns and "Выполнено работ" over the last three, as the form has them.
    number = text(0, 0, xs[2], 5, "Номер", **head)
    done = text(xs[5], 0, W - xs[5], 5, "Выполнено работ", **head)
    for o in hdr[:2] + hdr[5:]:
        o["y"], o["h"] = 5, 8
    header_objs, y = ks_header("КС-2", "0322005", "АКТ\nО ПРИЕМКЕ ВЫПОЛНЕННЫХ РАБОТ")
    header_objs += [
        text(0, y + 1.5, W, 5, "Сметная (договорная) стоимость в соответствии с договором подряда (субподряда): "
             "[FORMATFLOAT('#,##0.00', СметнаяСтоимость)] руб. (смета № [НомерСметы] от [ДатаСметы] — "
             "[НаименованиеРаботЗатрат])", size=9),
    ]
    signatures, sy = ks_signatures([("Сдал", ) + OUR_SIGNER, ("Принял", ) + THEIR_SIGNER])
    bands = [
        band("title", y + 6.5, header_objs, name="Title", stretch=True),
        band("masterHeader", 17, [number] + hdr[:5] + [done] + hdr[5:] + [dict(o, y=13) for o in column_numbers(cols)],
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
        band("summary", 9, [
            text(0, 2, W, 7, "Всего по акту: [MONEYTOSTR(СтоимостьВсегоПоАкту)][IIF(РассчитыватьНДС, ', в том "
                 "числе НДС ' + FORMATFLOAT('#,##0.00', СуммаНДСпоАкту) + ' руб.', ' (без НДС)')]",
                 size=10, bold=True),
        ], name="InWords", stretch=True, keepTogether=True),
        band("summary", sy, signatures, name="Signatures", keepTogether=True, stretch=True),
        page_footer(W),
    ]
    write("akt.frf", A4L, [], bands)


def ks3():
    W = KS_W
    A = 34  # each of the three amount columns
    cols = [
        ("№\nп/п", 12, "", "center", None),
        ("Наименование пусковых комплексов, этапов, объектов, видов выполненных работ, оборудования, затрат",
         W - 12 - 20 - 3 * A, "", "left", None),
        ("Код", 20, "", "center", None),
        ("с начала проведения работ", A, "", "right", MONEY),
        ("с начала года", A, "", "right", MONEY),
        ("в том числе за отчетный период", A, "", "right", MONEY),
    ]
    xs = columns_x([c[1] for c in cols])
    head = dict(size=9, bold=True, align="center", valign="center", frame="ltrb", fill="#ffeeeeee")
    hdr = table_header(cols, 18)
    for o in hdr[3:]:
        o["y"], o["h"] = 7, 11
    money_head = text(xs[3], 0, 3 * A, 7, "Стоимость выполненных работ и затрат, руб.", **head)
    header_objs, y = ks_header("КС-3", "0322001", "СПРАВКА\nО СТОИМОСТИ ВЫПОЛНЕННЫХ РАБОТ И ЗАТРАТ", 12)

    def amounts_row(label, prefix, bold=False, number="", size=9, height=5.5):
        cells = [text(0, 0, xs[1], height, number, size=size, align="center", frame="ltrb"),
                 text(xs[1], 0, cols[1][1], height, label, size=size, bold=bold, frame="ltrb"),
                 text(xs[2], 0, 20, height, "", size=size, frame="ltrb")]
        for i, period in enumerate(("СНачалаРабот", "СНачалаГода", "ЗаОтчетныйПериод")):
            cells.append(text(xs[3 + i], 0, A, height, "[%s%s]" % (prefix, period), size=size, bold=bold,
                              align="right", frame="ltrb", format=MONEY))
        return cells

    signatures, sy = ks_signatures([("Заказчик", ) + THEIR_SIGNER, ("Подрядчик", ) + OUR_SIGNER])
    bands = [
        band("title", y + 4, header_objs, name="Title", stretch=True),
        band("summary", 22, hdr[:3] + [money_head] + hdr[3:] + [dict(o, y=18) for o in column_numbers(cols)],
             name="Header", keepTogether=True, stretch=True),
        band("summary", 5.5, amounts_row("Всего работ и затрат, включенных в сметный расчет (смету)", "Итого",
                                         bold=True), name="AllWorks", stretch=True),
        band("summary", 5.5, amounts_row("в том числе: [НаименованиеРаботЗатрат] (смета № [НомерСметы] от "
                                         "[ДатаСметы]), объект: [НаименованиеСтройки]", "Итого", number="1"),
             name="Estimate", stretch=True),
        band("summary", 5.5, amounts_row("Итого", "Итого", bold=True), name="Itogo"),
        band("summary", 5.5, amounts_row("[IIF(СпособПолученияСтавкиНДС = 2, 'Сумма НДС ' + СтавкаНДС + '%', "
                                         "'Сумма НДС')]", "СуммаНДС"),
             name="Vat", filter="РассчитыватьНДС"),
        band("summary", 6, amounts_row("[IIF(РассчитыватьНДС, 'Всего с учетом НДС', 'Всего (без НДС)')]", "Всего",
                                       bold=True, size=10, height=6), name="Total"),
        band("summary", 9, [
            text(0, 2, W, 7, "За отчетный период: [MONEYTOSTR(ВсегоЗаОтчетныйПериод)][IIF(РассчитыватьНДС, ', в том "
                 "числе НДС ' + FORMATFLOAT('#,##0.00', СуммаНДСЗаОтчетныйПериод) + ' руб.', ' (без НДС)')]",
                 size=10, bold=True),
        ], name="InWords", stretch=True, keepTogether=True),
        band("summary", sy, signatures, name="Signatures", keepTogether=True, stretch=True),
        page_footer(W),
    ]
    write("ks3.frf", A4L, [], bands)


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
            # The firm's own sentence about its prices (a constant, "Цены указаны в рублях, включая НДС.").
            text(0, 4, W, 5, "[IIF(TRIM([!ПрайсЛистПримечание]) <> '', TRIM([!ПрайсЛистПримечание]) + ' ', '')]"
                 "Окончательная стоимость работ определяется сметой.", size=9, italic=True),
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
         + opt("Контакт: ", "[" + k % "KontaktLico" + "]"), "left", None),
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
        "3.1. Стоимость работ по настоящему договору определяется сметой и составляет [IIF(ISNUMBER(СуммаДоговора), FORMATFLOAT('#,##0.00', "
        "СуммаДоговора), СуммаДоговора)] руб. "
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
    # The page's printable width: a left margin of 25 mm for binding, 12 mm on the right.
    W = 173
    H = (W - 4) // 2  # each party's half, 4 mm apart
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
        # The customer's head after "в лице": filled from the estimate when the estimate carries it.
        ("РуководительВЛице", "GENITIVE(РуководительДолжность + ' ' + РуководительФИО)"),
        # The firm's own head after "в лице", from its constants.
        (" Подрядчик", ""),
        ("ПодрядчикВЛице", "GENITIVE(IIF(TRIM([!ДолжностьРуководителя]) <> '', [!ДолжностьРуководителя], '%s') + ' ' + "
                           "IIF(TRIM([!РуководительОрганизации]) <> '', [!РуководительОрганизации], '%s'))"
         % (UND22, UND17)),
    ]

    def in_person(v):
        """"в лице генерального директора …": the position in small letters, unless it is an abbreviation."""
        return ("IIF(COPY(%s, 2, 1) = LOWERCASE(COPY(%s, 2, 1)), LOWERCASE(COPY(%s, 1, 1)) + COPY(%s, 2, 1000), %s)"
                % (v, v, v, v, v))
    their = "IIF(TRIM(РуководительВЛице) <> '', %s, '%s %s')" % (in_person("РуководительВЛице"), UND22, UND17)
    body = dict(size=11, align="justify")
    bands = [
        band("title", 26, [
            text(0, 0, W, 7, "ДОГОВОР ПОДРЯДА № [НомерДоговора]", size=14, bold=True, align="center"),
            text(0, 8, W, 6, "на выполнение строительно-ремонтных работ", size=11, align="center"),
            text(0, 17, W - 85, 6, "[IIF(TRIM([!ГородДоговора]) = '', 'г. _______________', IIF(COPY(TRIM([!ГородДоговора]), 1, 2) "
                 "= 'г.', TRIM([!ГородДоговора]), 'г. ' + TRIM([!ГородДоговора])))]",
                 size=11),
            text(W - 85, 17, 85, 6, "[ДатаДоговора]", size=11, align="right"),
        ], name="Title", stretch=True),
        band("summary", 8, [
            text(0, 0, W, 8,
                 "[НаименованиеОрганизации], именуемое в дальнейшем «Подрядчик», в лице [" + in_person("ПодрядчикВЛице")
                 + "], действующего на основании Устава, с одной стороны, и [IIF(" + k % "VidKONTR" + " = 2, "
                 "'гражданин(ка) ' + Контрагент + ', именуемый(ая)', Контрагент + ', именуемое')] в дальнейшем "
                 "«Заказчик», [IIF(" + k % "VidKONTR" + " = 2, '', 'в лице ' + " + their + " + "
                 "', действующего на основании ' + РуководительДействуетНаОсновании + ', ')]"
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
            text(0, 0, H, 6, "Подрядчик", size=11, bold=True),
            text(0, 6, H, 2, our, **req),
            text(W - H, 0, H, 6, "Заказчик", size=11, bold=True),
            text(W - H, 6, H, 2, their, **req),
        ], name="Requisites", stretch=True, keepTogether=True),
        band("summary", 22, [
            text(0, 4, H, 5, "[IIF(TRIM([!ДолжностьРуководителя]) <> '', [!ДолжностьРуководителя], 'Подрядчик')]",
                 size=10),
            text(0, 12, 30, 5, "", frame="b"),
            text(32, 12, H - 32, 5, "/[IIF(TRIM([!РуководительОрганизации]) <> '', INITIALS([!РуководительОрганизации]), '"
                 + UND17 + "')]/", size=10),
            text(0, 17, 20, 5, "М.П.", size=9),
            text(W - H, 4, H, 5, "[IIF(" + k % "VidKONTR" + " = 2, 'Заказчик', РуководительДолжность)]", size=10),
            text(W - H, 12, 30, 5, "", frame="b"),
            text(W - H + 32, 12, H - 32, 5, "/[IIF(" + k % "VidKONTR" + " = 2, INITIALS(Контрагент), INITIALS(РуководительФИО))]/", size=10),
            text(W - H, 17, 20, 5, "[IIF(" + k % "VidKONTR" + " = 2, '', 'М.П.')]", size=9),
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
    ks3()
    price()
    obshchiy()
    kontragenty()
    dogovor()
    grafik()

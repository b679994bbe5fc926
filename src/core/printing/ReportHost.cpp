/*
 * Supplies the database side of printing: the report menu, the choice between designer, preview
 * and immediate print, the datasets a template reads, the template's variables, a generated
 * schedule chart, and answers for "!"-constants and three functions while the engine runs.
 * ItemClick builds one print job: it reads the reports row, loads the template, then calls
 * openData before setVariables, because the estimate variables read the rows openData located.
 * preparePrint runs that and prepareReport in one Transaction, committed only after the report and
 * its document info are built, so constants added by getValue are kept with it.
 */
#include "core/printing/ReportHost.h"
#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include "core/base/Error.h"
#include "core/base/Money.h"
#include "core/base/MoneyToStr.h"
#include "core/base/Prompts.h"
#include "core/base/StringUtils.h"
#include "core/db/Columns.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/execution/GanttPainter.h"
#include "core/printing/ActStatement.h"
#include "core/printing/DefaultReports.h"
#include "core/printing/Expression.h"
#include "core/printing/TemplateXml.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zarbin::printing {

namespace {

// The data sources of the report host and the datasets they are bound to.
const char* const dataSources[][2] = {
    {"dsSmeta", "qrSmeta"},   {"dsSmetRab", "qrSmetRab"},     {"dbDopRash", "qrDopRash"},
    {"dbAktRab", "qrAktRab"}, {"dbGrafRab", "qrGrafRabTabl"},
};

// The estimate variables: name and the field of the estimate list it shows.
const char* const estimateVariables[][2] = {
    {"НомерСметы", "Nomer"},
    {"ДатаСметы", "Data"},
    {"НачалоРабот", "NachVipRabot"},
    {"ОкончаниеРабот", "OkonchVipRabot"},
    {"НаименованиеСтройки", "NameStroyki"},
    {"АдресСтройки", "AdresStroyki"},
    {"НаименованиеРаботЗатрат", "NameRabot"},
    {"Основание", "Osnovanie"},
    {"ОтветственныйПоДоговоруФИО", "OtvetctvenPoDogFIO"},
    {"ОтветственныйПоДоговоруДолжность", "OtvetctvenPoDogDoljn"},
    {"СметуСоставилФИО", "SmetuSostavilFIO"},
    {"СметуСоставилДолжность", "SmetuSostavilDolj"},
    {"Контрагент", nullptr},
    {"ИтогоЗатратыПоСмете", "Itogo"},
    {"РассчитыватьНДС", "RaschNDS"},
    {"СуммаНДС", "NDS"},
    {"ВключитьНДС", "VklNDS"},
    {"СпособПолученияСтавкиНДС", "TipStavkiNDS"},
    {"РассчитыватьРайонныйКоэф", "RaschRK"},
    {"СуммаРайонногоКоэф", "RK"},
    {"СуммаВсегоПрочихРасходов", "ProchRash"},
    {"СметнаяСтоимость", "Pay"},
    {"БазиснаяСметнаяСтоимость", "BPay"},
    {"ТипПересчета", nullptr},
    {"ПроцентПересчета", "ProcentPerescheta"},
    {"ВидРаботМатериалов", nullptr},
    {"НаименованиеРаботМатериалов", "qrSmetRab.NameRAB"},
    {"Количество", "qrSmetRab.Count"},
    {"ЕдиницаИзмерения", "qrSmetRab.NameEI"},
    {"СтоимостьЗаЕдиницу", "qrSmetRab.PayInPrice"},
    {"Стоимость", "qrSmetRab.Pay"},
    {"Пересчитать", "qrSmetRab.ReCalc"},
    {"ПрочиеРасходыНаименование", "qrDopRash.NameDR"},
    {"ПрочиеРасходыСумма", "qrDopRash.Pay"},
    {"ПрочиеРасходыПроцент", "qrDopRash.Procent"},
    {"ПрочиеРасходыПроцентВОтчете", "qrDopRash.ShowProcent"},
    {"СуммаСкидки", "Skidka"},
    {"ВывестиПримечание", "ShowPrimech"},
    {"Примечание", "Primech"},
    {"НомерДоговораПодряда", "DogPodrNomer"},
    {"ДатаДоговораПодряда", "DogPodrData"},
};

// Act variables, in the same form as the estimate table; a null field sets the variable to an
// empty text, not an expression.
const char* const actVariables[][2] = {
    {"НомерАкта", "qrAktTabl.Nomer"},
    {"ДатаАкта", "qrAktTabl.Data"},
    {"ИтогоЗатратыПоАкту", "qrAktTabl.Itogo"},
    {"СуммаНДСпоАкту", "qrAktTabl.NDS"},
    {"СуммаРайонногоКоэфПоАкту", "qrAktTabl.RK"},
    {"СуммаВсегоПрочихРасходовПоАкту", "qrAktTabl.ProchRash"},
    {"СтоимостьВсегоПоАкту", "qrAktTabl.Pay"},
    {"ВидРаботМатериаловПоАкту", nullptr},
    {"НаименованиеРаботМатериаловПоАкту", nullptr},
    {"КоличествоПоАкту", "qrAktRab.Count"},
    {"СтоимостьЗаЕдиницуПоАкту", "qrAktRab.PayInPrice"},
    {"СтоимостьПоАкту", "qrAktRab.Pay"},
    {"Пересчитать", "qrAktRab.ReCalc"},
};

// What the act's documents (КС-2, КС-3) print beyond the act row, worked out over the estimate's
// acts: the investor, the reporting period, and the amounts without VAT, the VAT and the totals
// from the start of works, from the start of the year and for the period.
enum class ActFigure { Investor, PeriodFrom, PeriodTo, Amount };
// One act-statement variable; for ActFigure::Amount the two member pointers choose which of the
// statement's three ActAmounts and which amount in it the variable takes, while the other figures
// leave them null.
struct ActStatementVariable {
    const char* name;
    ActFigure figure;
    ActAmounts ActStatement::*amounts = nullptr;
    Money ActAmounts::*amount = nullptr;
};
// Nine amount variables, three periods by three amounts, follow the investor and the two period
// bounds.
const ActStatementVariable actStatementVariables[] = {
    {texts::Investor, ActFigure::Investor},
    {"ОтчетныйПериодС", ActFigure::PeriodFrom},
    {"ОтчетныйПериодПо", ActFigure::PeriodTo},
    {"ИтогоСНачалаРабот", ActFigure::Amount, &ActStatement::fromStart, &ActAmounts::withoutVat},
    {"СуммаНДССНачалаРабот", ActFigure::Amount, &ActStatement::fromStart, &ActAmounts::vat},
    {"ВсегоСНачалаРабот", ActFigure::Amount, &ActStatement::fromStart, &ActAmounts::total},
    {"ИтогоСНачалаГода", ActFigure::Amount, &ActStatement::fromYearStart, &ActAmounts::withoutVat},
    {"СуммаНДССНачалаГода", ActFigure::Amount, &ActStatement::fromYearStart, &ActAmounts::vat},
    {"ВсегоСНачалаГода", ActFigure::Amount, &ActStatement::fromYearStart, &ActAmounts::total},
    {"ИтогоЗаОтчетныйПериод", ActFigure::Amount, &ActStatement::forPeriod, &ActAmounts::withoutVat},
    {"СуммаНДСЗаОтчетныйПериод", ActFigure::Amount, &ActStatement::forPeriod, &ActAmounts::vat},
    {"ВсегоЗаОтчетныйПериод", ActFigure::Amount, &ActStatement::forPeriod, &ActAmounts::total},
};

// "Field" of the estimate list or "qrDataSet.Field" -> [DM.qrDataSet."Field"].
QString fieldExpression(const char* where) {
    // Example: "Nomer" has no dot and keeps the estimate list, giving [DM.qrSmetaTabl."Nomer"];
    // "qrSmetRab.Pay" splits at its first dot into [DM.qrSmetRab."Pay"]. A dot at position 0 does
    // not split.
    QString s = u(where);
    QString set = QStringLiteral("qrSmetaTabl");
    const int dot = s.indexOf('.');
    if (dot > 0) {
        set = s.left(dot);
        s = s.mid(dot + 1);
    }
    return QString("[DM.%1.\"%2\"]").arg(set, s);
}

void addSet(DataSets& sets, Database& db, const char* name, const QString& sql,
            const QVariantList& params = {}) {
    // The dataset is named through u(), and params go to the query's placeholders in order.
    sets.add(DataSet::fromQuery(db, u(name), sql, params));
}

QString periodCondition(Database& db, QVariantList* params) {
    // Both bounds are constants kept as text; one that does not read as a valid date leaves that
    // side of the period open.
    const QDate from = textToDate(GetConst(db, ConstName::NachPer));
    const QDate to = textToDate(GetConst(db, ConstName::KonPer));
    QString where;
    // Each clause is added together with its parameter, in the same order, so the caller can put
    // both into a query; with both bounds set the result is " and S.Data>=? and S.Data<=?" with
    // two ISO dates.
    if (from.isValid()) {
        where += " and S.Data>=?";
        *params << from.toString(Qt::ISODate);
    }
    if (to.isValid()) {
        where += " and S.Data<=?";
        *params << to.toString(Qt::ISODate);
    }
    return where;
}

// One variable for each row with a name: the statement's name and value columns.
void setNamedVariables(Template& t, Statement& st, const char* nameColumn, const char* valueColumn) {
    // Rows with a blank name are skipped; a repeated name is passed to setVariable again, and each
    // value is set as text, not as an expression.
    const int name = st.column(nameColumn), value = st.column(valueColumn);
    while (st.next())
        if (!st.text(name).trimmed().isEmpty()) t.setVariable(st.text(name), st.text(value), true);
}

} // namespace

std::vector<ReportMenuItem> BuildReportMenu(Database& db, int kind, qint64 chosenKodSmeta) {
    std::vector<ReportMenuItem> items;
    // For estimates two report types are listed and nothing is bound; any other kind is bound to
    // the one placeholder. Reports whose HideRep is neither 0 nor NULL are left out.
    const QString sql = QString("select R.KodREP, R.NameREP, R.TipREP from reports R where %1 "
                                "and ((R.HideRep=0)Or(R.HideRep is NULL)) order by R.TipREP,R.SortREP")
                            .arg(kind == KindSmeta ? "R.TipREP in (1,7)" : "R.TipREP=?");
    Statement st = db.prepare(sql);
    if (kind != KindSmeta) st.bind(1, kind);
    const int kodRep = st.column(col::reports::KodREP), nameRep = st.column(col::reports::NameREP),
              tipRep = st.column(col::reports::TipREP);
    while (st.next())
        items.push_back({st.integer(kodRep), st.text(nameRep), st.read<int>(tipRep)});
    // The contract entry goes last, with key -1, only when an estimate is chosen and it names a
    // contract report; ItemClick maps -1 back to that report.
    if (kind == KindSmeta && chosenKodSmeta > 0 &&
        db.scalar("select DogovorKodREP from smeta where KodSMETA=?", {chosenKodSmeta}).toLongLong() > 0)
        items.push_back({-1, u(texts::ContractItem), KindDogovor});
    return items;
}

PrintAction choosePrintAction(const QVariant& test, const QVariant& printNow) {
    // Test equal to 1 wins over PrintNow; a null or zero PrintNow falls back to preview.
    if (test.toInt() == 1) return PrintAction::Designer;
    if (!printNow.isNull() && printNow.toInt() != 0) return PrintAction::PrintNow;
    return PrintAction::Preview;
}

ReportHost::ReportHost(Database& db) : m_db(db) {
}

void ReportHost::openData(const PrintContext& context) {
    // From the acts list, a missing estimate key is taken from the act, so that estimate's data
    // opens too.
    qint64 kodSmeta = context.kodSmeta;
    if (context.place == PrintContext::Place::Acts && context.kodAkt > 0 && kodSmeta <= 0)
        kodSmeta = m_db.scalar("select KodSMETA from akt where KodAKT=?", {context.kodAkt}).toLongLong();
    // The estimate's contractor, located in qrKontr at the end.
    const qint64 kodKontr =
        m_db.scalar("select KodKONTR from smeta where KodSMETA=?", {kodSmeta}).toLongLong();

    addSet(m_data, m_db, "qrVRab", "select V.* from vrab V order by V.ParentKodVR, V.SortNom");
    // Items with their kind (and the kind's parent) and unit, in the order of the kinds' tree.
    addSet(m_data, m_db, "qrRab",
           "select R.*, V.NameVR, V.ParentKodVR, P.NameVR as ParentNameVR, E.NameEI, N.ValueNDS, N.NameNDS "
           "from rab R left join vrab V on V.KodVR=R.KodVR left join vrab P on P.KodVR=V.ParentKodVR "
           "left join edizm E on E.KodEI=R.KodEI left join nds N on N.KodNDS=R.KodNDS "
           "where coalesce(R.Arh,0)=0 "
           "order by coalesce(P.SortNom, V.SortNom), P.KodVR is not null, V.SortNom, V.KodVR, R.NameRAB, "
           "R.KodRAB");
    addSet(m_data, m_db, "qrEdIzm", "select * from edizm order by NameEI");
    addSet(m_data, m_db, "qrKontr", "select K.* from kontr K");
    addSet(m_data, m_db, "qrKontrTabl", "select K.* from kontr K order by K.NameKONTR");
    addSet(m_data, m_db, "qrTRab", "select * from trab");
    addSet(m_data, m_db, "qrTRabTabl", "select * from trab order by SortNom");
    addSet(m_data, m_db, "qrSmeta", "select * from smeta");
    // qrSmetaTabl's parameters follow its placeholders: the blank-contractor text in the select
    // list, the period dates, then the chosen estimate. Since "and" binds tighter than "or", the
    // chosen estimate is listed even when it is archived or outside the period.
    QVariantList periodParams;
    const QString period = periodCondition(m_db, &periodParams);
    addSet(m_data, m_db, "qrSmetaTabl",
           "select S.*, K.NameKONTR, K.FullNameKONTR, "
           "case when trim(coalesce(K.NameKONTR,''))='' then ? else K.NameKONTR end as NameKontrTabl "
           "from smeta S left join kontr K on K.KodKONTR=S.KodKONTR "
           "where (S.Arh=0 or S.Arh is null)" +
               period + " or S.KodSMETA=? order by S.Data, S.Nomer",
           QVariantList{u(texts::NoContractor)} << periodParams << kodSmeta);
    addSet(m_data, m_db, "qrSmetRab",
           "select D.NomerRAZD, D.NameRAZD, W.NameRAB, W.Nomer as NomerRAB, E.NameEI, R.*, T.NameTR, "
           "T.SortNom as SortNomTR, T.Color, W.TipRAB, V.NameVR "
           "from smetrab R left join razd D on D.KodRAZD=R.KodRAZD left join rab W on W.KodRAB=R.KodRAB "
           "left join vrab V on V.KodVR=W.KodVR left join trab T on T.KodTR=W.TipRAB "
           "left join edizm E on E.KodEI=R.KodEI where R.KodSMETA=? "
           "order by coalesce(D.NomerRAZD, 0), R.SortNom, R.KodSR",
           {kodSmeta});
    addSet(m_data, m_db, "qrDopRash", "select * from doprash where KodSMETA=? order by SortNom, NameDR",
           {kodSmeta});
    addSet(m_data, m_db, "qrRazd", "select * from razd where KodSMETA=? order by NomerRAZD", {kodSmeta});
    addSet(m_data, m_db, "qrAkt", "select * from akt");
    addSet(m_data, m_db, "qrAktTabl",
           "select A.*, S.Nomer as SmetaNomer, S.Data as SmetaData, K.NameKONTR from akt A "
           "inner join smeta S on S.KodSMETA=A.KodSMETA left join kontr K on K.KodKONTR=S.KodKONTR "
           "order by A.Data, A.Nomer");
    // NomerPoSmete counts the estimate's lines that come up to and including this one in section
    // number, SortNom, then KodSR order; a line in section 2 with that section's lowest SortNom,
    // after three lines in section 1, gets 4. A missing section counts as 0.
    addSet(m_data, m_db, "qrAktRab",
           "select A.*, S.KodRAB, R.NameRAB, R.Nomer as NomerRAB, E.NameEI, S.SortNom, S.ParentKodSR, "
           "S.KodRAZD, "
           "D.NomerRAZD, D.NameRAZD, N.ValueNDS, "
           // The line's number as the printed estimate numbers it: by section, then by order.
           "(select count(*) from smetrab S2 left join razd D2 on D2.KodRAZD=S2.KodRAZD "
           " where S2.KodSMETA=S.KodSMETA and (coalesce(D2.NomerRAZD,0) < coalesce(D.NomerRAZD,0) "
           "  or (coalesce(D2.NomerRAZD,0) = coalesce(D.NomerRAZD,0) and (S2.SortNom < S.SortNom "
           "  or (S2.SortNom = S.SortNom and S2.KodSR <= S.KodSR))))) as NomerPoSmete "
           "from aktrab A "
           "left join smetrab S on S.KodSR=A.KodSR left join rab R on R.KodRAB=S.KodRAB "
           "left join edizm E on E.KodEI=S.KodEI left join nds N on N.KodNDS=R.KodNDS "
           "left join razd D on D.KodRAZD=S.KodRAZD where A.KodAKT=? "
           "order by coalesce(D.NomerRAZD, 0), S.SortNom, A.KodAR",
           {context.kodAkt});
    addSet(m_data, m_db, "qrNDS", "select * from nds");
    addSet(m_data, m_db, "qrPokaz", "select * from pokaz");
    addSet(m_data, m_db, "qrReports",
           "select KodREP, NameREP, TipREP, SortREP, FileNameREP, CopiesREP, HideRep, PrintNow, Test, "
           "KodRegiona "
           "from reports order by TipREP, SortREP");
    addSet(m_data, m_db, "qrSmetPok", "select SP.* from smetpok SP where SP.KodSMETA=? order by SP.SortNom",
           {kodSmeta});
    addSet(m_data, m_db, "qrSRinDR", "select * from srindr where KodSMETA=?", {kodSmeta});
    addSet(m_data, m_db, "qrSmetPokTabl",
           "select SP.*, P.NamePOK, P.VidPOK from smetpok SP left join pokaz P on P.KodPOK=SP.KodPOK "
           "where SP.KodSMETA=? order by SP.SortNom",
           {kodSmeta});
    // Obiem joins the quantity, written with a decimal comma, and the unit, and is empty when
    // either is missing; a stage with no contractor of its own shows the organisation-name
    // constant.
    addSet(m_data, m_db, "qrGrafRabTabl",
           "select G.*, E.NameEI, K.NameKONTR, "
           "case when G.Cnt is null or trim(coalesce(E.NameEI,''))='' then '' "
           "else replace(cast(G.Cnt as text), '.', ',') || ' ' || E.NameEI end as Obiem, "
           "case when coalesce(G.KodKONTR,0)<>0 then K.NameKONTR else ? end as IspolnitRabot "
           "from grafrab G left join edizm E on E.KodEI=G.KodEI left join kontr K on K.KodKONTR=G.KodKONTR "
           "where G.KodSMETA=? order by G.Nomer",
           {GetConst(m_db, ConstName::OrgName), kodSmeta});
    addSet(m_data, m_db, "qrValues", "select * from \"values\" order by KOD");
    for (const auto& source : dataSources)
        m_data.alias(u(source[0]), u(source[1]));

    // A whole number stored as REAL prints as "2"; the quantity in the schedule reads "2 шт".
    if (DataSet* g = m_data.find("qrGrafRabTabl"))
        for (int r = 0; r < g->rowCount(); ++r) {
            // Example: "2,0 шт" becomes "2 шт", while "2,05 шт" stays as it is, since the match
            // needs a space right after ",0".
            QString obiem = g->raw(r, "Obiem").toString();
            if (obiem.contains(",0 ")) g->setValue(r, "Obiem", obiem.replace(",0 ", " "));
        }

    // Each locate makes the row being printed current, found by its table's key, for the variables
    // and templates to read.
    m_data.find("qrSmeta")->setCurrentOnly(true);
    m_data.find("qrSmeta")->locate("KodSMETA", kodSmeta);
    m_data.find("qrSmetaTabl")->locate("KodSMETA", kodSmeta);
    m_data.find("qrKontr")->locate("KodKONTR", kodKontr);
    m_data.find("qrAkt")->locate("KodAKT", context.kodAkt);
    m_data.find("qrAktTabl")->locate("KodAKT", context.kodAkt);
}

void ReportHost::loadTemplate(const QByteArray& rep) {
    // This replaces the whole template, variables included, so it has to come before setVariables.
    m_template = readTemplate(rep);
}

void ReportHost::setVariables(int tipRep, const PrintContext& context) {
    Template& t = m_template;
    // The constants' category heads the values rows that are not hidden, in KOD order.
    t.setVariable(u(texts::CategoryConstants), {}, true);
    Statement st =
        m_db.prepare("select NAME, VALUE from \"values\" where HIDE is null or HIDE=0 order by KOD");
    setNamedVariables(t, st, col::values::NAME, col::values::VALUE);

    qint64 kodSmeta = context.kodSmeta;
    // The same fallback as in openData: from the acts list the estimate comes from the act.
    if (context.place == PrintContext::Place::Acts && context.kodAkt > 0 && kodSmeta <= 0)
        kodSmeta = m_db.scalar("select KodSMETA from akt where KodAKT=?", {context.kodAkt}).toLongLong();

    if (tipRep == KindSmeta || tipRep == KindAkt || tipRep == KindDogovor) {
        setEstimateVariables(context);
        // Additional-cost variables are set only for an estimate that exists; rows with an empty
        // NameInREP are skipped, and each amount is set as formatted text.
        if (m_db.scalar("select count(*) from smeta where KodSMETA=?", {kodSmeta}).toLongLong() > 0) {
            t.setVariable(u(texts::CategoryAdditional), {}, true);
            Statement dr =
                m_db.prepare("select NameInREP, Pay from doprash where KodSMETA=? order by SortNom, NameDR");
            dr.bind(1, kodSmeta);
            const int nameInRep = dr.column(col::doprash::NameInREP), pay = dr.column(col::doprash::Pay);
            while (dr.next())
                if (!dr.text(nameInRep).isEmpty())
                    t.setVariable(dr.text(nameInRep), formatNumber("0.00;;0", dr.money(pay).toLongDouble()),
                                  true);
        }
    }
    // In act reports the act variables are set after the estimate ones, so the name both tables
    // share is set again, pointing at the act's lines.
    if (tipRep == KindAkt) setActVariables(context.kodAkt);
    if (tipRep == KindSmeta || tipRep == KindDogovor) setContractVariables(kodSmeta);
}

void ReportHost::setEstimateVariables(const PrintContext&) {
    Template& t = m_template;
    // The estimate row openData located; the contractor branch reads it.
    DataSet* smeta = m_data.find("qrSmetaTabl");
    t.setVariable(u(texts::CategoryEstimate), {}, true);
    for (const auto& v : estimateVariables) {
        const QString name = u(v[0]);
        // A field gives an expression that is evaluated while printing; the other branches fix a
        // text now.
        if (v[1]) {
            t.setVariable(name, fieldExpression(v[1]), false);
        } else if (name == u(texts::Contractor)) {
            Value full;
            smeta->value("FullNameKONTR", &full);
            t.setVariable(name,
                          fieldExpression(full.toText().trimmed().isEmpty() ? "NameKontr" : "FullNameKontr"),
                          false);
        } else if (name == u(texts::RecalcKind)) {
            // Stored as the word itself: it prints as a word instead of being read as a name.
            const int tip = smeta->raw(smeta->current(), "TipPerescheta").toInt();
            // TipPerescheta 1 gives Increase, 2 gives Decrease, and any other value an empty text.
            t.setVariable(name,
                          tip == 1   ? u(texts::Increase)
                          : tip == 2 ? u(texts::Decrease)
                                     : QString(),
                          true);
        } else {
            // The kind of the current line's catalogue item; nothing (not a lone apostrophe) when unknown.
            QString kind;
            // This last branch serves the only other table name without a field.
            DataSet* lines = m_data.find("qrSmetRab");
            if (lines->rowCount() > 0) {
                // The lines carry their item's kind over every item, archived ones included; the
                // price-list dataset holds only the items on sale.
                kind = lines->raw(lines->current(), "NameVR").toString();
                const qint64 kodRab = lines->raw(lines->current(), "KodRAB").toLongLong();
                DataSet* rab = m_data.find("qrRab");
                // As a side effect, qrRab and then qrVRab are moved to the line's item and its
                // kind when qrRab holds that item.
                if (rab->locate("KodRAB", kodRab))
                    m_data.find("qrVRab")->locate("KodVR", rab->raw(rab->current(), "KodVR"));
            }
            t.setVariable(name, kind, true);
        }
    }
}

void ReportHost::setActVariables(qint64 kodAkt) {
    Template& t = m_template;
    t.setVariable(u(texts::CategoryAct), {}, true);
    for (const auto& v : actVariables) {
        if (v[1])
            t.setVariable(u(v[0]), fieldExpression(v[1]), false);
        else
            t.setVariable(u(v[0]), QString(), true);
    }
    // Without an act the figures are there all the same, empty and zero, so a template never faults.
    const ActStatement s = actStatement(m_db, kodAkt).value_or(ActStatement{});
    for (const ActStatementVariable& v : actStatementVariables) {
        const QString name = u(v.name);
        switch (v.figure) {
        case ActFigure::Investor:
            t.setVariable(name, s.investor, true);
            break;
        case ActFigure::PeriodFrom:
        case ActFigure::PeriodTo: {
            const QDate d = v.figure == ActFigure::PeriodFrom ? s.periodFrom : s.periodTo;
            // The period bounds print as day.month.year; an invalid date leaves the variable
            // empty.
            t.setVariable(name, d.isValid() ? d.toString("dd.MM.yyyy") : QString(), true);
            break;
        }
        case ActFigure::Amount:
            // A number, not a text: templates format it and compute with it.
            t.setVariable(name, ((s.*v.amounts).*v.amount).toPlainString(), false);
            break;
        }
    }
}

void ReportHost::setContractVariables(qint64 kodSmeta) {
    Template& t = m_template;
    t.setVariable(u(texts::CategoryContract), {}, true);
    // The contract variables are the estimate's characteristics in SortNom order; one with no name
    // in pokaz is skipped by setNamedVariables.
    Statement st =
        m_db.prepare("select P.NamePOK, SP.ValuePOK from smetpok SP left join pokaz P on P.KodPOK=SP.KodPOK "
                     "where SP.KodSMETA=? order by SP.SortNom");
    st.bind(1, kodSmeta);
    setNamedVariables(t, st, col::pokaz::NamePOK, col::smetpok::ValuePOK);
}

void ReportHost::fillScheduleCharts() {
    const DataSet* stages = m_data.find("qrGrafRabTabl");
    // Without the schedule dataset the template's objects are left as they are.
    if (!stages) return;
    QImage chart;
    for (Band& band : m_template.bands)
        for (ReportObject& o : band.objects) {
            if (o.kind != ObjectKind::Image || o.name != QLatin1String(scheduleChartObject)) continue;
            // The chart is drawn once, at the first matching object, and then reused; with no
            // stages the method returns and no object gets a picture.
            if (chart.isNull()) {
                std::vector<GanttStage> list;
                for (int r = 0; r < stages->rowCount(); ++r)
                    list.push_back({stages->raw(r, "DtNachRab").toDate(),
                                    stages->raw(r, "DtOkonchRab").toDate(),
                                    stages->raw(r, "IspolnitRabot").toString()});
                if (list.empty()) return;
                chart = renderGanttImage(list, QDate::currentDate());
            }
            // Each matching object gets its own PNG encoding of the chart.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            chart.save(&buffer, "PNG");
            o.image = png;
            // The picture at its own size in mm, narrowed to the object's width; the band grows with it.
            const double mmPerDot = 1000.0 / chart.dotsPerMeterX();
            // A long schedule is drawn smaller so that it still fits on one page.
            constexpr double maxHeight = 150;
            // Example: at 3780 dots per metre a dot is about 0.265 mm; a 1000 by 800 chart in an
            // object 180 mm wide gives min(180, 264.6, 187.5) = 180 mm wide and 144 mm high. The
            // third bound keeps the height at 150 mm or less.
            const double w =
                std::min({o.w, chart.width() * mmPerDot, maxHeight * chart.width() / chart.height()});
            o.h = w * chart.height() / chart.width();
            o.w = w;
            // The band only grows, enough to hold the picture's bottom edge.
            band.height = std::max(band.height, o.y + o.h);
        }
}

PreparedReport ReportHost::prepare() {
    // The charts go into the template before preparing, so the pages get their final sizes; the
    // host itself answers the engine's callbacks.
    fillScheduleCharts();
    return prepareReport(m_template, m_data, this);
}

bool ReportHost::getValue(const QString& rawName, Value* out) {
    // Only names that start with "!" are constants; any other returns false, so the engine reports
    // it as unknown.
    const QString name = rawName.trimmed();
    if (!name.startsWith('!')) return false;
    // A name longer than its column is looked up as it was stored; the description keeps more of it.
    const TableDef* values = schemaTable("values");
    const QString constName = name.mid(1).left(values->column("NAME")->width);
    // A blank name after the "!" also counts as unknown.
    if (constName.trimmed().isEmpty()) return false;
    // The lookup ignores case and, when several rows match, takes the one with the lowest KOD.
    const QVariant value = m_db.scalar(
        "select VALUE from \"values\" where lower(NAME)=lower(?) order by KOD limit 1", {constName});
    if (value.isValid()) {
        *out = Value::text(value.toString());
        return true;
    }
    *out = Value::text(QString());
    // Printed from a read-only copy (a CD) or a damaged database, which is never written, the
    // constant stays missing and prints empty; the document is printed all the same.
    if (m_db.isReadOnly() ||
        m_db.scalar("select count(*) from \"values\" where lower(NAME)=lower(?)", {constName}).toLongLong() >
            0)
        return true;
    // A missing constant is added once, its longer text kept in DISKR and TIP set to 1; if the
    // insert fails on a damaged database the call still answers with empty text, and any other
    // Error propagates.
    try {
        insertRow(
            m_db, "values",
            {{"NAME", constName}, {"DISKR", name.mid(1).left(values->column("DISKR")->width)}, {"TIP", 1}});
    } catch (const Error& e) {
        if (e.category() != ErrorCategory::Damaged) throw;
    }
    return true;
}

bool ReportHost::userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) {
    // Only these three names belong to the host; any other returns false so the engine can report
    // an unknown function.
    const bool known = upperName == "MONEYTOSTR" || upperName == "DAYOFWEEK" || upperName == "DAYOFWEEKSTR";
    if (!known) return false;
    // Each of them reads only its first argument, and any more are ignored.
    if (args.empty()) throw EvalError{u(texts::NoArgument).arg(upperName)};
    if (upperName == "MONEYTOSTR") {
        bool ok = false;
        // The first argument must read as a number, or an EvalError quotes its text; MoneyToStr
        // gets it as Money.
        const long double amount = args[0].toNumber(&ok);
        if (!ok) throw EvalError{u(texts::NotAnAmount).arg(args[0].toText())};
        try {
            *out = Value::text(MoneyToStr(Money::fromReal(amount), true, false));
        } catch (const Error& e) {
            // An amount beyond the money range is a fault of this placeholder, not of the print.
            throw EvalError{e.text()};
        }
        return true;
    }
    // The day functions take the argument's date part; an argument that gives no valid date is an
    // EvalError.
    const QDate date = args[0].toDateTime().date();
    if (!date.isValid()) throw EvalError{u(texts::NotADate).arg(upperName, args[0].toText())};
    // DAYOFWEEK returns QDate's 1 for Monday up to 7 for Sunday; DAYOFWEEKSTR uses that number
    // minus one as its WeekDays index.
    if (upperName == "DAYOFWEEK") {
        *out = Value::number(date.dayOfWeek());
        return true;
    }
    *out = Value::text(u(texts::WeekDays[date.dayOfWeek() - 1]));
    return true;
}

QByteArray templateOf(const QVariantMap& entry) {
    const QByteArray rep = entry.value("Rep").toByteArray();
    // A stored template that is not just whitespace is used as it is.
    if (!rep.trimmed().isEmpty()) return rep;
    // An entry without a stored template prints from its template file: a file of that name on
    // disk, or one of the templates built into the program.
    const QString fileName = entry.value("FileNameREP").toString().trimmed();
    // An entry with neither a stored template nor a file name returns its blank stored value.
    if (fileName.isEmpty()) return rep;
    QFile file(fileName);
    // Only an absolute path that opens is read from disk; a relative path or a file that cannot be
    // opened goes to the built-in templates by its file name alone, so "reports/act.rep" looks up
    // "act.rep".
    if (QFileInfo(fileName).isAbsolute() && file.open(QIODevice::ReadOnly)) return file.readAll();
    try {
        return defaultTemplate(QFileInfo(fileName).fileName());
    } catch (const Error&) {
        return rep;
    }
}

std::optional<PrintJob> ItemClick(Database& db, Prompts& prompts, qint64 key, const PrintContext& context) {
    // Key -1 is the menu's contract entry; the real key is the contract report the estimate names.
    if (key == -1) {
        key = db.scalar("select DogovorKodREP from smeta where KodSMETA=?", {context.kodSmeta}).toLongLong();
        if (key <= 0) {
            prompts.warning(u(texts::NoContractTemplate));
            return std::nullopt;
        }
    }
    // An empty row is taken as a report that does not exist.
    const QVariantMap entry = readRow(db, "reports", key);
    if (entry.isEmpty()) {
        prompts.message(MessageKind::Information,
                        u(texts::ReportWithKey) + QString::number(key) + u(texts::NotFoundTail), Buttons::Ok);
        return std::nullopt;
    }
    PrintJob job;
    job.host = std::make_unique<ReportHost>(db);
    job.kodRep = key;
    job.tipRep = entry.value("TipREP").toInt();
    job.name = entry.value("NameREP").toString();
    // A copies count that is missing or below 1 prints one copy.
    job.copies = std::max(1, entry.value("CopiesREP").toInt());
    // The template is loaded before openData and setVariables, because loading replaces the
    // template the variables are written into; a failure shows the Error's text and gives no job.
    try {
        job.host->loadTemplate(templateOf(entry));
    } catch (const Error& e) {
        prompts.error(e.text());
        return std::nullopt;
    }
    job.host->openData(context);
    job.host->setVariables(job.tipRep, context);
    job.action = choosePrintAction(entry.value("Test"), entry.value("PrintNow"));
    return job;
}

} // namespace zarbin::printing

namespace zarbin::printing {

namespace {

// The report's name, the number of the document it prints (the act's, the contract's, the
// estimate's) and the firm, for the properties of the files it is saved to.
DocumentInfo documentInfo(Database& db, const PrintJob& job, const PrintContext& context) {
    // The number depends on the report kind: the act's number, the contract number kept on the
    // estimate, or the estimate's own number for KindSmeta and KindGrafik. Any other kind leaves
    // it empty, so title() gives the name alone.
    DocumentInfo info;
    info.name = job.name;
    info.company = GetConst(db, ConstName::OrgName).trimmed();
    if (job.tipRep == KindAkt)
        info.number = db.scalar("select Nomer from akt where KodAKT=?", {context.kodAkt}).toString();
    else if (job.tipRep == KindDogovor)
        info.number =
            db.scalar("select DogPodrNomer from smeta where KodSMETA=?", {context.kodSmeta}).toString();
    else if (job.tipRep == KindSmeta || job.tipRep == KindGrafik)
        info.number = db.scalar("select Nomer from smeta where KodSMETA=?", {context.kodSmeta}).toString();
    return info;
}

} // namespace

std::optional<PreparedPrint> preparePrint(Database& db, Prompts& prompts, qint64 key,
                                          const PrintContext& context) {
    // All the reads, and any constant getValue adds, share this transaction; it is committed only
    // after a report is prepared, and an early return skips the commit.
    Transaction snapshot(db);
    std::optional<PrintJob> job = ItemClick(db, prompts, key, context);
    if (!job) return std::nullopt;
    PreparedReport report = job->host->prepare();
    report.info = documentInfo(db, *job, context);
    snapshot.commit();
    return PreparedPrint{std::move(*job), std::move(report)};
}

bool yieldsNothing(const PreparedReport& report) {
    // This is also true for a report with no pages, since all_of holds on an empty range.
    return std::all_of(report.pages.begin(), report.pages.end(),
                       [](const Page& p) { return p.items.empty(); });
}

} // namespace zarbin::printing

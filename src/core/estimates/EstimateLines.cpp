/*
 * Reads an estimate's lines for the editor's grid and changes them: it finds a line to add an item
 * to, places new quantities, moves a line and merges repeated lines. Every query takes the
 * estimate's own lines together with the provisional ones (KodSMETA 0 or NULL), so lines added
 * since the editor opened are read, matched and merged like stored ones. readEstimateLines runs
 * one ordered query, and groupLines then regroups the rows by their display captions. AppendSelRab
 * and lineForItem use findLineInSection to choose between raising an existing line and starting a
 * new one through EstimateSession.
 */
#include "core/estimates/EstimateLines.h"

#include "core/base/LocaleNumbers.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateSession.h"
#include "core/estimates/EstimateTexts.h"
#include "core/estimates/RowValues.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zarbin {

namespace {

// The estimate's own lines and the provisional ones added since the editor opened.
constexpr char OwnOrProvisional[] = "(KodSMETA=? or KodSMETA=0 or KodSMETA is NULL)";

QString linesQuery(LinesViewMode mode) {
    QString sql = "select D.NomerRAZD, D.NameRAZD, W.NameRAB, E.NameEI, R.KodSR, R.KodSMETA, R.KodRAB, "
                  "R.KodEI, R.KodRAZD, R.SortNom, R.\"Count\", R.PayInPrice, R.Pay, R.BPay, R.ValueNDS, "
                  "R.NDS, R.ReCalc, R.RuchEdit, T.NameTR, T.Color "
                  "from smetrab R "
                  "left join razd D on D.KodRAZD=R.KodRAZD "
                  "left join rab W on W.KodRAB=R.KodRAB "
                  "left join trab T on T.KodTR=W.TipRAB "
                  "left join edizm E on E.KodEI=R.KodEI "
                  "where R.KodSMETA=? or R.KodSMETA=0 or R.KodSMETA is NULL ";
    // Only the ORDER BY differs between modes; KodSR closes every order, so lines with equal
    // SortNom always come out in a fixed order.
    switch (mode) {
    case LinesViewMode::Plain:
        return sql + "order by R.SortNom, R.KodSR";
    case LinesViewMode::BySection:
        return sql + "order by D.NomerRAZD, R.SortNom, R.KodSR";
    case LinesViewMode::BySectionAndWorkType:
        return sql + "order by D.NomerRAZD, T.SortNom, R.SortNom, R.KodSR";
    }
    return sql;
}

// Sections in the order the query met them; work types in descending order of their names.
void groupLines(EstimateLinesList& list, LinesViewMode mode) {
    // In the plain list every row keeps group -1, and the query's order stands.
    if (mode == LinesViewMode::Plain) return;
    // Sections are keyed by their caption, not by KodRAZD, so lines of different sections with the
    // same caption share one group; this includes every line without a named section. Example:
    // captions met in the order A, none, B, none give groups 0, 1, 2, 1.
    QHash<QString, int> sections;
    for (EstimateLineRow& r : list.rows) {
        auto it = sections.find(r.nameRazdTabl);
        if (it == sections.end()) {
            it = sections.insert(r.nameRazdTabl, int(list.sectionCaptions.size()));
            list.sectionCaptions.push_back(r.nameRazdTabl);
        }
        r.sectionGroup = *it;
    }
    // Only this mode sets typeGroup; in BySection it stays -1 for every row, so the sort below
    // compares sections alone.
    if (mode == LinesViewMode::BySectionAndWorkType) {
        QStringList types;
        for (const EstimateLineRow& r : list.rows)
            if (!types.contains(r.nameTRTabl)) types.push_back(r.nameTRTabl);
        // localeAwareCompare(a, b) > 0 orders the names descending; inside each section this
        // overrides the trab.SortNom order from the query.
        std::sort(types.begin(), types.end(),
                  [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) > 0; });
        QHash<QString, int> typeIndex;
        for (int i = 0; i < types.size(); ++i)
            typeIndex.insert(types[i], i);
        for (EstimateLineRow& r : list.rows)
            r.typeGroup = typeIndex.value(r.nameTRTabl);
        list.typeCaptions = types;
    }
    // stable_sort gathers each group while keeping the query's order inside it; with the example
    // above, the rows come out as A, none, none, B.
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const EstimateLineRow& a, const EstimateLineRow& b) {
                         return std::tie(a.sectionGroup, a.typeGroup) < std::tie(b.sectionGroup, b.typeGroup);
                     });
}

} // namespace

LinesViewMode linesViewModeOf(qint64 stored) {
    if (stored == 2) return LinesViewMode::BySection;
    if (stored == 3) return LinesViewMode::BySectionAndWorkType;
    return LinesViewMode::Plain;
}

QString sectionCaption(qint64 nomerRazd, const QString& nameRazd) {
    if (nameRazd.trimmed().isEmpty()) return u(EstimateText::NoSection);
    // The number is right-aligned in three characters: 3 gives "  3. " and 12 gives " 12. ".
    return (QStringLiteral("   ") + QString::number(nomerRazd)).right(3) + QStringLiteral(". ") + nameRazd;
}

QString workTypeCaption(const QString& nameTR) {
    QString caption = nameTR;
    // Only the ASCII letters a-z change; Cyrillic letters keep their case.
    for (QChar& c : caption)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return caption;
}

QString vatRateText(double valueNDS) {
    // This is an exact comparison, so any non-zero rate, however small, is shown as a number.
    if (valueNDS == 0) return u(EstimateText::WithoutVat);
    return numberToLocaleText(valueNDS) + QLatin1Char('%');
}

EstimateLinesList readEstimateLines(Database& db, qint64 kodSmeta, LinesViewMode mode) {
    EstimateLinesList list;
    Statement st = db.prepare(linesQuery(mode));
    st.bind(1, kodSmeta);
    // Column positions are looked up by name once, before the loop, rather than for each row.
    const int cNomerRazd = st.column("NomerRAZD"), cNameRazd = st.column("NameRAZD"),
              cNameRab = st.column("NameRAB"), cNameEI = st.column("NameEI"), cKodSR = st.column("KodSR"),
              cKodSmeta = st.column("KodSMETA"), cKodRab = st.column("KodRAB"), cKodEI = st.column("KodEI"),
              cKodRazd = st.column("KodRAZD"), cSortNom = st.column("SortNom"), cCount = st.column("Count"),
              cPayInPrice = st.column("PayInPrice"), cPay = st.column("Pay"), cBPay = st.column("BPay"),
              cValueNDS = st.column("ValueNDS"), cNds = st.column("NDS"), cReCalc = st.column("ReCalc"),
              cRuchEdit = st.column("RuchEdit"), cNameTR = st.column("NameTR"), cColor = st.column("Color");
    while (st.next()) {
        EstimateLineRow r;
        r.kodSR = st.integer(cKodSR);
        r.kodSmeta = st.integer(cKodSmeta);
        r.kodRab = st.integer(cKodRab);
        r.kodEI = st.integer(cKodEI);
        r.kodRazd = st.integer(cKodRazd);
        r.sortNom = st.integer(cSortNom);
        r.count = st.real(cCount);
        r.payInPrice = st.money(cPayInPrice);
        r.pay = st.money(cPay);
        r.bPay = st.money(cBPay);
        r.valueNDS = st.real(cValueNDS);
        r.nds = st.real(cNds);
        r.reCalc = st.boolean(cReCalc);
        r.ruchEdit = st.boolean(cRuchEdit);
        r.nameRab = st.text(cNameRab);
        r.nameEI = st.text(cNameEI);
        r.color = st.integer(cColor);
        // The display texts are built per row here so that groupLines can group by the same
        // captions the grid shows.
        r.nameRazdTabl = sectionCaption(st.integer(cNomerRazd), st.text(cNameRazd));
        r.nameTRTabl = workTypeCaption(st.text(cNameTR));
        r.stValueNDS = vatRateText(r.valueNDS);
        list.rows.push_back(std::move(r));
    }
    groupLines(list, mode);
    return list;
}

qint64 findLineInSection(Database& db, qint64 kodSmeta, qint64 kodRazd, qint64 kodRab,
                         std::optional<qint64> kodEI) {
    // coalesce maps a NULL section or unit to 0, so a kodRazd of 0 finds lines without a section;
    // min(KodSR) picks the earliest line.
    QString sql = QStringLiteral("select min(KodSR) from smetrab where ") + OwnOrProvisional +
                  " and coalesce(KodRAZD,0)=? and KodRAB=?";
    QVariantList params{kodSmeta, kodRazd, kodRab};
    // Without kodEI any unit matches, which is what lineForItem needs; AppendSelRab passes the
    // item's main unit.
    if (kodEI) {
        sql += " and coalesce(KodEI,0)=?";
        params.push_back(*kodEI);
    }
    return db.scalar(sql, params).toLongLong();
}

qint64 nextLineSortNom(Database& db, qint64 kodSmeta) {
    return nextPosition(db, OrderedList::estimateLines(kodSmeta));
}

QVariantMap lineForItem(EstimateSession& session, qint64 kodRab, qint64 kodRazd, bool sumRepeats) {
    Database& db = session.database();
    // With sumRepeats off, existing is 0 and a new line is always offered.
    const qint64 existing = sumRepeats ? findLineInSection(db, session.kodSmeta(), kodRazd, kodRab) : 0;
    if (existing <= 0) return session.newLine(kodRab, kodRazd);
    QVariantMap line = readRow(db, "smetrab", existing);
    // Only the map is raised; qrSmetRabCountChange then recomputes Pay from PayInPrice for the new
    // quantity. Example: PayInPrice 150 with Count going from 2 to 3 gives Pay 450.
    line["Count"] = realOf(line, "Count") + 1;
    session.qrSmetRabCountChange(line);
    return line;
}

qint64 AppendSelRab(EstimateSession& session, qint64 kodRab, double count, qint64 kodRazd, bool sumRepeats) {
    Database& db = session.database();
    const QVariantMap item = readRow(db, "rab", kodRab);
    // An unknown item returns 0 before any transaction is opened.
    if (item.isEmpty()) return 0;
    Transaction tx(db);
    // Only a line in the item's main unit (rab.KodEI) takes the quantity; if the section holds the
    // item only in another unit, a new line is made.
    const qint64 existing =
        sumRepeats ? findLineInSection(db, session.kodSmeta(), kodRazd, kodRab, intOf(item, "KodEI")) : 0;
    QVariantMap line;
    if (existing > 0) {
        line = readRow(db, "smetrab", existing);
        line["Count"] = realOf(line, "Count") + count;
    } else {
        line = session.newLine(kodRab, kodRazd);
        line["Count"] = count;
    }
    session.qrSmetRabCountChange(line);
    // postLine updates the matched line by its KodSR, or inserts the new line as provisional with
    // KodSMETA 0; either way it returns the key.
    const qint64 key = session.postLine(line);
    tx.commit();
    return key;
}

bool moveLine(Database& db, qint64 kodSmeta, const std::vector<EstimateLineRow>& shown, qint64 kodSR,
              MoveDirection direction) {
    // The order comes from the grid's rows, not from SortNom, so in a grouped mode a move
    // exchanges places with the neighbour as displayed.
    std::vector<qint64> order;
    order.reserve(shown.size());
    for (const EstimateLineRow& r : shown)
        order.push_back(r.kodSR);
    Transaction tx(db);
    // On false the function returns before commit, so the transaction ends uncommitted.
    if (!moveRow(db, OrderedList::estimateLines(kodSmeta), order, kodSR, direction)) return false;
    tx.commit();
    return true;
}

bool sumRepeatedLines(Database& db, Prompts& prompts, qint64 kodSmeta) {
    struct Line {
        qint64 kodSR;
        double count;
        Money pay;
        Money bPay;
    };
    using GroupKey = std::tuple<qint64, qint64, qint64>; // section, item, unit
    // Lines are grouped by (section, item, unit) after coalescing NULL to 0.
    std::map<GroupKey, std::vector<Line>> groups;

    Transaction tx(db);
    {
        // The rows are ordered by KodSR, so each group's first line is its earliest one, and that
        // line keeps the totals.
        Statement st = db.prepare(QStringLiteral("select KodSR, coalesce(KodRAZD,0) Razd, coalesce(KodRAB,0) "
                                                 "Rab, coalesce(KodEI,0) Ei, \"Count\", Pay, BPay "
                                                 "from smetrab where ") +
                                  OwnOrProvisional + " order by KodSR");
        st.bind(1, kodSmeta);
        while (st.next())
            groups[{st.integer(1), st.integer(2), st.integer(3)}].push_back(
                {st.integer(0), st.real(4), st.money(5), st.money(6)});
    }
    // A group of a single line has nothing to merge.
    std::erase_if(groups, [](const auto& g) { return g.second.size() < 2; });
    if (groups.empty()) {
        prompts.information(u(EstimateText::NoRepeats));
        // Nothing has been written yet, so returning without a commit loses nothing.
        return false;
    }

    // Acts copied the price and quantity of the lines drawn against them: those lines stay.
    std::set<qint64> withActs;
    {
        Statement st = db.prepare(QStringLiteral("select distinct A.KodSR from aktrab A "
                                                 "join smetrab S on S.KodSR=A.KodSR where ") +
                                  QString(OwnOrProvisional).replace("KodSMETA", "S.KodSMETA"));
        st.bind(1, kodSmeta);
        while (st.next())
            withActs.insert(st.integer(0));
    }

    std::map<qint64, qint64> mergedInto; // removed line -> the line that took it
    for (const auto& [key, lines] : groups) {
        Line kept = lines.front();
        for (size_t i = 1; i < lines.size(); ++i) {
            if (withActs.count(lines[i].kodSR)) continue;
            kept.count += lines[i].count;
            kept.pay += lines[i].pay;
            kept.bPay += lines[i].bPay;
            mergedInto[lines[i].kodSR] = kept.kodSR;
        }
        // The update runs for every remaining group, including one where each later line had acts
        // and the kept values stay the same.
        db.exec("update smetrab set \"Count\"=?, Pay=?, BPay=? where KodSR=?",
                {kept.count, kept.pay.toDouble(), kept.bPay.toDouble(), kept.kodSR});
    }

    // A removed line's place in the base sets of additional calculations goes to the line that took
    // its quantity, so the base does not lose it.
    struct Member {
        qint64 kodSrindr;
        qint64 kodDR;
        qint64 kodRef;
    };
    std::vector<Member> members;
    {
        // Only base sets of additional calculations of types 5 and 6 are read; these are the same
        // types that deleteLine cleans in EstimateSession.
        Statement st = db.prepare(QStringLiteral("select KodSRINDR, KodDR, KodRef from srindr where KodDR in "
                                                 "(select KodDR from doprash where TipDR in (5,6) and ") +
                                  OwnOrProvisional + ")");
        st.bind(1, kodSmeta);
        while (st.next())
            members.push_back({st.integer(0), st.integer(1), st.integer(2)});
    }
    // inSet starts with the (calculation, line) pairs that survive, so a redirect can tell whether
    // the kept line is already in the same base set.
    std::set<std::pair<qint64, qint64>> inSet;
    for (const Member& m : members)
        if (!mergedInto.count(m.kodRef)) inSet.insert({m.kodDR, m.kodRef});
    for (const Member& m : members) {
        const auto it = mergedInto.find(m.kodRef);
        if (it == mergedInto.end()) continue;
        // The member is repointed when the kept line was not yet in that set; otherwise it would
        // be a duplicate, so it is deleted. Example: a set holding 10 and 14 loses its row for 14,
        // while a set holding only 14 has that row pointed at 10.
        if (inSet.insert({m.kodDR, it->second}).second)
            db.exec("update srindr set KodRef=? where KodSRINDR=?", {it->second, m.kodSrindr});
        else
            db.exec("delete from srindr where KodSRINDR=?", {m.kodSrindr});
    }

    // Lines are deleted only after every base-set reference to them has been moved or removed.
    for (const auto& [removed, kept] : mergedInto)
        db.exec("delete from smetrab where KodSR=?", {removed});
    tx.commit();
    // The message comes after the commit, so it is shown only when the merge was stored.
    prompts.information(u(EstimateText::RepeatsSummed));
    return true;
}

} // namespace zarbin

/*
 * Backs the additional-calculation list and its dialog: the kind tests, the texts of the list's
 * columns, the DopRaschEdit state and the list commands that delete and move rows. DopRaschEdit
 * holds the doprash row in memory until save, but srindr base rows are written as soon as a box is
 * checked, under the calculation's key or under 0 while it is unsaved. save gives those 0 rows the
 * new key and cancel deletes them. open must come first, since the constructor is private.
 */
#include "core/estimates/AdditionalCalculations.h"
#include "core/base/Text.h"
#include "core/estimates/EstimateTexts.h"

#include "core/base/LocaleNumbers.h"
#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/estimates/RowValues.h"

#include <QHash>
#include <QSet>

namespace zarbin {

namespace {

// SpRasch indexes SpRaschTexts by kind minus one for kinds 1 to 10, and names() gives kind k at
// index k−1, so each table must hold exactly ten entries.
static_assert(std::size(EstimateText::DopRaschKindNames) == 10 && std::size(EstimateText::SpRaschTexts) == 10,
              "one text for each of the ten kinds");

// Each text is turned into a QString through u in table order, so a list index is the kind's key
// minus one, or the operator's key itself (0 to 4).
template <size_t N> QStringList textList(const char* const (&list)[N]) {
    QStringList result;
    for (const char* text : list)
        result.append(u(text));
    return result;
}

} // namespace

namespace DopRaschKind {

QStringList names() {
    return textList(EstimateText::DopRaschKindNames);
}

QStringList operatorNames() {
    return textList(EstimateText::DopRaschOperatorNames);
}

// Only the odd kinds 1 to 9 apply Procent to their base; 0, negatives and anything above 10 are
// none.
bool isPercentage(int tipDR) {
    return tipDR >= 1 && tipDR <= 9 && tipDR % 2 == 1;
}
bool hasBaseSet(int tipDR) {
    return tipDR == 3 || tipDR == 4 || tipDR == 5 || tipDR == 6 || tipDR == 9 || tipDR == 10;
}
bool hasKindOfWorks(int tipDR) {
    return tipDR == 7 || tipDR == 8;
}
bool hasFollowUp(int tipDR) {
    return tipDR >= 1 && tipDR <= 10 && tipDR != 2;
}

} // namespace DopRaschKind

namespace DopRaschText {

QString emptyDescription() {
    return u(EstimateText::EmptyDescription);
}

QString saveChangesQuestion() {
    return u(EstimateText::SaveChangesQuestion);
}

QString deleteQuestion(const QString& nameDR) {
    return u(EstimateText::DeleteAdditionalQuestion).arg(nameDR);
}

} // namespace DopRaschText

QString SpRasch(const QVariantMap& doprash) {
    // An unknown kind gives an empty text, and so no operator either.
    const int tip = int(intOf(doprash, "TipDR"));
    if (tip < 1 || tip > 10) return {};
    QString text = u(EstimateText::SpRaschTexts[tip - 1]);
    // Percentage kinds put the number, written by numberToLocaleText, before the kind's text, so
    // kind 3 with Procent 5 starts with the locale text of 5.
    if (DopRaschKind::isPercentage(tip)) text.prepend(numberToLocaleText(realOf(doprash, "Procent")));
    // Kind 2 is a typed amount: no follow-up step applies to it, so none is shown.
    static const char* const operators[] = {"", " + ", " - ", " * ", " / "};
    const int oper = int(intOf(doprash, "KodOper"));
    // Operator keys outside 1 to 4 and a blank kind text add nothing; KodOper 3 with KoefOper 1.2
    // appends " * " and the locale text of 1.2.
    if (DopRaschKind::hasFollowUp(tip) && oper >= 1 && oper <= 4 && !text.trimmed().isEmpty())
        text += u(operators[oper]) + numberToLocaleText(realOf(doprash, "KoefOper"));
    return text;
}

int SumKod(const QVariantMap& doprash) {
    // ShowProcent decides whether the amount counts at all; VichestIzItoga only picks deduction
    // over surcharge, which is why save clears it when ShowProcent is off.
    if (!flagOf(doprash, "ShowProcent")) return 0;
    return flagOf(doprash, "VichestIzItoga") ? 2 : 1;
}

QString normaliseNameInREP(const QString& text) {
    QString s = text.simplified(); // trimmed, every run of blanks made one blank
    // Each pass removes the first blank and upper-cases the first character and the one that
    // followed the blank: "сумма по смете" becomes "СуммаПо смете", then "СуммаПоСмете". A single
    // word has no blank and keeps its case; empty text stays empty.
    for (qsizetype blank = s.indexOf(u' '); blank >= 0; blank = s.indexOf(u' ')) {
        s.remove(blank, 1);
        if (!s.isEmpty()) s[0] = s[0].toUpper();
        // simplified leaves no trailing blank, so this only guards the index.
        if (blank < s.size()) s[blank] = s[blank].toUpper();
    }
    return s;
}

std::optional<DopRaschEdit> DopRaschEdit::open(Database& db, qint64 kodSmeta, int mode, qint64 kodDR) {
    // Any mode other than 0 reads the stored row.
    DopRaschEdit edit(db, kodSmeta);
    if (mode == 0) {
        // A new calculation goes after every one of the estimate, its provisional ones included.
        const qint64 sortNom =
            SQLMax(db, "SortNom", "doprash", {"KodSMETA=? or KodSMETA=0 or KodSMETA is NULL", {kodSmeta}})
                .toLongLong() +
            1;
        // The new row carries KodSMETA 0 and kind 2, so once saved it is one of the provisional
        // rows that loadDopRaschList and the calculation read with the estimate.
        edit.m_row = {{"KodSMETA", 0},
                      {"TipDR", 2},
                      {"Procent", 0.0},
                      {"KodRef", 0},
                      {"VichestIzItoga", false},
                      {"SortNom", sortNom},
                      {"NameDR", QString()},
                      {"NameInREP", QString()},
                      {"Pay", 0.0},
                      {"KodOper", 0},
                      {"KoefOper", 0.0},
                      {"ShowProcent", false}};
        edit.m_isNew = true;
    } else {
        edit.m_row = readRow(db, "doprash", kodDR);
        if (edit.m_row.isEmpty()) return std::nullopt;
        // The key moves to m_kodDR, so the row handed to updateRow and compared by changed() holds
        // only the editable columns.
        edit.m_row.remove("KodDR");
        edit.m_kodDR = kodDR;
        edit.m_isNew = false;
    }
    // m_stored is what changed() compares with and what cancel restores.
    edit.m_stored = edit.m_row;
    return edit;
}

std::vector<BaseCandidate> DopRaschEdit::setKind(int tipDR) {
    // Compared with the kind shown, not the stored one: after 5 -> 3 -> 5 the work types ticked
    // under 3 would otherwise read as line keys, and the other way round.
    if (tipDR != int(intOf(m_row, "TipDR"))) SQLDelete(*m_db, "srindr", {"KodDR=?", {m_kodDR}});
    m_row["TipDR"] = tipDR;
    return baseCandidates();
}

std::vector<BaseCandidate> DopRaschEdit::baseCandidates() {
    const int tip = int(intOf(m_row, "TipDR"));
    QString sql;
    QVariantList params;
    const char* keyColumn = nullptr;
    const char* nameColumn = nullptr;
    // Kinds 3 and 4 list work types, 5 and 6 the estimate's lines (a line whose item is gone gets
    // an empty name through the left join), 9 and 10 the other calculations; other kinds have no
    // base list.
    if (tip == 3 || tip == 4) {
        sql = "select KodTR,NameTR,SortNom from trab order by SortNom";
        keyColumn = col::trab::KodTR;
        nameColumn = col::trab::NameTR;
    } else if (tip == 5 || tip == 6) {
        sql = "select S.KodSR,R.NameRAB,S.KodRAZD,S.SortNom from smetrab S left join rab R on "
              "R.KodRAB=S.KodRAB "
              "where S.KodSMETA=? order by S.KodRAZD,S.SortNom";
        params = {m_kodSmeta};
        keyColumn = col::smetrab::KodSR;
        nameColumn = col::rab::NameRAB;
    } else if (tip == 9 || tip == 10) {
        // Only rows whose KodSMETA is the estimate are offered, not the provisional ones with 0 or
        // empty; while the calculation is new its key 0 excludes nothing.
        sql = "select KodDR,NameDR,SortNom from doprash where KodSMETA=? and KodDR<>? order by SortNom";
        params = {m_kodSmeta, m_kodDR};
        keyColumn = col::doprash::KodDR;
        nameColumn = col::doprash::NameDR;
    } else {
        return {};
    }
    QSet<qint64> members;
    // Members are read under m_kodDR, so a new calculation sees the rows checked under key 0.
    Statement ticked = m_db->prepare("select KodRef from srindr where KodDR=?");
    ticked.bind(1, m_kodDR);
    const int kodRef = ticked.column(col::srindr::KodRef);
    while (ticked.next())
        members.insert(ticked.integer(kodRef));

    std::vector<BaseCandidate> candidates;
    Statement st = m_db->prepare(sql);
    st.bindAll(params);
    // Column positions are looked up once, before the loop.
    const int keyAt = st.column(keyColumn), nameAt = st.column(nameColumn);
    while (st.next()) {
        const qint64 key = st.integer(keyAt);
        candidates.push_back({key, st.text(nameAt), members.contains(key)});
    }
    return candidates;
}

void DopRaschEdit::setBaseMember(qint64 key, bool checked) {
    Transaction tx(*m_db);
    // Deleting before inserting leaves at most one row per key pair from this path, however often
    // a box is toggled.
    SQLDelete(*m_db, "srindr", {"KodDR=? and KodRef=?", {m_kodDR, key}});
    if (checked) SQLInsert(*m_db, "srindr", "KodSMETA,KodDR,KodRef", {m_kodSmeta, m_kodDR, key});
    tx.commit();
}

void DopRaschEdit::normaliseReportName() {
    m_row["NameInREP"] = normaliseNameInREP(m_row.value("NameInREP").toString());
}

bool DopRaschEdit::save(Prompts& prompts) {
    if (m_row.value("NameDR").toString().trimmed().isEmpty()) {
        prompts.warning(DopRaschText::emptyDescription());
        return false;
    }
    // The deduction flag only matters when the amount is counted, as SumKod shows, so it is
    // cleared otherwise.
    if (!flagOf(m_row, "ShowProcent")) m_row["VichestIzItoga"] = false;
    // The dialog hides the follow-up step for a typed amount; a step left over from another kind
    // would otherwise change the amount at every recalculation.
    if (intOf(m_row, "TipDR") == 2) {
        m_row["KodOper"] = 0;
        m_row["KoefOper"] = 0.0;
    }
    Transaction tx(*m_db);
    if (m_isNew)
        m_kodDR = insertRow(*m_db, "doprash", m_row);
    else
        updateRow(*m_db, "doprash", m_kodDR, m_row);
    // Base rows checked while the calculation was new sit under key 0 or none and take the key
    // insertRow just gave; for a stored calculation the statement claims any such rows left over.
    SQLUpdate(*m_db, "srindr", {"KodDR=?", {m_kodDR}}, "KodDR is NULL or KodDR=0");
    tx.commit();
    // Later saves update the row just written instead of inserting another.
    m_isNew = false;
    m_stored = m_row;
    return true;
}

void DopRaschEdit::cancel() {
    m_row = m_stored;
    // Checks of a stored calculation were already written under its own key, so they stay; every
    // row under key 0 or none is removed, whichever dialog wrote it.
    SQLDelete(*m_db, "srindr", "KodDR is NULL or KodDR=0");
}

DopRaschEdit::CloseResult DopRaschEdit::close(Prompts& prompts, bool ok) {
    // A new calculation closed without "Записать" is cancelled without asking; changed() compares
    // only the row, so base-set changes alone never prompt.
    if (!ok && !m_isNew && changed())
        ok = prompts.message(MessageKind::Confirmation, DopRaschText::saveChangesQuestion(),
                             Buttons::YesNo) == Answer::Yes;
    // An empty description makes save refuse, and the dialog stays open.
    if (ok) return save(prompts) ? CloseResult::Saved : CloseResult::StayOpen;
    cancel();
    return CloseResult::Cancelled;
}

std::vector<QVariantMap> loadDopRaschList(Database& db, qint64 kodSmeta) {
    return readRows(db,
                    "select R.* from doprash R where R.KodSMETA=? or R.KodSMETA is NULL or R.KodSMETA=0 "
                    "order by R.SortNom, R.NameDR",
                    {kodSmeta});
}

bool deleteDopRasch(Database& db, Prompts& prompts, qint64 kodDR) {
    const QVariantMap row = readRow(db, "doprash", kodDR);
    // An unknown key returns false without asking.
    if (row.isEmpty()) return false;
    if (!prompts.confirm(DopRaschText::deleteQuestion(row.value("NameDR").toString()))) return false;
    Transaction tx(db);
    SQLDelete(db, "srindr", {"KodDR=?", {kodDR}});
    // Takes the calculation out of the base set of every kind 9 or 10 calculation, whatever its
    // estimate; the three deletes share one transaction.
    SQLDelete(db, "srindr",
              {"KodRef=? and KodDR in (select KodDR from doprash where TipDR in (9,10))", {kodDR}});
    SQLDelete(db, "doprash", {"KodDR=?", {kodDR}});
    tx.commit();
    return true;
}

bool moveDopRasch(Database& db, qint64 kodSmeta, const std::vector<qint64>& shown, qint64 kodDR,
                  MoveDirection direction) {
    const OrderedList list = OrderedList::additionalCalculations(kodSmeta);
    QHash<qint64, QVariant> positions;
    Statement st =
        db.prepare("select KodDR, SortNom from doprash where KodSMETA=? or KodSMETA is NULL or KodSMETA=0");
    st.bind(1, kodSmeta);
    const int cKey = st.column(col::doprash::KodDR), cPos = st.column(col::doprash::SortNom);
    while (st.next())
        positions.insert(st.integer(cKey), st.value(cPos));
    // Rows are told apart only when every shown key has a non-empty SortNom strictly above the
    // previous one; SortNom 1, 2, 2, or a key the query did not return, fails, and the list is
    // renumbered before the move.
    bool distinct = true;
    for (size_t i = 0; i < shown.size() && distinct; ++i) {
        const QVariant position = positions.value(shown[i]);
        distinct = !position.isNull() &&
                   (i == 0 || position.toLongLong() > positions.value(shown[i - 1]).toLongLong());
    }
    Transaction tx(db);
    if (!distinct) renumber(db, list, shown);
    const bool moved = moveRow(db, list, shown, kodDR, direction);
    tx.commit();
    return moved;
}

} // namespace zarbin

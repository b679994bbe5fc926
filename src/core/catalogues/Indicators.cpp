/*
 * Storage side of indicators (pokaz), indicator groups (grpok) and group memberships (pokingr).
 * The load functions run ordered selects into plain row structs. IndicatorCard keeps one
 * indicator's key, name and sort while its card is open and writes it on save, or earlier when the
 * user ticks a group for an indicator not yet written. Deleting an indicator or a group also
 * removes its pokingr rows in the same transaction, and member order lives in SortNom, kept
 * through the OrderedList helpers.
 */
#include "core/catalogues/Indicators.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/NamedRowCommands.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"

#include <QSet>
#include <QStringList>

namespace zarbin {

namespace {

// Binds params in order, looks up both columns by name once, then reads each result row into a
// key/name pair; rows come back in query order, and the result is empty when nothing matches.
std::vector<NamedRow> namedRows(Database& db, const QString& sql, const QVariantList& params,
                                const char* keyColumn, const char* nameColumn) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    const int cKey = st.column(keyColumn), cName = st.column(nameColumn);
    std::vector<NamedRow> rows;
    while (st.next())
        rows.push_back({st.integer(cKey), st.text(cName)});
    return rows;
}

} // namespace

// Ties on name are broken by key, so the order stays the same between loads.
std::vector<NamedRow> loadIndicators(Database& db, int vidPok) {
    return namedRows(db,
                     "select P.KodPOK, P.NamePOK from pokaz P where P.VidPOK=? order by P.NamePOK, P.KodPOK",
                     {vidPok}, col::pokaz::KodPOK, col::pokaz::NamePOK);
}

std::vector<NamedRow> loadIndicatorGroups(Database& db) {
    return namedRows(db, "select G.KodGRPOK, G.NameGRPOK from grpok G order by G.NameGRPOK, G.KodGRPOK", {},
                     col::grpok::KodGRPOK, col::grpok::NameGRPOK);
}

// The left join keeps a membership row even when no pokaz row matches its KodPOK; rows are ordered
// by SortNom, then KodPIG.
std::vector<GroupMemberRow> loadGroupMembers(Database& db, qint64 kodGrpok) {
    Statement st =
        db.prepare("select V.KodPIG, V.KodPOK, P.NamePOK, V.SortNom from pokingr V "
                   "left join pokaz P on P.KodPOK=V.KodPOK where V.KodGRPOK=? order by V.SortNom, V.KodPIG");
    st.bind(1, kodGrpok);
    const int cKey = st.column(col::pokingr::KodPIG), cPok = st.column(col::pokingr::KodPOK),
              cName = st.column(col::pokaz::NamePOK);
    const int cSort = st.column(col::pokingr::SortNom);
    std::vector<GroupMemberRow> rows;
    while (st.next())
        rows.push_back({st.integer(cKey), st.integer(cPok), st.text(cName), st.integer(cSort)});
    return rows;
}

// Mode 1 loads an existing row and returns null when it is missing; any other mode starts a new
// card whose sort is code when positive, so code 2 gives ContractCharacteristic and code 0 gives
// IndicatorOfWorks.
std::unique_ptr<IndicatorCard> IndicatorCard::open(Database& db, int mode, qint64 code) {
    std::unique_ptr<IndicatorCard> card(new IndicatorCard(db));
    if (mode == 1) {
        const QVariantMap row = readRow(db, "pokaz", code);
        if (row.isEmpty()) return nullptr;
        card->m_key = code;
        card->m_name = row.value("NamePOK").toString();
        card->m_vidPok = row.value("VidPOK").toInt();
    } else {
        card->m_vidPok = code > 0 ? int(code) : IndicatorOfWorks;
    }
    return card;
}

QString IndicatorCard::caption() const {
    return u(m_key == 0 ? texts::AddIndicatorCaption : texts::EditIndicatorCaption);
}

// An unwritten indicator (key 0) skips the membership query, so every group comes back unchecked;
// the set also collapses repeated memberships.
std::vector<IndicatorCard::GroupLine> IndicatorCard::groupLines() const {
    QSet<qint64> member;
    if (m_key > 0)
        for (const QVariantMap& row : readRows(m_db, "select KodGRPOK from pokingr where KodPOK=?", {m_key}))
            member.insert(row.value("KodGRPOK").toLongLong());
    std::vector<GroupLine> lines;
    for (const NamedRow& group : loadIndicatorGroups(m_db))
        lines.push_back({group.key, group.name, member.contains(group.key)});
    return lines;
}

// The key returned by the insert is kept, so the next write updates that row instead of inserting
// again.
void IndicatorCard::write() {
    if (m_key == 0)
        m_key = insertRow(m_db, "pokaz", {{"NamePOK", m_name}, {"VidPOK", m_vidPok}});
    else
        updateRow(m_db, "pokaz", m_key, {{"NamePOK", m_name}, {"VidPOK", m_vidPok}});
}

bool IndicatorCard::toggleGroup(Prompts& prompts, qint64 kodGrpok) {
    const bool newIndicator = m_key == 0;
    if (newIndicator) {
        if (!prompts.confirm(u(texts::SaveIndicatorForGroups))) return false;
        if (m_name.trimmed().isEmpty()) {
            prompts.warning(u(texts::EmptyIndicatorName));
            return false;
        }
    }
    // A new indicator and its first membership are written together or not at all.
    try {
        Transaction tx(m_db);
        if (newIndicator) write();
        // A missing membership reads as 0, which adds one; a positive key means the indicator is
        // already a member, so the click removes it.
        const qint64 membership =
            m_db.scalar("select KodPIG from pokingr where KodPOK=? and KodGRPOK=?", {m_key, kodGrpok})
                .toLongLong();
        if (membership > 0)
            deleteRow(m_db, "pokingr", membership);
        else
            addGroupMember(m_db, kodGrpok, m_key);
        tx.commit();
    } catch (...) {
        // The transaction was not committed, so the insert is rolled back; resetting the key keeps
        // the card treating the indicator as new.
        if (newIndicator) m_key = 0;
        throw;
    }
    return true;
}

qint64 IndicatorCard::save() {
    write();
    return m_key;
}

// Only mode 1 deletes. Each use count that is above zero adds a clause to the warning, and any use
// refuses the delete before the user is asked.
bool DeletePok(Database& db, Prompts& prompts, int mode, qint64 code) {
    if (mode != 1) return false;
    const QVariantMap row = readRow(db, "pokaz", code);
    if (row.isEmpty()) return false;
    const QString name = row.value("NamePOK").toString();
    QStringList uses;
    if (const qint64 items = SQLCount(db, "rabpok", {"KodPOK=?", {code}}); items > 0)
        uses << u(texts::IndicatorUsedByItems).arg(items);
    if (const qint64 estimates = SQLCount(db, "smetpok", {"KodPOK=?", {code}}); estimates > 0)
        uses << u(texts::IndicatorUsedByEstimates).arg(estimates);
    if (!uses.isEmpty()) {
        prompts.warning(u(texts::IndicatorInUse).arg(name, uses.join(", ")));
        return false;
    }
    if (!prompts.confirm(u(texts::DeleteIndicatorCardQuestion).arg(name))) return false;
    Transaction tx(db);
    SQLDelete(db, "pokingr", {"KodPOK=?", {code}});
    deleteRow(db, "pokaz", code);
    tx.commit();
    return true;
}

// A cancelled prompt returns 0 and writes nothing.
qint64 addIndicatorGroup(Database& db, Prompts& prompts) {
    const auto name = prompts.input(u(texts::AddGroupCaption), u(texts::NamePrompt), QString());
    if (!name) return 0;
    return insertRow(db, "grpok", {{"NameGRPOK", *name}});
}

bool renameIndicatorGroup(Database& db, Prompts& prompts, qint64 kodGrpok) {
    return renameRowByInput(db, prompts, "grpok", "NameGRPOK", kodGrpok, u(texts::EditGroupCaption));
}

bool deleteIndicatorGroup(Database& db, Prompts& prompts, qint64 kodGrpok) {
    const QVariantMap row = readRow(db, "grpok", kodGrpok);
    if (row.isEmpty()) return false;
    if (!prompts.confirm(u(texts::DeleteGroupQuestion).arg(row.value("NameGRPOK").toString()))) return false;
    Transaction tx(db);
    SQLDelete(db, "pokingr", {"KodGRPOK=?", {kodGrpok}});
    deleteRow(db, "grpok", kodGrpok);
    tx.commit();
    return true;
}

// Only indicators of works (VidPOK=1) are offered, and the subquery excludes those already in this
// group.
SqlText indicatorsOutsideGroupQuery(qint64 kodGrpok) {
    return {"select P.* from pokaz P where P.KodPOK not in (select KodPOK from pokingr G where G.KodGRPOK=?) "
            "and P.VidPOK=1 order by P.NamePOK",
            {kodGrpok}};
}

// SortNom comes from nextPosition for this group's ordered list.
qint64 addGroupMember(Database& db, qint64 kodGrpok, qint64 kodPok) {
    return insertRow(db, "pokingr",
                     {{"KodGRPOK", kodGrpok},
                      {"KodPOK", kodPok},
                      {"SortNom", nextPosition(db, OrderedList::groupIndicators(kodGrpok))}});
}

// A kodPok of 0 or less leaves the membership unchanged.
void replaceGroupMember(Database& db, qint64 kodPig, qint64 kodPok) {
    if (kodPok > 0) updateRow(db, "pokingr", kodPig, {{"KodPOK", kodPok}});
}

bool deleteGroupMember(Database& db, Prompts& prompts, qint64 kodPig) {
    return deleteRowAsked(
        db, prompts, "pokingr", kodPig,
        "select P.NamePOK from pokingr V left join pokaz P on P.KodPOK=V.KodPOK where V.KodPIG=?",
        u(texts::DeleteMemberQuestion));
}

// Passes the member keys in the same order the window shows them (loadGroupMembers' order), so
// moveRow works on displayed positions.
bool moveGroupMember(Database& db, qint64 kodGrpok, qint64 kodPig, MoveDirection direction) {
    std::vector<qint64> shown;
    for (const GroupMemberRow& row : loadGroupMembers(db, kodGrpok))
        shown.push_back(row.key);
    return moveRow(db, OrderedList::groupIndicators(kodGrpok), shown, kodPig, direction);
}

} // namespace zarbin

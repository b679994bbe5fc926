/*
 * Reads and edits an item's indicator values (rows of rabpok), each joined to pokaz for the
 * indicator's name. The list is ordered by SortNom, then KodRPOK. itemIndicatorKeys hands that
 * same order to moveRow. Adding one indicator or a whole group places the new rows after the
 * position nextPosition reports for the item's list. Attaching a group reuses a row the item
 * already has for an indicator, so that path never adds a second row for it.
 */
#include "core/catalogues/ItemIndicators.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/NamedRowCommands.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"

namespace zarbin {

std::vector<ItemIndicatorRow> loadItemIndicators(Database& db, qint64 kodRab) {
    // The left join keeps a value whose indicator row is gone, and KodRPOK breaks SortNom ties, so
    // every load gives the same order.
    Statement st =
        db.prepare("select R.KodRPOK, R.KodPOK, P.NamePOK, R.ValuePOK, R.SortNom from rabpok R "
                   "left join pokaz P on P.KodPOK=R.KodPOK where R.KodRAB=? order by R.SortNom, R.KodRPOK");
    st.bind(1, kodRab);
    const int cKey = st.column(col::rabpok::KodRPOK), cPok = st.column(col::rabpok::KodPOK),
              cName = st.column(col::pokaz::NamePOK);
    const int cValue = st.column(col::rabpok::ValuePOK), cSort = st.column(col::rabpok::SortNom);
    std::vector<ItemIndicatorRow> rows;
    while (st.next())
        rows.push_back(
            {st.integer(cKey), st.integer(cPok), st.text(cName), st.text(cValue), st.integer(cSort)});
    return rows;
}

std::vector<qint64> itemIndicatorKeys(Database& db, qint64 kodRab) {
    std::vector<qint64> keys;
    // The keys in display order, which moveRow takes as the list the moved row steps through.
    for (const ItemIndicatorRow& row : loadItemIndicators(db, kodRab))
        keys.push_back(row.key);
    return keys;
}

SqlText unusedIndicatorsQuery(qint64 kodRab) {
    // The one parameter fills the subquery's "?", so indicators the item already has drop out;
    // only rows with VidPOK 1 are offered.
    return {"select P.* from pokaz P where P.KodPOK not in (select KodPOK from rabpok R where R.KodRAB=?) "
            "and P.VidPOK=1 order by P.NamePOK",
            {kodRab}};
}

SqlText indicatorGroupsQuery() {
    return {"select G.* from grpok G order by G.NameGRPOK"};
}

qint64 addItemIndicator(Database& db, qint64 kodRab, qint64 kodPok) {
    return insertRow(db, "rabpok",
                     {{"KodRAB", kodRab},
                      {"KodPOK", kodPok},
                      {"SortNom", nextPosition(db, OrderedList::workIndicators(kodRab))}});
}

qint64 attachIndicatorGroup(Database& db, qint64 kodRab, qint64 kodGrpok) {
    // One below the next free position, so a member with group SortNom 1 lands exactly there: if
    // nextPosition gives 6, base is 5 and members with SortNom 1, 2, 3 get 6, 7, 8.
    const qint64 base = nextPosition(db, OrderedList::workIndicators(kodRab)) - 1;
    const auto members = readRows(
        db, "select KodPOK, SortNom from pokingr where KodGRPOK=? order by SortNom, KodPIG", {kodGrpok});
    Transaction tx(db);
    qint64 last = 0;
    for (const QVariantMap& member : members) {
        const qint64 kodPok = member.value("KodPOK").toLongLong();
        const qint64 sortNom = member.value("SortNom").toLongLong() + base;
        // An indicator the item already holds is moved rather than duplicated, and its ValuePOK is
        // left as it was.
        const qint64 existing =
            db.scalar("select KodRPOK from rabpok where KodRAB=? and KodPOK=?", {kodRab, kodPok})
                .toLongLong();
        if (existing > 0) {
            updateRow(db, "rabpok", existing, {{"SortNom", sortNom}});
            last = existing;
        } else {
            last = insertRow(db, "rabpok", {{"KodRAB", kodRab}, {"KodPOK", kodPok}, {"SortNom", sortNom}});
        }
    }
    tx.commit();
    return last;
}

bool editItemIndicatorValue(Database& db, Prompts& prompts, qint64 kodRpok) {
    const auto rows =
        readRows(db,
                 "select R.ValuePOK, P.NamePOK from rabpok R left join pokaz P on P.KodPOK=R.KodPOK "
                 "where R.KodRPOK=?",
                 {kodRpok});
    if (rows.empty()) return false;
    // The title adds the indicator's name to the caption text, and the field starts from the
    // stored value; whatever is accepted, an empty text included, is stored unchanged.
    const auto value =
        prompts.input(u(texts::IndicatorValueCaption) + rows.front().value("NamePOK").toString(),
                      u(texts::ValuePrompt), rows.front().value("ValuePOK").toString());
    if (!value) return false;
    updateRow(db, "rabpok", kodRpok, {{"ValuePOK", *value}});
    return true;
}

bool deleteItemIndicator(Database& db, Prompts& prompts, qint64 kodRpok) {
    // The name query's left join still finds a row whose indicator is gone, so such a row can be
    // asked about and removed.
    return deleteRowAsked(
        db, prompts, "rabpok", kodRpok,
        "select P.NamePOK from rabpok R left join pokaz P on P.KodPOK=R.KodPOK where R.KodRPOK=?",
        u(texts::DeleteIndicatorQuestion));
}

bool moveItemIndicator(Database& db, qint64 kodRab, qint64 kodRpok, MoveDirection direction) {
    return moveRow(db, OrderedList::workIndicators(kodRab), itemIndicatorKeys(db, kodRab), kodRpok,
                   direction);
}

} // namespace zarbin

/*
 * Queries and edits the sections of an estimate in the razd table. Three queries append
 * OfEstimate, whose single placeholder takes the estimate key, so they always see the estimate's
 * own sections together with the provisional ones. listSections fixes the displayed order, which
 * moveSection reuses to find neighbours. DeleteRazd detaches the estimate lines from a section
 * before removing it.
 */
#include "core/catalogues/Sections.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"

#include <set>

namespace zarbin {

namespace {

// Computed by the section list, read by its name.
const char* const SumPay = "SumPay";

// The sections of an estimate together with the provisional ones.
const char* const OfEstimate = "(Z.KodSMETA=? or Z.KodSMETA is null or Z.KodSMETA=0)";

// Numbers may repeat, so the set keeps each one once; only membership matters to
// freeSectionNumbers.
std::set<qint64> usedNumbers(Database& db, qint64 kodSmeta) {
    Statement st = db.prepare(QString("select Z.NomerRAZD from razd Z where ") + OfEstimate);
    st.bind(1, kodSmeta);
    std::set<qint64> used;
    const int nomer = st.column(col::razd::NomerRAZD);
    while (st.next())
        used.insert(st.integer(nomer));
    return used;
}

} // namespace

// The cost comes from a correlated subquery, so the whole list, costs included, is one statement.
std::vector<SectionRow> listSections(Database& db, qint64 kodSmeta) {
    Statement st =
        db.prepare(QString("select Z.KodRAZD, Z.KodSMETA, Z.NomerRAZD, Z.NameRAZD, "
                           "(select sum(S.Pay) from smetrab S where S.KodRAZD=Z.KodRAZD) as SumPay "
                           "from razd Z where ") +
                   OfEstimate + " order by Z.NomerRAZD, Z.KodRAZD");
    st.bind(1, kodSmeta);
    const int kod = st.column(col::razd::KodRAZD), smeta = st.column(col::razd::KodSMETA),
              nomer = st.column(col::razd::NomerRAZD), name = st.column(col::razd::NameRAZD),
              sum = st.column(SumPay);
    std::vector<SectionRow> rows;
    while (st.next()) {
        SectionRow row{st.integer(kod), st.integer(smeta), st.integer(nomer), st.text(name), std::nullopt};
        // The sum is null for a section without lines, so sumPay stays empty instead of holding 0.
        row.sumPay = st.optional<Money>(sum);
        rows.push_back(std::move(row));
    }
    return rows;
}

qint64 nextSectionNumber(Database& db, qint64 kodSmeta) {
    const OrderedList list = OrderedList::sections(kodSmeta);
    // toLongLong gives 0 for a null or non-numeric QVariant, which is how the first section gets
    // 1.
    return SQLMax(db, list.positionColumn, list.table, list.scope).toLongLong() + 1;
}

std::vector<qint64> freeSectionNumbers(Database& db, qint64 kodSmeta, qint64 upTo) {
    const std::set<qint64> used = usedNumbers(db, kodSmeta);
    std::vector<qint64> free;
    // Example: used {1, 2, 4} with upTo 5 gives {3, 5}; an upTo below 1 gives an empty list.
    for (qint64 n = 1; n <= upTo; ++n)
        if (!used.count(n)) free.push_back(n);
    return free;
}

std::optional<QString> sectionWithNumber(Database& db, qint64 kodSmeta, qint64 nomer, qint64 exceptKodRazd) {
    Statement st =
        db.prepare(QString("select Z.NameRAZD from razd Z where Z.NomerRAZD=? and Z.KodRAZD<>? and ") +
                   OfEstimate + " order by Z.KodRAZD");
    // Bound in placeholder order: the number and the excluded key first, then the estimate key
    // that OfEstimate ends with.
    st.bind(1, nomer).bind(2, exceptKodRazd).bind(3, kodSmeta);
    // When several sections share the number, the one with the lowest key is named.
    if (!st.next()) return std::nullopt;
    return st.text(st.column(col::razd::NameRAZD));
}

qint64 addSection(Database& db, qint64 kodSmeta, qint64 nomer, const QString& name) {
    return insertRow(db, "razd",
                     {{"KodSMETA", kodSmeta},
                      {"NomerRAZD", nomer},
                      {"NameRAZD", name},
                      {"TipRAZD", 0},
                      {"ParentKodRAZD", 0}});
}

bool moveSection(Database& db, qint64 kodSmeta, qint64 kodRazd, MoveDirection direction) {
    std::vector<qint64> shown;
    // The neighbour is taken from the list as listSections shows it, so a move always swaps with
    // the row displayed next to it.
    for (const SectionRow& row : listSections(db, kodSmeta))
        shown.push_back(row.kodRazd);
    return moveRow(db, OrderedList::sections(kodSmeta), shown, kodRazd, direction);
}

bool DeleteRazd(Database& db, Prompts& prompts, qint64 kodRazd) {
    Statement st = db.prepare("select NomerRAZD, NameRAZD from razd where KodRAZD=?");
    st.bind(1, kodRazd);
    // A section that is already gone returns false without asking anything.
    if (!st.next()) return false;
    const qint64 nomer = st.integer(st.column(col::razd::NomerRAZD));
    const QString name = st.text(st.column(col::razd::NameRAZD));
    // The line count only picks which question is asked and is filled into it.
    const qint64 lines = SQLCount(db, "smetrab", {"KodRAZD=?", {kodRazd}});
    const QString question = lines > 0 ? texts::razd::DeleteQuestionWithLines.arg(nomer).arg(name).arg(lines)
                                       : texts::razd::DeleteQuestion.arg(nomer).arg(name);
    if (!prompts.confirm(question)) return false;
    Transaction transaction(db);
    // Lines are set to section 0 before the section row is deleted, so no line keeps the key of a
    // removed section.
    db.exec("update smetrab set KodRAZD=0 where KodRAZD=?", {kodRazd});
    SQLDelete(db, "razd", {"KodRAZD=?", {kodRazd}});
    transaction.commit();
    return true;
}

} // namespace zarbin

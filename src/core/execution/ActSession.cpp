/*
 * Holds one act open for editing: the act row stays in memory, while its lines are written to the
 * database as they change. New lines are written with KodAKT 0 as provisional lines of the
 * estimate. open builds the session and the remainder of the additional calculations.
 * addRemainder, postLine and deleteLine each write in a transaction and recalculate through
 * CalcAkt. closeQuery chooses between save and cancel: save gives the provisional lines the act's
 * key, cancel deletes them. m_stored is the act row as last read or saved, and it is compared with
 * m_act to tell whether anything changed.
 */
#include "core/execution/ActSession.h"

#include "core/base/LocaleNumbers.h"
#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/estimates/RowValues.h"
#include "core/execution/CalcAkt.h"
#include "core/execution/ExecutionTexts.h"

namespace zarbin {

namespace {

// These are the lines written before the act has a key, tied to it only through the estimate;
// KodAKT NULL and 0 both count as no act.
Condition provisionalLinesOf(qint64 kodSmeta) {
    return {"(KodAKT is NULL or KodAKT=0) and KodSMETA=?", {kodSmeta}};
}

// Writes the new act's lines: everything of the estimate where both the quantity and the cost
// remain. Returns how many were written.
int fillFromRemainders(Database& db, qint64 kodSmeta) {
    int written = 0;
    Transaction tx(db);
    for (const NotDoneLine& l : lineRemainders(db, kodSmeta)) {
        // A line with only its quantity or only its cost left is skipped, whereas addRemainder
        // takes any positive remainder.
        if (!l.bothPositive()) continue;
        // KodAKT 0 makes the line provisional. The remainder's quantity and cost are copied as
        // they stand, with the estimate line's unit price and ReCalc flag.
        insertRow(db, "aktrab",
                  {{"KodAKT", 0},
                   {"KodSMETA", kodSmeta},
                   {"KodSR", l.kodSR},
                   {"Count", l.countVsego},
                   {"Pay", l.payVsego.toDouble()},
                   {"ReCalc", l.reCalc},
                   {"PayInPrice", l.payInPrice.toDouble()}});
        ++written;
    }
    tx.commit();
    return written;
}

} // namespace

std::unique_ptr<ActSession> ActSession::open(Database& db, Prompts& prompts, int mode, qint64 code,
                                             const NewActContext& context) {
    std::unique_ptr<ActSession> session(new ActSession(db, prompts));
    if (mode == Existing) {
        // The act is read first because its KodSMETA names the estimate. It counts as calculated,
        // so save does not recalculate it.
        session->m_act = readRow(db, "akt", code);
        if (session->m_act.isEmpty()) return nullptr;
        session->m_smeta = readRow(db, "smeta", session->intOf("KodSMETA"));
        if (session->m_smeta.isEmpty()) return nullptr;
        session->m_isNew = false;
        session->m_calculated = true;
        session->m_kodAkt = code;
    } else {
        // A code of 0 or less names no estimate, and opening stops before anything is written.
        session->m_smeta = code > 0 ? readRow(db, "smeta", code) : QVariantMap();
        if (session->m_smeta.isEmpty()) return nullptr;
        // The number is counted in the start date's year, not today's. The totals start at zero
        // and KodAKT stays 0 until save.
        session->m_act = {{"KodAKT", 0},
                          {"KodSMETA", code},
                          {"Data", context.today},
                          {"Nomer", nextActNumber(db, context.startDate.year())},
                          {"Itogo", 0.0},
                          {"RK", 0.0},
                          {"ProchRash", 0.0},
                          {"NDS", 0.0},
                          {"Pay", 0.0}};
        // When no estimate line has both quantity and cost left, nothing was inserted; the user is
        // told and no session is returned.
        if (fillFromRemainders(db, code) == 0) {
            prompts.information(ExecutionText::allWorkDone);
            return nullptr;
        }
    }
    // Taken before the remainder is worked out, so a ProchRash that is zeroed there shows as a
    // change.
    session->m_stored = session->m_act;
    session->computeDopRaschRemainder();
    return session;
}

ActSession::~ActSession() = default;

void ActSession::computeDopRaschRemainder() {
    Money otherActs;
    // Sums the ProchRash of every other act of this estimate, and of acts with no estimate. For a
    // new act m_kodAkt is 0, so every stored act with a nonzero key is counted.
    Statement st = m_db.prepare("select ProchRash from akt "
                                "where (KodSMETA=? or KodSMETA is NULL or KodSMETA=0) and KodAKT<>?");
    const int prochRash = st.column(col::akt::ProchRash);
    st.bind(1, kodSmeta()).bind(2, m_kodAkt);
    while (st.next())
        otherActs += st.money(prochRash);
    // Example: estimate ProchRash 1000, Skidka 100 and 300 taken by other acts leave 600; once
    // other acts pass 900, the remainder is negative.
    m_dopRaschRemainder = moneyOf(m_smeta, "ProchRash") - moneyOf(m_smeta, "Skidka") - otherActs;
    // A negative remainder gives a warning and zeroes this act's ProchRash, in memory only.
    if (m_dopRaschRemainder < Money()) {
        m_prompts.warning(ExecutionText::dopRaschExceeded);
        m_act["ProchRash"] = 0.0;
    }
}

QString ActSession::caption() const {
    return (m_isNew ? ExecutionText::captionAdd : ExecutionText::captionEdit) +
           ExecutionText::actCaptionSuffix;
}

QString ActSession::estimateLabel() const {
    return ExecutionText::toEstimate + m_smeta.value("Nomer").toString() + ExecutionText::dateOf +
           m_smeta.value("Data").toDate().toString("dd.MM.yyyy");
}

std::vector<ActLine> ActSession::lines() {
    return actLines(m_db, m_kodAkt, kodSmeta(), flagOf(m_smeta, "VklNDS"));
}

std::vector<NotDoneLine> ActSession::notDone() {
    return notDoneLines(m_db, kodSmeta());
}

ActEditorTotals ActSession::totals(const QLocale& locale) {
    return summariseActTotals(m_db, m_act, m_smeta, locale);
}

void ActSession::FillDopRasch() {
    // Copies the remainder as it stands. The totals are marked stale because Pay and NDS were
    // computed with the old value.
    m_act["ProchRash"] = m_dopRaschRemainder.toDouble();
    m_totalsStale = true;
}

bool ActSession::setProchRash(Money value) {
    // Checked only when the remainder is not negative; with a remainder of 600, typing 700 is
    // refused and 600 is accepted.
    if (m_dopRaschRemainder >= Money() && value > m_dopRaschRemainder) {
        m_prompts.warning(ExecutionText::dopRaschAboveRemainder.arg(formatActAmount(m_dopRaschRemainder)));
        return false;
    }
    if (value != moneyOf(m_act, "ProchRash")) m_totalsStale = true; // the total no longer adds up
    m_act["ProchRash"] = value.toDouble();
    return true;
}

void ActSession::CalcAkt() {
    // The qualified name reaches the free function; without it, the name would call this member
    // again.
    zarbin::CalcAkt(m_db, m_prompts, m_act, m_smeta);
    m_calculated = true;
    m_totalsStale = false;
}

std::optional<ActLine> ActSession::line(qint64 kodAR) {
    for (const ActLine& l : lines())
        if (l.kodAR == kodAR) return l;
    return std::nullopt;
}

std::optional<ActLine> ActSession::ownLineFor(qint64 kodSR) {
    for (const ActLine& l : lines())
        if (l.kodSR == kodSR) return l;
    return std::nullopt;
}

qint64 ActSession::addLine(const ChooseLine& choose) {
    const std::vector<NotDoneLine> list = notDone();
    // An empty list stops here, before `choose` is called.
    if (list.empty()) {
        m_prompts.information(ExecutionText::nothingMoreToAdd);
        return 0;
    }
    const qint64 kodSR = choose(list);
    // An answer of 0 or less from the chooser means nothing was chosen.
    return kodSR > 0 ? addRemainder(kodSR) : 0;
}

qint64 ActSession::addRemainder(qint64 kodSR) {
    // Read again here so the remainder is current even if the chooser showed an older list. A line
    // that is not in the list, or has nothing positive left, adds nothing.
    const std::optional<NotDoneLine> chosen = notDoneLine(m_db, kodSmeta(), kodSR);
    if (!chosen || !chosen->anyPositive()) return 0;
    Transaction tx(m_db);
    qint64 kodAR = 0;
    // An act line already on this estimate line grows instead of getting a second row: 2 in the
    // act plus 3 remaining gives 5, and the costs add the same way.
    if (const std::optional<ActLine> existing = ownLineFor(kodSR)) {
        kodAR = existing->kodAR;
        updateRow(m_db, "aktrab", kodAR,
                  {{"Count", cleanQuantity(existing->count + chosen->countVsego)},
                   {"Pay", (existing->pay + chosen->payVsego).toDouble()}});
    } else {
        kodAR = insertRow(m_db, "aktrab",
                          {{"KodAKT", 0},
                           {"KodSMETA", kodSmeta()},
                           {"KodSR", kodSR},
                           {"Count", chosen->countVsego},
                           {"Pay", chosen->payVsego.toDouble()},
                           {"ReCalc", chosen->reCalc},
                           {"PayInPrice", chosen->payInPrice.toDouble()}});
    }
    // CalcAkt rewrites the lines' prices and costs before this transaction commits.
    CalcAkt();
    tx.commit();
    return kodAR;
}

double ActSession::maxCount(qint64 kodAR) {
    const std::optional<ActLine> l = line(kodAR);
    if (!l) return 0;
    const std::optional<NotDoneLine> rest = notDoneLine(m_db, kodSmeta(), l->kodSR);
    // Example: 2 in the act and 3 remaining give a maximum of 5. If the estimate line is not in
    // the not-done list, the maximum is the line's own quantity.
    return cleanQuantity(l->count + (rest ? rest->countVsego : 0));
}

bool ActSession::postLine(qint64 kodAR, double count, Money pay) {
    const std::optional<ActLine> l = line(kodAR);
    if (!l) return false;
    const double maximum = maxCount(kodAR);
    // The typed quantity is rounded the same way as the maximum, so noise beyond six places cannot
    // push it over.
    if (cleanQuantity(count) > maximum) {
        m_prompts.warning(ExecutionText::countAboveMaximum.arg(numberToLocaleText(maximum)));
        return false;
    }
    // A positive quantity costs the line at its unit price; otherwise the typed cost stands.
    const double cost = count > 0 ? double(l->payInPrice.toLongDouble() * count) : pay.toDouble();
    // Example: a quantity of 4 at a unit price of 12.50 stores 50, whatever cost was typed.
    Transaction tx(m_db);
    updateRow(m_db, "aktrab", kodAR, {{"Count", count}, {"Pay", cost}});
    CalcAkt();
    tx.commit();
    return true;
}

bool ActSession::deleteLine(qint64 kodAR) {
    // An unknown key is refused without asking; if the user declines, the line stays.
    if (!line(kodAR) || !m_prompts.confirm(ExecutionText::deleteLineQuestion)) return false;
    Transaction tx(m_db);
    deleteRow(m_db, "aktrab", kodAR);
    CalcAkt();
    tx.commit();
    return true;
}

ActSession::CloseAction ActSession::closeQuery(bool ok) {
    if (ok) {
        // Only stale totals lead to the question: No saves the totals as they are, Cancel keeps
        // the editor open.
        if (m_totalsStale) {
            switch (m_prompts.message(MessageKind::Confirmation, ExecutionText::recalculateQuestion,
                                      Buttons::YesNoCancel)) {
            case Answer::Cancel:
                return CloseAction::StayOpen;
            case Answer::Yes:
                CalcAkt();
                break;
            default:
                break;
            }
        }
        return CloseAction::Save;
    }
    // A new act is discarded without asking. A stored act asks only when its row differs from
    // m_stored; line edits already written are not part of that comparison.
    if (!m_isNew && actChanged() &&
        m_prompts.message(MessageKind::Confirmation, ExecutionText::saveChangesQuestion, Buttons::YesNo) ==
            Answer::Yes)
        return CloseAction::Save;
    return CloseAction::Discard;
}

qint64 ActSession::save() {
    Transaction tx(m_db);
    // Stored with empty totals, the act would count for nothing in the estimate's share done.
    if (m_isNew && !m_calculated) CalcAkt();
    // KodAKT is removed, so the database assigns the key on insert and an update does not write
    // it.
    QVariantMap row = m_act;
    row.remove("KodAKT");
    qint64 key = m_kodAkt;
    if (m_isNew)
        key = insertRow(m_db, "akt", row);
    else
        updateRow(m_db, "akt", key, row);
    // Every provisional line of the estimate takes the new key, whether fillFromRemainders or
    // addRemainder wrote it.
    SQLUpdate(m_db, "aktrab", {"KodAKT=?", {key}}, provisionalLinesOf(kodSmeta()));
    tx.commit();

    // From here on the session holds a stored act: a later save updates instead of inserting, and
    // m_stored resets the change check.
    m_isNew = false;
    m_kodAkt = key;
    m_act["KodAKT"] = key;
    m_stored = m_act;
    return key;
}

void ActSession::cancel() {
    Transaction tx(m_db);
    // Only provisional lines are removed; edits already written to lines keyed to a stored act
    // remain in the database.
    SQLDelete(m_db, "aktrab", provisionalLinesOf(kodSmeta()));
    tx.commit();
    m_act = m_stored;
    m_totalsStale = false;
}

} // namespace zarbin

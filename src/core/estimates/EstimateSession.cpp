#include "core/estimates/EstimateSession.h"
#include "core/base/Text.h"
#include "core/estimates/EstimateTexts.h"

#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/OpenEstimateMark.h"
#include "core/db/ProvisionalRows.h"
#include "core/db/Rows.h"
#include "core/db/SqlFlags.h"
#include "core/estimates/AdditionalCalculations.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/RowValues.h"
#include "core/lists/OrderedList.h"

#include <QFileInfo>

namespace zarbin {

namespace {

const char* const childTables[] = {"smetrab", "doprash", "razd", "smetpok", "srindr", "grafrab"};

int centred(int screen, int size) {
    return int(roundHalfEven((screen - size) / 2.0L, 0));
}

// Cost of a line as its quantity and unit price give it, not rounded (the line dialog shows it
// while the user types; the calculation rounds it).
void followQuantity(QVariantMap& line) {
    const long double count = realOf(line, "Count");
    if (count > 0) line["Pay"] = double(moneyOf(line, "PayInPrice").toLongDouble() * count);
}

// The folder of the database file, where its mark is kept; empty for a database without a file.
QString dataFolderOf(const Database& db) {
    const QFileInfo file(db.path());
    return file.isFile() ? file.absolutePath() : QString();
}

} // namespace

namespace SessionText {

QString deleteLineQuestion(const QString& nameRAB) {
    return u(EstimateText::DeleteLineQuestion).arg(nameRAB);
}

QString lineHasActs(const QString& nameRAB) {
    return u(EstimateText::LineHasActs).arg(nameRAB);
}

QString recalculateQuestion() {
    return u(EstimateText::RecalculateQuestion);
}

QString saveChangesQuestion() {
    return u(EstimateText::SaveChangesQuestion);
}

} // namespace SessionText

qint64 nextEstimateNumber(Database& db, int year) {
    return SQLMax(
               db, "Nomer", "smeta",
               {sql::flagOff("Arh") + " and Data>=? and Data<=?", {QDate(year, 1, 1), QDate(year, 12, 31)}})
               .toLongLong() +
           1;
}

StoredRecalculation recalculateStoredEstimate(Database& db, Prompts& prompts, qint64 kodSmeta) {
    QVariantMap row = readRow(db, "smeta", kodSmeta);
    if (row.isEmpty()) return StoredRecalculation::NotFound;
    if (flagOf(row, "Arh") || flagOf(row, "IsLocked")) return StoredRecalculation::LeftAlone;
    Transaction tx(db);
    if (!CalcSmeta(db, prompts, row)) return StoredRecalculation::LeftAlone;
    row.remove("KodSMETA");
    updateRow(db, "smeta", kodSmeta, row);
    tx.commit();
    return StoredRecalculation::Recalculated;
}

std::unique_ptr<EstimateSession> EstimateSession::open(Database& db, Prompts& prompts, int mode,
                                                       qint64 kodSmeta, const NewEstimateContext& context) {
    std::unique_ptr<EstimateSession> session(new EstimateSession(db, prompts));
    if (mode == Existing) {
        session->m_header = readRow(db, "smeta", kodSmeta);
        if (session->m_header.isEmpty()) return nullptr;
        session->m_isNew = false;
        session->m_kodSmeta = kodSmeta;
        // A new estimate needs no mark: nothing of it is stored before "Записать".
        const QString folder = dataFolderOf(db);
        if (!folder.isEmpty() && writeOpenEstimateMark(folder, {kodSmeta, false}))
            session->m_markedFolder = folder;
    } else {
        session->m_header = {
            {"KodSMETA", 0},
            {"TipPerescheta", 1},
            {"ProcentPerescheta", 0.0},
            {"TipRabPerescheta", 0},
            {"TipStavkiNDS", 1},
            {"SmetRabViewMode", 1},
            {"SmetRabViewColor", false},
            {"MaximizedSmetWindowState", false},
            {"PodborShowing", true},
            {"Osnovanie", QString()},
            {"SmetWindowWidth", 650},
            {"SmetWindowHeight", 550},
            {"SmetWindowTop", centred(context.screen.height(), 550)},
            {"SmetWindowLeft", centred(context.screen.width(), 650)},
            {"Nomer", nextEstimateNumber(db, context.startDate.year())},
            {"Data", context.today},
            {"ViewRabPoVRab", false},
            {"Arh", false},
            {"IsLocked", false},
            {"RaschNDS", false},
            {"ShowPrimech", false},
            {"RaschRK", false},
            {"RaschBPay", false},
            {"Status", 0},
            {"Itogo", 0.0},
            {"NDS", 0.0},
            {"RK", 0.0},
            {"ProchRash", 0.0},
            {"Skidka", 0.0},
            {"Pay", 0.0},
            {"BPay", 0.0},
            {"VklNDS", true},
        };
    }
    session->m_stored = session->m_header;
    return session;
}

EstimateSession::~EstimateSession() {
    // Closed without "Записать" or a cancel: a mark of changed stored rows stays for the next start
    // to set right; otherwise there is nothing to set right.
    if (!m_storedRowsChanged) unregister();
}

void EstimateSession::storedRowsWillChange() {
    if (m_isNew || m_markSaysChanged || m_markedFolder.isEmpty()) return;
    m_markSaysChanged = writeOpenEstimateMark(m_markedFolder, {m_kodSmeta, true});
}

void EstimateSession::unregister() {
    // Another session of this process may have marked the folder since; its mark stays.
    if (!m_markedFolder.isEmpty()) {
        const auto mark = readOpenEstimateMark(m_markedFolder);
        if (!mark || mark->kodSmeta == m_kodSmeta) clearOpenEstimateMark(m_markedFolder);
    }
    m_markedFolder.clear();
    m_markSaysChanged = false;
    m_storedRowsChanged = false;
}

bool EstimateSession::hasProvisionalRows() {
    for (const char* table : {"smetrab", "razd", "doprash", "smetpok"})
        if (SQLCount(m_db, u(table), "KodSMETA=0 or KodSMETA is NULL") > 0) return true;
    return false;
}

bool EstimateSession::CalcSmeta() {
    // Archived and locked estimates are not calculated, so nothing stored changes.
    if (!flagOf(m_header, "Arh") && !flagOf(m_header, "IsLocked")) storedRowsWillChange();
    if (!zarbin::CalcSmeta(m_db, m_prompts, m_header)) return false;
    if (!m_isNew) m_storedRowsChanged = true;
    m_calculationDataChanged = false;
    return true;
}

EstimateSession::CloseAction EstimateSession::closeQuery(bool ok) {
    const bool provisional = hasProvisionalRows();
    if (ok) {
        if (m_calculationDataChanged) {
            switch (m_prompts.message(MessageKind::Confirmation, SessionText::recalculateQuestion(),
                                      Buttons::YesNoCancel)) {
            case Answer::Cancel:
                return CloseAction::StayOpen;
            case Answer::Yes:
                // Done by `save`, in the transaction that stores the totals.
                m_recalculateOnSave = true;
                break;
            default:
                break;
            }
        }
        return CloseAction::Save;
    }
    if (!m_isNew && (headerChanged() || provisional) && !flagOf(m_header, "Arh") &&
        m_prompts.message(MessageKind::Confirmation, SessionText::saveChangesQuestion(), Buttons::YesNo) ==
            Answer::Yes)
        return CloseAction::Save;
    return CloseAction::Discard;
}

qint64 EstimateSession::save() {
    const qint64 key = *store(m_recalculateOnSave, false);
    m_recalculateOnSave = false; // still pending when the save failed
    return key;
}

bool EstimateSession::recalculateAndSave() {
    return store(true, true).has_value();
}

std::optional<qint64> EstimateSession::store(bool recalculate, bool onlyCalculated) {
    const QVariantMap before = m_header;
    const bool changedBefore = m_calculationDataChanged;
    const bool storedRowsChangedBefore = m_storedRowsChanged;
    qint64 key = m_kodSmeta;
    try {
        // The recalculation's lines and additional calculations, the estimate row and the
        // provisional rows joining it are stored together or not at all.
        Transaction tx(m_db);
        if (recalculate && !CalcSmeta() && onlyCalculated) return std::nullopt;
        QVariantMap row = m_header;
        row.remove("KodSMETA");
        if (m_isNew)
            key = insertRow(m_db, "smeta", row);
        else
            updateRow(m_db, "smeta", key, row);
        for (const char* table : childTables)
            SQLUpdate(m_db, u(table), {"KodSMETA=?", {key}}, "KodSMETA is NULL or KodSMETA=0");
        tx.commit();
    } catch (...) {
        // The editor keeps showing what is stored.
        m_header = before;
        m_calculationDataChanged = changedBefore;
        m_storedRowsChanged = storedRowsChangedBefore;
        throw;
    }

    m_isNew = false;
    m_kodSmeta = key;
    m_header["KodSMETA"] = key;
    m_stored = m_header;
    // What is stored agrees with itself again.
    unregister();
    return key;
}

void EstimateSession::cancel() {
    // The lines of the stored estimate may have been recalculated with the settings being
    // discarded; they are recalculated with the stored ones before the cancel is final. One
    // transaction: a failure leaves everything as it was (and the mark for the next start).
    const bool setRight = !m_isNew && m_storedRowsChanged;
    Transaction tx(m_db);
    deleteProvisionalEstimateRows(m_db);
    if (setRight) recalculateStoredEstimate(m_db, m_prompts, m_kodSmeta);
    tx.commit();
    if (setRight) m_stored = readRow(m_db, "smeta", m_kodSmeta);
    m_header = m_stored;
    unregister();
}

void EstimateSession::qrSmetRabCountChange(QVariantMap& line) {
    followQuantity(line);
}

void EstimateSession::qrSmetRabKodRABChange(QVariantMap& line) {
    if (flagOf(line, "RuchEdit")) return;
    const QVariantMap item = readRow(m_db, "rab", intOf(line, "KodRAB"));
    if (item.isEmpty()) return;
    line["KodEI"] = item.value("KodEI");
    line["PayInPrice"] = item.value("Pay");
    followQuantity(line);
}

QVariantMap EstimateSession::newLine(qint64 kodRab, qint64 kodRazd) {
    QVariantMap line{{"KodSMETA", 0},
                     {"Count", 1.0},
                     {"ParentKodSR", 0},
                     {"KodRAB", kodRab},
                     {"RuchEdit", false},
                     {"ReCalc", false},
                     {"KodRAZD", kodRazd},
                     {"KodGRAFRAB", 0},
                     {"SortNom", nextPosition(m_db, OrderedList::estimateLines(m_kodSmeta))}};
    qrSmetRabKodRABChange(line);
    return line;
}

qint64 EstimateSession::postLine(QVariantMap& line) {
    qint64 key = intOf(line, "KodSR");
    QVariantMap values = line;
    values.remove("KodSR");
    if (key > 0) {
        const bool stored =
            !m_isNew &&
            m_db.scalar("select KodSMETA from smetrab where KodSR=?", {key}).toLongLong() == m_kodSmeta;
        if (stored) storedRowsWillChange();
        updateRow(m_db, "smetrab", key, values);
        if (stored) m_storedRowsChanged = true;
    } else {
        values["KodSMETA"] = 0;
        key = insertRow(m_db, "smetrab", values);
        line["KodSR"] = key;
        line["KodSMETA"] = 0;
    }
    return key;
}

bool EstimateSession::deleteLine(qint64 kodSR) {
    Statement st =
        m_db.prepare("select R.NameRAB, S.KodSMETA from smetrab S left join rab R on R.KodRAB=S.KodRAB "
                     "where S.KodSR=?");
    st.bind(1, kodSR);
    if (!st.next()) return false;
    const QString name = st.text(st.column(col::rab::NameRAB));
    const bool stored = !m_isNew && st.integer(st.column(col::smetrab::KodSMETA)) == m_kodSmeta;
    // Acts copied this line's price and quantity; removing it would orphan what they recorded.
    if (SQLCount(m_db, "aktrab", {"KodSR=?", {kodSR}}) > 0) {
        m_prompts.warning(SessionText::lineHasActs(name));
        return false;
    }
    if (!m_prompts.confirm(SessionText::deleteLineQuestion(name))) return false;
    if (stored) storedRowsWillChange();
    Transaction tx(m_db);
    SQLDelete(m_db, "srindr",
              {"KodRef=? and KodDR in (select KodDR from doprash where TipDR in (5,6))", {kodSR}});
    SQLDelete(m_db, "smetrab", {"KodSR=?", {kodSR}});
    tx.commit();
    if (stored) m_storedRowsChanged = true;
    return true;
}

std::optional<DopRaschEdit> EstimateSession::editDopRasch(int mode, qint64 kodDR) {
    return DopRaschEdit::open(m_db, m_kodSmeta, mode, kodDR);
}

bool EstimateSession::deleteDopRasch(qint64 kodDR) {
    // A stored calculation removed no longer adds up to the stored totals until the next run.
    const bool stored =
        !m_isNew &&
        m_db.scalar("select KodSMETA from doprash where KodDR=?", {kodDR}).toLongLong() == m_kodSmeta;
    if (stored) storedRowsWillChange();
    if (!zarbin::deleteDopRasch(m_db, m_prompts, kodDR)) return false;
    if (stored) m_storedRowsChanged = true;
    return true;
}

} // namespace zarbin

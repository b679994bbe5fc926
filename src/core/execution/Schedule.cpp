/*
 * Reads and edits the stages (grafrab rows) of an estimate's work schedule. scheduleRows reads the
 * list together with unit and contractor names and fills in the display columns. ScheduleRowEdit
 * holds one row as a map beside a stored copy, which is how changed() works; save writes it in a
 * transaction and makes it the new stored copy. moveScheduleRow and deleteScheduleRow change the
 * stored rows directly.
 */
#include "core/execution/Schedule.h"

#include "core/base/LocaleNumbers.h"
#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/execution/ExecutionTexts.h"

namespace zarbin {

namespace {

// Display limits: the volume is cut to 30 characters and the performer to 250.
constexpr int volumeWidth = 30;
constexpr int performerWidth = 250;

} // namespace

QString scheduleVolume(const std::optional<double>& cnt, const QString& nameEI) {
    // With no quantity or no unit name the volume is empty, not half filled.
    if (!cnt || nameEI.isEmpty()) return {};
    return (numberToLocaleText(*cnt) + " " + nameEI).left(volumeWidth);
}

QString schedulePerformer(qint64 kodKontr, const QString& nameKontr, const QString& orgName) {
    // A KodKONTR of 0 means no contractor, so the organisation's own name is shown.
    return (kodKontr != 0 ? nameKontr : orgName).left(performerWidth);
}

std::vector<ScheduleRow> scheduleRows(Database& db, qint64 kodSmeta, const QString& orgName) {
    // The left joins keep stages whose unit or contractor is missing. Rows with KodSMETA 0 or NULL
    // are provisional and appear in every estimate's schedule. The key breaks ties between equal
    // Nomer values.
    Statement st = db.prepare("select G.*, E.NameEI, K.NameKONTR from grafrab G "
                              "left join edizm E on E.KodEI=G.KodEI "
                              "left join kontr K on K.KodKONTR=G.KodKONTR "
                              "where G.KodSMETA=? or G.KodSMETA=0 or G.KodSMETA is NULL "
                              "order by G.Nomer, G.KodGRAFRAB");
    // Column positions are looked up once, before the loop reads the rows.
    const int key = st.column(col::grafrab::KodGRAFRAB), smeta = st.column(col::grafrab::KodSMETA),
              nomer = st.column(col::grafrab::Nomer), name = st.column(col::grafrab::NameGRAFRAB),
              cnt = st.column(col::grafrab::Cnt), nameEI = st.column(col::edizm::NameEI),
              pay = st.column(col::grafrab::Pay), start = st.column(col::grafrab::DtNachRab),
              end = st.column(col::grafrab::DtOkonchRab), kontr = st.column(col::grafrab::KodKONTR),
              nameKontr = st.column(col::kontr::NameKONTR), primech = st.column(col::grafrab::Primech);
    st.bind(1, kodSmeta);
    std::vector<ScheduleRow> rows;
    while (st.next()) {
        ScheduleRow r;
        r.kodGrafRab = st.integer(key);
        r.kodSmeta = st.integer(smeta);
        r.nomer = st.integer(nomer);
        r.name = st.text(name);
        // A NULL quantity leaves cnt empty, which also empties obiem.
        if (!st.isNull(cnt)) r.cnt = st.real(cnt);
        r.nameEI = st.text(nameEI);
        r.pay = st.real(pay);
        r.dtNachRab = st.date(start);
        r.dtOkonchRab = st.date(end);
        r.kodKontr = st.integer(kontr);
        r.primech = st.text(primech);
        r.obiem = scheduleVolume(r.cnt, r.nameEI);
        r.ispolnitRabot = schedulePerformer(r.kodKontr, st.text(nameKontr), orgName);
        rows.push_back(r);
    }
    return rows;
}

std::optional<ScheduleRowEdit> ScheduleRowEdit::open(Database& db, int mode, qint64 code) {
    ScheduleRowEdit edit;
    if (mode == Existing) {
        edit.m_row = readRow(db, "grafrab", code);
        if (edit.m_row.isEmpty()) return std::nullopt;
        edit.m_isNew = false;
    } else {
        // A new row has no KodGRAFRAB yet; its Nomer comes after the largest number in the
        // estimate's schedule and its provisional rows.
        edit.m_row = {{"KodSMETA", code}, {"Nomer", nextPosition(db, OrderedList::scheduleRows(code))}};
    }
    // The stored copy starts equal to the row, so changed() is false until a field is set.
    edit.m_stored = edit.m_row;
    return edit;
}

QString ScheduleRowEdit::caption() const {
    return (m_isNew ? ExecutionText::captionAdd : ExecutionText::captionEdit) +
           ExecutionText::scheduleRowCaptionSuffix;
}

ScheduleRowEdit::CloseAction ScheduleRowEdit::closeQuery(Prompts& prompts, bool ok) {
    if (!ok) {
        // On cancel, a new row or an unchanged row is discarded without asking, and No also
        // discards. Yes goes on to the name check, like the save button.
        if (m_isNew || !changed() ||
            prompts.message(MessageKind::Confirmation, ExecutionText::saveChangesQuestion, Buttons::YesNo) !=
                Answer::Yes)
            return CloseAction::Discard;
    }
    // The name check applies to both paths, so a Yes with a blank name keeps the editor open.
    if (m_row.value("NameGRAFRAB").toString().trimmed().isEmpty()) {
        prompts.warning(ExecutionText::nameMissing);
        return CloseAction::StayOpen;
    }
    return CloseAction::Save;
}

qint64 ScheduleRowEdit::save(Database& db) {
    QVariantMap values = m_row;
    // The key is taken out so neither insert nor update writes it. A new row's key reads as 0
    // until insertRow returns one.
    values.remove("KodGRAFRAB");
    qint64 key = m_row.value("KodGRAFRAB").toLongLong();
    Transaction tx(db);
    if (m_isNew)
        key = insertRow(db, "grafrab", values);
    else
        updateRow(db, "grafrab", key, values);
    tx.commit();
    // From here on the row counts as stored, so the next save updates it and changed() is false.
    m_isNew = false;
    m_row["KodGRAFRAB"] = key;
    m_stored = m_row;
    return key;
}

bool moveScheduleRow(Database& db, qint64 kodSmeta, qint64 kodGrafRab, MoveDirection direction) {
    std::vector<qint64> order;
    // Names play no part in the order, so orgName is empty. Provisional rows are part of the
    // order, as they are in the numbering.
    for (const ScheduleRow& r : scheduleRows(db, kodSmeta, {}))
        order.push_back(r.kodGrafRab);
    return moveRow(db, OrderedList::scheduleRows(kodSmeta), order, kodGrafRab, direction);
}

bool deleteScheduleRow(Database& db, Prompts& prompts, qint64 kodGrafRab) {
    const QVariantMap row = readRow(db, "grafrab", kodGrafRab);
    if (row.isEmpty()) return false;
    if (!prompts.confirm(ExecutionText::deleteScheduleRowQuestion.arg(row.value("NameGRAFRAB").toString())))
        return false;
    Transaction tx(db);
    // Estimate lines pointing at the stage are reset to 0 in the same transaction as the delete,
    // so both changes are committed together.
    SQLUpdate(db, "smetrab", {"KodGRAFRAB=?", {0}}, {"KodGRAFRAB=?", {kodGrafRab}});
    deleteRow(db, "grafrab", kodGrafRab);
    tx.commit();
    return true;
}

} // namespace zarbin

#include "core/estimates/EstimateCommands.h"
#include "core/base/Text.h"
#include "core/estimates/EstimateTexts.h"

#include "core/base/Prompts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"
#include "core/estimates/EstimateList.h"

#include <QHash>

#include <functional>
#include <optional>

namespace zarbin {

namespace {

using KeyMap = QHash<qint64, qint64>;

// Copies the rows a query selects into new rows of the same table, letting `adjust` change each
// copy before it is written (return false to leave the row out). Returns old key -> new key.
KeyMap copyRows(Database& db, const QString& table, const QString& sql, const QVariantList& params,
                const std::function<bool(QVariantMap&)>& adjust) {
    const QString keyName = schemaTable(table)->key().name;
    KeyMap copies;
    for (QVariantMap row : readRows(db, sql, params)) {
        const qint64 oldKey = row.take(keyName).toLongLong();
        if (!adjust(row)) continue;
        copies.insert(oldKey, insertRow(db, table, row));
    }
    return copies;
}

// A reference to one of the copied rows follows it to its copy; any other value stays.
void remap(QVariantMap& row, const QString& column, const KeyMap& copies) {
    const qint64 old = row.value(column).toLongLong();
    if (old > 0 && copies.contains(old)) row[column] = copies.value(old);
}

void removeEstimate(Database& db, qint64 key) {
    // Children go first, by the estimate's own key only: provisional rows (key 0 or NULL) belong to
    // an editor and are never touched here.
    const Condition ofEstimate("KodSMETA=?", {key});
    SQLDelete(db, "aktrab", Condition("KodAKT in (select KodAKT from akt where KodSMETA=?)", {key}));
    SQLDelete(db, "aktrab", ofEstimate);
    SQLDelete(db, "akt", ofEstimate);
    SQLDelete(db, "srindr", Condition("KodDR in (select KodDR from doprash where KodSMETA=?)", {key}));
    SQLDelete(db, "srindr", ofEstimate);
    SQLDelete(db, "smetrab", ofEstimate);
    SQLDelete(db, "doprash", ofEstimate);
    SQLDelete(db, "razd", ofEstimate);
    SQLDelete(db, "smetpok", ofEstimate);
    SQLDelete(db, "grafrab", ofEstimate);
    deleteRow(db, "smeta", key);
}

// What the delete questions name: the document's number and date; estimates also say whether they
// are in the archive.
struct DocumentHeading {
    int nomer = 0;
    QDate data;
    bool archived = false;
};

// `sql` selects Nomer, Data and Arh of the row whose key is its one parameter.
std::optional<DocumentHeading> readHeading(Database& db, const char* sql, qint64 key) {
    if (key <= 0) return std::nullopt;
    Statement st = db.prepare(sql);
    st.bind(1, key);
    if (!st.next()) return std::nullopt;
    return DocumentHeading{st.read<int>(st.column(col::smeta::Nomer)), st.date(st.column(col::smeta::Data)),
                           st.boolean(st.column(col::smeta::Arh))};
}

} // namespace

qint64 CopySmeta(Database& db, qint64 key, const QDate& startDate, const QDate& today) {
    // Read and copied in one transaction: the copy is of one state of the estimate.
    Transaction transaction(db);
    QVariantMap estimate = readRow(db, "smeta", key);
    if (key <= 0 || estimate.isEmpty()) return 0;

    estimate.remove("KodSMETA");
    estimate["Nomer"] = nextEstimateNumber(db, startDate.year());
    estimate["Data"] = today;
    estimate["Arh"] = false;
    estimate["IsLocked"] = false;
    estimate["Status"] = 0;
    const qint64 copy = insertRow(db, "smeta", estimate);

    const QVariantList source{key};
    auto ownRow = [copy](QVariantMap& row) {
        row["KodSMETA"] = copy;
        return true;
    };
    const KeyMap sections =
        copyRows(db, "razd", "select * from razd where KodSMETA=? order by KodRAZD", source, ownRow);
    for (qint64 section : sections) {
        QVariantMap row = readRow(db, "razd", section);
        remap(row, "ParentKodRAZD", sections);
        updateRow(db, "razd", section, {{"ParentKodRAZD", row.value("ParentKodRAZD")}});
    }
    const KeyMap schedule =
        copyRows(db, "grafrab", "select * from grafrab where KodSMETA=? order by KodGRAFRAB", source, ownRow);
    const KeyMap lines = copyRows(db, "smetrab", "select * from smetrab where KodSMETA=? order by KodSR",
                                  source, [&](QVariantMap& row) {
                                      row["KodSMETA"] = copy;
                                      remap(row, "KodRAZD", sections);
                                      remap(row, "KodGRAFRAB", schedule);
                                      return true;
                                  });
    for (qint64 line : lines) {
        QVariantMap row = readRow(db, "smetrab", line);
        if (row.value("ParentKodSR").toLongLong() > 0) {
            remap(row, "ParentKodSR", lines);
            updateRow(db, "smetrab", line, {{"ParentKodSR", row.value("ParentKodSR")}});
        }
    }
    const KeyMap calculations =
        copyRows(db, "doprash", "select * from doprash where KodSMETA=? order by KodDR", source, ownRow);
    copyRows(db, "smetpok", "select * from smetpok where KodSMETA=? order by KodSPOK", source, ownRow);

    // Base sets: a member that is an estimate line (kinds 5, 6) or another additional calculation
    // (kinds 9, 10) follows its copy; a member that is not in the estimate would count rows of
    // another estimate in the copy, so it is left out. Work types (kinds 3, 4) are catalogue rows.
    copyRows(db, "srindr",
             "select R.*, D.TipDR as TipDR from srindr R inner join doprash D on D.KodDR=R.KodDR"
             " where D.KodSMETA=? order by R.KodSRINDR",
             source, [&](QVariantMap& row) {
                 const int kind = row.take("TipDR").toInt();
                 row["KodSMETA"] = copy;
                 remap(row, "KodDR", calculations);
                 const qint64 member = row.value("KodRef").toLongLong();
                 const KeyMap* members = (kind == 5 || kind == 6)    ? &lines
                                         : (kind == 9 || kind == 10) ? &calculations
                                                                     : nullptr;
                 if (!members) return true;
                 if (!members->contains(member)) return false;
                 row["KodRef"] = members->value(member);
                 return true;
             });
    transaction.commit();
    return copy;
}

EstimateBelongings estimateBelongings(Database& db, qint64 key) {
    EstimateBelongings b;
    b.lines = int(SQLCount(db, "smetrab", Condition("KodSMETA=?", {key})));
    b.acts = int(SQLCount(db, "akt", Condition("KodSMETA=?", {key})));
    return b;
}

QString archiveEstimateQuestion(int nomer, const QDate& data) {
    return u(EstimateText::ArchiveEstimateQuestion).arg(nomer).arg(shortDate(data));
}

QString removeEstimateQuestion(int nomer, const QDate& data, const EstimateBelongings& belongings) {
    QString text = u(EstimateText::RemoveEstimateQuestion).arg(nomer).arg(shortDate(data));
    if (belongings.acts > 0) text += u(EstimateText::RemoveEstimateActs).arg(belongings.acts);
    return text + ".";
}

QString removeActQuestion(int nomer, const QDate& data) {
    return u(EstimateText::RemoveActQuestion).arg(nomer).arg(shortDate(data));
}

bool DeleteSmeta(Database& db, Prompts& prompts, DeleteMode mode, qint64 key) {
    const auto estimate = readHeading(db, "select Nomer, Data, Arh from smeta where KodSMETA=?", key);
    if (!estimate) return false;

    if (mode == DeleteMode::Restore) {
        if (!estimate->archived) return false;
        Transaction transaction(db);
        updateRow(db, "smeta", key, {{"Arh", false}});
        transaction.commit();
        return true;
    }
    if (mode != DeleteMode::Delete) return false;

    if (!estimate->archived) {
        if (!prompts.confirm(archiveEstimateQuestion(estimate->nomer, estimate->data))) return false;
        Transaction transaction(db);
        updateRow(db, "smeta", key, {{"Arh", true}});
        transaction.commit();
        return true;
    }
    if (!prompts.confirm(
            removeEstimateQuestion(estimate->nomer, estimate->data, estimateBelongings(db, key))))
        return false;
    Transaction transaction(db);
    removeEstimate(db, key);
    transaction.commit();
    return true;
}

bool DeleteAkt(Database& db, Prompts& prompts, DeleteMode mode, qint64 key) {
    if (mode != DeleteMode::Delete) return false;
    const auto act = readHeading(db, "select Nomer, Data, 0 as Arh from akt where KodAKT=?", key);
    if (!act) return false;
    if (!prompts.confirm(removeActQuestion(act->nomer, act->data))) return false;
    Transaction transaction(db);
    SQLDelete(db, "aktrab", Condition("KodAKT=?", {key}));
    deleteRow(db, "akt", key);
    transaction.commit();
    return true;
}

} // namespace zarbin

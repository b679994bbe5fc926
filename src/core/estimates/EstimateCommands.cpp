#include "core/estimates/EstimateCommands.h"
#include "core/base/Text.h"
#include "core/estimates/EstimateTexts.h"

#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"

#include <QHash>

#include <functional>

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

bool isArchived(const QVariantMap& row) {
    return row.value("Arh").toLongLong() != 0;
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

QDate rowDate(const QVariantMap& row) {
    return QDate::fromString(row.value("Data").toString(), Qt::ISODate);
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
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
    return u(EstimateText::ArchiveEstimateQuestion).arg(nomer).arg(dateText(data));
}

QString removeEstimateQuestion(int nomer, const QDate& data, const EstimateBelongings& belongings) {
    QString text = u(EstimateText::RemoveEstimateQuestion).arg(nomer).arg(dateText(data));
    if (belongings.acts > 0) text += u(EstimateText::RemoveEstimateActs).arg(belongings.acts);
    return text + ".";
}

QString removeActQuestion(int nomer, const QDate& data) {
    return u(EstimateText::RemoveActQuestion).arg(nomer).arg(dateText(data));
}

bool DeleteSmeta(Database& db, Prompts& prompts, DeleteMode mode, qint64 key) {
    const QVariantMap estimate = key > 0 ? readRow(db, "smeta", key) : QVariantMap();
    if (estimate.isEmpty()) return false;
    const int nomer = estimate.value("Nomer").toInt();

    if (mode == DeleteMode::Restore) {
        if (!isArchived(estimate)) return false;
        Transaction transaction(db);
        updateRow(db, "smeta", key, {{"Arh", false}});
        transaction.commit();
        return true;
    }
    if (mode != DeleteMode::Delete) return false;

    if (!isArchived(estimate)) {
        if (!prompts.confirm(archiveEstimateQuestion(nomer, rowDate(estimate)))) return false;
        Transaction transaction(db);
        updateRow(db, "smeta", key, {{"Arh", true}});
        transaction.commit();
        return true;
    }
    if (!prompts.confirm(removeEstimateQuestion(nomer, rowDate(estimate), estimateBelongings(db, key))))
        return false;
    Transaction transaction(db);
    removeEstimate(db, key);
    transaction.commit();
    return true;
}

bool DeleteAkt(Database& db, Prompts& prompts, DeleteMode mode, qint64 key) {
    if (mode != DeleteMode::Delete || key <= 0) return false;
    const QVariantMap act = readRow(db, "akt", key);
    if (act.isEmpty()) return false;
    if (!prompts.confirm(removeActQuestion(act.value("Nomer").toInt(), rowDate(act)))) return false;
    Transaction transaction(db);
    SQLDelete(db, "aktrab", Condition("KodAKT=?", {key}));
    deleteRow(db, "akt", key);
    transaction.commit();
    return true;
}

} // namespace zarbin

#include "core/db/ProvisionalRows.h"

#include "core/db/Database.h"
#include "core/db/LibSQL.h"

namespace zarbin {

namespace {

const char* const estimateChildTables[] = {"smetrab", "doprash", "razd", "smetpok", "srindr", "grafrab"};
const char* const ofNoEstimate = "KodSMETA is NULL or KodSMETA=0";

// The other rows left behind, beside the children of no estimate.
struct Leftovers {
    const char* table;
    const char* condition;
} const otherLeftovers[] = {
    {"srindr", "KodDR is NULL or KodDR=0 or KodDR not in (select KodDR from doprash)"},
    {"aktrab", "KodAKT is NULL or KodAKT=0"},
    {"rabdopei", "KodRAB is NULL or KodRAB=0"},
};

bool anyRow(Database& db, const char* table, const char* condition) {
    return db.scalar(QString("select exists(select 1 from %1 where %2)").arg(table, condition)).toBool();
}

// Almost always there is nothing to remove: then nothing is written, and a start does not wait
// for the check that every write waits for.
bool anyLeftovers(Database& db) {
    for (const char* table : estimateChildTables)
        if (anyRow(db, table, ofNoEstimate)) return true;
    for (const Leftovers& rows : otherLeftovers)
        if (anyRow(db, rows.table, rows.condition)) return true;
    return false;
}

int deleteCounted(Database& db, const QString& table, const Condition& condition) {
    SQLDelete(db, table, condition);
    return db.changes();
}

int deleteEstimateChildren(Database& db) {
    // Base rows of a provisional calculation of a stored estimate carry that estimate's key; they
    // go with their calculation instead of staying behind as orphans.
    int removed = deleteCounted(db, "srindr",
                                "KodDR in (select KodDR from doprash where KodSMETA is NULL or KodSMETA=0)");
    // A stored line may have been put into a section or onto a schedule row made in the same
    // session; its edit stays, so it is left in no section rather than in one that is gone.
    db.exec("update smetrab set KodRAZD=0 where KodRAZD in "
            "(select KodRAZD from razd where KodSMETA is NULL or KodSMETA=0)");
    db.exec("update smetrab set KodGRAFRAB=0 where KodGRAFRAB in "
            "(select KodGRAFRAB from grafrab where KodSMETA is NULL or KodSMETA=0)");
    for (const char* table : estimateChildTables)
        removed += deleteCounted(db, QString::fromUtf8(table), ofNoEstimate);
    return removed;
}

} // namespace

void deleteProvisionalEstimateRows(Database& db) {
    Transaction tx(db);
    deleteEstimateChildren(db);
    tx.commit();
}

int removeLeftoverProvisionalRows(Database& db) {
    if (!anyLeftovers(db)) return 0;
    Transaction tx(db);
    int removed = deleteEstimateChildren(db);
    for (const Leftovers& rows : otherLeftovers)
        removed += deleteCounted(db, QString::fromUtf8(rows.table), QString::fromUtf8(rows.condition));
    tx.commit();
    return removed;
}

} // namespace zarbin

#pragma once

#include "core/estimates/EstimateSession.h" // nextEstimateNumber
#include "core/lists/LauncherModes.h"

#include <QDate>
#include <QString>

namespace zarbin {

class Database;
class Prompts;

// Makes a new estimate as a copy of estimate `key`: numbered in the year of `startDate` and dated
// `today` like a new estimate, not archived, with copies of its lines, sections, additional
// calculations and their base sets, contract characteristics and schedule. Every reference between
// the copied rows points at the copies. Acts are not copied. Returns the new key, or 0 when there
// is no such estimate. One transaction.
qint64 CopySmeta(Database& db, qint64 key, const QDate& startDate, const QDate& today);

// The rows an estimate's removal takes along, for the question asked before it.
struct EstimateBelongings {
    int lines = 0;
    int acts = 0;
};
EstimateBelongings estimateBelongings(Database& db, qint64 key);

// Delete on a current estimate: after the user agrees, archives it. Delete on an archived estimate:
// after the user agrees, removes it for good together with its lines, sections, additional
// calculations and their base sets, characteristics, schedule, and its acts with their lines.
// Restore: restores an archived estimate (clears `Arh`) without asking. True when the list must be
// re-read. One transaction.
bool DeleteSmeta(Database& db, Prompts& prompts, DeleteMode mode, qint64 key);

// Delete: after the user agrees, removes the act with its lines. True when the list must be re-read.
bool DeleteAkt(Database& db, Prompts& prompts, DeleteMode mode, qint64 key);

// Questions asked before deleting.
QString archiveEstimateQuestion(int nomer, const QDate& data);
QString removeEstimateQuestion(int nomer, const QDate& data, const EstimateBelongings& belongings);
QString removeActQuestion(int nomer, const QDate& data);

} // namespace zarbin

/*
 * Connects the core backup and restore operations to windows and reports their outcomes through
 * the context's prompts. Backup and restore each build a TfmMoveData window whose progress()
 * callback receives the core copy's steps. Restore is split into two calls. chooseBackupToRestore
 * only settles on a folder, and restoreChosenBackup then does the copy.
 */
#include "ui/service/DataServiceCommands.h"

#include "core/app/DataServiceTexts.h"
#include "core/app/Restore.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "ui/service/TfmBackups.h"
#include "ui/service/TfmMoveData.h"

#include <QDir>

namespace zarbin {

std::optional<QString> runBackup(const AppContext& context, const OpenDataSets& openDataSets,
                                 QWidget* parent) {
    // The progress window lives only for this call, so its callback is not used after it is gone.
    TfmMoveData progress(DataServiceText::BackupCaption, parent);
    return backupData(context.db, context.values.DataPath, context.values.StartDate, context.prompts,
                      openDataSets, progress.progress());
}

std::optional<QString> chooseBackupToRestore(const AppContext& context, QWidget* parent) {
    const QString dataPath = context.values.DataPath;
    const QList<BackupEntry> backups = listBackups(dataPath);
    // With no backups, the message names the backup root in native separators and no chooser
    // opens.
    if (backups.isEmpty()) {
        context.prompts.information(
            DataServiceText::NoBackups.arg(QDir::toNativeSeparators(backupRoot(dataPath))));
        return std::nullopt;
    }
    const std::optional<QString> folder = TfmBackups::choose(backups, parent);
    if (!folder) return std::nullopt;
    // A refused copy is reported here, before the question, so the user is asked only about a copy
    // that passed the checks.
    try {
        checkBackupCopy(*folder);
    } catch (const RefusedCopy& e) {
        context.prompts.error(e.text());
        return std::nullopt;
    }
    if (!context.prompts.confirm(restoreQuestion(*folder))) return std::nullopt;
    return folder;
}

bool restoreChosenBackup(const QString& dataPath, const QString& folder, const QDate& startDate,
                         Prompts& prompts, QWidget* parent) {
    TfmMoveData progress(DataServiceText::RestoreCaption, parent);
    try {
        const QString saved = restoreFromBackup(dataPath, folder, startDate, progress.progress());
        // The progress window is hidden before the message, so the message is not left beneath it.
        progress.hide();
        prompts.information(DataServiceText::RestoreDone.arg(saved));
        return true;
    } catch (const Error& e) {
        progress.hide();
        prompts.error(e.text());
        return false;
    }
}

} // namespace zarbin

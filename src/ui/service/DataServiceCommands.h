#pragma once

#include "core/app/DataService.h"
#include "core/base/AppContext.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace zarbin {

// "Создать резервную копию базы данных" with its progress window over `parent`. Returns the
// folder made, or nothing (declined, or the failure has been shown).
std::optional<QString> runBackup(const AppContext& context, const OpenDataSets& openDataSets,
                                 QWidget* parent = nullptr);

// The first half of "Восстановить из резервной копии", while the database is still open: the
// chooser of the backups, the copy's checks and the question. Returns the folder to restore from,
// or nothing (no backups, cancelled, a refused copy: the reason has been shown).
std::optional<QString> chooseBackupToRestore(const AppContext& context, QWidget* parent = nullptr);

// The second half, with no connection to the database left open: saves the current data, puts the
// copy in place with the progress window and tells the user how it went. Returns whether the
// database was replaced.
bool restoreChosenBackup(const QString& dataPath, const QString& folder, const QDate& startDate,
                         Prompts& prompts, QWidget* parent = nullptr);

} // namespace zarbin

#pragma once

#include "core/app/Restore.h"

#include <QDialog>

#include <optional>

class QTreeWidget;

namespace zarbin {

// The chooser of the backup to restore: the backup folders newest first, with the date their
// copy was made and their size. The first one is current when it opens.
class TfmBackups : public QDialog {
    Q_OBJECT
public:
    explicit TfmBackups(const QList<BackupEntry>& backups, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    // The folder of the current row, or nothing when no row is current.
    std::optional<QString> chosenFolder() const;

    // Opens the chooser; the chosen folder, or nothing when the user cancelled.
    static std::optional<QString> choose(const QList<BackupEntry>& backups, QWidget* parent = nullptr);

private:
    QList<BackupEntry> m_backups;
    QTreeWidget* m_list = nullptr;
};

// A size as the chooser shows it: "1,5 МБ", "820 КБ".
QString backupSizeText(qint64 bytes);

} // namespace zarbin

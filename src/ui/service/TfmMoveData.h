#pragma once

#include "core/app/Backup.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace zarbin {

// The progress window of a backup or a restore: the file being copied with its own bar, the bar
// of the whole copy and its counter "(done/total)". It shows itself at the first step and hides
// when the copy is complete.
class TfmMoveData : public QDialog {
    Q_OBJECT
public:
    explicit TfmMoveData(const QString& caption, QWidget* parent = nullptr);

    // Shows where the copy stands and lets the window paint, without taking the user's input.
    void step(const CopyStep& step);
    // The steps as a copy reports them, for the core's operations.
    BackupProgress progress();

    QString fileText() const;
    QString counterText() const;
    int fileValue() const;
    int totalValue() const;

private:
    QLabel* m_file = nullptr;
    QLabel* m_counter = nullptr;
    QProgressBar* m_fileBar = nullptr;
    QProgressBar* m_totalBar = nullptr;
};

} // namespace zarbin

/*
 * Shows copy progress as two bars and a counter. step() takes each CopyStep, shows the window on
 * the first one and sets the file and total bars in thousandths. It hides the window once the
 * total is done. progress() wraps step in a callback for the core copy, and the getters read back
 * what is shown.
 */
#include "ui/service/TfmMoveData.h"

#include "core/app/DataServiceTexts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zarbin {

namespace {

// Bytes run past an int: the bars count in thousandths.
constexpr int BarRange = 1000;

// Scales done of total to 0..1000 and clamps the result; for example, 2.5 GB of 10 GB gives 250. A
// zero or negative total gives 0 instead of being divided by.
int permille(qint64 done, qint64 total) {
    if (total <= 0) return 0;
    return int(std::clamp<qint64>(done * BarRange / total, 0, BarRange));
}

} // namespace

TfmMoveData::TfmMoveData(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName("fmMoveData");
    setWindowTitle(caption);
    setModal(true);
    // There is no close button, so the user cannot dismiss the window in the middle of a copy.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_file = new QLabel(DataServiceText::ProgressFile, this);
    m_fileBar = new QProgressBar(this);
    m_counter = new QLabel(progressCounter(0, 0), this);
    m_totalBar = new QProgressBar(this);
    for (QProgressBar* bar : {m_fileBar, m_totalBar}) {
        bar->setRange(0, BarRange);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    m_counter->setAlignment(Qt::AlignRight);
    auto* doneRow = new QHBoxLayout;
    doneRow->addWidget(new QLabel(DataServiceText::ProgressDone, this));
    doneRow->addStretch();
    doneRow->addWidget(m_counter);
    layout->addLayout(doneRow);
    layout->addWidget(m_totalBar);
    layout->addSpacing(8);
    layout->addWidget(m_file);
    layout->addWidget(m_fileBar);
    setMinimumWidth(420);
}

void TfmMoveData::step(const CopyStep& step) {
    // The window stays hidden until the first step, so an operation that reports no step never
    // shows it.
    if (!isVisible()) show();
    m_file->setText(DataServiceText::ProgressFile + " " + step.file);
    m_fileBar->setValue(permille(step.fileDone, step.fileTotal));
    m_totalBar->setValue(permille(step.done, step.total));
    m_counter->setText(progressCounter(step.done, step.total));
    // The window goes once the copy is complete, before any message about it.
    if (step.total > 0 && step.done >= step.total) hide();
    // Lets the labels and bars repaint while skipping clicks and keys that would otherwise reach
    // windows during the copy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BackupProgress TfmMoveData::progress() {
    // The callback keeps a raw this, so it must not be called after the window is destroyed.
    return [this](const CopyStep& s) { step(s); };
}

QString TfmMoveData::fileText() const {
    return m_file->text();
}
QString TfmMoveData::counterText() const {
    return m_counter->text();
}
int TfmMoveData::fileValue() const {
    return m_fileBar->value();
}
int TfmMoveData::totalValue() const {
    return m_totalBar->value();
}

} // namespace zarbin

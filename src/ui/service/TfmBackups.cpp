/*
 * Shows the backups in a list dialog and returns the folder of the row the user accepts. Rows are
 * added in the order of the given list, so a row's index is its index in the kept copy of that
 * list. backupSizeText formats each size for the third column. choose() runs the dialog modally
 * and turns Accepted into the chosen folder.
 */
#include "ui/service/TfmBackups.h"

#include "ui/service/ServiceTexts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarbin {

// From 1 MiB up, sizes are megabytes with one decimal; below that, kilobytes rounded up and at
// least 1. For example, 1,572,864 bytes gives "1,5 МБ", because the Russian locale writes a comma.
// 839,000 bytes gives (839,000 + 1023) / 1024 = 820, so "820 КБ". 0 bytes gives "1 КБ".
QString backupSizeText(qint64 bytes) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (bytes >= 1024 * 1024)
        return russian.toString(double(bytes) / (1024 * 1024), 'f', 1) + " " + ServiceText::MB;
    return russian.toString(qMax<qint64>(1, (bytes + 1023) / 1024)) + " " + ServiceText::KB;
}

TfmBackups::TfmBackups(const QList<BackupEntry>& backups, QWidget* parent)
    : QDialog(parent), m_backups(backups) {
    setObjectName("fmBackups");
    setWindowTitle(ServiceText::ChooserCaption);
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ServiceText::ColumnFolder, ServiceText::ColumnMade, ServiceText::ColumnSize});
    for (const BackupEntry& b : backups) {
        auto* item = new QTreeWidgetItem(
            m_list, {b.name, b.made.toString("dd.MM.yyyy hh:mm"), backupSizeText(b.size)});
        // Sizes are right-aligned so their digits line up.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the folder name stretches; the date and size columns fit their contents.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (!backups.isEmpty()) m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ServiceText::RestoreButton);
    buttons->button(QDialogButtonBox::Cancel)->setText(ServiceText::CancelButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(460, 300);
}

std::optional<QString> TfmBackups::chosenFolder() const {
    // indexOfTopLevelItem gives -1 when no item is current, and the range check turns that into
    // nothing.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_backups.size()) return std::nullopt;
    return m_backups[row].folder;
}

std::optional<QString> TfmBackups::choose(const QList<BackupEntry>& backups, QWidget* parent) {
    TfmBackups chooser(backups, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.chosenFolder();
}

} // namespace zarbin

/*
 * Shared behaviour of the program's dialogs. The constructor picks a parent and makes the dialog
 * modal, and with a placement name it creates a WindowPlacement. The first show restores that
 * placement, and done() asks canClose() before saving it and closing. Helpers build the close
 * button and a right-aligned button row.
 */
#include "ui/common/ModalWindow.h"

#include "ui/common/Icons.h"
#include "ui/common/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace zarbin {

ModalWindow::ModalWindow(QWidget* parent, const QString& placementName, Settings* settings)
    : QDialog(parent ? parent : activeWindowForDialogs()) {
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without a name m_placement stays null, so showEvent and done skip placement.
    if (placementName.isEmpty()) return;
    m_placement = settings ? std::make_unique<WindowPlacement>(placementName, *settings)
                           : std::make_unique<WindowPlacement>(placementName);
}

ModalWindow::~ModalWindow() = default;

bool ModalWindow::canClose(int) {
    return true;
}

void ModalWindow::done(int result) {
    // Accept, reject and the close box all end in done(), so canClose() can veto any of them; on
    // false the dialog stays open and nothing is saved.
    if (!canClose(result)) return;
    // Saved only while visible, so the stored geometry is the one on screen.
    if (m_placement && isVisible()) m_placement->save(*this);
    QDialog::done(result);
}

void ModalWindow::showEvent(QShowEvent* event) {
    // m_placed limits the restore to the first show; later shows keep the current geometry.
    if (!m_placed) {
        m_placed = true;
        if (m_placement) m_placement->restore(*this);
    }
    QDialog::showEvent(event);
}

QWidget* activeWindowForDialogs() {
    // An open modal dialog comes first, so a new one stacks on top of it instead of the main
    // window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QPushButton* ModalWindow::makeCloseButton(const QString& text) {
    auto* button = new QPushButton(appIcon("close"), text, this);
    // With autoDefault off, Enter in the dialog does not press Close.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QHBoxLayout* ModalWindow::buttonRowAtRight(QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    return row;
}

} // namespace zarbin

#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;

#include <memory>

namespace zarbin {

class Settings;
class WindowPlacement;

// The way every window but the main one lives: made when it is opened, shown modally over the
// window that opened it, destroyed when it closes. The launcher hands back the key the window
// chose or saved, or 0 when it was cancelled:
//
//     qint64 EditRazd(int mode, qint64 key) { return runModal<TfmEditRazd>(mode, key); }
//
// A window decides whether it may close in canClose() (asked for OK, Cancel and the close box
// alike) and sets the key to return with setResultKey(). With a placement name it also comes
// back where the user left it.
class ModalWindow : public QDialog {
    Q_OBJECT
public:
    // The placement is kept in `settings` (a running program's, from its context), by default in
    // the user's own settings.
    explicit ModalWindow(QWidget* parent = nullptr, const QString& placementName = {},
                         Settings* settings = nullptr);
    ~ModalWindow() override;

    qint64 resultKey() const { return m_resultKey; }
    void setResultKey(qint64 key) { m_resultKey = key; }

    void done(int result) override;

protected:
    // The window's "Закрыть" button: the close icon, closes as Escape does, never the default.
    QPushButton* makeCloseButton(const QString& text);
    // A row holding `button` at its right end: the foot of a list window.
    static QHBoxLayout* buttonRowAtRight(QPushButton* button);

    // False keeps the window open (a failed check, or the user changed their mind).
    virtual bool canClose(int result);
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<WindowPlacement> m_placement;
    qint64 m_resultKey = 0;
    bool m_placed = false;
};

// The window under the active one: the parent a new modal window is shown over.
QWidget* activeWindowForDialogs();

// Makes the window, shows it modally and destroys it; its key after an OK close, else 0.
template <class Window, class... Args> qint64 runModal(Args&&... args) {
    Window window(std::forward<Args>(args)...);
    return window.exec() == QDialog::Accepted ? window.resultKey() : 0;
}

} // namespace zarbin

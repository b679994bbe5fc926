#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;
class QWidget;

namespace zarbin {

class Settings;

// Where a window was and how it looked, kept per user between runs: position, size, the
// maximised state and any named properties (view options, splitter widths, ...). Each window has
// its own section named after it ("TfmMain"). Stored through QSettings in the user's
// configuration folder (~/.config/Zarbin/Zarbin.ini).
class WindowPlacement {
public:
    // `settings` is for tests; by default the user's own settings of the program are used.
    explicit WindowPlacement(const QString& windowName, QSettings* settings = nullptr);
    // In the settings of a running program (its context's).
    WindowPlacement(const QString& windowName, Settings& settings);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // Stores position, size and the maximised state of `window`.
    void save(const QWidget& window);
    // Puts `window` where it was stored, kept on a screen that exists now. False (and the window
    // untouched) when nothing is stored yet.
    bool restore(QWidget& window) const;

    void setValue(const QString& property, const QVariant& value);
    QVariant value(const QString& property, const QVariant& defaultValue = {}) const;

    void sync();

private:
    QString key(const QString& name) const;

    QString m_section;
    std::unique_ptr<QSettings> m_own;
    QSettings* m_settings;
};

} // namespace zarbin

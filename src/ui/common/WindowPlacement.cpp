/*
 * Keeps each window's last normal position, size, maximised flag and named properties in a
 * QSettings store, all under the keys of one section per window. The store is either one the
 * caller passes in or a per-user INI file that the object creates and owns itself. Both save and
 * restore read and write through the private key builder. The destructor syncs the store, so
 * whatever was set reaches disk once the object goes away.
 */
#include "ui/common/WindowPlacement.h"

#include "core/base/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace zarbin {

WindowPlacement::WindowPlacement(const QString& windowName, QSettings* settings)
    : m_section(QStringLiteral("windows/") + windowName) {
    if (!settings) {
        // Created only when no store is passed in; m_own keeps it alive as long as this object,
        // and m_settings then points into it.
        m_own = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Zarbin"), QStringLiteral("Zarbin"));
        settings = m_own.get();
    }
    m_settings = settings;
}

// Delegates to the pointer constructor with the program's own store, so m_own stays empty and the
// caller's Settings must outlive this object.
WindowPlacement::WindowPlacement(const QString& windowName, Settings& settings)
    : WindowPlacement(windowName, &settings.store()) {
}

WindowPlacement::~WindowPlacement() {
    m_settings->sync();
}

// Prefixes a name with the window's section: for "TfmMain", key("left") gives
// "windows/TfmMain/left".
QString WindowPlacement::key(const QString& name) const {
    return m_section + QLatin1Char('/') + name;
}

void WindowPlacement::save(const QWidget& window) {
    const bool maximized = window.isMaximized();
    // A maximised window keeps the place it returns to when it is restored.
    const QRect normal = maximized ? window.normalGeometry() : window.geometry();
    m_settings->setValue(key("left"), normal.x());
    m_settings->setValue(key("top"), normal.y());
    m_settings->setValue(key("width"), normal.width());
    m_settings->setValue(key("height"), normal.height());
    m_settings->setValue(key("maximized"), maximized);
}

bool WindowPlacement::restore(QWidget& window) const {
    // Width is the marker of a saved placement; with no width stored, or a stored size of zero or
    // less, the window is left as it is.
    if (!m_settings->contains(key("width"))) return false;
    QRect r(m_settings->value(key("left")).toInt(), m_settings->value(key("top")).toInt(),
            m_settings->value(key("width")).toInt(), m_settings->value(key("height")).toInt());
    if (r.width() <= 0 || r.height() <= 0) return false;
    // A screen taken away since: bring the window back onto the nearest one that is there.
    if (QScreen* screen = QGuiApplication::screenAt(r.center()) ? QGuiApplication::screenAt(r.center())
                                                                : QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        if (!avail.isEmpty()) {
            // A size larger than the screen is cut down to its available area: a stored 1920x1200
            // on a 1920x1040 area becomes 1920x1040.
            r.setWidth(std::min(r.width(), avail.width()));
            r.setHeight(std::min(r.height(), avail.height()));
            // Only when the centre falls outside the area or the window misses it entirely is the
            // window moved to the area's top-left corner; a window partly off-screen with its
            // centre visible keeps its place.
            if (!avail.contains(r.center()) || !avail.intersects(r)) r.moveTopLeft(avail.topLeft());
        }
    }
    window.resize(r.size());
    window.move(r.topLeft());
    // The maximised state is applied after the normal size and position have been set.
    if (m_settings->value(key("maximized")).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

void WindowPlacement::setValue(const QString& property, const QVariant& value) {
    // Named properties sit in a "properties" subsection: setValue("splitter", ...) writes
    // "windows/<name>/properties/splitter".
    m_settings->setValue(key("properties/" + property), value);
}

QVariant WindowPlacement::value(const QString& property, const QVariant& defaultValue) const {
    return m_settings->value(key("properties/" + property), defaultValue);
}

void WindowPlacement::sync() {
    m_settings->sync();
}

} // namespace zarbin

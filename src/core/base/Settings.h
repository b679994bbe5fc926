#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace zarbin {

// One setting: where it is stored and what it is while nothing is stored. Keys are declared once,
// next to the code that owns them, so that a misspelt name fails to compile:
//
//     inline const SettingKey<bool> TotalsShown{"windows/TfmMain/properties/mmnTotals", false};
//     bool shown = settings.value(TotalsShown);
template <typename T> struct SettingKey {
    const char* name;
    T defaultValue{};
};

// The user's settings of the program (window places, view options). By default the user's own
// file (~/.config/Zarbin/Zarbin.ini); a test or a second program hands in a store of its own.
class Settings {
public:
    Settings();                                // the user's own settings
    explicit Settings(const QString& iniFile); // a file of one's own
    explicit Settings(QSettings& store);       // borrowed; must outlive this object
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    template <typename T> T value(const SettingKey<T>& key) const {
        return m_store->value(QString::fromLatin1(key.name), QVariant::fromValue(key.defaultValue))
            .template value<T>();
    }
    template <typename T> void setValue(const SettingKey<T>& key, const T& value) {
        m_store->setValue(QString::fromLatin1(key.name), QVariant::fromValue(value));
    }

    // For the stores that keep free-form groups of their own (window placement).
    QSettings& store() const { return *m_store; }
    void sync() { m_store->sync(); }

private:
    std::unique_ptr<QSettings> m_own;
    QSettings* m_store;
};

} // namespace zarbin

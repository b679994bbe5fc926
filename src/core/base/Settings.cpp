/*
 * Gives Settings one QSettings store, either owned in m_own or borrowed.
 */
#include "core/base/Settings.h"

namespace zarbin {

Settings::Settings()
    : m_own(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zarbin"),
                                        QStringLiteral("Zarbin"))),
      m_store(m_own.get()) {
}

Settings::Settings(const QString& iniFile)
    : m_own(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)), m_store(m_own.get()) {
}

Settings::Settings(QSettings& store) : m_store(&store) {
}

// Pending changes are written out when the wrapper goes, for a borrowed store too.
Settings::~Settings() {
    m_store->sync();
}

} // namespace zarbin

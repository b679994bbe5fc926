#include "support/TempDir.h"

#include "core/app/FirstDatabase.h"
#include "core/db/Database.h"

#include <QDate>
#include <QLocale>

namespace zarbin::test {

TempDir::TempDir() : m_dir(QDir::tempPath() + "/zarbin-test-XXXXXX") {
}

ScratchDatabase::ScratchDatabase(bool demo) {
    createFirstDatabase(dir.path(), demo, QDate(2026, 3, 16));
    db = std::make_unique<Database>(dir.file("smeta.db"));
}

ScratchDatabase::~ScratchDatabase() = default;

LocaleGuard::LocaleGuard(const QString& name) : m_saved(QLocale()) {
    QLocale::setDefault(QLocale(name));
}

LocaleGuard::~LocaleGuard() {
    QLocale::setDefault(m_saved);
}

} // namespace zarbin::test

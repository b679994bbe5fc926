/*
 * Gives tests scratch folders and fresh databases, lets them overwrite pages of a closed database
 * file with bytes no page can hold, and swaps the default locale for the span of one test.
 */
#include "support/TempDir.h"

#include "core/app/FirstDatabase.h"
#include "core/db/Database.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace zarbin::test {

// QTemporaryDir replaces the XXXXXX tail with random characters, so tests running in parallel get
// separate folders.
TempDir::TempDir() : m_dir(QDir::tempPath() + "/zarbin-test-XXXXXX") {
}

ScratchDatabase::ScratchDatabase(bool demo) {
    // Built by the program's own first-run code with a fixed date rather than today's.
    createFirstDatabase(dir.path(), demo, QDate(2026, 3, 16));
    db = std::make_unique<Database>(dir.file("smeta.db"));
}

ScratchDatabase::~ScratchDatabase() = default;

void damagePages(const QString& file, qint64 first, qint64 count) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    // For example, first = 2 starts at byte 4096, and first = -1 on a 12288-byte file starts at
    // byte 8192, the last page.
    const qint64 from = first > 0 ? (first - 1) * pageSize : f.size() + first * pageSize;
    ASSERT_GE(from, pageSize); // page 1 holds the schema
    ASSERT_LT(from, f.size());
    f.seek(from);
    f.write(QByteArray(count < 0 ? f.size() - from : count * pageSize, '\xff'));
}

// The saved locale goes back in the destructor, so it is restored even when the test fails.
LocaleGuard::LocaleGuard(const QString& name) : m_saved(QLocale()) {
    QLocale::setDefault(QLocale(name));
}

LocaleGuard::~LocaleGuard() {
    QLocale::setDefault(m_saved);
}

} // namespace zarbin::test

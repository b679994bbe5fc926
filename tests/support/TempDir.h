#pragma once

#include <QDir>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zarbin {
class Database;
}

namespace zarbin::test {

// A scratch folder that disappears with the test.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A fresh database with every table and the starter rows, in its own scratch folder.
struct ScratchDatabase {
    TempDir dir;
    std::unique_ptr<Database> db;

    explicit ScratchDatabase(bool demo = false);
    ~ScratchDatabase();
    Database& operator*() { return *db; }
    Database* operator->() { return db.get(); }
};

// Overwrites pages of a closed database file with bytes no page can hold: from page `first`
// (counted from 1; negative counts back from the end) to the end, or for `count` pages.
void damagePages(const QString& file, qint64 first = 2, qint64 count = -1);

// Switches the default locale for one test and back.
class LocaleGuard {
public:
    explicit LocaleGuard(const QString& name);
    ~LocaleGuard();

private:
    QLocale m_saved;
};

} // namespace zarbin::test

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

// Switches the default locale for one test and back.
class LocaleGuard {
public:
    explicit LocaleGuard(const QString& name);
    ~LocaleGuard();

private:
    QLocale m_saved;
};

} // namespace zarbin::test

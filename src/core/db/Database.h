#pragma once

#include "core/base/Money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zarbin {

class BackgroundCheck;
class Database;
class Error;

// One prepared statement. Statements come from the connection's cache and go back to it when this
// object dies, so the same SQL text is prepared once per run however often it runs.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as SQLite numbers "?" placeholders.
    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const QVariantList& values);

    // Advances to the next row; false when there is none. Throws on a database error.
    bool next();
    // Runs a statement that returns no rows (or skips its rows).
    void run();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const; // -1 when absent; case-insensitive
    // The position of a result column by its name (case-insensitive; the first of equal names).
    // Look columns up once, before the rows, and read every row by position. Throws Error when the
    // statement has no such column.
    int column(const QString& name) const;

    // Typed readers. NULL reads as 0, false, an empty text or an invalid date; `optional` tells
    // NULL apart.
    bool isNull(int column) const;
    QVariant value(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    bool boolean(int column) const;
    Money money(int column) const; // four decimals, half to even
    QDate date(int column) const;  // from the stored ISO form ("dd.mm.yyyy" is read too)
    template <typename T> T read(int column) const;
    template <typename T> std::optional<T> optional(int column) const {
        return isNull(column) ? std::nullopt : std::optional<T>(read<T>(column));
    }

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt, QString sql);

    Database* m_db;
    sqlite3_stmt* m_stmt;
    QString m_sql;
};

template <> inline qint64 Statement::read<qint64>(int c) const {
    return integer(c);
}
template <> inline int Statement::read<int>(int c) const {
    return int(integer(c));
}
template <> inline double Statement::read<double>(int c) const {
    return real(c);
}
template <> inline QString Statement::read<QString>(int c) const {
    return text(c);
}
template <> inline bool Statement::read<bool>(int c) const {
    return boolean(c);
}
template <> inline Money Statement::read<Money>(int c) const {
    return money(c);
}
template <> inline QDate Statement::read<QDate>(int c) const {
    return date(c);
}

// What the user is told about a database file that cannot be written.
QString readOnlyDatabaseMessage(const QString& path);

// The error for an SQLite failure: a Russian text naming the cause (read-only, disk full, damaged
// file, missing table, …), its category, and SQLite's code and text with `sql` as details.
Error databaseError(int extendedCode, const QString& sqliteText, const QString& path,
                    const QString& sql = {});

// The one connection to the estimate database. Owns the SQLite handle, the statement cache and
// transactions; registers Unicode-aware lower(), upper(), LIKE and NOCASE so that every lookup
// "without regard to letter case" works for Russian names.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    // Throws Error when the file cannot be opened or is not an SQLite database. ReadOnly opens a
    // database on a read-only file system too (a CD, a read-only mount), in write-ahead mode or not.
    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    Statement prepare(const QString& sql);
    // Convenience: prepare, bind, run.
    void exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters (schema creation).
    void execScript(const QString& sql);

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;
    // Opened read-only (or on a file SQLite may not write).
    bool isReadOnly() const;

    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);

    [[noreturn]] void throwError(const QString& sql = {}) const;

    // From now on every statement that would change the database first waits for `check`, and is
    // refused (an Error saying the database is damaged and naming the restore) when the check found
    // problems: a database that fails its check is never written. Reading goes on meanwhile.
    void checkBeforeWriting(std::unique_ptr<BackgroundCheck> check);
    // The problems that check found (empty: none), once it has ended; nothing while it runs or
    // when there is no such check.
    std::optional<QStringList> writeCheckVerdict() const;

private:
    friend class Statement;
    friend class Transaction;
    friend class ReadSnapshot;
    void release(sqlite3_stmt* stmt, const QString& sql);
    void registerFunctions();
    // Throws when a statement that changes the database may not run (see checkBeforeWriting).
    void beforeWriting();
    // Runs `sql` statement by statement; `guarded`: those that change the database go through
    // beforeWriting (taking or releasing a transaction changes nothing itself).
    void runScript(const QString& sql, bool guarded);

    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, std::vector<sqlite3_stmt*>> m_idle; // prepared, reset, ready for reuse
    int m_savepointDepth = 0;
    std::unique_ptr<BackgroundCheck> m_writeCheck;
};

// A transaction (or a savepoint inside one) that rolls back unless committed. Nested use composes:
// an inner Transaction becomes a savepoint of the outer one. On a read-only connection it is a read
// transaction: one snapshot of the data.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& m_db;
    QString m_savepoint; // empty for the outermost transaction
    bool m_open = true;
};

// A read transaction: every statement until it ends reads the one state of the database it
// began with, whatever other connections commit meanwhile, and nothing is locked against writers.
// Does nothing when the connection is already inside a transaction.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Database& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Database& m_db;
    bool m_began = false;
};

} // namespace zarbin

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
// file, missing table, …), the extended result code, and SQLite's text with `sql` as details.
Error databaseError(int extendedCode, const QString& sqliteText, const QString& path,
                    const QString& sql = {});

// The one connection to the estimate database. Owns the SQLite handle, the statement cache and
// transactions; registers Unicode-aware lower(), upper(), LIKE and NOCASE so that every lookup
// "without regard to letter case" works for Russian names.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    // Throws Error when the file cannot be opened or is not an SQLite database.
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

    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);

    [[noreturn]] void throwError(const QString& sql = {}) const;

private:
    friend class Statement;
    friend class Transaction;
    void release(sqlite3_stmt* stmt, const QString& sql);
    void registerFunctions();

    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, std::vector<sqlite3_stmt*>> m_idle; // prepared, reset, ready for reuse
    int m_savepointDepth = 0;
};

// A transaction (or a savepoint inside one) that rolls back unless committed. Nested use composes:
// an inner Transaction becomes a savepoint of the outer one.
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

} // namespace zarbin

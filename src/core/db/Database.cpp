/*
 * Wraps one SQLite connection: it opens with checks per mode, caches prepared statements by SQL
 * text, and replaces lower, upper, LIKE and NOCASE with Unicode versions. Engine errors become
 * Error values with user texts and categories. Statements come from prepare() and go back to the
 * owner's idle list when destroyed, reset and with bindings cleared. Before a writing statement
 * first steps, beforeWriting waits for the background check and refuses to write to a damaged
 * file. Transactions nest through numbered savepoints, and ReadSnapshot pins one read view.
 */
#include "core/db/Database.h"

#include "core/base/Error.h"
#include "core/db/BackgroundCheck.h"
#include "core/db/DatabaseTexts.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

namespace zarbin {

namespace {

// The byte count is passed, so no terminator is needed.
QString fromSqliteText(const unsigned char* text, int bytes) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
}

QString argText(sqlite3_value* value) {
    return fromSqliteText(sqlite3_value_text(value), sqlite3_value_bytes(value));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is destroyed on return.
void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// SQLite's built-in lower changes only ASCII letters; this one uses Qt's Unicode rules. A NULL
// argument gives NULL.
void unicodeLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, argText(argv[0]).toLower());
}

void unicodeUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, argText(argv[0]).toUpper());
}

// LIKE with % and _ (and an optional escape character), comparing case-folded characters.
bool likeMatch(const QString& pattern, qsizetype p, const QString& text, qsizetype t, QChar escape) {
    // Walks the pattern and the text together. At a % it tries every remaining suffix of the text
    // recursively. For example, "a%c" against "abc" matches 'a', fails on "bc", then succeeds on
    // "c".
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        // An escape followed by a character matches that character literally. An escape as the
        // last pattern character falls through and is compared as an ordinary character.
        if (pc == escape && p + 1 < pattern.size()) {
            if (t >= text.size() || pattern[p + 1] != text[t]) return false;
            p += 2;
            ++t;
        } else if (pc == u'%') {
            // A run of % signs acts as one, and a trailing run matches whatever text is left.
            while (p < pattern.size() && pattern[p] == u'%')
                ++p;
            if (p == pattern.size()) return true;
            for (qsizetype from = t; from <= text.size(); ++from)
                if (likeMatch(pattern, p, text, from, escape)) return true;
            return false;
        } else if (pc == u'_') {
            if (t >= text.size()) return false;
            ++p;
            ++t;
        } else {
            if (t >= text.size() || pc != text[t]) return false;
            ++p;
            ++t;
        }
    }
    // Once the pattern is used up, the text must be used up too: "ab" does not match "abc".
    return t == text.size();
}

void unicodeLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite passes "X LIKE Y" as like(Y, X): the pattern comes first.
    const QString pattern = argText(argv[0]).toCaseFolded();
    const QString text = argText(argv[1]).toCaseFolded();
    QChar escape; // a null QChar matches nothing in the pattern
    if (argc == 3) {
        const QString esc = argText(argv[2]);
        // ESCAPE must be exactly one UTF-16 unit, or the call fails with an SQL error.
        if (esc.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        // The escape is folded like the pattern, so it still matches its folded occurrences there.
        escape = esc.toCaseFolded()[0];
    }
    sqlite3_result_int(ctx, likeMatch(pattern, 0, text, 0, escape) ? 1 : 0);
}

// Decodes both keys as UTF-8 and compares them with Qt's case-insensitive compare; the sign of the
// result orders the rows.
int unicodeNoCase(void*, int lenA, const void* a, int lenB, const void* b) {
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lenB);
    return QString::compare(sa, sb, Qt::CaseInsensitive);
}

// Is the file on a file system mounted read-only here that nobody else can write either (a CD, a
// read-only mount of a local disk)? A network share mounted read-only may still be written by
// others on its server.
bool onReadOnlyLocalMount(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    struct statfs info {};
    // If statfs fails or the mount is writable, the answer is false and the database is opened
    // normally.
    if (::statfs(name.constData(), &info) != 0 || (info.f_flags & ST_RDONLY) == 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs and the like)
    case 0x01021997: // 9P
    case 0x564C:     // NCP
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
        return false;
    default:
        // Any file-system type not listed above that is mounted read-only counts as local.
        return true;
    }
}

// A non-empty log holds commits that are not yet in the main file.
bool hasWriteAheadLog(const QString& file) {
    return QFileInfo(file + "-wal").size() > 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database* db, sqlite3_stmt* stmt, QString sql)
    : m_db(db), m_stmt(stmt), m_sql(std::move(sql)) {
}

// The moved-from object keeps a null handle, so its destructor hands nothing back and the
// statement is released once.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)) {
    other.m_stmt = nullptr;
}

Statement::~Statement() {
    // The statement returns to its Database's idle list instead of being finalised, so the
    // Database must outlive every Statement.
    if (m_stmt) m_db->release(m_stmt, m_sql);
}

Statement& Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::UChar:
            // Every integer type is stored as a 64-bit integer.
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            // An invalid date is stored as NULL rather than as empty text.
            if (!date.isValid()) {
                rc = sqlite3_bind_null(m_stmt, index);
                break;
            }
            // Stored as yyyy-MM-dd text, the form date() tries first.
            const QByteArray iso = date.toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray iso = value.toDateTime().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Any other type is stored as text through QVariant::toString.
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // A failed bind, such as an index out of range, throws with the SQL in the details.
    if (rc != SQLITE_OK) m_db->throwError(m_sql);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    // SQL parameters count from 1, so list element i binds to ?i+1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Statement::next() {
    // The check runs only before the first step of a writing statement. A statement already
    // stepping is not stopped again, and a refused write throws before anything is written.
    if (!sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt)) m_db->beforeWriting();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    m_db->throwError(m_sql);
}

void Statement::run() {
    // Steps to the end and discards any rows.
    while (next()) {
    }
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

// Gives the first column whose name matches in any letter case, or -1 when none does.
int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Like columnIndex, but a missing column throws, with the SQL in the details.
int Statement::column(const QString& name) const {
    const int index = columnIndex(name);
    if (index < 0)
        throw Error(DatabaseTexts::noResultColumn(name), ErrorCategory::Other,
                    QString("no result column %1\n%2").arg(name, m_sql));
    return index;
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const {
    // Follows the storage class of the value in the current row; NULL gives an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const {
    const unsigned char* data = sqlite3_column_text(m_stmt, column);
    // A NULL value gives a null QString.
    return data ? fromSqliteText(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

bool Statement::boolean(int column) const {
    return sqlite3_column_int64(m_stmt, column) != 0;
}

Money Statement::money(int column) const {
    // NULL gives a default Money; anything else is read as a double.
    return isNull(column) ? Money() : Money::fromReal(sqlite3_column_double(m_stmt, column));
}

QDate Statement::date(int column) const {
    if (isNull(column)) return {};
    const QString stored = text(column).trimmed();
    const QDate iso = QDate::fromString(stored, Qt::ISODate);
    // Text in dd.MM.yyyy form is read as well; text in neither form gives an invalid date.
    return iso.isValid() ? iso : QDate::fromString(stored, "dd.MM.yyyy");
}

// ---------------------------------------------------------------------------------------------
QString readOnlyDatabaseMessage(const QString& path) {
    return DatabaseTexts::readOnly(path);
}

Error databaseError(int extendedCode, const QString& sqliteText, const QString& path, const QString& sql) {
    // The engine's own words and code are for a developer: they go to the details only.
    QString details = QString("SQLite %1: %2").arg(extendedCode).arg(sqliteText);
    if (!sql.isEmpty()) details += "\n" + sql;
    // The patterns are compiled once. The table pattern drops a schema prefix such as "main." from
    // the captured name.
    static const QRegularExpression noTable("^no such table: (?:\\w+\\.)?(\\S+)");
    static const QRegularExpression noColumn("(?:^no such column: (\\S+)|has no column named (\\S+))");
    QString text;
    ErrorCategory category = ErrorCategory::Other;
    // Extended codes keep the primary code in their low byte, so every extended read-only code
    // reaches SQLITE_READONLY, for example.
    switch (extendedCode & 0xff) {
    case SQLITE_READONLY:
        text = DatabaseTexts::readOnly(path);
        category = ErrorCategory::ReadOnly;
        break;
    case SQLITE_FULL:
        text = DatabaseTexts::diskFull(path);
        category = ErrorCategory::NoSpace;
        break;
    case SQLITE_CORRUPT:
        text = DatabaseTexts::damaged(path);
        category = ErrorCategory::Damaged;
        break;
    case SQLITE_NOTADB:
        text = DatabaseTexts::damaged(path);
        category = ErrorCategory::NotADatabase;
        break;
    case SQLITE_CANTOPEN:
        text = DatabaseTexts::cannotOpen(path);
        break;
    case SQLITE_IOERR:
        text = DatabaseTexts::inputOutput(path);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = DatabaseTexts::busy(path);
        category = ErrorCategory::Busy;
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        text = DatabaseTexts::noAccess(path);
        break;
    case SQLITE_CONSTRAINT:
        text = DatabaseTexts::constraint();
        category = ErrorCategory::Constraint;
        break;
    default:
        // Errors without a specific code are recognised by SQLite's message text, to name the
        // missing table or column.
        if (const auto m = noTable.match(sqliteText); m.hasMatch())
            text = DatabaseTexts::missingTable(m.captured(1));
        else if (const auto c = noColumn.match(sqliteText); c.hasMatch())
            text = DatabaseTexts::missingColumn(c.captured(1).isEmpty() ? c.captured(2) : c.captured(1));
        else
            text = DatabaseTexts::failed(path);
    }
    return Error(text, category, details);
}

// Database

Database::Database(const QString& path, Mode mode) : m_path(path) {
    // FULLMUTEX makes SQLite serialise use of this connection from several threads.
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // The absolute path is used for the mount test and the URI; m_path keeps the given path for
    // messages.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QByteArray file = absolute.toUtf8();
    if (mode == Mode::ReadOnly && onReadOnlyLocalMount(absolute) && !hasWriteAheadLog(absolute)) {
        // Reading a database in write-ahead mode needs its -shm index, which a read-only file
        // system does not let SQLite make. There nobody can change the file, so SQLite may take it
        // as it is. Only there: on a share others may write, "immutable" would read torn pages.
        // A log left beside it holds commits the file lacks; then SQLite reads both as usual.
        file = "file:" + QUrl::toPercentEncoding(absolute, "/") + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    if (const int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr); rc != SQLITE_OK) {
        // sqlite3_open_v2 can allocate a handle even when it fails. Its code and message are taken
        // before it is closed; without a handle, the return code is used.
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw databaseError(code, reason, path);
    }
    try {
        sqlite3_extended_result_codes(m_db, 1);
        // A locked database is retried for up to 2 seconds before SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 2000);
        // Reading the schema tells a database from any other file before anything is written. An
        // empty file reads as a database without tables: never ours to write into, unless creating.
        const qint64 tables = scalar("select count(*) from sqlite_master").toLongLong();
        // ReadOnly and Create both accept a file with no tables.
        if (tables == 0 && mode == Mode::ReadWrite)
            throw Error(DatabaseTexts::damaged(path), ErrorCategory::NotADatabase, "no tables");
        if (mode != Mode::ReadOnly) {
            // A file that is writable by mode but not by permission is refused now, not at the
            // first write.
            if (sqlite3_db_readonly(m_db, "main") == 1)
                throw Error(readOnlyDatabaseMessage(path), ErrorCategory::ReadOnly);
            // No write check is set at this point, so beforeWriting passes at once.
            execScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        }
        registerFunctions();
    } catch (...) {
        // The statement prepared by scalar() waits in m_idle and is finalised before the handle is
        // closed.
        for (auto& list : m_idle)
            for (sqlite3_stmt* stmt : list)
                sqlite3_finalize(stmt);
        m_idle.clear();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

Database::~Database() {
    // The check's own connection goes first, so that this one, the last, folds its log back.
    m_writeCheck.reset();
    for (auto& list : m_idle)
        for (sqlite3_stmt* stmt : list)
            sqlite3_finalize(stmt);
    if (m_db) sqlite3_close_v2(m_db);
}

void Database::registerFunctions() {
    // The functions replace the built-ins of the same name and argument count on this connection
    // only. DETERMINISTIC lets SQLite reuse their results within a query.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(m_db, "lower", 1, flags, nullptr, unicodeLower, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "upper", 1, flags, nullptr, unicodeUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 2, flags, nullptr, unicodeLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, flags, nullptr, unicodeLike, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(m_db, "NOCASE", SQLITE_UTF8, nullptr, unicodeNoCase, nullptr);
}

// Reads the connection's last error, so it must be called right after the call that failed.
void Database::throwError(const QString& sql) const {
    throw databaseError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_path, sql);
}

// A statement in use is not in the idle list. A second prepare of the same SQL while the first is
// alive therefore prepares a new statement, and both return to the list later.
Statement Database::prepare(const QString& sql) {
    auto idle = m_idle.find(sql);
    if (idle != m_idle.end() && !idle->empty()) {
        sqlite3_stmt* stmt = idle->back();
        idle->pop_back();
        return Statement(this, stmt, sql);
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // PERSISTENT tells SQLite the statement will be kept and reused.
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK)
        throwError(sql);
    return Statement(this, stmt, sql);
}

void Database::release(sqlite3_stmt* stmt, const QString& sql) {
    // Resetting and clearing bindings means the next user starts at the first row with every
    // parameter NULL.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_idle[sql].push_back(stmt);
}

void Database::exec(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    st.run();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    // Gives the first column of the first row, or an invalid QVariant when there is no row. The
    // statement is reset on its way back to the cache.
    return st.next() ? st.value(0) : QVariant();
}

void Database::execScript(const QString& sql) {
    runScript(sql, true);
}

// Prepares and runs one statement at a time, with `next` moved past each one. With `guarded`
// false, as for the transaction statements here, no statement waits for the write check.
void Database::runScript(const QString& sql, bool guarded) {
    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    const char* const end = next + utf8.size();
    while (next < end) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, next, int(end - next), &stmt, &next) != SQLITE_OK) throwError(sql);
        // A null statement means only blanks or a comment were consumed; `next` has already moved
        // on.
        if (!stmt) continue; // blanks or a comment
        try {
            if (guarded && !sqlite3_stmt_readonly(stmt)) beforeWriting();
        } catch (...) {
            // The statement is finalised before rethrowing, because it never enters the cache.
            sqlite3_finalize(stmt);
            throw;
        }
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        // A failure is read from the connection before finalising, which could replace the error.
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_db);
            const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            throw databaseError(code, text, m_path, sql);
        }
        sqlite3_finalize(stmt);
    }
}

void Database::checkBeforeWriting(std::unique_ptr<BackgroundCheck> check) {
    // Takes ownership and replaces any earlier check, whose destructor interrupts it.
    m_writeCheck = std::move(check);
}

std::optional<QStringList> Database::writeCheckVerdict() const {
    return m_writeCheck ? m_writeCheck->verdict() : std::nullopt;
}

void Database::beforeWriting() {
    if (!m_writeCheck) return;
    // The first write blocks until the check ends; later calls get the stored verdict at once. Any
    // problem refuses every write, with the list in the details.
    const QStringList problems = m_writeCheck->problems();
    if (!problems.isEmpty())
        throw Error(DatabaseTexts::failsIntegrityCheck(m_path), ErrorCategory::Damaged, problems.join('\n'));
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

bool Database::isReadOnly() const {
    return sqlite3_db_readonly(m_db, "main") == 1;
}

bool Database::inTransaction() const {
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

bool Database::tableExists(const QString& table) {
    // lower() here is the Unicode one registered above.
    return scalar("select count(*) from sqlite_master where type='table' and lower(name)=lower(?)", {table})
               .toLongLong() > 0;
}

QStringList Database::columnNames(const QString& table) {
    QStringList names;
    Statement st = prepare("select name from pragma_table_info(?)");
    st.bind(1, table);
    while (st.next())
        names << st.text(0);
    return names;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database& db) : m_db(db) {
    // A nested transaction becomes a savepoint named after the depth. Inside an outer BEGIN, the
    // first nested level is sp1, and one inside it is sp2.
    if (m_db.inTransaction()) {
        m_savepoint = QString("sp%1").arg(++m_db.m_savepointDepth);
        m_db.runScript("SAVEPOINT " + m_savepoint, false);
    } else {
        // A read-only connection cannot take the write lock; its transaction is a read snapshot.
        m_db.runScript(m_db.isReadOnly() ? "BEGIN" : "BEGIN IMMEDIATE", false);
    }
}

Transaction::~Transaction() {
    // A transaction neither committed nor rolled back is rolled back here; errors cannot leave a
    // destructor.
    if (m_open) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done here; the connection rolls back on close anyway.
        }
    }
}

void Transaction::commit() {
    if (!m_open) return;
    if (m_savepoint.isEmpty()) {
        m_db.runScript("COMMIT", false);
    } else {
        m_db.runScript("RELEASE " + m_savepoint, false);
        // Lowering the depth lets the next savepoint at this level reuse the name.
        --m_db.m_savepointDepth;
    }
    m_open = false;
}

void Transaction::rollback() {
    if (!m_open) return;
    // m_open is cleared first, so a failing rollback is not tried again by the destructor.
    m_open = false;
    if (m_savepoint.isEmpty()) {
        // SQLite ends the transaction itself after some errors; ROLLBACK is then skipped, since it
        // would fail.
        if (m_db.inTransaction()) m_db.runScript("ROLLBACK", false);
    } else {
        --m_db.m_savepointDepth;
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE removes it.
        m_db.runScript("ROLLBACK TO " + m_savepoint + "; RELEASE " + m_savepoint, false);
    }
}

// ---------------------------------------------------------------------------------------------
// ReadSnapshot

ReadSnapshot::ReadSnapshot(Database& db) : m_db(db) {
    // An open transaction already gives a fixed view; m_began stays false and the destructor does
    // nothing.
    if (m_db.inTransaction()) return;
    m_db.runScript("BEGIN", false);
    m_began = true;
    // A deferred transaction takes its snapshot at its first read.
    m_db.scalar("select count(*) from sqlite_master");
}

ReadSnapshot::~ReadSnapshot() {
    // COMMIT runs only if this object began the transaction and it is still open.
    if (m_began && m_db.inTransaction()) {
        try {
            m_db.runScript("COMMIT", false);
        } catch (...) {
            // A read transaction holds nothing to keep; closing the connection ends it anyway.
        }
    }
}

} // namespace zarbin

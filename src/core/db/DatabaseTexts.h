/*
 * Builds the Russian messages the user sees when a database operation fails, one inline function
 * per cause. Each function keeps no state and returns a QString, with the given path, table,
 * column or lock file put in place of its placeholder through QString::arg. Callers choose the
 * function that matches the failure.
 */
#pragma once

#include <QString>

// What the user is told when the database refuses: the cause, in Russian, never SQLite's own text.
namespace zarbin::DatabaseTexts {

// Each message that takes a path inserts it as given, in quotes, without making it absolute.
inline QString readOnly(const QString& path) {
    return QString::fromUtf8("База данных \"%1\" доступна только для чтения.").arg(path);
}
inline QString diskFull(const QString& path) {
    return QString::fromUtf8("Недостаточно места на диске для записи базы данных \"%1\".").arg(path);
}
inline QString damaged(const QString& path) {
    return QString::fromUtf8("База данных \"%1\" повреждена или не является базой данных Зарбин.").arg(path);
}
// SQLite's own check found the database damaged: nothing more is written into it.
inline QString failsIntegrityCheck(const QString& path) {
    return QString::fromUtf8("База данных \"%1\" повреждена: проверка целостности нашла в ней ошибки. "
                             "Изменения в неё не записываются, чтобы не повредить данные ещё больше.\n"
                             "Восстановите базу данных из резервной копии: \"Настройки\" → "
                             "\"Работа с данными\" → \"Восстановить из резервной копии\" "
                             "(или zarbin-tool restore).")
        .arg(path);
}
inline QString cannotOpen(const QString& path) {
    return QString::fromUtf8("Не удалось открыть файл базы данных \"%1\".").arg(path);
}
inline QString inputOutput(const QString& path) {
    return QString::fromUtf8("Ошибка чтения или записи файла базы данных \"%1\".").arg(path);
}
// Unlike the others, this text asks the user to try again later, so it suits a failure that may
// pass by itself.
inline QString busy(const QString& path) {
    return QString::fromUtf8("База данных \"%1\" занята другой программой. Повторите попытку позже.")
        .arg(path);
}
inline QString noAccess(const QString& path) {
    return QString::fromUtf8("Нет доступа к базе данных \"%1\".").arg(path);
}
// Takes no argument, so the message names neither the table nor the column concerned.
inline QString constraint() {
    return QString::fromUtf8("Запись нарушает ограничения базы данных и не сохранена.");
}
inline QString missingTable(const QString& table) {
    return QString::fromUtf8("В базе данных нет таблицы \"%1\".").arg(table);
}
inline QString missingColumn(const QString& column) {
    return QString::fromUtf8("В базе данных нет поля \"%1\".").arg(column);
}
// The two-argument arg fills %1 with the table and %2 with the column, in that order.
inline QString missingColumnOf(const QString& table, const QString& column) {
    return QString::fromUtf8("В таблице \"%1\" нет поля \"%2\".").arg(table, column);
}
inline QString failed(const QString& path) {
    return QString::fromUtf8("Не удалось выполнить операцию с базой данных \"%1\".").arg(path);
}
// Takes the lock file's name rather than the database path, and asks the user to remove the object
// before retrying.
inline QString lockIsNotAFile(const QString& file) {
    return QString::fromUtf8("Вместо файла блокировки \"%1\" находится каталог или другой объект. "
                             "Удалите его и повторите попытку.")
        .arg(file);
}
inline QString lockFailed(const QString& file) {
    return QString::fromUtf8("Не удалось заблокировать файл \"%1\".").arg(file);
}
// For a column that is missing from a query's result, rather than from a table.
inline QString noResultColumn(const QString& column) {
    return QString::fromUtf8("В результате запроса нет поля \"%1\".").arg(column);
}

} // namespace zarbin::DatabaseTexts

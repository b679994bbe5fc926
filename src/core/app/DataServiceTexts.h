#pragma once

#include <QString>

#include <cerrno>

// Texts of the data service: re-indexing, packing, backup and restore, as the user sees them.
namespace zarbin::DataServiceText {

inline const QString Reindex = QString::fromUtf8("Переиндексация");
inline const QString Pack = QString::fromUtf8("Упаковать");
inline const QString Backup = QString::fromUtf8("Создать резервную копию базы данных");
inline const QString Restore = QString::fromUtf8("Восстановить из резервной копии");

inline const QString ReindexDone = QString::fromUtf8("Переиндексация завершена!");
inline const QString PackDone = QString::fromUtf8("Операция завершена!");
inline const QString BackupDone = QString::fromUtf8("Создание резервной копии завершено!");

// The backup's question: this text, the folder, CR LF, then "Продолжить?".
inline const QString BackupQuestionStart =
    QString::fromUtf8("Будет создана резервная копия базы данных и именем ");
inline const QString BackupQuestionEnd = QString::fromUtf8("Продолжить?");

// The progress window.
inline const QString BackupCaption = QString::fromUtf8("Создание резервной копии базы данных");
inline const QString RestoreCaption = QString::fromUtf8("Восстановление из резервной копии");
inline const QString ProgressDone = QString::fromUtf8("Завершено...");
inline const QString ProgressFile = QString::fromUtf8("Таблица:");

// The checks made before the data is touched, and restore.
// What the integrity check found is SQLite's English: it stays in the error's details.
inline const QString DamagedDatabase =
    QString::fromUtf8("Проверка целостности нашла ошибки в базе данных. Восстановите её из резервной копии.");
inline const QString NoDiskSpace =
    QString::fromUtf8("Недостаточно места на диске для упаковки базы данных: нужно %1 МБ, свободно %2 МБ.");
inline const QString SubFolderInData =
    QString::fromUtf8("Не удалось скопировать \"%1\": это папка, а не файл.");
inline const QString CannotMakeFolder =
    QString::fromUtf8("Не удалось создать папку резервной копии \"%1\": %2");
inline const QString BackupBeingMade =
    QString::fromUtf8("в неё уже записывает резервную копию другая программа");
// The files of the data folder that are not regular files (a pipe, a device) and are not copied.
inline const QString LeftOutOfBackup = QString::fromUtf8("Не скопированы, так как это не обычные файлы: %1.");
inline const QString CopyFailed = QString::fromUtf8("Не удалось скопировать \"%1\" в \"%2\": %3");
inline const QString RestoreQuestion = QString::fromUtf8(
    "База данных будет заменена резервной копией \"%1\". Текущие данные будут сохранены в новой "
    "резервной копии.\r\nПродолжить?");
inline const QString RestoreDone =
    QString::fromUtf8("База данных восстановлена из резервной копии. Прежние данные сохранены в \"%1\".");
inline const QString NoBackups = QString::fromUtf8("Резервных копий в папке \"%1\" нет.");
inline const QString CopyWithoutDatabase =
    QString::fromUtf8("В папке \"%1\" нет резервной копии базы данных (файла smeta.db). Ничего не изменено.");
inline const QString CopyDamaged =
    QString::fromUtf8("Резервная копия \"%1\" повреждена, восстановление отменено. Ничего не изменено.");
inline const QString CopyNewer = QString::fromUtf8(
    "Резервная копия \"%1\" сделана более новой версией программы (версия базы данных %2, эта программа "
    "работает с версией %3). Восстановление отменено. Ничего не изменено.");
inline const QString CopyIncomplete =
    QString::fromUtf8("Резервная копия \"%1\" неполная, восстановление отменено. Ничего не изменено.");
inline const QString CopyVersionUnreadable = QString::fromUtf8(
    "Не удалось прочитать версию базы данных резервной копии \"%1\": %2\nВосстановление отменено. "
    "Ничего не изменено.");
inline const QString ReplaceFailed = QString::fromUtf8("Не удалось заменить базу данных \"%1\": %2");

// Why a file could not be read or written, from the system's error number, in the user's words
// (the system's own text is English).
inline QString systemError(int number) {
    switch (number) {
    case ENOSPC:
    case EDQUOT:
        return QString::fromUtf8("на диске нет места");
    case EROFS:
        return QString::fromUtf8("диск доступен только для чтения");
    case EACCES:
    case EPERM:
        return QString::fromUtf8("нет доступа");
    case ENOENT:
        return QString::fromUtf8("файл или папка не найдены");
    case EEXIST:
    case ENOTEMPTY:
        return QString::fromUtf8("папка с таким именем уже есть");
    case EIO:
        return QString::fromUtf8("ошибка чтения или записи диска");
    case EISDIR:
        return QString::fromUtf8("это папка, а не файл");
    default:
        return QString::fromUtf8("системная ошибка %1").arg(number);
    }
}

} // namespace zarbin::DataServiceText

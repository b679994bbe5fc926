/*
 * Russian captions, column titles, button labels and size units for the backup chooser, declared
 * inline so every file that includes them shares one definition.
 */
#pragma once

#include <QString>

// Texts of the data service's windows.
namespace zarbin::ServiceText {

inline const QString ChooserCaption = QString::fromUtf8("Выбор резервной копии");
inline const QString ColumnFolder = QString::fromUtf8("Резервная копия");
inline const QString ColumnMade = QString::fromUtf8("Дата");
inline const QString ColumnSize = QString::fromUtf8("Размер");
inline const QString RestoreButton = QString::fromUtf8("Восстановить");
inline const QString CancelButton = QString::fromUtf8("Отмена");
inline const QString KB = QString::fromUtf8("КБ");
inline const QString MB = QString::fromUtf8("МБ");

} // namespace zarbin::ServiceText

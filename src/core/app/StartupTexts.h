/*
 * User-facing start-up texts as inline functions, each decoding a UTF-8 literal with
 * QString::fromUtf8 on every call; the ones with parameters fill %1 and %2 through QString::arg.
 */
#pragma once

#include <QString>
#include <QStringList>

// The texts of start-up and of `check`, as the user sees them.
namespace zarbin {

inline QString programName() {
    return QString::fromUtf8("Зарбин");
}
inline QString programDescription() {
    // The \n splits the description into two lines: what the program is for, then that a run
    // without parameters works on the DATA database.
    return QString::fromUtf8("Сметы, акты выполненных работ, график работ и печатные документы строительной "
                             "фирмы.\nБез параметров запускает программу над базой данных DATA.");
}
inline QString versionOptionDescription() {
    return QString::fromUtf8("Показать версию программы и версию базы данных, с которой она работает.");
}
inline QString databaseVersionLabel() {
    return QString::fromUtf8("Версия базы данных:");
}
// One text for a missing data folder and for a folder without smeta.db, since dataFolderProblem
// reports both the same way.
inline QString missingDataFolderMessage(const QString& dataPath) {
    return QString::fromUtf8("Каталог базы данных \"%1\" не найден!").arg(dataPath);
}
inline QString unreadableDataFolderMessage(const QString& dataPath) {
    return QString::fromUtf8("Нет доступа к каталогу базы данных \"%1\": каталог закрыт для чтения.")
        .arg(dataPath);
}
inline QString readOnlyDataFolderMessage(const QString& dataPath) {
    return QString::fromUtf8("Каталог базы данных \"%1\" доступен только для чтения.").arg(dataPath);
}
inline QString brokenDatabaseMessage() {
    // The text openDataFolder's Error carries for a file that is not a sound database; the other
    // causes have their own texts.
    return QString::fromUtf8("Не возможно выполнить переиндексацию! Возможно база данных повреждена.");
}
// The version constant itself is gone: not a number, nothing at all.
inline QString missingVersionMessage() {
    return QString::fromUtf8("В базе данных нет версии базы данных (константы \"ВерсияБД\"). "
                             "Восстановите базу данных из резервной копии.");
}
inline QString versionQuestion() {
    return QString::fromUtf8(
        "Версия базы данных ниже версии программы! Необходимо обновить базу данных.\r\r\n"
        "Выполнить обновление?");
}
inline QString olderDatabaseRefusal() {
    return QString::fromUtf8("Версия базы данных ниже версии программы! Необходимо обновить базу данных.");
}
inline QString newerDatabaseMessage(const QString& version, const QString& programVersion) {
    // The two-argument arg fills %1 and %2 in one pass, so a % sign inside the version text is not
    // substituted again.
    return QString::fromUtf8("Версия базы данных (%1) выше версии, с которой работает программа (%2)! "
                             "Обновите программу Зарбин. База данных не изменена.")
        .arg(version, programVersion);
}
// A run ended while an estimate was open in the editor; `estimate` is "№ N от DD.MM.YYYY".
inline QString interruptedEstimateDiscarded(const QString& estimate) {
    return QString::fromUtf8("Работа со сметой %1 была прервана. Несохранённые изменения отменены.")
        .arg(estimate);
}
// The three interrupted-estimate texts differ only in what followed the dropped changes: nothing
// more, a successful recalculation, or a failed one whose reason goes on its own line.
inline QString interruptedEstimateRecalculated(const QString& estimate) {
    return QString::fromUtf8(
               "Работа со сметой %1 была прервана. Несохранённые изменения отменены, смета пересчитана.")
        .arg(estimate);
}
inline QString interruptedEstimateNotRecalculated(const QString& estimate, const QString& reason) {
    return QString::fromUtf8("Работа со сметой %1 была прервана. Несохранённые изменения отменены, "
                             "но пересчитать смету не удалось:\n%2\nОткройте смету и нажмите \"Рассчитать\".")
        .arg(estimate, reason);
}
inline QString damagedStructureMessage(const QStringList& missing) {
    // Each missing item goes on its own line under the heading; an empty list leaves only the
    // heading and its newline.
    return QString::fromUtf8("Структура базы данных нарушена:\n") + missing.join('\n');
}

} // namespace zarbin

/*
 * Holds every caption, menu and command text, list title, status-bar fragment and dialog label of
 * the main window as named QString constants, so the building code refers to them by name. Each is
 * an inline variable, which gives one shared instance across all files that include the header. An
 * ampersand marks the following letter as the keyboard mnemonic in menus and buttons. Some texts
 * are fragments that are joined with dates, numbers or names at run time.
 */
#pragma once

#include <QString>

// The texts the main window and its dialogs (period, column chooser, about box) show, in one place.
namespace zarbin::mainwin_texts {

// Converts a UTF-8 literal to QString; every constant below is built through it.
inline QString t(const char* text) {
    return QString::fromUtf8(text);
}

// Captions
inline const QString ProductName = t("Зарбин");
// Followed directly by the organisation name to form the window caption.
inline const QString CaptionWithOrg = t("Зарбин - ");
inline const QString EstimatesTabTitle = t("Сметы");
inline const QString ActsTabTitle = t("Акты");
inline const QString ToolBarTitle = t("Панель инструментов");
// Appended to the program path to find the manual, both to decide whether the Manual command shows
// and to open it.
inline const QString ManualFile = t("Руководство пользователя.pdf");

// Menus
inline const QString MenuEstimates = t("&Сметы");
inline const QString MenuReferences = t("С&правочники");
inline const QString MenuWorks = t("&Работы и материалы");
inline const QString MenuView = t("&Вид");
inline const QString MenuReports = t("&Отчеты");
inline const QString MenuSettings = t("&Настройки");
inline const QString MenuData = t("Работа с &данными");
inline const QString MenuHelp = t("&?");

// Commands: menu text, pop-up text, tool-bar hint
inline const QString CmdNew = t("&Новая");
inline const QString CmdAdd = t("Добавить");
inline const QString CmdCopy = t("&Копировать");
inline const QString CmdAddByCopy = t("Добавить копированием");
inline const QString CmdEdit = t("&Изменить");
inline const QString CmdDelete = t("&Удалить");
inline const QString CmdPrint = t("&Печать");
inline const QString CmdArchive = t("&Архивные");
inline const QString CmdExit = t("В&ыход");
inline const QString HintExit = t("Завершить работу");
inline const QString CmdWorksOpen = t("&Открыть");
inline const QString HintWorks = t("Работы и материалы");
inline const QString CmdWorkTypes = t("&Типы работ/материалов");
inline const QString CmdIndicators = t("&Показатели");
inline const QString CmdContractors = t("&Контрагенты");
inline const QString CmdVat = t("&НДС");
inline const QString CmdUnits = t("&Единицы измерения");
inline const QString CmdCharacteristics = t("&Характеристики договоров");
inline const QString CmdListView = t("Сметы &списком в хроналогическом порядке");
inline const QString CmdContractorView = t("Сметы по &контрагентам");
inline const QString CmdTotals = t("Показать &итог по таблице");
inline const QString CmdPrintForms = t("&Печатные формы");
inline const QString CmdParameters = t("П&араметры");
inline const QString CmdReindex = t("&Переиндексация");
inline const QString CmdPack = t("&Упаковать");
inline const QString CmdBackup = t("Создать резервную копию базы данных");
inline const QString CmdRestoreBackup = t("Восстановить из резервной копии");
inline const QString CmdManual = t("&Руководство по работе с программой");
inline const QString CmdAbout = t("&О программе");
inline const QString CmdRestore = t("Восстановить из архива");
inline const QString HintSelectPeriod = t("Выбрать сметы за период");
inline const QString HintSelectColumns = t("Выбрать колонки в таблице");

// Captions of the reference lists
inline const QString VatList = t("НДС");
inline const QString UnitsList = t("Единицы измерения");
inline const QString CharacteristicsList = t("Характеристики договоров");

// Lists and status bar
inline const QString TotalsCaption = t("Итого:");
inline const QString ActsOfEstimateOnly = t("Отображать акты только для текущей сметы");
// EstimatesOfPeriod, PeriodTo, ActsCaption and DatedOn are pieces joined around dates or numbers,
// and their leading and trailing spaces are part of those joins.
inline const QString EstimatesOfPeriod = t("Сметы за период с ");
inline const QString PeriodTo = t(" по ");
inline const QString EstimatesCount = t("Всего смет: ");
inline const QString ActsOfEstimateStatus = t("Все акты по смете №");
inline const QString ActsOfPeriod = t("Акты за период с ");
inline const QString ActsCaption = t(" Акты по смете №");
inline const QString DatedOn = t(" от ");
// The two samples are never shown. buildStatusBar measures them to size the status panels, and the
// zeros hold the place of the period's dates and the count.
inline const QString StatusPanelSample = t("Сметы за период с 00.00.0000 по 00.00.0000");
inline const QString CountPanelSample = t("Всего смет: 000000");

// Period dialog
inline const QString PeriodCaption = t("Выбрать период");
inline const QString PeriodFrom = t("Период с");
inline const QString PeriodUntil = t("по");
inline const QString Ok = t("OK");
inline const QString Cancel = t("Отменить");

// Column chooser
inline const QString ColumnsCaption = t("Выбор колонок");
inline const QString ColumnsGroup = t("Колонки");
inline const QString ColumnsDescription = t("Описание");
// The column chooser's buttons carry mnemonics, unlike the period dialog's OK and Cancel.
inline const QString ColumnsOk = t("&Ok");
inline const QString ColumnsCancel = t("&Отменить");

// About box
inline const QString AboutCaption = t("О программе");
// The line break splits the purpose text over two lines in the about box.
inline const QString AboutPurpose = t("Сметы, акты выполненных работ и договоры\nстроительной организации");
inline const QString ProgramVersion = t("Версия программы:");
inline const QString DatabaseVersion = t("Версия БД:");
inline const QString DataFolder = t("Данные:");
inline const QString Close = t("Закрыть");

} // namespace zarbin::mainwin_texts

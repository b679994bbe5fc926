/*
 * Holds the fixed interface texts of the estimate editor and the windows it opens, split into
 * nested namespaces so each window's code reaches its texts through a short alias, as
 * ItemLookupBox does with line_dialog. Nothing here runs: every entry is an inline constant, so
 * any number of files can include the header and share one definition of each text. The same
 * wording often appears in several blocks as separate constants, and changing one leaves the
 * others as they were.
 */
#pragma once

// Texts of the estimate editor and the windows it opens, one block per window.
namespace zarbin::estimate_window_texts {

// ---- The editor (TfmEditSMETA) ----
namespace editor {
// The editor block stores char arrays, so sizeof on an entry gives its length in bytes including
// the terminator; for the blocks below that hold const char* it gives only a pointer's size.
inline constexpr char CaptionNew[] = "Новая смета";
inline constexpr char CaptionEdit[] = "Редактирование сметы";
inline constexpr char PageMain[] = "Основные";
inline constexpr char PageOther[] = "Дополнительно";
inline constexpr char PageCalc[] = "Условия расчета";
inline constexpr char PageContract[] = "Договор";
// Header panel.
inline constexpr char Number[] = "Смета №";
inline constexpr char DatedOn[] = "от";
inline constexpr char Contractor[] = "Контрагент";
// The keys in parentheses are wording only; editing the text does not change which key opens the
// picker or the card.
inline constexpr char SelectContractor[] = "Выбрать контрагента из списка (F4)";
inline constexpr char OpenContractor[] = "Открыть данные по контрагенту (F2)";
inline constexpr char NoContractor[] = "Контрагент не выбран!";
inline constexpr char SiteName[] = "Наименование объекта";
// Page "Дополнительно".
inline constexpr char WorksName[] = "Наименование работ и затрат";
inline constexpr char Basis[] = "Основание";
inline constexpr char SiteAddress[] = "Адрес проведения работ";
// The spaces at both ends are part of the title and are drawn with it; the other group titles
// here, such as TotalsGroup and DopRaschGroup, keep the same padding.
inline constexpr char DrawnUpBy[] = " Смету составил ";
inline constexpr char FullName[] = "ФИО";
inline constexpr char Post[] = "Должность";
inline constexpr char Note[] = " Примечание ";
inline constexpr char PrintNote[] = "Вывести примечание при печати";
// Page "Условия расчета".
inline constexpr char WhenCalculating[] = "При расчете сметы";
inline constexpr char Raise[] = "увеличить";
inline constexpr char Lower[] = "уменьшить";
inline constexpr char ByType[] = "по типу";
inline constexpr char CostBy[] = "стоимость на";
inline constexpr char Percent[] = "%";
// The same text is held again as podbor::AllTypes; the two are separate constants and must be
// changed together to stay alike.
inline constexpr char AllTypes[] = "<по всем>";
inline constexpr char RaschBPay[] = "Рассчитать базисную стоимость";
inline constexpr char RaschRK[] = "Рассчитать районный коэффицент";
inline constexpr char RaschNDS[] = "Рассчитать НДС";
inline constexpr char VatIncluded[] = "Включён в стоимость";
inline constexpr char VatNotIncluded[] = "Не включён в стоимость";
inline constexpr char VatFromCatalogue[] = "ставка НДС указана в справочнике работ/материалов";
inline constexpr char VatFromSettings[] = "ставка НДС задается в настройках";
// Bottom of the window.
inline constexpr char TotalsGroup[] = " Общая стоимость по смете ";
inline constexpr char TotalOfEstimate[] = "Всего по смете";
inline constexpr char VatInTotal[] = "в.ч. НДС:";
inline constexpr char Calculate[] = "Рассчитать";
inline constexpr char Sections[] = "Разделы";
inline constexpr char Save[] = "Записать";
// As with the contractor hints, the key named in parentheses is text only and does not bind
// Ctrl-Enter.
inline constexpr char SaveHint[] = "Записать смету (Ctrl-Enter)";
inline constexpr char Close[] = "Закрыть";
// Lines grid.
inline constexpr char ColName[] = "  Наименование";
// The doubled backslash is a C++ escape: the hint shows a single backslash between the two words.
inline constexpr char ColNameHint[] = "Наименование работ\\материалов";
inline constexpr char ColCount[] = "Кол-во";
inline constexpr char ColCountHint[] = "Количество";
inline constexpr char ColUnit[] = "Ед. изм.";
inline constexpr char ColUnitHint[] = "Единица измерения";
inline constexpr char ColPrice[] = "Цена";
inline constexpr char ColPriceHint[] = "Цена за единицу измерения";
inline constexpr char ColPay[] = "Стоимость";
inline constexpr char ColPayHint[] = "Общая стоимость";
inline constexpr char ColBPay[] = "Базисная стоимость";
inline constexpr char ColVatRate[] = "Ставка НДС";
inline constexpr char ColVat[] = "НДС";
inline constexpr char ColSection[] = "Раздел";
// Close in wording to line_dialog::ManualPrice but a separate constant, so the grid's hint and the
// dialog's text can differ.
inline constexpr char ColManualHint[] = "При расчете не брать цену из прайса";
// Commands.
inline constexpr char Add[] = "Добавить";
inline constexpr char Edit[] = "Изменить";
inline constexpr char Delete[] = "Удалить";
inline constexpr char AddSection[] = "Ввести раздел";
inline constexpr char MoveUp[] = "Переместить вверх";
inline constexpr char MoveUpHint[] = "Переместить строку по списку вверх";
inline constexpr char MoveDown[] = "Переместить вниз";
inline constexpr char MoveDownHint[] = "Переместить строку по списку вниз";
inline constexpr char ViewBySections[] = "Установить просмотр по разделам";
inline constexpr char SumRepeats[] = "Суммировать повторяющиеся внутри разделов";
inline constexpr char PanelOn[] = "Включить подбор";
inline constexpr char PanelOff[] = "Отключить подбор";
inline constexpr char Schedule[] = "График проведения работ";
inline constexpr char MultiSelect[] = "Выделение записей сметы";
inline constexpr char ViewPlain[] = "Cписком без деления";
inline constexpr char ViewSections[] = "По разделам";
inline constexpr char ViewSectionsTypes[] = "По разделам и типам работами";
// The line dialog's caption: "Добавить" / "Исправить" + " работу/материал в смет" + "у" / "е".
inline constexpr char LineAdd[] = "Добавить";
inline constexpr char LineFix[] = "Исправить";
inline constexpr char LineWhat[] = " работу/материал в смет";
inline constexpr char LineEndAdd[] = "у";
inline constexpr char LineEndFix[] = "е";
} // namespace editor

// ---- The line dialog (TfmEditSMETRAB) ----
namespace line_dialog {
// From here on the blocks hold const char* pointers rather than arrays; constexpr makes each
// pointer constant, and inline keeps one definition across all including files.
inline constexpr const char* ItemLabel = "Наименование работ/материалов";
inline constexpr const char* ItemColumnName = "Нименовние работ/материалов";
inline constexpr const char* ItemColumnKind = "Вид работ";
inline constexpr const char* ItemColumnPay = "Стоимость";
inline constexpr const char* ChooseItemHint = "Выбрать в справочнике работ/материалов";
inline constexpr const char* OpenItemHint = "Открыть карточку работы/материала";
inline constexpr const char* ManualPrice = "При рассчете не брать цену из прайса";
inline constexpr const char* UnitLabel = "Ед. изм.";
inline constexpr const char* UnitPriceLabel = "Цена за единицу по прайсу";
inline constexpr const char* RefreshPrice = "Обновить цену из прайса";
inline constexpr const char* CountLabel = "Количество";
inline constexpr const char* CostLabel = "Стоимость";
inline constexpr const char* SectionLabel = "Раздел";
// A QString::arg pattern with two places: the first arg call fills %1, the next fills %2, so
// arg(3) then arg of a name gives "Раздел 3. " followed by that name.
inline constexpr const char* SectionCaption = "Раздел %1. %2";
inline constexpr const char* ChooseSection = "Открыть справочник разделов для данной сметы";
inline constexpr const char* CreateSection = "Создать раздел";
inline constexpr const char* ClearSection = "Убрать раздел";
inline constexpr const char* OpenSection = "Отрыть раздел";
inline constexpr const char* ReCalcLabel = "Пересчитать стоимость, если задана опция в условиях рассчета";
inline constexpr const char* NoItem = "Работа/материал не указаны!";
inline constexpr const char* NoSection = "Раздел не выбран!";
inline constexpr const char* LineSave = "Записать";
inline constexpr const char* LineCancel = "Отменить";
} // namespace line_dialog

// ---- Additional calculations: the list and its dialog (TfmEditDOPRASH) ----
namespace dop_rasch {
// The padding spaces belong to the group title, as with the editor's group titles.
inline constexpr const char* DopRaschGroup = " Доп. расчеты ";
inline constexpr const char* DopRaschColumnName = "   Описание";
inline constexpr const char* DopRaschColumnSpRasch = "Способ рассчета";
inline constexpr const char* DopRaschColumnPay = "Значение";
// The \n splits the column hint into two lines; without it the hint is one long line.
inline constexpr const char* DopRaschColumnSumKodHint = "Учитывать при \nрассчете итогов сметы";
inline constexpr const char* DopRaschAdd = "Добавить";
inline constexpr const char* DopRaschEditButton = "Изменить";
inline constexpr const char* DopRaschDelete = "Удалить";
inline constexpr const char* DopRaschMoveUp = "Переместить строку по списку вверх";
inline constexpr const char* DopRaschMoveDown = "Переместить строку по списку вниз";
inline constexpr const char* DopRaschAddCaption = "Добавить";
inline constexpr const char* DopRaschEditCaption = "Исправить";
// Begins with a space, so appending it to DopRaschAddCaption or DopRaschEditCaption needs no
// separator and gives, for example, "Добавить доп. расчет".
inline constexpr const char* DopRaschCaptionTail = " доп. расчет";
inline constexpr const char* DopRaschDescription = "Описание доп. расчета при выводе на печать";
inline constexpr const char* DopRaschWayGroup = " Способ расчета значения ";
inline constexpr const char* DopRaschPercent = "Процент";
inline constexpr const char* DopRaschAmount = "Сумма";
inline constexpr const char* DopRaschWorkTypes = "Типы работ";
inline constexpr const char* DopRaschEstimateTable = "Таблица сметы";
inline constexpr const char* DopRaschKindOfWorks = "Вид работ";
inline constexpr const char* DopRaschOthers = "Доп. расчеты";
inline constexpr const char* DopRaschFollowUpGroup = " Продолжение расчета ";
inline constexpr const char* DopRaschResult = "Результат";
inline constexpr const char* DopRaschOperand = "число";
inline constexpr const char* DopRaschCounted = "Учитывать при рассчете итогов сметы";
// The \" escapes put real quotation marks around флажок, and the two \n break the hint into three
// lines.
inline constexpr const char* DopRaschCountedHint =
    "Если \"флажок\" установлен, то\nрезультат данного расчета будет\nсуммироваться к итогу.";
inline constexpr const char* DopRaschDeduct = "Результат вычесть из итога";
inline constexpr const char* DopRaschDeductHint = "Применяется для внесения скидок";
// Shown on two lines, split at the \n.
inline constexpr const char* DopRaschReportName =
    "Название перменной для вывода\nсуммы доп.расчета в печатной форме";
// A QString::arg pattern: %1 takes the number and the trailing % stays as text, so arg(10) gives
// "10%".
inline constexpr const char* DopRaschPercentChoice = "%1%";
inline constexpr const char* DopRaschSave = "Записать";
inline constexpr const char* DopRaschCancel = "Отменить";
} // namespace dop_rasch

// ---- The selection panel ----
namespace podbor {
// This block declares const char* const without constexpr: the texts are just as constant, but
// they cannot be used where a constant expression is required.
inline const char* const Title = "Подбор работ и материалов";
inline const char* const CloseSelection = "Закрыть подбор";
inline const char* const RefreshCatalogue = "Обновить справочник";
// The doubled backslash shows as one, as in ColNameHint.
inline const char* const ToggleSearch = "Включить\\выкл. поиск";
inline const char* const SelectionPage = "Подбор";
inline const char* const SettingsPage = "Настройки";
inline const char* const NameColumn = "Наименование";
inline const char* const TypeColumn = "Тип";
inline const char* const UnitColumn = "Ед. изм.";
inline const char* const PriceColumn = "Цена";
inline const char* const AddToEstimate = "Добавить в смету";
inline const char* const AddWithCount = "Добавить с редактированием количества";
inline const char* const EditItem = "Изменить";
inline const char* const OpenDialogOnPick = "Открыть диалог ввода при подборе";
inline const char* const Quantity = "Количество";
inline const char* const ByType = "Отобрать по типу";
// Same text as editor::AllTypes, held separately.
inline const char* const AllTypes = "<по всем>";
inline const char* const SumRepeats = "Складывать повторы в разделах";
inline const char* const ByKind = "Включить подбор по виду  работ/материалов";
inline const char* const FindNext = "Найти следующую запись по списку";
inline const char* const FindPrevious = "Найти предидущую запись по списку";
inline const char* const NoSearchText = "Не заданы условия поиска";
inline const char* const NoMatch = "Нет соответствий строке поиска";
} // namespace podbor

// ---- The contract page and its description dialog (TfmEditSMETA_Pok) ----
namespace contract {
// Back to char arrays, as in the editor block, so sizeof again counts bytes.
inline constexpr char ContractNumber[] = "Номер";
inline constexpr char ContractDate[] = "Дата";
inline constexpr char WorkPeriodGroup[] = " Период выполнения работ ";
inline constexpr char WorkStart[] = "Дата начала";
inline constexpr char WorkEnd[] = "Дата окончания";
// The padding spaces belong to the group title, as elsewhere in this file.
inline constexpr char ResponsibleGroup[] = " Ответственный по договору со стороны контрагента ";
inline constexpr char ResponsibleFIO[] = "ФИО";
inline constexpr char ResponsiblePosition[] = "Должность";
inline constexpr char ResponsibleBasis[] = "На основании";
inline constexpr char CharacteristicsGroup[] = " Характеристики договора для печати ";
inline constexpr char ContractTemplate[] = "Шаблон договора";
inline constexpr char ChooseContractTemplate[] = "Выбрать щаблон договора";
inline constexpr char NoContract[] = "Не использовать договор";
inline constexpr char ContractTemplatesCaption[] = "Шаблоны договоров";
inline constexpr char CharacteristicsCaption[] = "Характеристики договоров";
inline constexpr char CharacteristicName[] = "Наименование";
// The \n breaks the hint into two lines.
inline constexpr char CharacteristicKindHint[] =
    "Вид характеристики\nзагружена из отчета или введена пользователем";
inline constexpr char CharacteristicColumn[] = "Характеристика";
inline constexpr char DescriptionColumn[] = "Описание";
inline constexpr char AutoFillHint[] =
    "Заполнять описание автоматически при рассчете,\nесли это предусмотрено программой";
inline constexpr char AddCharacteristic[] = "Добавить";
inline constexpr char EditCharacteristic[] = "Изменить";
inline constexpr char DeleteCharacteristic[] = "Удалить";
inline constexpr char UpdateFromTemplate[] = "Загрузить характеристики из шаблона договора";
inline constexpr char MoveCharacteristicUp[] = "Переместить по списку вверх";
inline constexpr char MoveCharacteristicDown[] = "Переместить по списку вниз";
// Ends with " - ", so text appended after it continues the caption.
inline constexpr char DescriptionCaption[] = "Ввод описания хар-ки - ";
inline constexpr char Description[] = "Описание";
inline constexpr char AutoFillCheck[] = "Заполнять автоматически при рассчете сметы";
// In a Qt button text the & marks the next letter as the mnemonic: "Записать" shows with З
// underlined, and Alt with that letter presses it. A literal ampersand needs &&.
inline constexpr char Save[] = "&Записать";
inline constexpr char Cancel[] = "&Отменить";
} // namespace contract

} // namespace zarbin::estimate_window_texts

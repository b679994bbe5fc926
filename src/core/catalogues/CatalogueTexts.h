#pragma once

// The texts the catalogue shows: windows, questions, warnings and status lines of the works and
// materials catalogue, the item card, price re-indexing, work types, and indicators with groups.
namespace zarbin::texts {

// The catalogue window.
inline const char* const RabCaption = "Работы и материалы";
inline const char* const SelectRabCaption = "Выбор работы/материала";
inline const char* const KindsColumn = "Виды работ/материалов";
inline const char* const FilterOff = "Фильтр: отключен";
inline const char* const FilterByType = "Фильтр по типу работ: ";
inline const char* const ArchiveView = "Просмотр архивных записей: ";
inline const char* const ArchiveViewOn = "включен";
inline const char* const ArchiveViewOff = "отключен";
inline const char* const WorkTypesPickCaption = "Типы работ";
inline const char* const NoReports = "Нет отчётов!";

// Kinds of works.
inline const char* const AddKindCaption = "Добавить вид работ";
inline const char* const EditKindCaption = "Исправить вид работ";
inline const char* const NamePrompt = "Наименование";
inline const char* const EmptyKindName = "Не введено наименование вида работ!";
inline const char* const DeleteKindQuestion = "Удалить вид работ \"%1\" ?";
inline const char* const KindHasItems =
    "Вид работ \"%1\" содержит работы/материалы (%2, включая архивные). Удаление невозможно.";
inline const char* const KindHasSubkinds = "Вид работ \"%1\" содержит подвиды (%2). Удаление невозможно.";
inline const char* const KindInCalculations =
    "Вид работ \"%1\" используется в дополнительных расчетах смет (%2). Удаление невозможно.";

// Items.
inline const char* const ArchiveItemQuestion = "Переместить работу/материал \"%1\" в архив?";
inline const char* const RemoveItemQuestion = "Удалить работу/материал \"%1\" окончательно?";
inline const char* const ItemInEstimates =
    "Работа/материал \"%1\" используется в строках смет (%2). Удаление невозможно.";

// The item card.
inline const char* const AddItemCaption = "Добавить работу/материал";
inline const char* const EditItemCaption = "Исправить работу/материал";
inline const char* const EmptyItemName = "Не введено наименование работы/материала!";
inline const char* const UnsavedChanges = "Данне были изменены. Сохранить изменения?";
inline const char* const NoMainUnit = "Не введена основная единица измерения!";
inline const char* const NoUnitPrice = "Не введена стоимость за единицу!";
inline const char* const UnitsCaption = "Единицы измерения";
inline const char* const AdditionalUnitsCaption = "Дополнительные единицы измерения";
inline const char* const SaveItemForIndicators =
    "Для добавления показателей необходимо сохранить созданную работу/материал. \nСохранить работу/материал?";
inline const char* const IndicatorsPickCaption = "Показатели";
inline const char* const GroupsPickCaption = "Группы показателей";
inline const char* const IndicatorValueCaption = "Ввод значения показателя - ";
inline const char* const ValuePrompt = "Значение";
inline const char* const DeleteIndicatorQuestion = "Удалить показатель \"%1 ?";
inline const char* const NotANumber = "\"%1\" не является числом.";

// Price re-indexing.
inline const char* const ReindexCaption = "Переиндексация цен";
inline const char* const NoPercent = "Не введен процент для пересчета!";
inline const char* const PercentAbove100 = "Процент для пересчета не может быть больше 100!";
inline const char* const NoKindChosen = "Не выбран вид работ/материалов!";
inline const char* const NoTypeChosen = "Не выбран тип работ!";
inline const char* const ReindexFor = "Для ";
inline const char* const ReindexKindScope = "вида работ ";
inline const char* const ReindexAll = "всех ";
inline const char* const ReindexTypeScope = "типов работ: ";
inline const char* const ReindexRecords = "записей";
inline const char* const ReindexWhile = " при рассчёте ";
inline const char* const Increase = "увеличить";
inline const char* const Decrease = "уменьшить";
inline const char* const ReindexPriceBy = " стоимость на ";
inline const char* const ReindexRun = "Выполнить переиндексацию?";
inline const char* const ReindexDone = "Проиндексировано ";
inline const char* const ReindexDoneTail = " записей.";

// Work types.
inline const char* const WorkTypesCaption = "Типы работ/материалов";
inline const char* const AddWorkTypeCaption = "Добавить тип работ/материалов";
inline const char* const EditWorkTypeCaption = "Редактировать тип работ/материалов";
inline const char* const DeleteRecordQuestion = "Удалить запись \"%1 ?";
inline const char* const WorkTypeDeleteWarning =
    "Внимание!!! При удалении данной записи могут пересчитаться некоторые сметы!\nПродолжить удаление ?";
inline const char* const ColourText = "Текст";

// Indicators and groups.
inline const char* const PokazCaption = "Показатели";
inline const char* const AddIndicatorCaption = "Добавить показатель";
inline const char* const EditIndicatorCaption = "Исправить показатель";
inline const char* const SaveIndicatorForGroups =
    "Для добавления показателя в группы необходимо сохранить созданный показатель. \nСохранить показатель?";
inline const char* const EmptyIndicatorName = "Не указано наименование показателя! Сохранение невозможно.";
inline const char* const IndicatorInUse = "Показатель \"%1\" используется: %2. Удаление невозможно.";
inline const char* const IndicatorUsedByItems = "в работах/материалах (%1)";
inline const char* const IndicatorUsedByEstimates = "в сметах (%1)";
inline const char* const DeleteIndicatorCardQuestion = "Удалить показатель \"%1\" ?";
inline const char* const AddGroupCaption = "Добавить группу показателей";
inline const char* const EditGroupCaption = "Редактировать группу показателей";
inline const char* const DeleteGroupQuestion = "Удалить группу показателей \"%1 ?";
inline const char* const DeleteMemberQuestion = "Удалить показатель \"%1\" из группы?";

} // namespace zarbin::texts

#pragma once

// Texts of the estimate editor and the windows it opens, one block per window.
namespace zarbin::estimate_window_texts {

// ---- The editor (TfmEditSMETA) ----

// ---- The line dialog (TfmEditSMETRAB) ----
namespace line_dialog {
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
inline constexpr const char* DopRaschGroup = " Доп. расчеты ";
inline constexpr const char* DopRaschColumnName = "   Описание";
inline constexpr const char* DopRaschColumnSpRasch = "Способ рассчета";
inline constexpr const char* DopRaschColumnPay = "Значение";
inline constexpr const char* DopRaschColumnSumKodHint = "Учитывать при \nрассчете итогов сметы";
inline constexpr const char* DopRaschAdd = "Добавить";
inline constexpr const char* DopRaschEditButton = "Изменить";
inline constexpr const char* DopRaschDelete = "Удалить";
inline constexpr const char* DopRaschMoveUp = "Переместить строку по списку вверх";
inline constexpr const char* DopRaschMoveDown = "Переместить строку по списку вниз";
inline constexpr const char* DopRaschAddCaption = "Добавить";
inline constexpr const char* DopRaschEditCaption = "Исправить";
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
inline constexpr const char* DopRaschCountedHint =
    "Если \"флажок\" установлен, то\nрезультат данного расчета будет\nсуммироваться к итогу.";
inline constexpr const char* DopRaschDeduct = "Результат вычесть из итога";
inline constexpr const char* DopRaschDeductHint = "Применяется для внесения скидок";
inline constexpr const char* DopRaschReportName =
    "Название перменной для вывода\nсуммы доп.расчета в печатной форме";
inline constexpr const char* DopRaschPercentChoice = "%1%";
inline constexpr const char* DopRaschSave = "Записать";
inline constexpr const char* DopRaschCancel = "Отменить";
} // namespace dop_rasch

// ---- The selection panel ----

// ---- The contract page and its description dialog (TfmEditSMETA_Pok) ----

} // namespace zarbin::estimate_window_texts

#pragma once

// Texts of the estimate editor and the windows it opens, one block per window.
namespace zarbin::estimate_window_texts {

// ---- The editor (TfmEditSMETA) ----
namespace editor {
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
inline constexpr char SelectContractor[] = "Выбрать контрагента из списка (F4)";
inline constexpr char OpenContractor[] = "Открыть данные по контрагенту (F2)";
inline constexpr char NoContractor[] = "Контрагент не выбран!";
inline constexpr char SiteName[] = "Наименование объекта";
// Page "Дополнительно".
inline constexpr char WorksName[] = "Наименование работ и затрат";
inline constexpr char Basis[] = "Основание";
inline constexpr char SiteAddress[] = "Адрес проведения работ";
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
inline constexpr char AllTypes[] = "<по всем>";
inline constexpr char RaschBPay[] = "Рассчитать базисную стоимость";
inline constexpr char RaschRK[] = "Рассчитать районный коэффицент";
inline constexpr char RaschNDS[] = "Рассчитать НДС";
inline constexpr char VatIncluded[] = "Включён в стоимость";
inline constexpr char VatNotIncluded[] = "Не включён в стоимость";
inline constexpr char VatFromCatalogue[] = "ставка НДС указана в справочнике работ/материалов";
inline constexpr char VatFromSettings[] = "ставка НДС задается в настройках";
inline constexpr char DopRaschGroup[] = " Доп. расчеты ";
// Bottom of the window.
inline constexpr char TotalsGroup[] = " Общая стоимость по смете ";
inline constexpr char TotalOfEstimate[] = "Всего по смете";
inline constexpr char VatInTotal[] = "в.ч. НДС:";
inline constexpr char Calculate[] = "Рассчитать";
inline constexpr char Sections[] = "Разделы";
inline constexpr char Save[] = "Записать";
inline constexpr char SaveHint[] = "Записать смету (Ctrl-Enter)";
inline constexpr char Close[] = "Закрыть";
// Lines grid.
inline constexpr char ColName[] = "  Наименование";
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
inline constexpr char ReCalcHintDefault[] = "Пересчитать стоимость";
} // namespace editor

// ---- The line dialog (TfmEditSMETRAB) ----

// ---- Additional calculations: the list and its dialog (TfmEditDOPRASH) ----

// ---- The selection panel ----

// ---- The contract page and its description dialog (TfmEditSMETA_Pok) ----

} // namespace zarbin::estimate_window_texts

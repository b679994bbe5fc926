#pragma once

// Texts of the estimate editor and the windows it opens, one block per window.
namespace zarbin::estimate_window_texts {

// ---- The editor (TfmEditSMETA) ----

// ---- The line dialog (TfmEditSMETRAB) ----

// ---- Additional calculations: the list and its dialog (TfmEditDOPRASH) ----

// ---- The selection panel ----
namespace podbor {
inline const char* const Title = "Подбор работ и материалов";
inline const char* const CloseSelection = "Закрыть подбор";
inline const char* const RefreshCatalogue = "Обновить справочник";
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
inline constexpr char ContractNumber[] = "Номер";
inline constexpr char ContractDate[] = "Дата";
inline constexpr char WorkPeriodGroup[] = " Период выполнения работ ";
inline constexpr char WorkStart[] = "Дата начала";
inline constexpr char WorkEnd[] = "Дата окончания";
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
inline constexpr char DescriptionCaption[] = "Ввод описания хар-ки - ";
inline constexpr char Description[] = "Описание";
inline constexpr char AutoFillCheck[] = "Заполнять автоматически при рассчете сметы";
inline constexpr char Save[] = "&Записать";
inline constexpr char Cancel[] = "&Отменить";
} // namespace contract

} // namespace zarbin::estimate_window_texts

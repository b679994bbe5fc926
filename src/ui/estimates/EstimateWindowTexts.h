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

} // namespace zarbin::estimate_window_texts

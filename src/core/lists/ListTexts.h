#pragma once

// The texts of the list windows and their row sets, as the user sees them.

namespace zarbin::texts {

// Commands of a list window.
inline const char* const Add = "Добавить";
inline const char* const Change = "Изменить";
inline const char* const Remove = "Удалить";
inline const char* const Choose = "Выбрать";
inline const char* const Cancel = "Отменить";
inline const char* const Print = "Печать";
inline const char* const Close = "Закрыть";

// Questions and warnings.
inline const char* const DeleteQuestion = "Удалить запись ?";
inline const char* const UnsavedChangesQuestion = "Данне были изменены. Сохранить изменения?";
inline const char* const NoPrintFormsWarning = "Не внесены печатные формы!";
inline const char* const RecordCountCaption = "Всего записей: ";

// Faults of a row or a list (%1: the value, field or condition).
inline const char* const RequiredFieldEmpty = "Поле \"%1\" должно быть заполнено.";
inline const char* const NotADate = "\"%1\" не является правильной датой.";
inline const char* const BadFilter = "Неверное условие отбора: %1";
inline const char* const FieldNotFound = "Поле \"%1\" не найдено.";
inline const char* const ReadOnlyList = "Этот список нельзя изменять.";

} // namespace zarbin::texts

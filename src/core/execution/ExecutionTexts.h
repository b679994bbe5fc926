/*
 * Holds the Russian texts that the acts and the work schedule show, as inline constants, so every
 * file that includes the header shares one instance of each, built from UTF-8 when the program
 * starts. Texts with %1 or %2 are filled in by the caller with QString::arg; the others are shown
 * or joined as they stand.
 */
#pragma once

#include <QString>

// Every text the acts and the work schedule show the user, in one place. Spelling as the users know
// it ("расчитан", "Натройки", "Данне", "Нименование").
namespace zarbin::ExecutionText {

// Acts of completed work
inline const QString actNotFound = QString::fromUtf8("Акт с кодом %1 не найден!");
// An act whose estimate was deleted: %1 the estimate's code, %2 the act's.
inline const QString estimateOfActNotFound =
    QString::fromUtf8("Смета с кодом %1, по которой составлен акт с кодом %2, не найдена!");
// Texts with no placeholder are passed to the message functions unchanged.
inline const QString allWorkDone = QString::fromUtf8("По данной смете все работы выполнены.");
inline const QString nothingMoreToAdd =
    QString::fromUtf8("Для данной сметы больше работ или материалов нет.");
inline const QString notDonePickerCaption = QString::fromUtf8("Работы/материалы невыполненные по смете");
inline const QString deleteLineQuestion = QString::fromUtf8("Удалить запись?");
// Worded as a yes/no question, so the caller offers a choice rather than a plain notice.
inline const QString recalculateQuestion =
    QString::fromUtf8("Расчетные данные были изменены! Пересчитать общую стоимость по акту?");
// ScheduleRowEdit::closeQuery asks this when a stored schedule row is closed unsaved after a
// change; only Yes goes on to the save checks.
inline const QString saveChangesQuestion = QString::fromUtf8("Данне были изменены. Сохранить изменения?");
// The embedded newline puts the second sentence on its own line in the message box, as in
// vatRateMissing.
inline const QString dopRaschExceeded =
    QString::fromUtf8("Сумма доп. расчетов по актам превышает сумму доп. расчетов по смете!\n"
                      "Необходимо скорректировать доп. расчеты во всех актах.");
inline const QString regionalCoefficientMissing =
    QString::fromUtf8("Не введен районный коэффицент! Для ввода войдите в меню \"Натройки/Константы\".");
inline const QString vatRateMissing =
    QString::fromUtf8("Не введена ставка НДС!\n"
                      "Для ввода ставки перейдите в меню \"Натройки/Константы\".");
// Refusals at the field; %1 is the allowed maximum.
inline const QString countAboveMaximum = QString::fromUtf8("Количество не может быть больше %1!");
// %1 is the remaining amount that the caller fills in.
inline const QString dopRaschAboveRemainder =
    QString::fromUtf8("Сумма доп. расчетов не может быть больше остатка по смете: %1!");

// Joined directly with a suffix, such as scheduleRowCaptionSuffix, to form a window caption.
inline const QString captionAdd = QString::fromUtf8("Добавить");
inline const QString captionEdit = QString::fromUtf8("Исправить");
inline const QString actCaptionSuffix = QString::fromUtf8(" акт");
inline const QString actLineCaption = QString::fromUtf8("Исправить работу/материал по акту");
inline const QString pageEstimate = QString::fromUtf8("Данные по смете");
inline const QString pageLines = QString::fromUtf8("Работы и материалы");
// The leading and trailing blanks are part of the text, so the pieces join into a caption without
// extra spacing.
inline const QString toEstimate = QString::fromUtf8(" к смете №");
inline const QString dateOf = QString::fromUtf8(" от ");
inline const QString dopRaschHint =
    QString::fromUtf8("Рассчитать сумму остатка дополнительных расчетов из сметы");
inline const QString totalsGroup = QString::fromUtf8(" Общая стоимость по акту ");

// Totals of an act
inline const QString directCosts = QString::fromUtf8("Итого прямые затраты по акту");
inline const QString withRegionalCoefficient = QString::fromUtf8("С учетом районного к-та ");
inline const QString subtotal = QString::fromUtf8("Итого");
inline const QString total = QString::fromUtf8("Всего");
inline const QString vatIncluded = QString::fromUtf8("в т.ч. НДС");
inline const QString vat = QString::fromUtf8("НДС");
inline const QString withoutVat = QString::fromUtf8("<Без НДС>");
inline const QString notCalculated = QString::fromUtf8("<не расчитан>");

// Work schedule
inline const QString scheduleCaption = QString::fromUtf8("График проведения работ");
// Its leading blank separates it from captionAdd or captionEdit in ScheduleRowEdit::caption.
inline const QString scheduleRowCaptionSuffix = QString::fromUtf8(" этап работ");
inline const QString schedulePeriod = QString::fromUtf8("Период проведения работ");
inline const QString scheduleRecordCount = QString::fromUtf8("Всего записей: ");
// ScheduleRowEdit::closeQuery shows this and keeps the editor open when the name is blank after
// trimming.
inline const QString nameMissing = QString::fromUtf8("Не введено наименование работ!");
inline const QString contractorNotChosen = QString::fromUtf8("Контрагент не выбран!");
inline const QString unitsCaption = QString::fromUtf8("Единицы измерения");
// deleteScheduleRow fills %1 with the stage's NameGRAFRAB; the quotes around it belong to the
// text.
inline const QString deleteScheduleRowQuestion = QString::fromUtf8("Удалить этап работ \"%1\"?");

// The schedule chart: a stage without a start or an end date.
inline const QString ganttNoDates = QString::fromUtf8("сроки не указаны");

} // namespace zarbin::ExecutionText

/*
 * Holds the Russian captions of the act and schedule windows as English-named inline QString
 * constants. Being C++17 inline variables, each has one shared instance across every translation
 * unit that includes the header. Each is built once from a UTF-8 literal. Both the act editor and
 * the not-done picker reach them through the alias t.
 */
#pragma once

#include <QString>

// The labels and buttons of the act and schedule windows (the messages are in
// core/execution/ExecutionTexts.h).
namespace zarbin::execution_texts {

// The act header reads Number, then the act's number, then DatedOn and the date picker, all in one
// row.
inline const QString Number = QString::fromUtf8("Номер");
inline const QString DatedOn = QString::fromUtf8("от");
inline const QString Contractor = QString::fromUtf8("Контрагент:");
inline const QString SiteName = QString::fromUtf8("Наименование стройки:");
inline const QString ResponsibleName = QString::fromUtf8("ФИО ответственного:");
inline const QString ResponsiblePost = QString::fromUtf8("Должность ответственного:");
inline const QString WorksName = QString::fromUtf8("Наименование работ и затрат:");
inline const QString Basis = QString::fromUtf8("Основание:");
inline const QString EstimateCost = QString::fromUtf8("Стоимость по смете:");
inline const QString Discount = QString::fromUtf8("Скидка:");
inline const QString LineName = QString::fromUtf8("Наименование работ/материалов");
inline const QString Quantity = QString::fromUtf8("Кол-во");
// QuantityShort heads the narrow quantity column of the not-done picker. Quantity heads the act
// lines grid's quantity column.
inline const QString QuantityShort = QString::fromUtf8("Кол.");
inline const QString Unit = QString::fromUtf8("Ед. изм.");
inline const QString Cost = QString::fromUtf8("Стоимость");
// The act lines grid passes CostHint in its Cost column's spec, next to the Cost caption.
inline const QString CostHint = QString::fromUtf8("Сметная стоимость");
inline const QString VatRate = QString::fromUtf8("Ставка НДС");
inline const QString VatSum = QString::fromUtf8("Сумма НДС");
// Sits as the label in front of the act's extra costs field, below the lines grid.
inline const QString DopRasch = QString::fromUtf8("Доп. расчеты");
inline const QString TotalColon = QString::fromUtf8("Всего:");
// Caption of the totals strip's button, which has the session recalculate the act and then
// refreshes the window.
inline const QString Calculate = QString::fromUtf8("Рассчитать");
inline const QString Save = QString::fromUtf8("Записать");
inline const QString Cancel = QString::fromUtf8("Отменить");
inline const QString Close = QString::fromUtf8("Закрыть");
inline const QString Count = QString::fromUtf8("Количество");
inline const QString UnitColon = QString::fromUtf8("Единица измерения:");
inline const QString UnitPrice = QString::fromUtf8("Стоим. за единицу:");

// The work schedule
inline const QString RowNumber = QString::fromUtf8("№ п/п");
inline const QString StageName = QString::fromUtf8("Нименование работ");
inline const QString Volume = QString::fromUtf8("Объем");
inline const QString Start = QString::fromUtf8("Начало");
inline const QString End = QString::fromUtf8("Окончание");
inline const QString Performer = QString::fromUtf8("Исполнитель работ");
inline const QString MoveUp = QString::fromUtf8("Переместить вверх");
inline const QString MoveDown = QString::fromUtf8("Переместить вниз");
inline const QString StageNameLabel = QString::fromUtf8("Наименование работ");
inline const QString RowNumberLabel = QString::fromUtf8("Номер п/п");
inline const QString Remark = QString::fromUtf8("Примечание");
// The leading and trailing spaces are part of the caption as it is shown.
inline const QString WorkDates = QString::fromUtf8(" Дата производства работ ");
inline const QString StartOf = QString::fromUtf8("Начала");
// The key names in these two captions match the F4 picker and F2 card described in ScheduleHooks.
// If a key binding changes, change its caption as well.
inline const QString PickContractor = QString::fromUtf8("Выбрать контрагента из списка (F4)");
inline const QString OpenContractor = QString::fromUtf8("Открыть данные по контрагенту (F2)");

} // namespace zarbin::execution_texts

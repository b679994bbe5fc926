#pragma once

// The texts the estimates subsystem shows its users, in one place, exactly as they are shown
// (misspellings included: users know them). Placeholders %1, %2 are filled by the callers.

namespace zarbin::EstimateText {

// The calculation.
inline constexpr char Locked[] = "Смета заблокирована, перерасчет невозможен!";
inline constexpr char RegionalCoefficientMissing[] =
    "Не введен районный коэффицент! Для ввода войдите в меню \"Натройки/Константы\".";
inline constexpr char VatRateMissing[] = "Не введена или введена неверно ставка НДС!\n"
                                         "Для ввода ставки перейдите в меню \"Натройки/Константы\".";
inline constexpr char DivisionByZero[] =
    "Доп. расчет \"%1\": деление на 0! Значение доп. расчета принято равным 0.";
inline constexpr char VatIncludedAtMinus100[] =
    "Ставка НДС -100%, включённая в стоимость, недопустима! %1 принят равным 0.";
inline constexpr char VatOfEstimate[] = "НДС по смете";
inline constexpr char VatOfLinesAtMinus100[] = "НДС строк сметы со ставкой -100%";
inline constexpr char VatOfSurcharges[] = "НДС районного коэффицента и доп. расчетов";
inline constexpr char OutOfRange[] = "%1: %2 Смета не пересчитана.";
inline constexpr char LineWhat[] = "Строка сметы № %1 \"%2\"";
inline constexpr char AdditionalWhat[] = "Доп. расчет \"%1\"";
inline constexpr char TotalsWhat[] = "Итоги сметы";

// The editor's session.
inline constexpr char DeleteLineQuestion[] = "Удалить из сметы \"%1\"?";
inline constexpr char LineHasActs[] =
    "По строке \"%1\" оформлены акты выполненных работ. Удаление невозможно!";
inline constexpr char RecalculateQuestion[] =
    "Расчетные данные были изменены! Пересчитать общую стоимость по смете?";
inline constexpr char SaveChangesQuestion[] = "Данне были изменены. Сохранить изменения?";

// Additional calculations.
inline constexpr char EmptyDescription[] = "Не введено описание доп. расчета!";
inline constexpr char DeleteAdditionalQuestion[] = "Удалить доп. расчет \"%1\"?";
// The ways of computing an additional calculation, by kind 1 to 10.
inline constexpr const char* DopRaschKindNames[] = {
    "Процент от итого",         "Произвольная сумма",     "Процент от типа работ", "Сумма по типам работ",
    "Процент от таблицы сметы", "Сумма по таблице сметы", "Процент от вида работ", "Сумма по виду работ",
    "Процент от доп. расчетов", "Сумма по доп. расчетам",
};
// The way as the list's column shows it, by kind 1 to 10; a percentage kind is preceded by its percentage.
inline constexpr const char* SpRaschTexts[] = {
    " % от итого",
    "сумма",
    " % от типа работ",
    "сумма по типам работ",
    " % от табл. сметы",
    "сумма по табл. сметы",
    " % от вида работ",
    "сумма по виду работ",
    " % от от доп. расчетов",
    "сумма по доп расчетам",
};
// The follow-up step, by `KodOper` 0 to 4.
inline constexpr const char* DopRaschOperatorNames[] = {"<не рассчитывать>", "Увеличить", "Уменьшить",
                                                        "Умножить", "Разделить"};

// Commands on the list of estimates.
inline constexpr char ArchiveEstimateQuestion[] = "Переместить смету № %1 от %2 в архив?";
inline constexpr char RemoveEstimateQuestion[] =
    "Удалить архивную смету № %1 от %2 безвозвратно?\n"
    "Вместе с ней будут удалены её строки, разделы, дополнительные расчеты, "
    "характеристики договора и график работ";
inline constexpr char RemoveEstimateActs[] = ", а также акты выполненных работ по ней (%1)";
inline constexpr char RemoveActQuestion[] = "Удалить акт № %1 от %2?";

// Contract characteristics.
inline constexpr char ReportNotFound[] = "Отчет с кодом %1 не найден!";
inline constexpr char DeleteCharacteristicQuestion[] = "Удалить характеристику \"%1\" из сметы?";

// The editor's lines list and its commands.
inline constexpr char NoSection[] = "<РАЗДЕЛ НЕ УКАЗАН>";
inline constexpr char WithoutVat[] = "<Без НДС>";
inline constexpr char NoRepeats[] = "В данной смете нет повторяющихся работ/материалов.";
inline constexpr char RepeatsSummed[] = "Суммирование повторов выполнено!";

// The totals summary of the editor.
inline constexpr char NotCalculated[] = "<не расчитан>";
inline constexpr char DirectCosts[] = "Итого прямые затраты по смете";
inline constexpr char WithRegionalCoefficient[] = "С учетом районного к-та ";
inline constexpr char OtherCosts[] = "Прочие расходы";
inline constexpr char Discount[] = "Скидка";
inline constexpr char Subtotal[] = "Итого";
inline constexpr char VatIncludedCaption[] = "в т.ч. НДС";
inline constexpr char VatCaption[] = "НДС";
inline constexpr char GrandTotal[] = "Всего";
inline constexpr char Raise[] = "увеличить";
inline constexpr char Lower[] = "уменьшить";
inline constexpr char ReCalcHintHead[] = "При рассчете у помеченных ";
inline constexpr char ReCalcHintPrice[] = " цену на ";

} // namespace zarbin::EstimateText

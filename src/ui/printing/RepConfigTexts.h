/*
 * Holds the window's texts as constexpr char arrays, plus the ReportKinds table that pairs each
 * numeric report kind with its names. Texts containing \n come out on two lines. The entry
 * editor's check box splits the test-mode hint into CheckTest and the separate TestNote.
 */
#pragma once

// The texts of the print-forms window and its entry editor.

namespace zarbin::printing::texts {

inline constexpr char RepConfigCaption[] = "Настройка отчётов";
inline constexpr char TreeRoot[] = "Отчеты";
inline constexpr char ShowKindCode[] = "Показать номер типа отчетов";
inline constexpr char RenumberReports[] = "Переномеровать отчеты";
inline constexpr char Add[] = "Добавить";
inline constexpr char Change[] = "Изменить";
inline constexpr char Fix[] = "Исправить";
inline constexpr char Remove[] = "Удалить";
inline constexpr char MoveUp[] = "Переместить вверх";
inline constexpr char MoveDown[] = "Переместить вниз";
inline constexpr char Designer[] = "Дизайнер отчета";
inline constexpr char DesignerButton[] = "Дизайнер очёта";
inline constexpr char Close[] = "Закрыть";
inline constexpr char ColName[] = "Название отчета";
inline constexpr char ColKind[] = "Тип";
inline constexpr char ColSort[] = "№ п/п";
inline constexpr char ColFile[] = "Имя файла отчёта";
inline constexpr char ColCopies[] = "Копий";
inline constexpr char HintHide[] = "Не отображать отчет в меню";
inline constexpr char HintPrintNow[] = "Вывести отчет на печать без\nпредварительного просмотра";
inline constexpr char HintTest[] =
    "Режим тестирования и отладки отчета\n(вместо предварительного просмотра открывается дезайнер отчета)";
inline constexpr char HintCopies[] = "Количество копий при печати";

// It starts with a space so that it reads as a separate word after the text it is joined to.
inline constexpr char EditCaptionTail[] = " отчет";
inline constexpr char LabelKind[] = "Тип отчета";
inline constexpr char LabelName[] = "Наименование";
inline constexpr char LabelFile[] = "Имя файла";
inline constexpr char CheckHide[] = "Не отображать отчет в меню";
inline constexpr char CheckPrintNow[] = "Вывести отчет на печать без предварительного просмотра";
inline constexpr char CheckTest[] = "Режим тестирования и отладки отчета";
inline constexpr char TestNote[] = "(вместо предварительного просмотра открывается дезайнер отчета)";
inline constexpr char LabelCopies[] = "Количество копий при печати";
inline constexpr char LabelSort[] = "Порядковый №";
inline constexpr char HintNextSort[] = "Установить следующий номер по порядку";
inline constexpr char Save[] = "Записать";
inline constexpr char Cancel[] = "Отменить";

// The kinds as the tree names them, in its order.
struct ReportKindName {
    // The numeric kind each entry stands for; codes 1 to 7 appear once each.
    int code;
    // The name the tree shows for this kind.
    const char* treeName;
    // The name kept alongside treeName, which for most kinds is the same text.
    const char* listName;
};
// The table is in the tree's order, not the order of the codes: code 4 comes last, at index 6, so
// a kind must be found by searching for its code rather than by indexing.
inline constexpr ReportKindName ReportKinds[] = {
    {1, "Смета", "Смата"},           {2, "Акт", "Акт"},         {3, "Прайс", "Прайс"},
    {5, "Контрагент", "Контрагент"}, {6, "Договор", "Договор"}, {7, "График работ", "График работ"},
    {4, "Общий", "Общий"},
};

} // namespace zarbin::printing::texts

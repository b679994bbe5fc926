/*
 * Holds the Russian interface texts as constexpr char arrays, turned into QString where used. The
 * texts with %1 and %2 are filled with QString::arg in placeholder order.
 */
#pragma once

// The texts of the preview and of the print flow's windows.

namespace zarbin::printing::ui_texts {

inline constexpr char PreviewTitle[] = "Предварительный просмотр: %1";
inline constexpr char FirstPage[] = "Первая страница";
inline constexpr char PreviousPage[] = "Предыдущая страница";
inline constexpr char NextPage[] = "Следующая страница";
inline constexpr char LastPage[] = "Последняя страница";
inline constexpr char PageOf[] = "из %1";
inline constexpr char FitWidth[] = "По ширине";
inline constexpr char WholePage[] = "Страница целиком";
inline constexpr char Print[] = "Печать...";
inline constexpr char Export[] = "Экспорт...";
inline constexpr char Close[] = "Закрыть";
inline constexpr char ExportCaption[] = "Экспорт отчета";
// Adjacent literals join into one Qt file-dialog filter string, with entries split by ";;", each a
// label with its glob in parentheses.
inline constexpr char ExportFilters[] = "PDF (*.pdf);;Excel (*.xlsx);;HTML (*.html);;CSV (*.csv);;"
                                        "Текст (*.txt);;Изображения PNG (*.png);;"
                                        "OpenDocument (*.odt)";
inline constexpr char FaultsHeader[] = "В шаблоне отчета есть ошибки, отмеченные на страницах:";
// %1 takes the report's name and %2 the newline-joined "object: message" lines that runReport
// builds from the report's faults.
inline constexpr char PrintWithFaults[] = "В шаблоне отчета \"%1\" есть ошибки:\n%2\n\nВсе равно напечатать?";

} // namespace zarbin::printing::ui_texts

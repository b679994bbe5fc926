#pragma once

// The texts of the print-forms window and its entry editor.

namespace zarbin::printing::texts {

inline constexpr char NoReportName[] = "Не введено наименование отчета!";
inline constexpr char NoReportFileName[] = "Не введено имя файла отчета!";
inline constexpr char DeleteReportHead[] = "Удалить отчет ";
inline constexpr char DeleteReportTail[] = " ?";
inline constexpr char CannotReadTemplate[] = "Не удалось прочитать файл отчета %1";
inline constexpr char TemplateFilter[] = "Фалы отчетов (*.frf)";
inline constexpr char EmptyTemplateExtension[] = ".frf";

} // namespace zarbin::printing::texts

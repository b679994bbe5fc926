/*
 * Holds the printing texts as narrow character constants, grouped by where they are used; callers
 * turn them into QString through u() and fill placeholders in number order, so
 * NotADate.arg("DAYOFWEEK", "abc") puts the function in %1 and the rejected text in %2. Some
 * constants are fragments joined with other text rather than templates.
 */
#pragma once

// The texts printing shows its user: messages, the faults listed with a prepared report and the
// words the report variables carry. "%1", "%2" are filled with QString::arg.

namespace zarbin::printing::texts {

// ---- the report menu and its click ----
inline constexpr char NoReports[] = "Нет отчётов!";
// The report menu's last entry, which BuildReportMenu adds with key -1 when the chosen estimate
// names a contract report; ItemClick turns -1 back into that report's key.
inline constexpr char ContractItem[] = "Договор";
// Warned by ItemClick when key -1 finds no contract report (DogovorKodREP not above zero).
inline constexpr char NoContractTemplate[] = "Для данной сметы не указан шаблон договора!";
// ReportWithKey, the key as a number and NotFoundTail are joined in that order, so each fragment
// carries its own space.
inline constexpr char ReportWithKey[] = "Отчет с кодом ";
inline constexpr char NotFoundTail[] = " не найден!";

// ---- report variables ----
inline constexpr char CategoryConstants[] = " Константы";
// Each category name is set as a variable with an empty value, just before the variables it heads;
// its leading space is part of the name.
inline constexpr char CategoryEstimate[] = " Смета";
inline constexpr char CategoryAdditional[] = " ДопРасчеты";
inline constexpr char CategoryAct[] = " Акт";
inline constexpr char CategoryContract[] = " Договор";
inline constexpr char ContractCategoryName[] = "Договор";
// Matched against each estimate variable's name to choose the contractor branch, which has no
// fixed field.
inline constexpr char Contractor[] = "Контрагент";
// Also matched by name: its value is Increase for TipPerescheta 1, Decrease for 2, and empty
// otherwise.
inline constexpr char RecalcKind[] = "ТипПересчета";
inline constexpr char Increase[] = "увеличить";
inline constexpr char Decrease[] = "уменьшить";
// Bound as a query parameter, it is what qrSmetaTabl's NameKontrTabl shows for an estimate whose
// contractor name is blank or missing.
inline constexpr char NoContractor[] = "<КОНТРАГЕНТ НЕ УКАЗАН>";
// The contract characteristic an act's documents take the investor from.
inline constexpr char Investor[] = "Инвестор";
// Monday first, so DAYOFWEEKSTR indexes it by QDate::dayOfWeek() minus one; Sunday, day 7, reads
// entry 6.
inline constexpr char WeekDays[7][5] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};

// ---- the report host's functions ----
inline constexpr char NoArgument[] = "функции %1 не передан аргумент";
// NoArgument is thrown when a host function gets no arguments; NotAnAmount when MONEYTOSTR's first
// argument does not read as a number, with that argument's text in %1.
inline constexpr char NotAnAmount[] = "MONEYTOSTR: \"%1\" не является суммой";
// %1 takes DAYOFWEEK or DAYOFWEEKSTR, %2 the argument's text.
inline constexpr char NotADate[] = "%1: \"%2\" не является датой";

// ---- expressions ----
inline constexpr char UnclosedQuote[] = "не закрыта кавычка, начатая в позиции %1";
// The character fills %1, its position %2.
inline constexpr char BadCharacter[] = "недопустимый символ \"%1\" в позиции %2";
inline constexpr char TooLong[] = "выражение слишком длинное";
inline constexpr char ExtraText[] = "лишний текст в позиции %1";
inline constexpr char TooDeep[] = "выражение слишком глубоко вложено";
inline constexpr char Truncated[] = "выражение оборвано";
inline constexpr char UnexpectedCharacter[] = "неожиданный символ в позиции %1";
inline constexpr char UnclosedBracket[] = "не закрыта скобка \"[\" в позиции %1";
inline constexpr char FieldExpected[] = "после точки ожидается имя поля (позиция %1)";
// %1 is what was expected, %2 the position.
inline constexpr char Expected[] = "ожидается \"%1\" в позиции %2";
inline constexpr char WrongArgumentCount[] = "неверное число аргументов функции %1";
inline constexpr char NotANumber[] = "\"%1\" не является числом (%2)";
inline constexpr char OutOfRange[] = "число %1 вне допустимого диапазона (%2)";
inline constexpr char UnknownName[] = "неизвестное имя \"%1\"";
inline constexpr char NoField[] = "нет поля \"%1\" в наборе данных \"%2\"";
inline constexpr char DivisionByZero[] = "деление на ноль";
inline constexpr char AggregateOutsideData[] = "функция %1 вне бэнда данных";
inline constexpr char UnknownFunction[] = "неизвестная функция \"%1\"";
// %1 takes the expression's text, %2 the reason.
inline constexpr char SyntaxError[] = "синтаксическая ошибка в \"%1\": %2";

// ---- preparing a report ----
inline constexpr char ExpressionObject[] = "выражение";
inline constexpr char ObjectOfBand[] = "%1, объект %2";
inline constexpr char NoDataSet[] = "нет набора данных \"%1\"";
inline constexpr char NoDataSource[] = "нет источника данных \"%1\"";
inline constexpr char HeaderWithoutData[] = "заголовок или группа без бэнда данных";
inline constexpr char AggregateWithoutExpression[] = "функции %1 не указано выражение";
inline constexpr char NoBand[] = "нет бэнда \"%1\"";
inline constexpr char AggregateWithoutBand[] = "функции %1 не найден бэнд данных";
// These three end in ": " so the expression or message can follow at once.
inline constexpr char RowFilter[] = "условие отбора: ";
inline constexpr char PrintCondition[] = "условие печати: ";
inline constexpr char GroupCondition[] = "условие группы: ";
inline constexpr char VariableWord[] = "переменная";
// %1 the variable's name, %2 the message.
inline constexpr char VariableFault[] = "переменная \"%1\": %2";
inline constexpr char SelfReference[] = "переменная \"%1\" ссылается сама на себя";
inline constexpr char ChainTooLong[] = "слишком длинная цепочка переменных у \"%1\"";
inline constexpr char TooManyPages[] = "отчет длиннее %1 страниц; остальное не выведено";
// Returned by faultMarker() and printed in place of a value that cannot be computed.
inline constexpr char FaultMarker[] = "#ОШИБКА";

// ---- templates ----
inline constexpr char BadAttribute[] =
    "Шаблон отчета повреждён: неверное значение атрибута \"%1\" (строка %2).";
inline constexpr char NotATemplate[] = "это не шаблон отчета программы";
// %1 takes the template's format version, %2 the version this program reads.
inline constexpr char NewerTemplate[] =
    "Шаблон отчета создан более новой версией программы (версия формата %1, "
    "поддерживается %2). Обновите программу.";
// DamagedAt gives line and column, Damaged only the line; %1 is the reason.
inline constexpr char DamagedAt[] = "Шаблон отчета повреждён: %1 (строка %2, столбец %3).";
inline constexpr char Damaged[] = "Шаблон отчета повреждён: %1 (строка %2).";
// What the XML reader found, in the user's words (its own English text is not shown).
inline constexpr char XmlCutShort[] = "файл обрывается, не дойдя до конца шаблона";
inline constexpr char XmlUnexpectedElement[] = "на этом месте не может стоять такой элемент";
inline constexpr char XmlNotWellFormed[] = "нарушена разметка XML";
inline constexpr char MarginsTooWide[] = "поля страницы больше её размера";
inline constexpr char UnnamedVariable[] = "переменная без имени";
inline constexpr char UnknownObject[] = "неизвестный объект \"%1\"";
inline constexpr char EmptyTemplate[] = "Шаблон отчета пуст: в печатную форму не загружен шаблон.";
inline constexpr char NoBuiltInTemplate[] = "Не найден встроенный шаблон отчета \"%1\".";

// ---- output ----
inline constexpr char ProgramName[] = "Зарбин";
inline constexpr char SheetName[] = "Отчёт";
// A document's title in its file's properties: the report's name and the document's number.
inline constexpr char DocumentTitle[] = "%1 № %2";
// The name under which an OpenDocument file keeps the firm that issued it.
inline constexpr char CompanyProperty[] = "Организация";
// The names of an OpenDocument text's tables, as a word processor's navigator lists them.
inline constexpr char OdtTableName[] = "Таблица%1";
// %1 is the file's path in each of these; NoFolder's %2 is the folder.
inline constexpr char CannotWrite[] = "Не удалось записать файл \"%1\".";
inline constexpr char CannotWriteDiskFull[] = "Не удалось записать файл \"%1\": на диске нет места.";
inline constexpr char CannotCreate[] = "Не удалось создать файл \"%1\": папка недоступна для записи.";
inline constexpr char NoFolder[] = "Не удалось создать файл \"%1\": папка \"%2\" не найдена.";
// It lists the same seven extensions as PrintUsage.
inline constexpr char UnknownFormat[] =
    "Неизвестный формат файла \"%1\": укажите .pdf, .png, .html, .csv, .txt, .xlsx или .odt.";
inline constexpr char PrintInterrupted[] = "Печать прервана: принтер не принял страницу.";

// ---- zarbin-tool print ----
inline constexpr char PrintUsage[] =
    "Использование: zarbin-tool print КАТАЛОГ --list\n"
    "               zarbin-tool print КАТАЛОГ --report КОД [--estimate КОД] [--act КОД] --out ФАЙЛ\n"
    "Формат определяется расширением файла: .pdf, .png, .html, .csv, .txt, .xlsx, .odt.";
// Messages for a bad command line; each ...KeyExpected follows an option given without its value.
inline constexpr char NoDataFolderGiven[] = "Не указан каталог базы данных.";
inline constexpr char ReportKeyExpected[] = "После --report нужен код отчета.";
inline constexpr char EstimateKeyExpected[] = "После --estimate нужен код сметы.";
inline constexpr char ActKeyExpected[] = "После --act нужен код акта.";
inline constexpr char UnknownParameter[] = "Неизвестный параметр \"%1\".";
inline constexpr char ListOrReport[] = "Укажите --list или --report КОД и --out ФАЙЛ.";
inline constexpr char NoOutputFormat[] = "У файла \"%1\" нет расширения, по которому выбирается формат.";
inline constexpr char NoActs[] = "Нет ни одного акта для печати.";
inline constexpr char ActNotFound[] = "Акт с кодом %1 не найден.";
inline constexpr char NoEstimates[] = "Нет ни одной сметы для печати.";
inline constexpr char EstimateNotFound[] = "Смета с кодом %1 не найдена.";
// %1 the template, %2 the object, %3 the message; %2 and %3 fit a Fault's two fields.
inline constexpr char TemplateFault[] = "Ошибка в шаблоне \"%1\", объект \"%2\": %3";
// Fits a report for which yieldsNothing is true; %1 takes its name.
inline constexpr char NothingToPrint[] = "Отчет \"%1\" пуст: шаблон не вывел ни одного объекта.";

} // namespace zarbin::printing::texts

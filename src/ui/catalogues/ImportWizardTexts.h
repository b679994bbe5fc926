/*
 * The Russian labels of the price-list import wizard, as UTF-8 string constants grouped by wizard
 * page: file choice, column mapping, loading options, then the check and the result.
 */
#pragma once

// The labels of the price-list import wizard. The report's own texts (summary, reasons for skipped
// rows) are in core/catalogues/ImportTexts.h.
namespace zarbin::texts::importwizard {

// The wizard caption, its menu item and the buttons that move between pages.
inline const char* const Caption = "Импорт прайс-листа";
inline const char* const MenuItem = "Импорт прайс-листа…";
inline const char* const Back = "< Назад";
inline const char* const Next = "Далее >";
inline const char* const Run = "Импортировать";
inline const char* const Cancel = "Отмена";
inline const char* const Finish = "Готово";

inline const char* const FileTitle = "Файл прайс-листа";
// The file page, with the CSV delimiter choices; the first choice leaves the delimiter to be found
// from the header row.
inline const char* const FileSubTitle =
    "Выберите файл CSV или книгу (XLSX, ODS, XLS) с прайс-листом поставщика.";
inline const char* const FileLabel = "&Файл:";
inline const char* const Browse = "&Обзор…";
inline const char* const SheetLabel = "&Лист:";
inline const char* const DelimiterLabel = "&Разделитель (CSV):";
inline const char* const DelimiterDetect = "Определить по заголовку";
inline const char* const DelimiterSemicolon = "Точка с запятой (;)";
inline const char* const DelimiterComma = "Запятая (,)";
inline const char* const DelimiterTab = "Табуляция";
// A Qt file dialog filter: filters are separated by ";;" and each lists its patterns in
// parentheses.
inline const char* const FileFilter = "Прайс-листы (*.csv *.txt *.xlsx *.ods *.xls);;Все файлы (*)";
inline const char* const EmptyFile = "В файле нет ни одной строки.";

inline const char* const ColumnsTitle = "Колонки";
inline const char* const ColumnsSubTitle = "Укажите, в каких колонках файла находятся данные.";
// %1 here, and %1 and %2 in ColumnItem, are placeholders the caller fills in.
inline const char* const HeaderFound = "Строка заголовка: %1";
inline const char* const HeaderMissing = "Строка заголовка не найдена: укажите колонки сами.";
// The column mapping page: the item for no column and one label per field that a column can be
// mapped to.
inline const char* const NoColumn = "(нет)";
inline const char* const ColumnItem = "%1: %2";
inline const char* const CodeLabel = "Код (номер):";
inline const char* const NameLabel = "Наименование:";
inline const char* const UnitLabel = "Ед. изм.:";
inline const char* const PriceLabel = "Цена:";
inline const char* const BasePriceLabel = "Базисная цена:";
inline const char* const TypeLabel = "Тип работ:";

inline const char* const OptionsTitle = "Куда и как загружать";
// The options page: the target kind, the VAT rate of new items, how rows are matched to the
// catalogue, and what happens to matched items.
inline const char* const OptionsSubTitle =
    "Выберите вид работ/материалов, ставку НДС новых позиций и правила "
    "сопоставления.";
inline const char* const KindLabel = "&Вид работ/материалов:";
inline const char* const VatLabel = "&Ставка НДС новых позиций:";
inline const char* const MatchGroup = "Сопоставление с каталогом";
inline const char* const MatchCodeThenName = "По коду, затем по наименованию";
inline const char* const MatchName = "Только по наименованию";
inline const char* const OnMatchGroup = "Найденные позиции";
inline const char* const UpdatePrices = "Обновить только цены";
inline const char* const UpdateAll = "Обновить все указанные поля";
inline const char* const SkipMatched = "Пропустить";

inline const char* const DryRunTitle = "Проверка";
// The check page, whose subtitle says that nothing is written yet, and the closing page.
inline const char* const DryRunSubTitle = "Что будет сделано при импорте. В базу пока ничего не записано.";
inline const char* const DoneTitle = "Импорт завершен";
inline const char* const DoneSubTitle = "Прайс-лист загружен в каталог.";

} // namespace zarbin::texts::importwizard

/*
 * Russian message templates and word lists used by the price-list import: errors for files that
 * cannot be opened or read, the final summary and per-line report, reasons a row is skipped, notes
 * on rows that were kept, and the lower-case heading stems and currency marks that cells are
 * compared against. Templates carry Qt %1/%2 placeholders filled with QString::arg, so the number
 * and order of placeholders in each string is part of what callers rely on. The constants are
 * C++17 inline variables, so every translation unit that includes the header shares one
 * definition.
 */
#pragma once

#include <QString>

// The texts of the price-list import.
namespace zarbin::texts::import {

// %1 is the file name and %2 a reason; FileNotFound and NotAZipArchive are lower-case fragments
// with no placeholders, so they read as the tail of a sentence like this one.
inline const QString CannotOpenFile = QString::fromUtf8("Не удалось открыть файл \"%1\": %2");
inline const QString FileNotFound = QString::fromUtf8("файл не найден");
// Same shape as CannotOpenFile: %1 the file, %2 a reason, one template per workbook format.
inline const QString NotAWorkbook = QString::fromUtf8("Файл \"%1\" не является книгой Excel (XLSX): %2");
inline const QString NotAnOdsWorkbook =
    QString::fromUtf8("Файл \"%1\" не является книгой OpenDocument (ODS): %2");
inline const QString NotAnXlsWorkbook =
    QString::fromUtf8("Файл \"%1\" не является книгой Excel 97–2003 (XLS): %2");
inline const QString NotAZipArchive = QString::fromUtf8("это не архив книги");
// Takes only the file name; the text itself lists the formats the user can save to.
inline const QString Unsupported =
    QString::fromUtf8("Файл \"%1\": формат не поддерживается: сохраните файл как XLSX, ODS или CSV.");
inline const QString DamagedWorkbook = QString::fromUtf8("Книга \"%1\" повреждена: %2");
// Adjacent string literals are joined by the compiler, so this is one template with only %1.
inline const QString ProtectedWorkbook = QString::fromUtf8("Книга \"%1\" защищена паролем: снимите защиту и "
                                                           "сохраните ее заново.");
// %1 is a numeric error code passed through as is.
inline const QString XlsError = QString::fromUtf8("ошибка чтения XLS (код %1)");
inline const QString XlsReadStopped = QString::fromUtf8("чтение прервано на поврежденных данных");
// XFD1048576 is the last cell of an Excel sheet (16384 columns by 1048576 rows); %1 is the cell
// reference as written in the file.
inline const QString CellOutsideSheet =
    QString::fromUtf8("ячейка \"%1\" за пределами листа (последняя ячейка листа — XFD1048576)");
inline const QString RowOutsideSheet =
    QString::fromUtf8("строка %1 за пределами листа (строк на листе не больше 1048576)");
// %1 is the index of the shared string that was asked for.
inline const QString NoSuchSharedString = QString::fromUtf8("нет общей строки с номером %1");
inline const QString NoSuchSheet = QString::fromUtf8("В книге \"%1\" нет листа \"%2\".");
// %1 the file name, %2 the size limit in megabytes.
inline const QString TooLarge =
    QString::fromUtf8("Файл \"%1\" слишком велик для прайс-листа: в нем больше %2 МБ данных.");
inline const QString NoWindows1251 = QString::fromUtf8("Кодировка Windows-1251 недоступна.");
// %1 is the line number of the first quote left open.
inline const QString UnclosedQuotes = QString::fromUtf8(
    "В файле слишком много кавычек, не закрытых до конца файла (первая — в строке %1): исправьте файл.");
inline const QString NoHeader =
    QString::fromUtf8("В файле не найдена строка заголовка с колонкой наименования; укажите колонки явно.");
inline const QString NoNameColumn = QString::fromUtf8("Не указана колонка наименования.");
inline const QString NoPriceColumn = QString::fromUtf8("Не указана колонка цены.");
// %1 is the code that was looked up and not found; NoSuchKind below works the same way.
inline const QString NoSuchVatRate = QString::fromUtf8("Ставка НДС с кодом %1 не найдена!");
inline const QString NoSuchKind = QString::fromUtf8("Вид работ/материалов с кодом %1 не найден!");

// Three counts in a fixed order: added, updated, skipped.
inline const QString Summary = QString::fromUtf8("Добавлено %1, обновлено %2, пропущено %3");
inline const QString DrySummaryNote = QString::fromUtf8("Пробный прогон: в базу ничего не записано.");
// %1 a line number, %2 one of the skip reasons or notes below.
inline const QString LineReason = QString::fromUtf8("Строка %1: %2");
inline const QString NewUnits = QString::fromUtf8("Новые единицы измерения: %1");
inline const QString NewTypes = QString::fromUtf8("Новые типы работ: %1");

// Which columns were used for what.
inline const QString ColumnsUsed = QString::fromUtf8("Колонки: %1");
// %1 takes a field word such as CodeField or PriceField, %2 a column described by ColumnNumber or
// ColumnWithHeading.
inline const QString FieldColumn = QString::fromUtf8("%1 — %2");
inline const QString ColumnNumber = QString::fromUtf8("колонка %1");
inline const QString ColumnWithHeading = QString::fromUtf8("колонка %1 «%2»");
// %1 the column the price came from, %2 the price columns that were left unused.
inline const QString PriceColumnChosen = QString::fromUtf8("Цена взята из: %1; не использованы: %2");
inline const QString CodeField = QString::fromUtf8("код");
inline const QString NameField = QString::fromUtf8("наименование");
inline const QString UnitField = QString::fromUtf8("ед. изм.");
inline const QString PriceField = QString::fromUtf8("цена");
inline const QString BasePriceField = QString::fromUtf8("базисная цена");
inline const QString TypeField = QString::fromUtf8("тип работ");

// Why a row is skipped.
inline const QString NoName = QString::fromUtf8("нет наименования");
inline const QString NoPrice = QString::fromUtf8("нет цены");
// %1 is the raw cell text, quoted back so the user can find it.
inline const QString PriceNotNumber = QString::fromUtf8("цена \"%1\" не является числом");
inline const QString BasePriceNotNumber = QString::fromUtf8("базисная цена \"%1\" не является числом");
// Used when a value such as "1,234" could mean either cents or thousands and no other price in the
// file settles which separator is which.
inline const QString PriceAmbiguous = QString::fromUtf8(
    "цена \"%1\" неоднозначна: в файле нет цен, по которым видно, отделяет ли запятая (точка) копейки или "
    "тысячи");
inline const QString BasePriceAmbiguous = QString::fromUtf8(
    "базисная цена \"%1\" неоднозначна: в файле нет цен, по которым видно, отделяет ли запятая (точка) "
    "копейки или тысячи");
// %2 is filled with DateKind or BooleanKind.
inline const QString PriceCellKind = QString::fromUtf8("цена \"%1\" — это %2, а не число");
inline const QString BasePriceCellKind = QString::fromUtf8("базисная цена \"%1\" — это %2, а не число");
inline const QString DateKind = QString::fromUtf8("дата");
inline const QString BooleanKind = QString::fromUtf8("логическое значение");
inline const QString NegativePrice = QString::fromUtf8("цена \"%1\" меньше нуля");
// %1 names the field, %2 the numeric code of the offending character.
inline const QString ControlCharacter = QString::fromUtf8("%1 содержит недопустимый символ (код %2)");
inline const QString AlreadyInCatalogue =
    QString::fromUtf8("уже есть в каталоге (код %1), обновление отключено");
// Three slots: the code from the file, then the item found by that code, then the item found by
// the name.
inline const QString CodeAndNameDisagree = QString::fromUtf8(
    "по коду \"%1\" найдена одна позиция (%2), по наименованию — другая (%3): неясно, какую обновлять");
// Short labels for an item inside other messages: by its code, or by the line that added it.
inline const QString ItemKey = QString::fromUtf8("код %1");
inline const QString ItemFromLine = QString::fromUtf8("добавлена строкой %1");
inline const QString SameItemAgain = QString::fromUtf8("та же позиция, что в строке %1");
inline const QString UnclosedQuote = QString::fromUtf8("кавычка не закрыта до конца файла");
inline const QString BadEncodingLine = QString::fromUtf8("в строке символы не в кодировке файла");

// Notes on rows that were taken.
inline const QString CodeCut = QString::fromUtf8("код длиннее %1 символов сокращен");
inline const QString NameCut = QString::fromUtf8("наименование длиннее %1 символов сокращено");

// How cells that are neither text nor number read.
inline const QString TrueText = QString::fromUtf8("ИСТИНА");
inline const QString FalseText = QString::fromUtf8("ЛОЖЬ");
// Qt date format: two-digit day and month and four-digit year, separated by dots.
inline const char* const DateFormat = "dd.MM.yyyy";

// Words that mark the columns of a header row (compared in lower case, as the start of a cell).
inline const char* const CodeHeadings[] = {"код", "артикул", "шифр", "номер"};
inline const char* const NameHeadings[] = {"наименование", "название", "имя",
                                           "товар",        "работа",   "номенклатура"};
inline const char* const UnitHeadings[] = {"ед", "единица"};
// Stems, so inflected or longer headings that start with them also match.
inline const char* const BasePriceHeadings[] = {"базис", "себестоимость", "закуп", "вход"};
inline const char* const PriceHeadings[] = {"цена", "стоимость", "прайс"};
inline const char* const PriceWordStem = "цен"; // "Розничная цена": a price named later in the cell
// Lower case, like the heading words, so it is compared with lower-cased cell text.
inline const char* const WithoutVatWords = "без ндс";
// Whole words: "Типоразмер" is not a work type.
inline const char* const TypeHeadings[] = {"тип", "вид работ"};

// Money marks that may follow a price ("1 234,50 р.").
inline const char* const CurrencyMarks[] = {"руб.", "руб", "р.", "р", "₽", "rub"};

} // namespace zarbin::texts::import

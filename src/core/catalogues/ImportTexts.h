#pragma once

#include <QString>

// The texts of the price-list import.
namespace zarbin::texts::import {

inline const QString CannotOpenFile = QString::fromUtf8("Не удалось открыть файл \"%1\": %2");
inline const QString NotAWorkbook = QString::fromUtf8("Файл \"%1\" не является книгой Excel (XLSX): %2");
inline const QString DamagedWorkbook = QString::fromUtf8("Книга \"%1\" повреждена: %2");
inline const QString NoSuchSheet = QString::fromUtf8("В книге \"%1\" нет листа \"%2\".");
inline const QString NoHeader =
    QString::fromUtf8("В файле не найдена строка заголовка с колонкой наименования; укажите колонки явно.");
inline const QString NoNameColumn = QString::fromUtf8("Не указана колонка наименования.");
inline const QString NoPriceColumn = QString::fromUtf8("Не указана колонка цены.");
inline const QString NoSuchVatRate = QString::fromUtf8("Ставка НДС с кодом %1 не найдена!");
inline const QString TooLargeMember = QString::fromUtf8("Книга \"%1\" слишком велика: %2");
inline const QString NoSuchKind = QString::fromUtf8("Вид работ/материалов с кодом %1 не найден!");

inline const QString Summary = QString::fromUtf8("Добавлено %1, обновлено %2, пропущено %3");
inline const QString DrySummaryNote = QString::fromUtf8("Пробный прогон: в базу ничего не записано.");
inline const QString LineReason = QString::fromUtf8("Строка %1: %2");
inline const QString NewUnits = QString::fromUtf8("Новые единицы измерения: %1");
inline const QString NewTypes = QString::fromUtf8("Новые типы работ: %1");

// Why a row is skipped.
inline const QString NoName = QString::fromUtf8("нет наименования");
inline const QString NoPrice = QString::fromUtf8("нет цены");
inline const QString PriceNotNumber = QString::fromUtf8("цена \"%1\" не является числом");
inline const QString BasePriceNotNumber = QString::fromUtf8("базисная цена \"%1\" не является числом");
inline const QString NegativePrice = QString::fromUtf8("цена \"%1\" меньше нуля");
inline const QString AlreadyInCatalogue =
    QString::fromUtf8("уже есть в каталоге (код %1), обновление отключено");

// Notes on rows that were taken.
inline const QString CodeCut = QString::fromUtf8("код длиннее %1 символов сокращен");
inline const QString NameCut = QString::fromUtf8("наименование длиннее %1 символов сокращено");

// Words that mark the columns of a header row (compared in lower case, as the start of a cell).
inline const char* const CodeHeadings[] = {"код", "артикул", "шифр", "номер"};
inline const char* const NameHeadings[] = {"наименование", "название", "имя", "товар", "работа"};
inline const char* const UnitHeadings[] = {"ед", "единица"};
inline const char* const BasePriceHeadings[] = {"базис", "себестоимость", "закуп", "вход"};
inline const char* const PriceHeadings[] = {"цена", "стоимость", "прайс"};
inline const char* const TypeHeadings[] = {"тип", "вид работ"};

// Money marks that may follow a price ("1 234,50 р.").
inline const char* const CurrencyMarks[] = {"руб.", "руб", "р.", "р", "₽", "rub"};

} // namespace zarbin::texts::import

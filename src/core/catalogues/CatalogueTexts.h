/*
 * Holds every user-facing text of the catalogue as inline constants, with one definition shared by
 * all files that include this header. The first groups are UTF-8 char pointers; the contractors,
 * sections and constants groups are QStrings built at start-up. Texts holding %1, %2 or %3 are
 * templates that callers fill with QString::arg in number order. Texts that start or end with a
 * space are fragments meant to be joined to other text.
 */
#pragma once

#include <QString>

// The texts the catalogue shows: windows, questions, warnings and status lines of the works and
// materials catalogue, the item card, price re-indexing, work types, and indicators with groups.
namespace zarbin::texts {

// The catalogue window.
inline const char* const RabCaption = "Работы и материалы";
inline const char* const SelectRabCaption = "Выбор работы/материала";
inline const char* const KindsColumn = "Виды работ/материалов";
// Holds the same words as kontr::FilterOff, kept separately as a char pointer.
inline const char* const FilterOff = "Фильтр: отключен";
inline const char* const FilterByType = "Фильтр по типу работ: ";
// Followed by ArchiveViewOn or ArchiveViewOff.
inline const char* const ArchiveView = "Просмотр архивных записей: ";
inline const char* const ArchiveViewOn = "включен";
inline const char* const ArchiveViewOff = "отключен";
inline const char* const WorkTypesPickCaption = "Типы работ";
inline const char* const NoReports = "Нет отчётов!";

// Kinds of works.
inline const char* const AddKindCaption = "Добавить вид работ";
inline const char* const EditKindCaption = "Исправить вид работ";
inline const char* const NamePrompt = "Наименование";
inline const char* const EmptyKindName = "Не введено наименование вида работ!";
inline const char* const DeleteKindQuestion = "Удалить вид работ \"%1\" ?";
// %1 is the kind's name, and %2 is how many items it holds, counting archived ones.
inline const char* const KindHasItems =
    "Вид работ \"%1\" содержит работы/материалы (%2, включая архивные). Удаление невозможно.";
inline const char* const KindHasSubkinds = "Вид работ \"%1\" содержит подвиды (%2). Удаление невозможно.";
// %2 counts the estimate calculations that use the kind.
inline const char* const KindInCalculations =
    "Вид работ \"%1\" используется в дополнительных расчетах смет (%2). Удаление невозможно.";

// Items.
inline const char* const ArchiveItemQuestion = "Переместить работу/материал \"%1\" в архив?";
inline const char* const RemoveItemQuestion = "Удалить работу/материал \"%1\" окончательно?";
// %2 counts the estimate lines that name the item.
inline const char* const ItemInEstimates =
    "Работа/материал \"%1\" используется в строках смет (%2). Удаление невозможно.";

// The item card.
inline const char* const AddItemCaption = "Добавить работу/материал";
inline const char* const EditItemCaption = "Исправить работу/материал";
inline const char* const EmptyItemName = "Не введено наименование работы/материала!";
inline const char* const UnsavedChanges = "Данне были изменены. Сохранить изменения?";
inline const char* const NoMainUnit = "Не введена основная единица измерения!";
inline const char* const NoUnitPrice = "Не введена стоимость за единицу!";
inline const char* const UnitsCaption = "Единицы измерения";
inline const char* const AdditionalUnitsCaption = "Дополнительные единицы измерения";
// Holds a line break before the question.
inline const char* const SaveItemForIndicators =
    "Для добавления показателей необходимо сохранить созданную работу/материал. \nСохранить работу/материал?";
inline const char* const IndicatorsPickCaption = "Показатели";
inline const char* const GroupsPickCaption = "Группы показателей";
// Ends with a separator, so that the indicator's name can follow.
inline const char* const IndicatorValueCaption = "Ввод значения показателя - ";
inline const char* const ValuePrompt = "Значение";
inline const char* const DeleteIndicatorQuestion = "Удалить показатель \"%1 ?";
// %1 is the text that failed to read as a number.
inline const char* const NotANumber = "\"%1\" не является числом.";

// Price re-indexing.
inline const char* const ReindexCaption = "Переиндексация цен";
inline const char* const NoPercent = "Не введен процент для пересчета!";
inline const char* const PercentAbove100 = "Процент для пересчета не может быть больше 100!";
inline const char* const NoKindChosen = "Не выбран вид работ/материалов!";
inline const char* const NoTypeChosen = "Не выбран тип работ!";
// This run of texts, through ReindexPriceBy, holds pieces of a sentence; their leading and
// trailing spaces separate the joined words.
inline const char* const ReindexFor = "Для ";
inline const char* const ReindexKindScope = "вида работ ";
inline const char* const ReindexAll = "всех ";
inline const char* const ReindexTypeScope = "типов работ: ";
inline const char* const ReindexRecords = "записей";
inline const char* const ReindexWhile = " при рассчёте ";
// These two are alternatives, naming the direction of the price change.
inline const char* const Increase = "увеличить";
inline const char* const Decrease = "уменьшить";
inline const char* const ReindexPriceBy = " стоимость на ";
inline const char* const ReindexRun = "Выполнить переиндексацию?";
// The count of re-indexed records goes between this text and ReindexDoneTail.
inline const char* const ReindexDone = "Проиндексировано ";
inline const char* const ReindexDoneTail = " записей.";
// %1 the item's name, %2 its code, %3 why the price cannot be stored.
inline const char* const ReindexPriceOutOfRange =
    "Новая цена работы/материала \"%1\" (код %2) не может быть сохранена: %3\n"
    "Переиндексация не выполнена, цены не изменены.";

// Work types.
inline const char* const WorkTypesCaption = "Типы работ/материалов";
inline const char* const AddWorkTypeCaption = "Добавить тип работ/материалов";
inline const char* const EditWorkTypeCaption = "Редактировать тип работ/материалов";
inline const char* const DeleteRecordQuestion = "Удалить запись \"%1 ?";
// Split over two lines by its line break.
inline const char* const WorkTypeDeleteWarning =
    "Внимание!!! При удалении данной записи могут пересчитаться некоторые сметы!\nПродолжить удаление ?";
inline const char* const ColourText = "Текст";

// Indicators and groups.
inline const char* const PokazCaption = "Показатели";
inline const char* const AddIndicatorCaption = "Добавить показатель";
inline const char* const EditIndicatorCaption = "Исправить показатель";
inline const char* const SaveIndicatorForGroups =
    "Для добавления показателя в группы необходимо сохранить созданный показатель. \nСохранить показатель?";
inline const char* const EmptyIndicatorName = "Не указано наименование показателя! Сохранение невозможно.";
// %2 takes the usage texts below, each filled with its own count as %1.
inline const char* const IndicatorInUse = "Показатель \"%1\" используется: %2. Удаление невозможно.";
inline const char* const IndicatorUsedByItems = "в работах/материалах (%1)";
inline const char* const IndicatorUsedByEstimates = "в сметах (%1)";
inline const char* const DeleteIndicatorCardQuestion = "Удалить показатель \"%1\" ?";
inline const char* const AddGroupCaption = "Добавить группу показателей";
inline const char* const EditGroupCaption = "Редактировать группу показателей";
inline const char* const DeleteGroupQuestion = "Удалить группу показателей \"%1 ?";
inline const char* const DeleteMemberQuestion = "Удалить показатель \"%1\" из группы?";

// Shared by the contractors, sections and constants windows.
inline const QString CountCaption = QString::fromUtf8("Всего записей: ");

namespace kontr {
// From here on the texts are QStrings, so callers call arg on them directly.
inline const QString WindowCaption = QString::fromUtf8("Контрагенты");
inline const QString PickerCaption = QString::fromUtf8("Выбор контрагента");
// Starts with a space, so that it can follow another word.
inline const QString CardCaptionTail = QString::fromUtf8(" контрагента");
inline const QString FilterOff = QString::fromUtf8("Фильтр: отключен");
inline const QString FilterOrganisations = QString::fromUtf8("Фильтр по организациям");
inline const QString FilterPersons = QString::fromUtf8("Фильтр по физ. лицам");
// archiveText adds ArchiveViewOn or ArchiveViewOff after this prefix.
inline const QString ArchiveViewPrefix = QString::fromUtf8("Просмотр архивных записей: ");
inline const QString ArchiveViewOn = QString::fromUtf8("включен");
inline const QString ArchiveViewOff = QString::fromUtf8("отключен");
inline const QString NoName = QString::fromUtf8("Не введено наименование контрагента!");
// Names of the two contractor kinds.
inline const QString Organisation = QString::fromUtf8("Организация");
inline const QString Person = QString::fromUtf8("Физ. лицо");
// These four organisation labels and the four person labels below fill KontrCardLayout::Labels in
// the order full name, address 1, address 2, fax.
inline const QString OrganisationFullName = QString::fromUtf8("Полное наименование");
inline const QString OrganisationAddress1 = QString::fromUtf8("Юридический адрес");
inline const QString OrganisationAddress2 = QString::fromUtf8("Почтовый адрес");
inline const QString OrganisationFax = QString::fromUtf8("Факс");
inline const QString PersonFullName = QString::fromUtf8("ФИО");
inline const QString PersonAddress1 = QString::fromUtf8("Адрес регистрации");
inline const QString PersonAddress2 = QString::fromUtf8("Адрес проживания");
inline const QString PersonFax = QString::fromUtf8("Доб.тел");
// Our own texts: deleting, and the requisite checks.
inline const QString ArchiveQuestion = QString::fromUtf8("Перенести контрагента \"%1\" в архив?");
// Asked when the contractor is already archived; the first delete asks ArchiveQuestion instead.
inline const QString RemoveQuestion = QString::fromUtf8("Удалить контрагента \"%1\" безвозвратно?");
// %1 is the name, %2 the estimates and %3 the schedule rows that name the contractor.
inline const QString StillUsed = QString::fromUtf8(
    "Контрагента \"%1\" нельзя удалить: на него ссылаются сметы (%2) и строки графиков работ (%3).");
inline const QString BadInn =
    QString::fromUtf8("ИНН должен состоять из 10 цифр (12 для индивидуального предпринимателя) с верными "
                      "контрольными цифрами.");
inline const QString BadBik = QString::fromUtf8("БИК должен состоять из 9 цифр.");
inline const QString BadAccount = QString::fromUtf8("Номер счета должен состоять из 20 цифр.");
inline const QString AccountDoesNotMatchBik = QString::fromUtf8("Номер счета не соответствует БИК банка.");
inline const QString BadCorrespondentAccount = QString::fromUtf8("Корр. счет должен состоять из 20 цифр.");
inline const QString CorrespondentAccountDoesNotMatchBik =
    QString::fromUtf8("Корр. счет не соответствует БИК банка.");
// %1 holds every requisite warning, one per line.
inline const QString RequisitesQuestion = QString::fromUtf8("%1\n\nЗаписать реквизиты как есть?");
} // namespace kontr

namespace razd {
inline const QString WindowCaption = QString::fromUtf8("Разделы");
inline const QString PickerCaption = QString::fromUtf8("Выбор раздела");
inline const QString CardCaptionTail = QString::fromUtf8(" раздел");
// Our own texts.
inline const QString DeleteQuestion = QString::fromUtf8("Удалить раздел %1 \"%2\"?");
// Like DeleteQuestion, with %3 as the number of estimate lines in the section.
inline const QString DeleteQuestionWithLines =
    QString::fromUtf8("Удалить раздел %1 \"%2\"? Строки сметы в этом разделе (%3) останутся без раздела.");
// %1 is the number typed, and %2 is the section that already has it.
inline const QString NumberTaken = QString::fromUtf8("Номер %1 уже есть у раздела \"%2\".");
} // namespace razd

namespace values {
inline const QString WindowCaption = QString::fromUtf8("Список констант для отчетов");
inline const QString CardCaptionTail = QString::fromUtf8(" константу");
// Shown for built-in constants, on delete and on opening the card.
inline const QString CannotDelete = QString::fromUtf8("Данную константу нельзя удалять!");
inline const QString CannotChange = QString::fromUtf8("Нельзя изменять свойства данной константы!");
// Ends with a space; the constant's description follows it in quotes.
inline const QString DeleteQuestionPrefix = QString::fromUtf8("Вы действительно хотите удалить константу ");
// Caption and prompt of the value dialog, whose starting text is the constant's current value.
inline const QString InputCaption = QString::fromUtf8("Ввод значения константы");
inline const QString InputPrompt = QString::fromUtf8("Значение");
// Card warnings, checked name first and then description.
inline const QString NoName = QString::fromUtf8("Не введено наименование!");
inline const QString NoDescription = QString::fromUtf8("Не введено описание!");
// Display names of TIP 1 and TIP 2.
inline const QString KindValue = QString::fromUtf8("Значение");
inline const QString KindComputed = QString::fromUtf8("Вычисляемый");
} // namespace values

} // namespace zarbin::texts

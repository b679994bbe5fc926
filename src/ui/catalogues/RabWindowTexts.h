/*
 * Russian labels, tooltips, column titles and menu items as UTF-8 string constants. They serve, in
 * this order, the works and materials catalogue window, the item card, the price re-indexing
 * dialog and the work types window.
 */
#pragma once

// The labels, hints and menu items of the works and materials windows: the catalogue, the item
// card and the re-indexing dialog. Questions and warnings are in core/catalogues/CatalogueTexts.h.
namespace zarbin::texts::rab {

// The catalogue window.
inline const char* const Add = "Добавить";
// Toolbar actions of the catalogue window; the copy action has a longer tooltip text.
inline const char* const AddCopy = "Добавить копированием";
inline const char* const AddCopyHint = "Добавить копированием текущей";
inline const char* const Edit = "Изменить";
inline const char* const Delete = "Удалить";
inline const char* const Restore = "Восстановить из архива";
inline const char* const MoveUp = "Переместить вид работ вверх";
inline const char* const MoveDown = "Переместить вид работ вниз";
inline const char* const Reindex = "Переиндексация цен";
inline const char* const Filter = "Установить отбор";
inline const char* const Print = "Печать";
inline const char* const Choose = "Выбрать";
inline const char* const Cancel = "Отменить";
inline const char* const Close = "Закрыть";
// The three filter choices: all, by type and archived.
inline const char* const FilterAll = "Все";
inline const char* const FilterByType = "По типу";
inline const char* const FilterArchive = "Архивные";
// Headings for the kind and subkind levels.
inline const char* const Kind = "Вид";
inline const char* const SubKind = "Подвид";
// Short column titles come with a fuller hint: Арх. with ArhHint and Пр. with PriceListHint.
inline const char* const ArhColumn = "Арх.";
inline const char* const ArhHint = "Архивные записи";
inline const char* const NameColumn = "Нименование";
inline const char* const UnitColumn = "Ед. изм.";
inline const char* const PayColumn = "Стоимость";
inline const char* const TypeColumn = "Тип";
inline const char* const PriceListColumn = "Пр.";
inline const char* const PriceListHint = "Выводить в прас-листе";

// The item card.
inline const char* const MainPage = "Основные";
// The card's further tabs; IndicatorsPage names the page that RabIndicatorsPage fills.
inline const char* const MorePage = "Дополнительно";
inline const char* const IndicatorsPage = "Показатели";
// An ampersand marks the Qt keyboard mnemonic letter of the label.
inline const char* const NameLabel = "&Наименование (работы/материала)";
inline const char* const TypeLabel = "&Тип работ";
// The line break sets the label over two lines.
inline const char* const UnitLabel = "&Основная\nед. измерения";
inline const char* const AdditionalUnits = "Доп. ед. измерения";
inline const char* const AdditionalUnitsHint = "Дополнительные единицы измерения";
inline const char* const PayLabel = "&Стоимость";
inline const char* const PayHint = "Основная стоимость";
inline const char* const BPayLabel = "&Базисная";
inline const char* const BPayHint = "Базисная стоимость (себестоимость)";
inline const char* const KindLabel = "&Виды работ";
inline const char* const VatLabel = "&НДС";
inline const char* const NomerLabel = "&Код (шифр)";
inline const char* const ShowInPrice = "Показать в &прайсе";
inline const char* const Save = "&Записать";
inline const char* const CardCancel = "&Отменить";
// Column titles of the indicators page; AddIndicator and AddGroup are the items of its add
// button's menu.
inline const char* const IndicatorColumn = "Показатель";
inline const char* const ValueColumn = "Значение";
inline const char* const AddIndicator = "Показатель";
inline const char* const AddGroup = "Группу показателей";
inline const char* const MoveIndicatorUp = "Переместить по списку вверх";
inline const char* const MoveIndicatorDown = "Переместить по списку вниз";
// Columns of the additional units grid: the unit, how many main units it holds, and its base cost.
inline const char* const AdditionalUnitColumn = "Дополнительная ед. измерения";
inline const char* const CntColumn = "Кол-во основных единиц";
inline const char* const BPayColumn = "Базисная стоимость";

// The re-indexing dialog.
inline const char* const ScopeGroup = " Пересчитывать для ";
// Choices of the re-indexing scope under ScopeGroup, whose spaces pad the group box title.
inline const char* const ScopeKinds = "видов работ/материалов";
inline const char* const ScopeType = "типа работ";
inline const char* const ScopeAll = "всех";
inline const char* const WhileCalculating = "При рассчете";
inline const char* const PriceBy = "стоимость на";
// %1 is a placeholder; the percent sign after it is literal text.
inline const char* const PercentHint = "Ввести %1%";
// The option to round prices to whole values after indexing.
inline const char* const RoundToWhole = "Округлить до целого значения после индексации";

// The work types window.
inline const char* const TypeNameColumn = "Наименование";
// Columns and actions of the work types window.
inline const char* const SortNomColumn = "№ п/п";
inline const char* const ColourColumn = "Цвет текста";
inline const char* const ColourHint = "Цвет текста работы/материала в смете";
inline const char* const KeyColumn = "Код";
inline const char* const MoveRowUp = "Переместить вверх";
inline const char* const MoveRowDown = "Переместить вниз";
inline const char* const SetColour = "Установить цвет";
inline const char* const ChooseColour = "Выбрать цвет";
inline const char* const ClearColour = "Убрать цвет";
inline const char* const Renumber = "Перенумеровать";

} // namespace zarbin::texts::rab

/*
 * Holds the Russian texts the report designer shows: window title, command and menu names, undo
 * step names, messages, band and property labels, and the lists behind the dictionary tree. Each
 * entry is a plain char array that callers turn into a QString with u(...). A `%1` or `%2` marks
 * where QString::arg puts a value. The lists of several columns are read by index, so each row
 * must keep its columns in the same order.
 */
#pragma once

// The texts of the report designer.

namespace zarbin::printing::designer_texts {

// The window puts the report's name, the file name or Untitled into %1. The toolbar's title passes
// an empty string.
inline constexpr char Title[] = "Дизайнер отчета: %1";
inline constexpr char Untitled[] = "новый отчет";
// Appended to the title while the document is modified; the leading space is what separates it
// from the name.
inline constexpr char Modified[] = " *";

// Commands.
inline constexpr char Save[] = "Сохранить";
// Only in the File menu; saving under a new path makes that path the one later saves use when
// there is no registry entry.
inline constexpr char SaveAsFile[] = "Сохранить как файл...";
// Also the undo step's name when a template is opened from a file, since opening is recorded as an
// undoable change.
inline constexpr char OpenFile[] = "Открыть файл...";
// Given to QUndoStack::createUndoAction as the prefix, so the stack appends the name of the step
// to be undone.
inline constexpr char Undo[] = "Отменить";
inline constexpr char Redo[] = "Повторить";
inline constexpr char Cut[] = "Вырезать";
inline constexpr char Copy[] = "Копировать";
inline constexpr char Paste[] = "Вставить";
inline constexpr char Delete[] = "Удалить";
inline constexpr char SelectAll[] = "Выделить все";
inline constexpr char AddText[] = "Текст";
inline constexpr char AddLine[] = "Линия";
inline constexpr char AddRect[] = "Прямоугольник";
inline constexpr char AddImage[] = "Рисунок";
// The four hints are tooltips on the Insert actions; the object goes into the current band, or
// into the first band when none is current.
inline constexpr char AddTextHint[] = "Добавить текст в выбранную полосу";
inline constexpr char AddLineHint[] = "Добавить линию в выбранную полосу";
inline constexpr char AddRectHint[] = "Добавить прямоугольник в выбранную полосу";
inline constexpr char AddImageHint[] = "Добавить рисунок из файла в выбранную полосу";
inline constexpr char AlignLeft[] = "Выровнять по левому краю";
inline constexpr char AlignTop[] = "Выровнять по верхнему краю";
inline constexpr char SameWidth[] = "Одинаковая ширина";
inline constexpr char Preview[] = "Предварительный просмотр";
inline constexpr char Check[] = "Проверить шаблон";
inline constexpr char Close[] = "Закрыть";
inline constexpr char OpenDesigner[] = "Дизайнер отчета";
inline constexpr char Zoom[] = "Масштаб";
// The zoom box's first item; its data value 0 is what selects fit-to-width instead of a
// percentage.
inline constexpr char FitWidth[] = "По ширине";
// The zoom-in and zoom-out actions show "+" and "−" on their status-bar buttons; these texts serve
// the View menu.
inline constexpr char ZoomIn[] = "Крупнее";
inline constexpr char ZoomOut[] = "Мельче";
inline constexpr char SnapToGrid[] = "Привязка к сетке";
// Tooltip of the checkable snap action shown in the status bar.
inline constexpr char SnapToGridHint[] =
    "Края передвигаемых объектов ложатся на края соседних объектов или на линии сетки (через 2,5 мм); "
    "с Alt — свободно";
// Menu titles. The View menu is created after the others and holds the zoom and snap actions.
inline constexpr char FileMenu[] = "Файл";
inline constexpr char EditMenu[] = "Правка";
inline constexpr char InsertMenu[] = "Вставка";
inline constexpr char ReportMenu[] = "Отчет";
inline constexpr char ViewMenu[] = "Вид";
// Title of the third tab in the left dock, next to the band list and the dictionary.
inline constexpr char PageSetup[] = "Страница";

// Undo texts.
inline constexpr char UndoMove[] = "перемещение";
// The undo texts name steps on the document's undo stack. UndoAlign is shared by the align-left,
// align-top and same-width commands.
inline constexpr char UndoResize[] = "изменение размера";
// Also used when a dragged insertion is appended to an existing text object.
inline constexpr char UndoProperty[] = "изменение свойства";
inline constexpr char UndoDelete[] = "удаление";
inline constexpr char UndoPaste[] = "вставка";
// Names the step when insertion, dropping or the Insert commands add an object.
inline constexpr char UndoAdd[] = "добавление";
inline constexpr char UndoBand[] = "изменение полос";
inline constexpr char UndoDictionary[] = "изменение словаря";
// The three alignment commands share this name, so undo shows no difference between them.
inline constexpr char UndoAlign[] = "выравнивание";

// Questions and messages.
inline constexpr char SaveChanges[] = "Шаблон был изменен. Сохранить изменения?";
inline constexpr char Saved[] = "Шаблон сохранен.";
// %1 and %2 get the pointer's position in millimetres with one decimal: (12.34, 5) becomes "12.3"
// and "5.0".
inline constexpr char Position[] = "X: %1 мм  Y: %2 мм";
// When the path typed in the save dialog has no suffix, ".frf" is added.
inline constexpr char FileFilter[] = "Фалы отчетов (*.frf)";
inline constexpr char ImageFilter[] = "Рисунки (*.png *.jpg *.jpeg *.bmp)";
inline constexpr char SaveFileCaption[] = "Сохранить шаблон в файл";
inline constexpr char OpenFileCaption[] = "Открыть шаблон из файла";
inline constexpr char ImageCaption[] = "Рисунок";
// %1 is the chosen path, quoted. addObject throws it when QImage cannot load the file.
inline constexpr char CannotReadImage[] = "Файл \"%1\" не является рисунком.";
inline constexpr char CannotWrite[] = "Не удалось записать файл \"%1\".";
// %1 is the report code. saveDesignToEntry throws it when storing fails, and the message points
// the user to saving into a file.
inline constexpr char EntryGone[] = "Отчет с кодом %1 больше не существует: сохраните шаблон в файл.";
// %1 is the overrun with one decimal and a comma: 1.5 becomes "1,5".
inline constexpr char BeyondRightMargin[] = "выходит за правое поле на %1 мм";
// Shown as the only row of the fault list; it has no fault behind it, so clicking it selects
// nothing.
inline constexpr char NoFaults[] = "Ошибок в шаблоне не найдено.";
// %1 is the number of faults, shown in the status bar after a check.
inline constexpr char FaultCount[] = "Ошибок в шаблоне: %1. Щелкните строку, чтобы выбрать объект.";
// %1 appears in quotes in the question.
inline constexpr char RemoveBandQuestion[] = "Удалить полосу \"%1\" вместе с ее объектами?";
inline constexpr char RemoveCategoryQuestion[] = "Удалить категорию \"%1\" вместе с ее переменными?";
inline constexpr char NameTaken[] = "Переменная \"%1\" уже есть в словаре.";
inline constexpr char NameEmpty[] = "Не введено имя.";

// Band list.
inline constexpr char Bands[] = "Полосы";
inline constexpr char AddBand[] = "Добавить полосу";
inline constexpr char RemoveBand[] = "Удалить полосу";
inline constexpr char BandUp[] = "Выше";
inline constexpr char BandDown[] = "Ниже";
// %1 is filled in to make a band name.
inline constexpr char NewBandName[] = "Полоса%1";

// Band type names, in the order of the template's band types.
inline constexpr const char* BandTypeNames[] = {
    "Заголовок отчета", "Верхний колонтитул", "Нижний колонтитул", "Заголовок данных",
    "Данные",           "Подвал данных",      "Заголовок деталей", "Детали",
    "Подвал деталей",   "Заголовок группы",   "Подвал группы",     "Итоги отчета",
};

// Property panel.
inline constexpr char Properties[] = "Свойства";
inline constexpr char NothingSelected[] = "Выберите объект или полосу";
// %1 is the number of selected objects.
inline constexpr char SeveralSelected[] = "Выбрано объектов: %1";
inline constexpr char PropName[] = "Имя";
inline constexpr char PropText[] = "Текст";
// Same bracket form that checkDesign splits with splitPlaceholders before parsing each expression.
inline constexpr char PropTextHint[] = "Текст с выражениями в квадратных скобках: [НомерСметы]";
inline constexpr char PropX[] = "Слева, мм";
inline constexpr char PropY[] = "Сверху, мм";
inline constexpr char PropW[] = "Ширина, мм";
inline constexpr char PropH[] = "Высота, мм";
inline constexpr char PropFont[] = "Шрифт";
inline constexpr char PropSize[] = "Размер";
inline constexpr char PropBold[] = "Жирный";
inline constexpr char PropItalic[] = "Курсив";
inline constexpr char PropUnderline[] = "Подчеркнутый";
inline constexpr char PropAlign[] = "По горизонтали";
inline constexpr char PropVAlign[] = "По вертикали";
inline constexpr char PropWrap[] = "Перенос по словам";
inline constexpr char PropStretch[] = "Растягивать по тексту";
inline constexpr char PropFrame[] = "Рамка";
inline constexpr char FrameLeft[] = "слева";
inline constexpr char FrameTop[] = "сверху";
inline constexpr char FrameRight[] = "справа";
inline constexpr char FrameBottom[] = "снизу";
inline constexpr char PropLineWidth[] = "Толщина линии, мм";
inline constexpr char PropFill[] = "Заливка";
inline constexpr char PropColor[] = "Цвет текста";
inline constexpr char NoFill[] = "нет";
inline constexpr char ChooseColour[] = "Выбрать...";
inline constexpr char PropFormat[] = "Формат";
inline constexpr char PropHideZero[] = "Не печатать ноль";
inline constexpr char FormatNone[] = "(как есть)";
// Number and date patterns listed in the order they are offered.
inline constexpr const char* Formats[] = {"#,##0.00", "#,##0.###", "0.00", "0", "dd.mm.yyyy", "dd.mm.yy"};
// Four horizontal alignments, then three vertical ones below; their order is their index.
inline constexpr const char* HAligns[] = {"влево", "по центру", "вправо", "по ширине"};
inline constexpr const char* VAligns[] = {"вверх", "по центру", "вниз"};

// Labels of the band page in the property panel.
inline constexpr char PropBandType[] = "Тип полосы";
inline constexpr char PropBandHeight[] = "Высота, мм";
inline constexpr char PropDataSource[] = "Источник данных";
inline constexpr char PropCondition[] = "Условие группы";
inline constexpr char PropFilter[] = "Условие печати";
inline constexpr char PropGrow[] = "Растягивать";
inline constexpr char PropSplit[] = "Разрывать на страницы";
inline constexpr char PropNewPage[] = "С новой страницы";
inline constexpr char PropKeepTogether[] = "Не разрывать с данными";
inline constexpr char PropReprint[] = "Повторять на каждой странице";
inline constexpr char PropFirstPage[] = "На первой странице";
inline constexpr char PropLastPage[] = "На последней странице";

// Labels of the page setup tab: sheet size, landscape and the four margins.
inline constexpr char PropPageWidth[] = "Ширина листа, мм";
inline constexpr char PropPageHeight[] = "Высота листа, мм";
inline constexpr char PropLandscape[] = "Альбомная";
inline constexpr char PropMarginLeft[] = "Поле слева, мм";
inline constexpr char PropMarginTop[] = "Поле сверху, мм";
inline constexpr char PropMarginRight[] = "Поле справа, мм";
inline constexpr char PropMarginBottom[] = "Поле снизу, мм";

// Object kinds in the property panel's heading.
inline constexpr const char* ObjectKinds[] = {"Текст", "Линия", "Прямоугольник", "Рисунок"};

// The tree of what a text can use.
inline constexpr char Dictionary[] = "Словарь";
// Headings and actions of the dictionary tree.
inline constexpr char Variables[] = "Переменные";
inline constexpr char ProgramVariables[] = "Переменные программы";
inline constexpr char DataSources[] = "Источники данных";
inline constexpr char Constants[] = "Константы (!)";
inline constexpr char Functions[] = "Функции";
inline constexpr char SystemValues[] = "Системные значения";
inline constexpr char AddVariable[] = "Добавить переменную";
inline constexpr char AddCategory[] = "Добавить категорию";
inline constexpr char RenameVariable[] = "Переименовать";
inline constexpr char ChangeValue[] = "Изменить значение";
inline constexpr char RemoveVariable[] = "Удалить";
inline constexpr char VariableName[] = "Имя переменной:";
inline constexpr char VariableValue[] = "Значение (выражение):";
inline constexpr char CategoryName[] = "Имя категории:";
// The leading space is part of the text. The window passes it unchanged as the default category
// when the report kind is KindDogovor.
inline constexpr char ContractCategory[] = " Договор";
// Hint under the dictionary. A double-click goes to insertText and a drop goes to dropAt in the
// window.
inline constexpr char InsertHint[] = "Двойной щелчок или перетаскивание вставляет в текст";

// Functions offered in the tree: the call as inserted, a short note beside it, and the tooltip
// that says what the function does, with an example.
inline constexpr const char* FunctionList[][3] = {
    {"IIF(условие, да, нет)", "значение по условию",
     "Если условие верно — второй аргумент, иначе третий.\nПример: [IIF(РассчитыватьНДС, 'с НДС', 'без "
     "НДС')]"},
    {"FORMATFLOAT('#,##0.00', число)", "число по формату",
     "Число текстом по образцу: # — цифра, если есть, 0 — цифра всегда, запятая — разряды.\nПример: "
     "[FORMATFLOAT('#,##0.00', 1234.5)] даёт «1 234,50»"},
    {"FORMATDATETIME('dd.mm.yyyy', дата)", "дата по формату",
     "Дата текстом по образцу: dd — день, mm — месяц, yyyy — год, mmmm — месяц словом.\nПример: "
     "[FORMATDATETIME('dd.mm.yyyy', [ДатаСметы])]"},
    {"ISNUMBER(значение)", "число ли это",
     "Истина, если значение — число или текст, записанный числом («411 451,41», «1234.5»).\nПример: "
     "[IIF(ISNUMBER(СуммаДоговора), FORMATFLOAT('#,##0.00', СуммаДоговора), СуммаДоговора)]"},
    {"DATETOSTR(дата)", "дата текстом", "Дата текстом в виде «дд.мм.гггг»."},
    {"STR(значение)", "значение текстом", "Число или дата текстом, как они есть, без образца."},
    {"UPPERCASE(текст)", "прописными", "Текст прописными буквами: «смета» → «СМЕТА»."},
    {"LOWERCASE(текст)", "строчными", "Текст строчными буквами: «СМЕТА» → «смета»."},
    {"TRIM(текст)", "без пробелов по краям", "Текст без пробелов в начале и в конце."},
    {"COPY(текст, с, сколько)", "часть текста",
     "Часть текста: со знака номер «с» (счёт с 1) столько знаков, сколько указано.\nПример: [COPY('Договор', "
     "1, 3)] даёт «Дог»"},
    {"LENGTH(текст)", "длина текста", "Количество знаков в тексте."},
    {"ROUND(число, знаков)", "округление",
     "Число, округлённое до указанного количества знаков после запятой (без второго аргумента — до целого); "
     "половина округляется к чётному: 2,5 → 2, 3,5 → 4."},
    {"INT(число)", "целая часть", "Целая часть числа без округления: 12,7 → 12."},
    {"FRAC(число)", "дробная часть", "Дробная часть числа: 12,75 → 0,75."},
    {"SUM(поле)", "сумма по полосе данных",
     "Сумма выражения по строкам полосы данных; ставится в итог группы или отчёта под этой полосой.\nПример: "
     "[SUM([dsSmetRab.\"Pay\"])]"},
    {"COUNT(поле)", "количество строк", "Количество строк полосы данных; ставится в итог под этой полосой."},
    {"MIN(поле)", "наименьшее", "Наименьшее значение выражения по строкам полосы данных."},
    {"MAX(поле)", "наибольшее", "Наибольшее значение выражения по строкам полосы данных."},
    {"AVG(поле)", "среднее", "Среднее значение выражения по строкам полосы данных."},
    {"MONEYTOSTR(сумма)", "сумма прописью",
     "Сумма прописью: рубли словами, копейки цифрами.\nПример: [MONEYTOSTR(1250.5)] даёт «Одна тысяча двести "
     "пятьдесят рублей 50 копеек»"},
    {"DAYOFWEEK(дата)", "номер дня недели", "Номер дня недели: понедельник — 1, воскресенье — 7."},
    {"DAYOFWEEKSTR(дата)", "день недели: Пн … Вс", "День недели двумя буквами: «Пн», «Вт», … «Вс»."},
    {"INITIALS(фио)", "фамилия и инициалы",
     "Фамилия с инициалами для расшифровки подписи: «Кузнецов Андрей Викторович» → «Кузнецов А. В.». "
     "Уже сокращённое остаётся как есть."},
    {"GENITIVE(текст)", "в родительном падеже",
     "Должность и фамилия, имя, отчество в родительном падеже, для «в лице …».\nПример: "
     "[GENITIVE('Генеральный директор Петров Сергей Иванович')] даёт «Генерального директора Петрова Сергея "
     "Ивановича»"},
};
// Two columns: the name as inserted and a note. These rows are not filtered. FunctionList above is
// filtered: the window probes the part of its first column before "(" and leaves out functions
// that neither the engine nor the report host answers, so every first column must begin with the
// function name and "(".
inline constexpr const char* SystemValueList[][2] = {
    {"PAGE#", "номер страницы"},  {"TOTALPAGES", "всего страниц"}, {"LINE#", "номер строки данных"},
    {"DATE", "сегодняшняя дата"}, {"TIME", "текущее время"},
};

// The check list.
inline constexpr char Faults[] = "Проверка шаблона";

} // namespace zarbin::printing::designer_texts

#pragma once

#include <QString>

// The texts the catalogue windows show, as the users know them.
namespace zarbin::texts {

inline const QString CountCaption = QString::fromUtf8("Всего записей: ");
inline const QString UnsavedQuestion = QString::fromUtf8("Данне были изменены. Сохранить изменения?");
inline const QString NoReports = QString::fromUtf8("Нет отчётов!");
inline const QString AddCaption = QString::fromUtf8("Добавить");
inline const QString EditCaption = QString::fromUtf8("Исправить");

namespace kontr {
inline const QString WindowCaption = QString::fromUtf8("Контрагенты");
inline const QString PickerCaption = QString::fromUtf8("Выбор контрагента");
inline const QString CardCaptionTail = QString::fromUtf8(" контрагента");
inline const QString FilterOff = QString::fromUtf8("Фильтр: отключен");
inline const QString FilterOrganisations = QString::fromUtf8("Фильтр по организациям");
inline const QString FilterPersons = QString::fromUtf8("Фильтр по физ. лицам");
inline const QString ArchiveViewPrefix = QString::fromUtf8("Просмотр архивных записей: ");
inline const QString ArchiveViewOn = QString::fromUtf8("включен");
inline const QString ArchiveViewOff = QString::fromUtf8("отключен");
inline const QString NoName = QString::fromUtf8("Не введено наименование контрагента!");
inline const QString Organisation = QString::fromUtf8("Организация");
inline const QString Person = QString::fromUtf8("Физ. лицо");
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
inline const QString RemoveQuestion = QString::fromUtf8("Удалить контрагента \"%1\" безвозвратно?");
inline const QString StillUsed =
    QString::fromUtf8("Контрагента \"%1\" нельзя удалить: на него ссылаются сметы (%2) и строки графиков работ (%3).");
inline const QString BadInn =
    QString::fromUtf8("ИНН должен состоять из 10 цифр (12 для индивидуального предпринимателя) с верными "
                      "контрольными цифрами.");
inline const QString BadBik = QString::fromUtf8("БИК должен состоять из 9 цифр.");
inline const QString BadAccount = QString::fromUtf8("Номер счета должен состоять из 20 цифр.");
inline const QString AccountDoesNotMatchBik = QString::fromUtf8("Номер счета не соответствует БИК банка.");
inline const QString BadCorrespondentAccount = QString::fromUtf8("Корр. счет должен состоять из 20 цифр.");
inline const QString CorrespondentAccountDoesNotMatchBik =
    QString::fromUtf8("Корр. счет не соответствует БИК банка.");
inline const QString RequisitesQuestion = QString::fromUtf8("%1\n\nЗаписать реквизиты как есть?");
} // namespace kontr

namespace razd {
inline const QString WindowCaption = QString::fromUtf8("Разделы");
inline const QString PickerCaption = QString::fromUtf8("Выбор раздела");
inline const QString CardCaptionTail = QString::fromUtf8(" раздел");
// Our own texts.
inline const QString DeleteQuestion = QString::fromUtf8("Удалить раздел %1 \"%2\"?");
inline const QString DeleteQuestionWithLines =
    QString::fromUtf8("Удалить раздел %1 \"%2\"? Строки сметы в этом разделе (%3) останутся без раздела.");
inline const QString NumberTaken = QString::fromUtf8("Номер %1 уже есть у раздела \"%2\".");
} // namespace razd

namespace values {
inline const QString WindowCaption = QString::fromUtf8("Список констант для отчетов");
inline const QString CardCaptionTail = QString::fromUtf8(" константу");
inline const QString CannotDelete = QString::fromUtf8("Данную константу нельзя удалять!");
inline const QString CannotChange = QString::fromUtf8("Нельзя изменять свойства данной константы!");
inline const QString DeleteQuestionPrefix = QString::fromUtf8("Вы действительно хотите удалить константу ");
inline const QString InputCaption = QString::fromUtf8("Ввод значения константы");
inline const QString InputPrompt = QString::fromUtf8("Значение");
inline const QString NoName = QString::fromUtf8("Не введено наименование!");
inline const QString NoDescription = QString::fromUtf8("Не введено описание!");
inline const QString KindValue = QString::fromUtf8("Значение");
inline const QString KindComputed = QString::fromUtf8("Вычисляемый");
} // namespace values

} // namespace zarbin::texts

#include "printing/DefaultReports.h"

#include "common/Error.h"
#include "data/Database.h"
#include "data/Rows.h"

#include <QFile>

namespace zarbin::printing {

namespace {

const DefaultReport reports[] = {
    {1, "Смета", "smeta.frf"},
    {2, "Акт о приемке выполненных работ", "akt.frf"},
    {3, "Прайс-лист", "price.frf"},
    {4, "Реестр смет", "obshchiy.frf"},
    {5, "Список контрагентов", "kontragenty.frf"},
    {6, "Договор подряда", "dogovor.frf"},
    {7, "График производства работ", "grafik.frf"},
};

// The organisation's requisites the contract and the act print; empty until the user fills them.
const char* const firmConstants[][2] = {
    {"ИННОрганизации", "ИНН организации"},
    {"КППОрганизации", "КПП организации"},
    {"АдресОрганизации", "Юридический адрес организации"},
    {"ТелефонОрганизации", "Телефон организации"},
    {"РасчетныйСчет", "Расчетный счет организации"},
    {"Банк", "Банк организации"},
    {"БИК", "БИК банка"},
    {"КоррСчет", "Корреспондентский счет банка"},
    {"РуководительОрганизации", "Руководитель организации (Ф.И.О.)"},
    {"ДолжностьРуководителя", "Должность руководителя организации"},
    {"ГородДоговора", "Город, в котором заключаются договоры"},
};

} // namespace

const DefaultReport* defaultReports(int* count)
{
    *count = int(std::size(reports));
    return reports;
}

QByteArray defaultTemplate(const QString& fileName)
{
    QFile file(":/templates/" + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QString::fromUtf8("Не найден встроенный шаблон отчета \"%1\".").arg(fileName));
    return file.readAll();
}

void installDefaultReports(Database& db)
{
    int sort[8] = {};
    for (const DefaultReport& r : reports)
        insertRow(db, "reports",
                  {{"NameREP", QString::fromUtf8(r.name)},
                   {"TipREP", r.tipRep},
                   {"SortREP", ++sort[r.tipRep]},
                   {"FileNameREP", QString::fromUtf8(r.fileName)},
                   {"Rep", defaultTemplate(QString::fromUtf8(r.fileName))},
                   {"CopiesREP", 1},
                   {"HideRep", 0},
                   {"PrintNow", 0},
                   {"Test", 0},
                   {"KodRegiona", 0}});
    for (const auto& c : firmConstants)
        insertRow(db, "values",
                  {{"NAME", QString::fromUtf8(c[0])}, {"VALUE", QString()}, {"DISKR", QString::fromUtf8(c[1])},
                   {"TIP", 1}, {"HIDE", false}});
}

} // namespace zarbin::printing

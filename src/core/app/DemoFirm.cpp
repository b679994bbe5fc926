// A small finishing-works firm to look around in: a catalogue of works and materials by kinds (its
// rows in DemoCatalogue.cpp), customers, two estimates with sections, lines and additional
// calculations, a schedule and an act.

#include "core/app/DemoCatalogue.h"
#include "core/app/FirstDatabase.h"
#include "core/base/Text.h"

#include "core/base/LocaleNumbers.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/catalogues/AdditionalUnits.h"
#include "core/catalogues/Indicators.h"
#include "core/catalogues/ItemIndicators.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/ContractCharacteristics.h"
#include "core/lists/OrderedList.h"
#include "core/printing/ContractTemplate.h"

#include <QHash>

#include <vector>

namespace zarbin {

namespace {

// Table and column names are formatted into the SQL text; only the looked-up name is bound as a
// parameter. QVariant::toLongLong gives 0 for a value that is not a number, so an unknown name
// yields key 0.
qint64 keyOf(Database& db, const char* table, const char* keyColumn, const char* nameColumn,
             const char* name) {
    return db
        .scalar(QString("select %1 from %2 where %3=?").arg(u(keyColumn), u(table), u(nameColumn)), {u(name)})
        .toLongLong();
}

// Customers and a subcontractor. The requisites pass the accountant's checks (ИНН check digits,
// account keys against the БИК); the names are made up.
struct Organisation {
    const char* name;
    const char* fullName;
    const char* address;
    const char* phone;
    const char* email;
    const char* inn;
    // KPP and OKPO are held and written as numbers. The other requisites stay text, which keeps
    // the leading zeros of the БИК and of the account numbers.
    qint64 kpp;
    qint64 okpo;
    const char* boss;
    const char* bossPosition;
    const char* account;
    const char* bik;
    const char* correspondentAccount;
    const char* bank;
    const char* contact;
};
// Their order matters: build() makes the first entry the office estimate's customer, and the
// persons are appended to the contractor keys after all of these.
const Organisation organisations[] = {
    {"ООО «Домострой»", "Общество с ограниченной ответственностью «Домострой»",
     "125009, г. Москва, ул. Тверская, д. 7, оф. 12", "+7 (495) 123-45-67", "office@domostroy.example",
     "7710158813", 771001001, 12345678, "Петров Сергей Иванович", "Генеральный директор",
     "40702810853645568151", "044525225", "30101810400000000225", "ПАО Сбербанк, г. Москва",
     "Смирнова Ольга Викторовна"},
    {"ООО «Пример-Девелопмент»", "Общество с ограниченной ответственностью «Пример-Девелопмент»",
     "143401, Московская обл., г. Красногорск, ул. Ленина, д. 3, пом. 5", "+7 (495) 987-65-43",
     "info@primer-dev.example", "5024399866", 502401001, 45678912, "Волков Андрей Николаевич", "Директор",
     "40702810376169871689", "044525593", "30101810200000000593", "АО «Альфа-Банк», г. Москва",
     "Орлова Марина Сергеевна"},
    {"АО «УК Образцовый дом»", "Акционерное общество «Управляющая компания Образцовый дом»",
     "117218, г. Москва, ул. Кржижановского, д. 14, к. 3", "+7 (499) 555-01-02", "uk@obrazdom.example",
     "7728987970", 772801001, 78912345, "Лебедева Наталья Юрьевна", "Генеральный директор",
     "40702810432081967273", "044525974", "30101810145250000974", "АО «ТБанк», г. Москва",
     "Фёдоров Игорь Павлович"},
    {"ООО «Электромонтаж-Демо»", "Общество с ограниченной ответственностью «Электромонтаж-Демо»",
     "143002, Московская обл., г. Одинцово, ул. Молодёжная, д. 46", "+7 (498) 600-70-80",
     "zakaz@elmontazh-demo.example", "5032309111", 503201001, 32165498, "Громов Виктор Алексеевич",
     "Директор", "40702810188447294055", "044525225", "30101810400000000225", "ПАО Сбербанк, г. Москва",
     "Громов Виктор Алексеевич"},
};

struct Person {
    const char* name;
    const char* fullName;
    const char* address;
    const char* phone;
    const char* series;
    const char* number;
    const char* issuedBy;
    QDate issued;
};
// Appended after the four organisations, the first person sits at index std::size(organisations),
// that is 4, and is the bathroom estimate's customer.
const Person persons[] = {
    {"Иванова А. П.", "Иванова Анна Петровна", "119021, г. Москва, ул. Льва Толстого, д. 16, кв. 45",
     "+7 (916) 555-12-34", "45 12", "345678", "Отделением УФМС России по г. Москве по району Хамовники",
     QDate(2012, 5, 14)},
    {"Смирнов Д. К.", "Смирнов Дмитрий Константинович",
     "141070, Московская обл., г. Королёв, ул. Садовая, д. 9, кв. 112", "+7 (926) 410-22-33", "46 19",
     "512874", "ГУ МВД России по Московской области", QDate(2019, 8, 22)},
    {"Кузьмина Е. В.", "Кузьмина Елена Викторовна", "115407, г. Москва, ул. Речников, д. 21, кв. 8",
     "+7 (903) 721-45-90", "45 21", "078341", "ГУ МВД России по г. Москве", QDate(2021, 3, 10)},
};

// Fills the database step by step, remembering the keys it inserts for kinds, catalogue items and
// contractors. Later rows can then refer to them by the names and numbers the demo catalogue uses.
// The steps depend on order: items need kinds, estimate lines need items and units, and the act
// needs the office estimate's sections and lines.
class DemoBuilder {
public:
    // Holds only a reference to the database, so the builder must not outlive it; every date of
    // the demo is derived from today.
    DemoBuilder(Database& db, const QDate& today) : m_db(db), m_today(today) {}

    void build() {
        SetConst(m_db, ConstName::OrgName, u("ООО «СтройРемонт»"), 0);
        // This is an update, not an insert: it changes the coefficient only when a row of that
        // name already exists, and stores 15 as locale-formatted text.
        m_db.exec("update \"values\" set VALUE=? where NAME=?",
                  {numberToLocaleText(15), ConstName::RegionalCoefficient});
        // SetConst marks its rows as the program's own; these two stay the user's constants.
        m_db.exec("update \"values\" set TIP=0, HIDE=0 where NAME=?", {ConstName::OrgName});
        requisites();

        // The catalogue goes in before anything that looks up items in m_items.
        catalogue();
        contractors();
        // The office is ordered by the first organisation, the bathroom by the first person.
        const qint64 office = officeEstimate(m_contractors.front());
        // Index 4 is the first person, since contractors() pushed the four organisations first.
        bathroomEstimate(m_contractors[std::size(organisations)]);
        // The act works on the office estimate's key and reads its section 1 lines, so it runs
        // after officeEstimate.
        act(office);
    }

private:
    // The firm's requisites the documents print (bank details, head, address), as the user would
    // fill them in the constants window, so the demo's contracts and acts print whole.
    void requisites() {
        const char* const requisites[][2] = {
            {"АдресОрганизации", "141070, Московская обл., г. Королёв, ул. Гагарина, д. 12, офис 5"},
            {"ТелефонОрганизации", "+7 (495) 515-32-10"},
            {"ИННОрганизации", "5018123457"},
            {"КППОрганизации", "501801001"},
            {"ОКПООрганизации", "48123576"},
            {"Банк", "ПАО Сбербанк, г. Москва"},
            {"БИК", "044525225"},
            {"КоррСчет", "30101810400000000225"},
            {"РасчетныйСчет", "40702810938000012345"},
            {"ДолжностьРуководителя", "Генеральный директор"},
            {"РуководительОрганизации", "Кузнецов Андрей Викторович"},
            {"ГородДоговора", "г. Королёв"},
        };
        // Each requisite becomes a new values row whose description repeats its name, with TIP 1,
        // unlike the organisation name set above.
        for (const auto& [name, value] : requisites)
            insertRow(m_db, "values",
                      {{"NAME", u(name)}, {"DISKR", u(name)}, {"VALUE", u(value)}, {"TIP", 1}});
    }

    void catalogue() {
        for (const demo::Kind& k : demo::kinds()) {
            // A parent is found by name among kinds already inserted, so it must come before its
            // children in the catalogue. A missing parent gives 0 from value(), the same as a root
            // kind.
            const qint64 parent = k.parent ? m_kinds.value(u(k.parent)) : 0;
            m_kinds[u(k.name)] = insertRow(m_db, "vrab",
                                           {{"NameVR", u(k.name)},
                                            {"ParentKodVR", parent},
                                            {"SortNom", nextPosition(m_db, OrderedList::kindsOfWorks())}});
        }
        // Each item's type and VAT rate are looked up by name in trab and nds. An archived item is
        // also left out of the price list, because ShowInPrice is its negation.
        for (const demo::Item& i : demo::items()) {
            const qint64 key = insertRow(m_db, "rab",
                                         {{"KodVR", m_kinds.value(u(i.kind))},
                                          {"Nomer", u(i.nomer)},
                                          {"NameRAB", u(i.name)},
                                          {"KodEI", unit(i.unit)},
                                          {"Pay", i.pay},
                                          {"BPay", i.bpay},
                                          {"TipRAB", keyOf(m_db, "trab", "KodTR", "NameTR", i.type)},
                                          {"ShowInPrice", !i.archived},
                                          {"KodNDS", keyOf(m_db, "nds", "KodNDS", "NameNDS", i.vat)},
                                          {"Arh", i.archived}});
            // Remembered by item number with its main unit key and both prices as Money; the
            // additional units and estimate lines below read this entry.
            m_items[u(i.nomer)] = {key, unit(i.unit), Money::fromReal(i.pay), Money::fromReal(i.bpay)};
        }
        for (const demo::ExtraUnit& e : demo::extraUnits()) {
            // An unknown number gives a default item with key 0. value() returns a temporary,
            // which the const reference keeps alive for the loop body.
            const CatalogueItem& item = m_items.value(u(e.nomer));
            QVariantMap row{{"KodRAB", item.key},
                            {"KodEI", unit(e.unit)},
                            {"Cnt", e.cnt},
                            {"Pay", e.pay},
                            {"BPay", e.bpay}};
            // The row is completed from the item's own prices before it is inserted, so the stored
            // row already holds what its zero prices become.
            completeAdditionalUnitPrices(row, item.pay, item.bpay);
            insertRow(m_db, "rabdopei", row);
        }
        indicators();
    }

    // Indicators of works and materials, their groups and the values some items carry.
    void indicators() {
        // Indicator keys by name, local to this step, because groups and item values name their
        // indicators rather than key them.
        QHash<QString, qint64> keys;
        for (const char* name : demo::indicators())
            keys[u(name)] = insertRow(m_db, "pokaz", {{"NamePOK", u(name)}, {"VidPOK", 1}});
        for (const demo::IndicatorGroup& g : demo::indicatorGroups()) {
            const qint64 group = insertRow(m_db, "grpok", {{"NameGRPOK", u(g.name)}});
            for (const char* name : g.indicators)
                addGroupMember(m_db, group, keys.value(u(name)));
        }
        for (const demo::IndicatorValue& v : demo::indicatorValues()) {
            // The new rabpok row's key is returned and its value is written in a second step.
            const qint64 row =
                addItemIndicator(m_db, m_items.value(u(v.nomer)).key, keys.value(u(v.indicator)));
            updateRow(m_db, "rabpok", row, {{"ValuePOK", u(v.value)}});
        }
    }

    // Organisations go in first and persons after, each key appended to m_contractors in that
    // order; VidKONTR is 1 for the organisations and 2 for the persons. Every organisation names
    // the firm's own chief engineer as the one who checked its estimates.
    void contractors() {
        for (const Organisation& o : organisations)
            m_contractors.push_back(insertRow(m_db, "kontr",
                                              {{"NameKONTR", u(o.name)},
                                               {"FullNameKONTR", u(o.fullName)},
                                               {"VidKONTR", 1},
                                               {"UrAdres", u(o.address)},
                                               {"PochtAdtres", u(o.address)},
                                               {"Telefon", u(o.phone)},
                                               {"EMail", u(o.email)},
                                               {"INN", u(o.inn)},
                                               {"KPP", o.kpp},
                                               {"OKPO", o.okpo},
                                               {"BossFIO", u(o.boss)},
                                               {"BossDoljn", u(o.bossPosition)},
                                               {"BankSchet", u(o.account)},
                                               {"BankKorSch", u(o.correspondentAccount)},
                                               {"BankBIK", u(o.bik)},
                                               {"BankNaim", u(o.bank)},
                                               {"KontaktLico", u(o.contact)},
                                               {"ProverilSmetuFIO", u("Кузнецов А. В.")},
                                               {"ProverilSmetuDoljn", u("Главный инженер")},
                                               {"Arh", false}}));
        for (const Person& p : persons)
            m_contractors.push_back(insertRow(m_db, "kontr",
                                              {{"NameKONTR", u(p.name)},
                                               {"FullNameKONTR", u(p.fullName)},
                                               {"VidKONTR", 2},
                                               {"UrAdres", u(p.address)},
                                               {"PochtAdtres", u(p.address)},
                                               {"Telefon", u(p.phone)},
                                               {"PaspSer", u(p.series)},
                                               {"PaspNom", u(p.number)},
                                               {"PaspKemVid", u(p.issuedBy)},
                                               {"PaspDataVid", p.issued},
                                               {"Arh", false}}));
    }

    // One estimate line as the demo writes it: an item number, its quantity, and optionally the
    // name of an additional unit.
    struct Line {
        const char* nomer;
        double count;
        const char* unit = nullptr; // an additional unit, when not the main one
    };

    // Starts from a set of defaults and lets `fields` override or add to them, so each estimate
    // passes only what is its own.
    qint64 estimate(const QVariantMap& fields) {
        QVariantMap row{{"Status", 0},
                        {"IsLocked", false},
                        {"Arh", false},
                        {"RaschBPay", true},
                        {"TipPerescheta", 1},
                        {"ProcentPerescheta", 0.0},
                        {"TipRabPerescheta", 0},
                        {"ShowPrimech", false},
                        {"SmetRabViewMode", 2},
                        {"SmetRabViewColor", true},
                        {"ViewRabPoVRab", false},
                        {"PodborShowing", false},
                        {"PodborWidth", 150},
                        {"DogovorKodREP", 0}};
        // Assignment replaces a default of the same key: passing {"Status", 1} would store 1
        // instead of 0.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row[it.key()] = it.value();
        return insertRow(m_db, "smeta", row);
    }

    // A top-level section (ParentKodRAZD 0) numbered after the estimate's existing sections. The
    // act later picks the section whose NomerRAZD is 1, the first one made for the office.
    qint64 section(qint64 kodSmeta, const char* name) {
        return insertRow(m_db, "razd",
                         {{"KodSMETA", kodSmeta},
                          {"NomerRAZD", nextPosition(m_db, OrderedList::sections(kodSmeta))},
                          {"NameRAZD", u(name)},
                          {"TipRAZD", 0},
                          {"ParentKodRAZD", 0}});
    }

    // Each line takes the item by number and, unless an additional unit is named, the item's main
    // unit.
    void lines(qint64 kodSmeta, qint64 kodRazd, std::initializer_list<Line> list) {
        for (const Line& l : list) {
            // operator[] inserts an empty item for a number not in m_items, so such a line would
            // be written with key 0 and unit 0.
            const CatalogueItem& item = m_items[u(l.nomer)];
            const qint64 kodEI = l.unit ? unit(l.unit) : item.kodEI;
            // No price is written with the line. The office's schedule and act read the lines' Pay
            // and PayInPrice only after recalculate has run on the estimate.
            insertRow(m_db, "smetrab",
                      {{"KodSMETA", kodSmeta},
                       {"KodRAB", item.key},
                       {"KodEI", kodEI},
                       {"KodRAZD", kodRazd},
                       {"Count", l.count},
                       {"ReCalc", true},
                       {"RuchEdit", false},
                       {"SortNom", nextPosition(m_db, OrderedList::estimateLines(kodSmeta))},
                       {"ParentKodSR", 0},
                       {"KodGRAFRAB", 0}});
        }
    }

    // One additional calculation of an estimate; tip, procent and pay are stored as given, and
    // subtract sets VichestIzItoga. The calls below pass tip 1 with a percent and pay 0, or tip 2
    // with percent 0 and a fixed pay.
    void additional(qint64 kodSmeta, const char* name, const char* inReport, int tip, double procent,
                    double pay, bool subtract) {
        insertRow(m_db, "doprash",
                  {{"KodSMETA", kodSmeta},
                   {"NameDR", u(name)},
                   {"NameInREP", u(inReport)},
                   {"TipDR", tip},
                   {"Procent", procent},
                   {"Pay", pay},
                   {"KodRef", 0},
                   {"KodOper", 0},
                   {"KoefOper", 0.0},
                   {"ShowProcent", true},
                   {"VichestIzItoga", subtract},
                   {"SortNom", nextPosition(m_db, OrderedList::additionalCalculations(kodSmeta))}});
    }

    qint64 officeEstimate(qint64 kodKontr) {
        // Day 1 of today's month. Work then runs from day 8, seven days on, to 37 days after that
        // first day, and the contract number is "15/" followed by the year.
        const QDate date(m_today.year(), m_today.month(), 1);
        const qint64 key = estimate({{"Nomer", 1},
                                     {"Data", date},
                                     {"NachVipRabot", date.addDays(7)},
                                     {"OkonchVipRabot", date.addDays(37)},
                                     {"KodKONTR", kodKontr},
                                     {"NameStroyki", u("Офисное помещение на 2-м этаже")},
                                     {"AdresStroyki", u("г. Москва, ул. Тверская, д. 7, оф. 12")},
                                     {"NameRabot", u("Ремонт офисного помещения")},
                                     {"Osnovanie", u("Заявка заказчика от ") + date.toString("dd.MM.yyyy")},
                                     {"RaschNDS", true},
                                     {"VklNDS", false},
                                     {"TipStavkiNDS", 2},
                                     {"RaschRK", false},
                                     {"OtvetctvenPoDogFIO", u("Петров С. И.")},
                                     {"OtvetctvenPoDogDoljn", u("Генеральный директор")},
                                     {"OtvetctvenPoDogOsnovanie", u("Устава")},
                                     {"SmetuSostavilFIO", u("Соколова Е. А.")},
                                     {"SmetuSostavilDolj", u("Инженер-сметчик")},
                                     {"DogPodrNomer", u("15/") + QString::number(m_today.year())},
                                     {"DogPodrData", date}});
        // Demolition is made first so that it gets section number 1, which the act selects.
        const qint64 demolition = section(key, "Демонтажные работы");
        lines(key, demolition, {{"01-001", 86.5}, {"01-003", 42}, {"01-004", 3}, {"01-005", 2.4}});
        const qint64 walls = section(key, "Отделка стен и потолков");
        // Three materials here are counted in an additional unit, looked up by its name in edizm
        // instead of the item's main unit.
        lines(key, walls,
              {{"02-002", 172},
               {"02-001", 86.5},
               {"02-003", 172},
               {"03-001", 172},
               {"03-002", 42},
               {"М-001", 40, "меш"},
               {"М-006", 4, "ведро"},
               {"М-007", 6, "ведро"},
               {"М-017", 30}});
        const qint64 electric = section(key, "Электромонтажные работы");
        lines(key, electric,
              {{"05-001", 35},
               {"05-002", 60},
               {"05-003", 12},
               {"05-004", 4},
               {"05-005", 8},
               {"М-012", 1, "бухта"},
               {"М-013", 12},
               {"М-014", 4}});
        // An 8 percent calculation with no fixed pay.
        additional(key, "Накладные расходы", "Накладные расходы", 1, 8, 0, false);
        additional(key, "Вывоз мусора и уборка помещения", "Вывоз мусора", 2, 0, 6500, false);
        // The discount is the only calculation made with subtract set, so it is taken from the
        // total rather than added.
        additional(key, "Скидка постоянному клиенту", "Скидка", 1, 3, 0, true);
        // The contract form of the registry with its characteristics, which the calculation fills.
        const qint64 contract = m_db.scalar("select min(KodREP) from reports where TipREP=6").toLongLong();
        // The estimate is tied to the form before the characteristics are filled from it.
        m_db.exec("update smeta set DogovorKodREP=? where KodSMETA=?", {contract, key});
        ScriptedPrompts quiet;
        // The callback gives the template's names for a report key, read from the same database
        // the builder writes.
        updateFromContractTemplate(m_db, quiet, key, contract, [this](qint64 kodREP) {
            return printing::contractTemplateNames(m_db, kodREP);
        });
        // Rows the template update left under KodSMETA 0 are moved onto this estimate, and only
        // then is it recalculated.
        m_db.exec("update smetpok set KodSMETA=? where KodSMETA=0", {key});
        recalculate(key);

        // A schedule of stages by section.
        const QDate start = date.addDays(7);
        stage(key, demolition, "Демонтажные работы", start, start.addDays(4));
        stage(key, walls, "Отделка стен и потолков", start.addDays(5), start.addDays(24));
        stage(key, electric, "Электромонтажные работы", start.addDays(8), start.addDays(30));
        return key;
    }

    // One schedule row: a stage that carries the cost of a section, done by the firm itself.
    void stage(qint64 kodSmeta, qint64 kodRazd, const char* name, const QDate& from, const QDate& to) {
        const QVariant pay =
            m_db.scalar("select sum(Pay) from smetrab where KodSMETA=? and KodRAZD=?", {kodSmeta, kodRazd});
        insertRow(m_db, "grafrab",
                  {{"KodSMETA", kodSmeta},
                   {"Nomer", nextPosition(m_db, OrderedList::scheduleRows(kodSmeta))},
                   {"NameGRAFRAB", u(name)},
                   {"KodEI", unit("компл")},
                   {"Cnt", 1.0},
                   {"Pay", Money::fromReal(pay.toDouble()).toDouble()},
                   {"DtNachRab", from},
                   {"DtOkonchRab", to},
                   {"KodKONTR", 0},
                   {"Primech", QString()},
                   {"RuchEdit", false}});
    }

    void bathroomEstimate(qint64 kodKontr) {
        // Dated yesterday, except on 1 January, when it is today, so the bathroom estimate never
        // falls into the previous year.
        const QDate date = m_today.month() == 1 && m_today.day() == 1 ? m_today : m_today.addDays(-1);
        const qint64 key = estimate({{"Nomer", 2},
                                     {"Data", date},
                                     {"NachVipRabot", date.addDays(3)},
                                     {"OkonchVipRabot", date.addDays(24)},
                                     {"KodKONTR", kodKontr},
                                     {"NameStroyki", u("Квартира")},
                                     {"AdresStroyki", u("г. Москва, ул. Льва Толстого, д. 16, кв. 45")},
                                     {"NameRabot", u("Ремонт ванной комнаты")},
                                     {"Osnovanie", u("Дефектная ведомость")},
                                     {"RaschNDS", true},
                                     {"VklNDS", true},
                                     {"TipStavkiNDS", 1},
                                     {"RaschRK", true},
                                     {"SmetuSostavilFIO", u("Соколова Е. А.")},
                                     {"SmetuSostavilDolj", u("Инженер-сметчик")}});
        const qint64 plumbing = section(key, "Сантехнические работы");
        // Lines take sort positions in the order listed, so 06-004 comes before 06-001.
        lines(key, plumbing,
              {{"06-004", 14}, {"06-003", 1}, {"06-002", 1}, {"06-001", 1}, {"06-005", 1}, {"М-016", 14}});
        const qint64 tiles = section(key, "Плиточные работы");
        lines(key, tiles,
              {{"01-002", 18.4},
               {"04-004", 4.2},
               {"04-001", 18.4},
               {"04-002", 4.2},
               {"04-003", 22.6},
               {"М-010", 20.3},
               {"М-011", 4.6},
               {"М-003", 9, "меш"},
               {"М-005", 3}});
        additional(key, "Непредвиденные расходы", "Непредвиденные расходы", 1, 2, 0, false);
        // The bathroom gets no contract form, schedule or act; it is recalculated right after its
        // lines and its one calculation.
        recalculate(key);
    }

    // Prices, costs and totals exactly as the estimate editor's calculation gives them, so that
    // recalculating a demo estimate changes nothing.
    void recalculate(qint64 kodSmeta) {
        // The whole row is read, CalcSmeta is run as a temporary over it, and the row is then
        // written back.
        QVariantMap smeta = readRow(m_db, "smeta", kodSmeta);
        ScriptedPrompts quiet;
        CalcSmeta(m_db, quiet, smeta);
        // The key column is dropped so the update does not write KodSMETA itself; the row is
        // addressed by kodSmeta instead.
        smeta.remove("KodSMETA");
        updateRow(m_db, "smeta", kodSmeta, smeta);
    }

    // An act for the demolition works of the office, done in full.
    void act(qint64 kodSmeta) {
        const QDate date(m_today.year(), m_today.month(), 1);
        const qint64 kodAkt =
            insertRow(m_db, "akt", {{"KodSMETA", kodSmeta}, {"Nomer", 1}, {"Data", std::max(date, m_today)}});
        Money itogo;
        // Only lines of section number 1, the demolition, are taken, in their sort order.
        for (const QVariantMap& line : readRows(m_db,
                                                "select S.KodSR, S.Count, S.PayInPrice, S.Pay, S.ReCalc from "
                                                "smetrab S join razd Z on Z.KodRAZD=S.KodRAZD "
                                                "where S.KodSMETA=? and Z.NomerRAZD=1 order by S.SortNom",
                                                {kodSmeta})) {
            // Done in full: the act line costs its quantity at the estimate's unit price.
            const double pay = double(static_cast<long double>(line.value("Count").toDouble()) *
                                      Money::fromReal(line.value("PayInPrice").toDouble()).toLongDouble());
            insertRow(m_db, "aktrab",
                      {{"KodAKT", kodAkt},
                       {"KodSMETA", kodSmeta},
                       {"KodSR", line.value("KodSR")},
                       {"Count", line.value("Count")},
                       {"PayInPrice", line.value("PayInPrice")},
                       {"Pay", pay},
                       {"ReCalc", line.value("ReCalc")}});
            // itogo is accumulated from the same pay values written to the act's lines.
            itogo += Money::fromReal(pay);
        }
        // The VAT rate constant in percent; when none is set the act's VAT is 0.
        const long double s = GetNumericConst(m_db, ConstName::VatRate).value_or(0);
        // For example, itogo 10000 at a rate of 22 gives 10000 × 22 / 100 = 2200, made Money
        // through Money::kopecks.
        const Money vat = Money::kopecks(itogo.toLongDouble() * s / 100);
        // The act keeps the regional coefficient and other costs at 0, and its Pay is itogo plus
        // VAT.
        updateRow(m_db, "akt", kodAkt,
                  {{"Itogo", itogo.toDouble()},
                   {"RK", 0.0},
                   {"ProchRash", 0.0},
                   {"NDS", vat.toDouble()},
                   {"Pay", (itogo + vat).toDouble()}});
    }

    // A unit's key looked up by its name in edizm, 0 when no unit has that name.
    qint64 unit(const char* name) { return keyOf(m_db, "edizm", "KodEI", "NameEI", name); }

    // What lines and additional units need of an item: its row key, its main unit key and both
    // prices.
    struct CatalogueItem {
        qint64 key = 0;
        qint64 kodEI = 0;
        Money pay;
        Money bpay;
    };

    Database& m_db;
    QDate m_today;
    // Filled as the steps run and read by later ones; the keys are the demo catalogue's kind names
    // and item numbers.
    QHash<QString, qint64> m_kinds;
    QHash<QString, CatalogueItem> m_items;
    std::vector<qint64> m_contractors;
};

} // namespace

void fillDemoFirm(Database& db, const QDate& today) {
    // The whole firm or nothing of it (a savepoint when the caller already holds a transaction).
    Transaction tx(db);
    // The builder is a temporary; an exception from build() skips commit(), so nothing of the firm
    // is kept.
    DemoBuilder(db, today).build();
    tx.commit();
}

} // namespace zarbin

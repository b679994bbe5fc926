// A small repair firm to look around in: a catalogue of works and materials by kinds, two
// contractors, two estimates with sections, lines and additional calculations, and an act.

#include "core/app/FirstDatabase.h"
#include "core/base/Text.h"

#include "core/base/LocaleNumbers.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"
#include "core/lists/OrderedList.h"

#include <QHash>

namespace zarbin {

namespace {

qint64 keyOf(Database& db, const char* table, const char* keyColumn, const char* nameColumn,
             const char* name) {
    return db
        .scalar(QString("select %1 from %2 where %3=?").arg(u(keyColumn), u(table), u(nameColumn)), {u(name)})
        .toLongLong();
}

struct Item {
    const char* kind;
    const char* nomer;
    const char* name;
    const char* unit;
    double pay;
    double bpay;
    const char* type;
    const char* vat;
};

// Prices of a small firm in a large city, roubles per unit.
const Item items[] = {
    {"Демонтажные работы", "01-001", "Демонтаж штукатурки стен", "м²", 180, 120, "Работы", "НДС 22%"},
    {"Демонтажные работы", "01-002", "Демонтаж керамической плитки со стен", "м²", 250, 160, "Работы",
     "НДС 22%"},
    {"Демонтажные работы", "01-003", "Демонтаж напольного покрытия из линолеума", "м²", 90, 55, "Работы",
     "НДС 22%"},
    {"Демонтажные работы", "01-004", "Демонтаж дверного блока", "шт", 900, 600, "Работы", "НДС 22%"},
    {"Демонтажные работы", "01-005", "Вынос строительного мусора", "т", 1500, 1000, "Работы", "НДС 22%"},
    {"Штукатурные работы", "02-001", "Штукатурка стен по маякам гипсовой смесью", "м²", 650, 430, "Работы",
     "НДС 22%"},
    {"Штукатурные работы", "02-002", "Грунтование стен", "м²", 60, 35, "Работы", "НДС 22%"},
    {"Штукатурные работы", "02-003", "Шпатлевание стен под покраску в 2 слоя", "м²", 420, 280, "Работы",
     "НДС 22%"},
    {"Штукатурные работы", "02-004", "Устройство оконных откосов", "м.п.", 750, 500, "Работы", "НДС 22%"},
    {"Малярные работы", "03-001", "Окраска стен водоэмульсионной краской в 2 слоя", "м²", 320, 210, "Работы",
     "НДС 22%"},
    {"Малярные работы", "03-002", "Окраска потолков водоэмульсионной краской", "м²", 350, 230, "Работы",
     "НДС 22%"},
    {"Малярные работы", "03-003", "Оклейка стен флизелиновыми обоями", "м²", 380, 250, "Работы", "НДС 22%"},
    {"Плиточные работы", "04-001", "Облицовка стен керамической плиткой", "м²", 1800, 1200, "Работы",
     "НДС 22%"},
    {"Плиточные работы", "04-002", "Устройство пола из керамогранита", "м²", 1900, 1250, "Работы", "НДС 22%"},
    {"Плиточные работы", "04-003", "Затирка швов плитки", "м²", 250, 160, "Работы", "НДС 22%"},
    {"Плиточные работы", "04-004", "Устройство стяжки пола толщиной до 50 мм", "м²", 700, 460, "Работы",
     "НДС 22%"},
    {"Электромонтажные работы", "05-001", "Штробление стен под кабель", "м", 250, 160, "Работы", "НДС 22%"},
    {"Электромонтажные работы", "05-002", "Прокладка кабеля в штробе", "м", 150, 95, "Работы", "НДС 22%"},
    {"Электромонтажные работы", "05-003", "Установка розетки", "шт", 450, 290, "Работы", "НДС 22%"},
    {"Электромонтажные работы", "05-004", "Установка выключателя", "шт", 400, 260, "Работы", "НДС 22%"},
    {"Электромонтажные работы", "05-005", "Монтаж потолочного светильника", "шт", 900, 600, "Работы",
     "НДС 22%"},
    {"Электромонтажные работы", "05-006", "Сборка электрощита на 12 модулей", "шт", 6500, 4300, "Работы",
     "НДС 22%"},
    {"Сантехнические работы", "06-001", "Установка унитаза", "шт", 3500, 2300, "Работы", "НДС 22%"},
    {"Сантехнические работы", "06-002", "Установка раковины со смесителем", "шт", 3000, 2000, "Работы",
     "НДС 22%"},
    {"Сантехнические работы", "06-003", "Установка ванны", "шт", 5000, 3300, "Работы", "НДС 22%"},
    {"Сантехнические работы", "06-004", "Прокладка полипропиленовых труб", "м", 400, 260, "Работы",
     "НДС 22%"},
    {"Сантехнические работы", "06-005", "Установка полотенцесушителя", "шт", 2500, 1650, "Работы", "НДС 22%"},
    {"Механизмы и транспорт", "07-001", "Доставка материалов автомобилем до 1,5 т", "рейс", 3500, 2500,
     "Транспорт", "НДС 22%"},
    {"Механизмы и транспорт", "07-002", "Аренда перфоратора", "маш.-смена", 800, 500, "Механизмы", "НДС 22%"},
    {"Сухие смеси", "М-001", "Смесь штукатурная гипсовая", "кг", 17.5, 14.2, "Материалы", "НДС 22%"},
    {"Сухие смеси", "М-002", "Шпатлевка финишная полимерная", "кг", 38, 29, "Материалы", "НДС 22%"},
    {"Сухие смеси", "М-003", "Клей плиточный", "кг", 16, 12, "Материалы", "НДС 22%"},
    {"Сухие смеси", "М-004", "Смесь для стяжки пола", "меш", 350, 270, "Материалы", "НДС 22%"},
    {"Сухие смеси", "М-005", "Затирка для швов, 2 кг", "упак", 520, 400, "Материалы", "НДС 22%"},
    {"Лакокрасочные материалы", "М-006", "Грунтовка глубокого проникновения", "л", 45, 35, "Материалы",
     "НДС 22%"},
    {"Лакокрасочные материалы", "М-007", "Краска водоэмульсионная белая", "л", 180, 140, "Материалы",
     "НДС 22%"},
    {"Лакокрасочные материалы", "М-008", "Обои флизелиновые под покраску", "рул", 1200, 900, "Материалы",
     "НДС 22%"},
    {"Лакокрасочные материалы", "М-009", "Клей для флизелиновых обоев", "упак", 450, 340, "Материалы",
     "НДС 22%"},
    {"Плитка", "М-010", "Плитка керамическая настенная 300×600", "м²", 1100, 850, "Материалы", "НДС 22%"},
    {"Плитка", "М-011", "Керамогранит 600×600", "м²", 1400, 1050, "Материалы", "НДС 22%"},
    {"Электротехнические изделия", "М-012", "Кабель ВВГнг-LS 3×2,5", "м", 95, 75, "Материалы", "НДС 22%"},
    {"Электротехнические изделия", "М-013", "Розетка с заземлением", "шт", 350, 260, "Материалы", "НДС 22%"},
    {"Электротехнические изделия", "М-014", "Выключатель одноклавишный", "шт", 300, 220, "Материалы",
     "НДС 22%"},
    {"Электротехнические изделия", "М-015", "Автоматический выключатель 16 А", "шт", 450, 330, "Материалы",
     "НДС 22%"},
    {"Сантехнические изделия", "М-016", "Труба полипропиленовая 20 мм", "м", 70, 50, "Материалы", "НДС 22%"},
    {"Сантехнические изделия", "М-017", "Профиль маячковый 6 мм, 3 м", "шт", 60, 42, "Материалы", "НДС 10%"},
};

// Additional units: how many main units one holds and its own prices (a bag is cheaper per kg).
struct ExtraUnit {
    const char* nomer;
    const char* unit;
    double cnt;
    double pay;
    double bpay;
};
const ExtraUnit extraUnits[] = {
    {"М-001", "меш", 30, 520, 420},   {"М-002", "меш", 20, 720, 560},     {"М-003", "меш", 25, 380, 290},
    {"М-006", "ведро", 10, 420, 330}, {"М-007", "ведро", 10, 1700, 1300}, {"М-012", "бухта", 100, 9000, 7100},
};

struct Kind {
    const char* name;
    const char* parent;
};
const Kind kinds[] = {
    {"Общестроительные работы", nullptr},
    {"Демонтажные работы", "Общестроительные работы"},
    {"Штукатурные работы", "Общестроительные работы"},
    {"Малярные работы", "Общестроительные работы"},
    {"Плиточные работы", "Общестроительные работы"},
    {"Электромонтажные работы", nullptr},
    {"Сантехнические работы", nullptr},
    {"Механизмы и транспорт", nullptr},
    {"Материалы", nullptr},
    {"Сухие смеси", "Материалы"},
    {"Лакокрасочные материалы", "Материалы"},
    {"Плитка", "Материалы"},
    {"Электротехнические изделия", "Материалы"},
    {"Сантехнические изделия", "Материалы"},
};

class DemoBuilder {
public:
    DemoBuilder(Database& db, const QDate& today) : m_db(db), m_today(today) {}

    void build() {
        SetConst(m_db, ConstName::OrgName, u("ООО «СтройРемонт»"), 0);
        m_db.exec("update \"values\" set VALUE=? where NAME=?",
                  {numberToLocaleText(15), ConstName::RegionalCoefficient});
        // SetConst marks its rows as the program's own; these two stay the user's constants.
        m_db.exec("update \"values\" set TIP=0, HIDE=0 where NAME=?", {ConstName::OrgName});

        catalogue();
        const qint64 org = organisation();
        const qint64 person = privatePerson();
        const qint64 office = officeEstimate(org);
        bathroomEstimate(person);
        act(office);
    }

private:
    void catalogue() {
        for (const Kind& k : kinds) {
            const qint64 parent = k.parent ? m_kinds.value(u(k.parent)) : 0;
            m_kinds[u(k.name)] = insertRow(m_db, "vrab",
                                           {{"NameVR", u(k.name)},
                                            {"ParentKodVR", parent},
                                            {"SortNom", nextPosition(m_db, OrderedList::kindsOfWorks())}});
        }
        for (const Item& i : items) {
            const qint64 key = insertRow(m_db, "rab",
                                         {{"KodVR", m_kinds.value(u(i.kind))},
                                          {"Nomer", u(i.nomer)},
                                          {"NameRAB", u(i.name)},
                                          {"KodEI", unit(i.unit)},
                                          {"Pay", i.pay},
                                          {"BPay", i.bpay},
                                          {"TipRAB", keyOf(m_db, "trab", "KodTR", "NameTR", i.type)},
                                          {"ShowInPrice", true},
                                          {"KodNDS", keyOf(m_db, "nds", "KodNDS", "NameNDS", i.vat)},
                                          {"Arh", false}});
            m_items[u(i.nomer)] = {key, unit(i.unit), Money::fromReal(i.pay), Money::fromReal(i.bpay)};
        }
        for (const ExtraUnit& e : extraUnits)
            insertRow(m_db, "rabdopei",
                      {{"KodRAB", m_items.value(u(e.nomer)).key},
                       {"KodEI", unit(e.unit)},
                       {"Cnt", e.cnt},
                       {"Pay", e.pay},
                       {"BPay", e.bpay}});
    }

    qint64 organisation() {
        return insertRow(m_db, "kontr",
                         {{"NameKONTR", u("ООО «Домострой»")},
                          {"FullNameKONTR", u("Общество с ограниченной ответственностью «Домострой»")},
                          {"VidKONTR", 1},
                          {"UrAdres", u("125009, г. Москва, ул. Тверская, д. 7, оф. 12")},
                          {"PochtAdtres", u("125009, г. Москва, ул. Тверская, д. 7, оф. 12")},
                          {"Telefon", u("+7 (495) 123-45-67")},
                          {"EMail", u("office@domostroy.example")},
                          {"INN", u("7710123456")},
                          {"KPP", 771001001},
                          {"OKPO", 12345678},
                          {"BossFIO", u("Петров Сергей Иванович")},
                          {"BossDoljn", u("Генеральный директор")},
                          {"BankSchet", u("40702810400000012345")},
                          {"BankKorSch", u("30101810400000000225")},
                          {"BankBIK", u("044525225")},
                          {"BankNaim", u("ПАО Сбербанк, г. Москва")},
                          {"KontaktLico", u("Смирнова Ольга Викторовна")},
                          {"ProverilSmetuFIO", u("Кузнецов А. В.")},
                          {"ProverilSmetuDoljn", u("Главный инженер")},
                          {"Arh", false}});
    }

    qint64 privatePerson() {
        return insertRow(m_db, "kontr",
                         {{"NameKONTR", u("Иванова А. П.")},
                          {"FullNameKONTR", u("Иванова Анна Петровна")},
                          {"VidKONTR", 2},
                          {"UrAdres", u("119021, г. Москва, ул. Льва Толстого, д. 16, кв. 45")},
                          {"PochtAdtres", u("119021, г. Москва, ул. Льва Толстого, д. 16, кв. 45")},
                          {"Telefon", u("+7 (916) 555-12-34")},
                          {"PaspSer", u("45 12")},
                          {"PaspNom", u("345678")},
                          {"PaspKemVid", u("Отделением УФМС России по г. Москве по району Хамовники")},
                          {"PaspDataVid", QDate(2012, 5, 14)},
                          {"Arh", false}});
    }

    struct Line {
        const char* nomer;
        double count;
        const char* unit = nullptr; // an additional unit, when not the main one
    };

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
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row[it.key()] = it.value();
        return insertRow(m_db, "smeta", row);
    }

    qint64 section(qint64 kodSmeta, const char* name) {
        return insertRow(m_db, "razd",
                         {{"KodSMETA", kodSmeta},
                          {"NomerRAZD", nextPosition(m_db, OrderedList::sections(kodSmeta))},
                          {"NameRAZD", u(name)},
                          {"TipRAZD", 0},
                          {"ParentKodRAZD", 0}});
    }

    void lines(qint64 kodSmeta, qint64 kodRazd, std::initializer_list<Line> list) {
        for (const Line& l : list) {
            const CatalogueItem& item = m_items[u(l.nomer)];
            const qint64 kodEI = l.unit ? unit(l.unit) : item.kodEI;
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
        const qint64 demolition = section(key, "Демонтажные работы");
        lines(key, demolition, {{"01-001", 86.5}, {"01-003", 42}, {"01-004", 3}, {"01-005", 2.4}});
        const qint64 walls = section(key, "Отделка стен и потолков");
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
        additional(key, "Накладные расходы", "Накладные расходы", 1, 8, 0, false);
        additional(key, "Вывоз мусора и уборка помещения", "Вывоз мусора", 2, 0, 6500, false);
        additional(key, "Скидка постоянному клиенту", "Скидка", 1, 3, 0, true);
        recalculate(key);

        // The contract form of the registry, and a schedule of stages by section.
        m_db.exec("update smeta set DogovorKodREP=(select min(KodREP) from reports where TipREP=6) where "
                  "KodSMETA=?",
                  {key});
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
        recalculate(key);
    }

    // Prices, costs and totals exactly as the estimate editor's calculation gives them, so that
    // recalculating a demo estimate changes nothing.
    void recalculate(qint64 kodSmeta) {
        QVariantMap smeta = readRow(m_db, "smeta", kodSmeta);
        ScriptedPrompts quiet;
        CalcSmeta(m_db, quiet, smeta);
        smeta.remove("KodSMETA");
        updateRow(m_db, "smeta", kodSmeta, smeta);
    }

    // An act for the demolition works of the office, done in full.
    void act(qint64 kodSmeta) {
        const QDate date(m_today.year(), m_today.month(), 1);
        const qint64 kodAkt =
            insertRow(m_db, "akt", {{"KodSMETA", kodSmeta}, {"Nomer", 1}, {"Data", std::max(date, m_today)}});
        Money itogo;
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
            itogo += Money::fromReal(pay);
        }
        const long double s = GetNumericConst(m_db, ConstName::VatRate).value_or(0);
        const Money vat = Money::kopecks(itogo.toLongDouble() * s / 100);
        updateRow(m_db, "akt", kodAkt,
                  {{"Itogo", itogo.toDouble()},
                   {"RK", 0.0},
                   {"ProchRash", 0.0},
                   {"NDS", vat.toDouble()},
                   {"Pay", (itogo + vat).toDouble()}});
    }

    qint64 unit(const char* name) { return keyOf(m_db, "edizm", "KodEI", "NameEI", name); }

    struct CatalogueItem {
        qint64 key = 0;
        qint64 kodEI = 0;
        Money pay;
        Money bpay;
    };

    Database& m_db;
    QDate m_today;
    QHash<QString, qint64> m_kinds;
    QHash<QString, CatalogueItem> m_items;
};

} // namespace

void fillDemoFirm(Database& db, const QDate& today) {
    // The whole firm or nothing of it (a savepoint when the caller already holds a transaction).
    Transaction tx(db);
    DemoBuilder(db, today).build();
    tx.commit();
}

} // namespace zarbin

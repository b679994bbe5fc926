/*
 * Tests the report host and the menu and print-dispatch functions against a scratch database that
 * holds demo data. It covers which entries a menu lists, which action the print flags pick, and
 * how an item click becomes a print job. It also covers which variable categories and values a
 * host exposes for each report kind, how bang names read or create constants, the user functions,
 * and that a print is prepared inside one transaction. The fixture builds hosts in a fixed order
 * and evaluates expressions against them, turning every evaluation fault into a test failure.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/ReportHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace zarbin;
using namespace zarbin::printing;

namespace {

// Declares no variables or bands, so every variable the report holds after loading was added by
// setVariables, and category lists reflect the host alone.
const QByteArray emptyTemplate = "<zarbin-report version=\"1\"/>";

struct HostFixture : ::testing::Test {
    test::ScratchDatabase db{true};

    // Opens the data for the context, then loads the template, then sets the variables for report
    // kind tip. Tests build a new host after changing rows so that the changed rows are read.
    std::unique_ptr<ReportHost> host(int tip, PrintContext context) {
        auto h = std::make_unique<ReportHost>(*db);
        h->openData(context);
        h->loadTemplate(emptyTemplate);
        h->setVariables(tip, context);
        return h;
    }
    // The key goes in the second field for an estimate and in the third for an act; Place tells
    // which one applies.
    static PrintContext estimate(qint64 kod) { return {PrintContext::Place::Estimates, kod, 0}; }
    static PrintContext act(qint64 kod) { return {PrintContext::Place::Acts, 0, kod}; }

    // The host is passed next to the report and data so expressions can reach its user functions
    // and bang names. Faults become non-fatal failures, so the returned text is still compared.
    QString eval(ReportHost& h, const char* expression) {
        std::vector<Fault> faults;
        const Value v = evaluateExpression(h.report(), h.data(), &h, u(expression), &faults);
        for (const Fault& f : faults)
            ADD_FAILURE() << f.message.toStdString();
        return v.toText();
    }

    // Category names keep their leading space, as the expected lists in the tests show ("
    // Константы").
    static QStringList categories(const Template& t) {
        QStringList names;
        for (const Variable& v : t.variables)
            if (v.isCategory()) names << v.name;
        return names;
    }
};

} // namespace

// A menu lists the visible entries of a kind by SortREP: the new entry with SortREP 0 comes before
// "1:Смета". A null HideRep counts as visible. The contract item, key -1, is appended only once
// the estimate has DogovorKodREP set, and only with 1 as the third argument, not 2.
TEST_F(HostFixture, ReportMenusListTheVisibleEntriesOfTheKindInOrder) {
    db->exec("update smeta set DogovorKodREP=0 where KodSMETA=1"); // no contract form chosen yet
    const qint64 brief =
        insertRow(*db, "reports",
                  {{"NameREP", u("Смета кратко")}, {"TipREP", 1}, {"SortREP", 0}, {"HideRep", QVariant()}});
    // Hidden by HideRep=1, so it is missing from the expected list despite its kind and SortREP 5.
    insertRow(*db, "reports", {{"NameREP", u("Скрытая")}, {"TipREP", 1}, {"SortREP", 5}, {"HideRep", 1}});
    auto names = [](const std::vector<ReportMenuItem>& items) {
        QStringList n;
        for (const auto& i : items)
            n << QString("%1:%2").arg(i.kodRep).arg(i.name);
        return n;
    };
    EXPECT_EQ(names(BuildReportMenu(*db, 1, 1)),
              (QStringList{QString::number(brief) + u(":Смета кратко"), u("1:Смета"),
                           u("7:График производства работ")}));
    db->exec("update smeta set DogovorKodREP=6 where KodSMETA=1");
    EXPECT_EQ(names(BuildReportMenu(*db, 1, 1)).last(), u("-1:Договор"));
    EXPECT_EQ(names(BuildReportMenu(*db, 1, 2)).last(), u("7:График производства работ"));
    // Called without a third argument for kind 2, and no contract item is added.
    EXPECT_EQ(names(BuildReportMenu(*db, 2)),
              (QStringList{u("2:Акт о приемке выполненных работ"),
                           u("8:Справка о стоимости выполненных работ и затрат")}));
    // Once every kind-5 entry is hidden, the menu is empty rather than holding a placeholder.
    db->exec("update reports set HideRep=1 where TipREP=5");
    EXPECT_TRUE(BuildReportMenu(*db, 5).empty());
}

// A nonzero first argument gives Designer whatever the second is. Null and 0 count alike, and any
// nonzero second value, such as 2, gives PrintNow.
TEST_F(HostFixture, TestWinsOverPrintNow) {
    EXPECT_EQ(choosePrintAction(1, 1), PrintAction::Designer);
    EXPECT_EQ(choosePrintAction(0, 1), PrintAction::PrintNow);
    EXPECT_EQ(choosePrintAction(QVariant(), 2), PrintAction::PrintNow);
    EXPECT_EQ(choosePrintAction(0, 0), PrintAction::Preview);
    EXPECT_EQ(choosePrintAction(QVariant(), QVariant()), PrintAction::Preview);
}

// Each failed click shows exactly one message and returns no job. A missing contract form gives a
// warning, and an unknown key gives a text naming that key.
TEST_F(HostFixture, ItemClickReportsAMissingContractTemplateOrEntry) {
    ScriptedPrompts prompts;
    db->exec("update smeta set DogovorKodREP=0 where KodSMETA=1"); // no contract form chosen yet
    EXPECT_FALSE(ItemClick(*db, prompts, -1, estimate(1)));
    EXPECT_FALSE(ItemClick(*db, prompts, 99, estimate(1)));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.asked()[0].text, u("Для данной сметы не указан шаблон договора!"));
    EXPECT_EQ(prompts.asked()[1].text, u("Отчет с кодом 99 не найден!"));

    db->exec("update smeta set DogovorKodREP=6 where KodSMETA=1");
    // The job takes its copies and action from the entry's row: CopiesREP 3 and PrintNow 1 become
    // 3 copies and PrintAction::PrintNow.
    db->exec("update reports set CopiesREP=3, PrintNow=1 where KodREP=6");
    auto job = ItemClick(*db, prompts, -1, estimate(1));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->tipRep, KindDogovor);
    EXPECT_EQ(job->copies, 3);
    EXPECT_EQ(job->action, PrintAction::PrintNow);
}

// An entry with no stored Rep loads the template named by FileNameREP. A bare ".frf" loads nothing
// and shows one error whose text contains "пуст".
TEST_F(HostFixture, AnEntryWithoutAStoredTemplateUsesItsTemplateFile) {
    ScriptedPrompts prompts;
    const qint64 copy = insertRow(
        *db, "reports", {{"NameREP", u("Копия сметы")}, {"TipREP", 1}, {"FileNameREP", u("smeta.frf")}});
    const qint64 empty =
        insertRow(*db, "reports", {{"NameREP", u("Пустая")}, {"TipREP", 1}, {"FileNameREP", u(".frf")}});
    auto job = ItemClick(*db, prompts, copy, estimate(1));
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->host->report().bands.empty());
    EXPECT_FALSE(ItemClick(*db, prompts, empty, estimate(1)));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.asked()[0].text.contains(u("пуст")));
}

// Kinds 1 and 6 get the contract category and kind 2 gets the act one, each after the constants,
// estimate and additional-calculation categories. Kinds 3, 4, 5 and 7 get only constants. For a
// missing estimate (999), only the additional calculations disappear.
TEST_F(HostFixture, EachKindGetsItsCategoriesOfVariables) {
    const QString k = u(" Константы"), s = u(" Смета"), d = u(" ДопРасчеты"), a = u(" Акт"),
                  c = u(" Договор");
    EXPECT_EQ(categories(host(1, estimate(1))->report()), (QStringList{k, s, d, c}));
    EXPECT_EQ(categories(host(2, act(1))->report()), (QStringList{k, s, d, a}));
    EXPECT_EQ(categories(host(6, estimate(1))->report()), (QStringList{k, s, d, c}));
    for (int tip : {3, 4, 5, 7})
        EXPECT_EQ(categories(host(tip, estimate(1))->report()), QStringList{k}) << tip;
    // An estimate that is not there: no additional calculations.
    EXPECT_EQ(categories(host(1, estimate(999))->report()), (QStringList{k, s, c}));
}

// The estimate category holds 41 names in a fixed order, with the discount amount right after
// ПрочиеРасходыПроцентВОтчете. Values use a comma as decimal sign. TipPerescheta 2 reads as
// "уменьшить" and 0 as an empty string. FORMATFLOAT groups thousands with a no-break space.
TEST_F(HostFixture, EstimateVariablesInTheirOrderAndValues) {
    db->exec("update smeta set TipPerescheta=2, Skidka=123.45 where KodSMETA=1");
    auto h = host(1, estimate(1));
    const QStringList names = h->report().variablesOfCategory(u("Смета"));
    ASSERT_EQ(names.size(), 41);
    EXPECT_EQ(names.first(), u("НомерСметы"));
    EXPECT_EQ(names.indexOf(u("СуммаСкидки")), names.indexOf(u("ПрочиеРасходыПроцентВОтчете")) + 1);
    EXPECT_EQ(names.indexOf(u("ВывестиПримечание")), names.indexOf(u("СуммаСкидки")) + 1);
    EXPECT_EQ(names.last(), u("ДатаДоговораПодряда"));
    EXPECT_EQ(eval(*h, "НомерСметы"), "1");
    EXPECT_EQ(eval(*h, "Контрагент"), u("Общество с ограниченной ответственностью «Домострой»"));
    EXPECT_EQ(eval(*h, "ТипПересчета"), u("уменьшить"));
    EXPECT_EQ(eval(*h, "СуммаСкидки"), u("123,45"));
    EXPECT_EQ(eval(*h, "ВидРаботМатериалов"), u("Демонтажные работы"));
    EXPECT_EQ(eval(*h, "FORMATFLOAT('#,##0.00', СметнаяСтоимость)"), u("411\u00A0451,41"));

    // A blank full name makes Контрагент fall back to the short name, as the second host shows.
    db->exec("update kontr set FullNameKONTR='  ' where KodKONTR=1");
    db->exec("update smeta set TipPerescheta=0 where KodSMETA=1");
    // An item archived since it was put into the estimate still has its kind.
    db->exec("update rab set Arh=1");
    auto h2 = host(1, estimate(1));
    EXPECT_EQ(eval(*h2, "Контрагент"), u("ООО «Домострой»"));
    EXPECT_EQ(eval(*h2, "ТипПересчета"), QString());
    EXPECT_EQ(eval(*h2, "ВидРаботМатериалов"), u("Демонтажные работы"));
}

TEST_F(HostFixture, AdditionalCalculationsActAndContractVariables) {
    insertRow(*db, "doprash",
              {{"KodSMETA", 1},
               {"NameDR", u("Без имени в отчете")},
               {"NameInREP", QString()},
               {"Pay", 5},
               {"SortNom", 98}});
    insertRow(*db, "doprash",
              {{"KodSMETA", 1},
               {"NameDR", u("Нулевой")},
               {"NameInREP", u("Нулевой")},
               {"Pay", 0},
               {"SortNom", 99}});
    const qint64 pok =
        db->scalar("select KodPOK from pokaz where NamePOK=?", {u("НомерДоговора")}).toLongLong();
    db->exec("delete from smetpok"); // in place of the demo's characteristics: one of the test's own
    // The stored value holds both quote kinds, and the variable returns it unchanged.
    insertRow(*db, "smetpok",
              {{"KodSMETA", 1}, {"KodPOK", pok}, {"ValuePOK", u("15/2026 'А' \"Б\"")}, {"SortNom", 1}});

    auto h = host(1, estimate(1));
    const QStringList extra = h->report().variablesOfCategory(u("ДопРасчеты"));
    // The row with an empty NameInREP is absent from the list. The Pay 0 row is listed last
    // (SortNom 99) and evaluates to "0".
    EXPECT_EQ(extra, (QStringList{u("Накладные расходы"), u("Вывоз мусора"), u("Скидка"), u("Нулевой")}));
    EXPECT_EQ(eval(*h, "Нулевой"), "0");
    // Brackets are needed for a name containing a space; the amount comes back with two decimals
    // and a comma.
    EXPECT_EQ(eval(*h, "[Вывоз мусора]"), u("6500,00"));
    EXPECT_EQ(h->report().variablesOfCategory(u("Договор")), QStringList{u("НомерДоговора")});
    EXPECT_EQ(eval(*h, "НомерДоговора"), u("15/2026 'А' \"Б\""));

    // For an act, Пересчитать sits in the estimate category, not the act one, and its value is a
    // reference to a data field rather than a literal.
    auto a = host(2, act(1));
    const QStringList estimateNames = a->report().variablesOfCategory(u("Смета"));
    EXPECT_TRUE(estimateNames.contains(u("Пересчитать")));
    EXPECT_FALSE(a->report().variablesOfCategory(u("Акт")).contains(u("Пересчитать")));
    EXPECT_EQ(a->report().variable(u("Пересчитать"))->value, u("[DM.qrAktRab.\"ReCalc\"]"));
    EXPECT_EQ(eval(*a, "НомерАкта"), "1");
    EXPECT_EQ(eval(*a, "НаименованиеРаботМатериаловПоАкту"), QString());
    EXPECT_EQ(eval(*a, "FORMATFLOAT('0.00', СтоимостьВсегоПоАкту)"), u("31293,00"));
}

// A constant's value with quotes and apostrophes comes back as stored. The version constant is not
// listed among the constants, yet [!версиябд] still reads it, ignoring case.
TEST_F(HostFixture, ConstantsAreVariablesAndBangNamesReadOrCreateThem) {
    db->exec("update \"values\" set VALUE=? where NAME=?",
             {u("ООО \"Ромашка\" и O'Brien"), ConstName::OrgName});
    auto h = host(4, {});
    EXPECT_EQ(eval(*h, "НаименованиеОрганизации"), u("ООО \"Ромашка\" и O'Brien"));
    EXPECT_FALSE(h->report().variablesOfCategory(u("Константы")).contains(ConstName::VersionBD));
    EXPECT_EQ(eval(*h, "[!версиябд]"), GetConst(*db, ConstName::VersionBD));

    const qint64 before = db->scalar("select count(*) from \"values\"").toLongLong();
    // The bang name is trimmed and matched ignoring case. The first read creates an empty constant
    // and the upper-case read finds that same row, so the count rises by exactly one.
    EXPECT_EQ(eval(*h, "[ !Новый параметр ]"), QString());
    EXPECT_EQ(eval(*h, "'<' + [!НОВЫЙ ПАРАМЕТР] + '>'"), u("<>"));
    EXPECT_EQ(db->scalar("select count(*) from \"values\"").toLongLong(), before + 1);
    const auto rows =
        readRows(*db, "select NAME, DISKR, TIP, HIDE from \"values\" where NAME=?", {u("Новый параметр")});
    ASSERT_EQ(rows.size(), 1u);
    // The new row gets its name as description, TIP 1 and a null HIDE.
    EXPECT_EQ(rows[0].value("DISKR").toString(), u("Новый параметр"));
    EXPECT_EQ(rows[0].value("TIP").toInt(), 1);
    EXPECT_TRUE(rows[0].value("HIDE").isNull());

    // A long name is stored cut to the name's column; the description keeps the whole of it.
    const QString longName = u("Доставка материалов на объект - по договору поставки");
    // NAME keeps the first 30 characters of the long name, while DISKR holds all of it.
    EXPECT_EQ(eval(*h, "[!Доставка материалов на объект - по договору поставки]"), QString());
    const auto cut = readRows(*db, "select NAME, DISKR from \"values\" where NAME=?", {longName.left(30)});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].value("DISKR").toString(), longName);
}

// Function names are matched ignoring case, and MONEYTOSTR also takes a string with a comma
// decimal. DAYOFWEEK takes a date string or a data field. An unreadable date yields exactly one
// fault instead of a value.
TEST_F(HostFixture, UserFunctions) {
    auto h = host(4, {});
    EXPECT_EQ(eval(*h, "MONEYTOSTR(1234.56)"), u("Одна тысяча двести тридцать четыре рубля 56 копеек"));
    EXPECT_EQ(eval(*h, "moneytostr('0,05')"), u("Ноль рублей 05 копеек"));
    EXPECT_EQ(eval(*h, "DAYOFWEEK('15.03.2026')"), "7");
    EXPECT_EQ(eval(*h, "DAYOFWEEK([DM.qrSmetaTabl.\"Data\"])"), "7"); // 1 March 2026, a Sunday
    EXPECT_EQ(eval(*h, "DayOfWeek('16.03.2026')"), "1");
    // DAYOFWEEKSTR gives two-letter day abbreviations, joined here by +.
    EXPECT_EQ(eval(*h, "DAYOFWEEKSTR('15.03.2026') + DAYOFWEEKSTR('16.03.2026')"), u("ВсПн"));
    std::vector<Fault> faults;
    evaluateExpression(h->report(), h->data(), h.get(), "DAYOFWEEK('не дата')", &faults);
    EXPECT_EQ(faults.size(), 1u);
}

// SortNom values are spread by a factor of 10, so NomerPoSmete is expected as a position count
// across sections, 14, not as a raw SortNom.
TEST_F(HostFixture, ActLinesCarryTheirNumberInTheEstimate) {
    db->exec("update smetrab set SortNom = SortNom * 10 where KodSMETA=1");
    // Picks the first line of section 3 in sort order; the act then holds only that line.
    const qint64 kodSR = db->scalar("select S.KodSR from smetrab S join razd D on D.KodRAZD=S.KodRAZD "
                                    "where S.KodSMETA=1 and D.NomerRAZD=3 order by S.SortNom limit 1")
                             .toLongLong();
    const qint64 kodAkt =
        insertRow(*db, "akt", {{"KodSMETA", 1}, {"Nomer", 2}, {"Data", QDate(2026, 3, 20)}});
    insertRow(*db, "aktrab", {{"KodAKT", kodAkt}, {"KodSMETA", 1}, {"KodSR", kodSR}, {"Count", 1}});
    auto h = host(2, act(kodAkt));
    DataSet* lines = h->data().find("dbAktRab");
    ASSERT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lines->raw(0, "NomerPoSmete").toInt(), 14)
        << "4 demolition lines and 9 of the walls come before";
}

// A print reads its data and adds the constants its template names in one transaction, so that a
// document never mixes two states of the data.
TEST_F(HostFixture, APrintIsPreparedInOneTransaction) {
    // The database tells whenever a constant row is added whether a transaction was open.
    static int insideTransaction = -1;
    // The function records whether SQLite is outside autocommit, which means a transaction is
    // open: 1 inside, 0 outside, -1 if never called.
    sqlite3_create_function(
        db->handle(), "probe", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* c, int, sqlite3_value**) {
            insideTransaction = sqlite3_get_autocommit(sqlite3_context_db_handle(c)) ? 0 : 1;
            sqlite3_result_null(c);
        },
        nullptr, nullptr);
    // The temp trigger calls probe after each insert into "values", so the flag describes the
    // insert of a new constant.
    db->exec("create temp trigger probe_values after insert on \"values\" begin select probe(); end");
    // Entry 1's stored template now names a constant that does not exist, so preparing it must
    // insert a row.
    db->exec("update reports set Rep=cast(replace(cast(Rep as text), ?, ?) as blob) where KodREP=1",
             {u("[НомерСметы]"), u("[!Новая константа]")});

    ScriptedPrompts prompts;
    const auto print = preparePrint(*db, prompts, 1, estimate(1));
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->report.faults.empty());
    // The insert ran inside a transaction, that transaction was closed by the time preparePrint
    // returned, and the new row remained.
    EXPECT_EQ(insideTransaction, 1);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar("select count(*) from \"values\" where NAME=?", {u("Новая константа")}).toInt(), 1);
    EXPECT_FALSE(yieldsNothing(print->report));
}

// The schedule document shows the stages as the schedule window draws them, sized to the picture;
// a schedule without stages shows no picture.
TEST_F(HostFixture, TheScheduleDocumentCarriesTheChartOfItsStages) {
    // Prepares kind 7 for the schedule of estimate 1 and gathers the non-null images on every
    // page.
    auto chartsOf = [&] {
        ScriptedPrompts prompts;
        const auto print = preparePrint(*db, prompts, 7, {PrintContext::Place::Schedule, 1, 0});
        EXPECT_TRUE(print && print->report.faults.empty());
        std::vector<Primitive> images;
        for (const Page& page : print->report.pages)
            for (const Primitive& p : page.items)
                if (p.kind == ObjectKind::Image && !p.image.isNull()) images.push_back(p);
        return images;
    };
    ASSERT_GT(db->scalar("select count(*) from grafrab where KodSMETA=1").toInt(), 0);
    const std::vector<Primitive> charts = chartsOf();
    ASSERT_EQ(charts.size(), 1u);
    const Primitive& chart = charts[0];
    EXPECT_LE(chart.rect.width(), 272.01);
    // The chart keeps the picture's width-to-height ratio within 0.01.
    EXPECT_NEAR(chart.rect.width() / chart.rect.height(), double(chart.image.width()) / chart.image.height(),
                0.01);

    // With no stages left, the document holds no image at all.
    db->exec("delete from grafrab where KodSMETA=1");
    EXPECT_TRUE(chartsOf().empty());
}

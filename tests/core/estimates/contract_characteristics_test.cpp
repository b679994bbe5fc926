/*
 * Tests how an estimate's contract characteristics follow a contract report template. Names the
 * template declares become auto-filled characteristic rows, and calculation fills them from the
 * estimate's settings. Clearing the template drops only the template's rows, and indicators are
 * matched whatever their letter case. ContractFixture writes templates into the reports table,
 * runs updateFromContractTemplate with printing::contractTemplateNames as its name source, and
 * reads rows back through loadContractCharacteristics. Further cases check autoFilledText's empty
 * and filled texts and its locale-dependent decimal separator, and adding, moving and deleting
 * rows, where deletion needs a Yes answer.
 */
#include "core/estimates/ContractCharacteristics.h"
#include "core/printing/ContractTemplate.h"

#include "EstimateFixture.h"

#include "core/base/MoneyToStr.h"
#include "core/db/LibSQL.h"

#include <gtest/gtest.h>

namespace zarbin::test {

namespace {

// Decodes a UTF-8 literal, so the Cyrillic names in the tests compare equal to the names the code
// under test returns.
QString t(const char* s) {
    return QString::fromUtf8(s);
}

// An estimate with contract templates of its own making in the registry.
struct ContractFixture : EstimateFixture {
    // A template of kind 6 declaring `names` under "Договор" (and one variable of another category).
    qint64 contractTemplate(const QStringList& names) {
        // Entries with a leading space head a category. "Чужая" is a variable outside the contract
        // category, so the name source must skip it. Only the names appended after " Договор"
        // count as the template's own.
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zarbin-report version=\"1\">\n"
                      " <page width=\"210\" height=\"297\"/>\n <dictionary>\n"
                      "  <var name=\" Смета\"></var>\n  <var name=\"Чужая\">1</var>\n"
                      "  <var name=\" Договор\"></var>\n";
        // Names are appended in the order given and are not deduplicated, so a test can declare
        // names that differ only in letter case.
        for (const QString& name : names)
            xml += "  <var name=\"" + name + "\">''</var>\n";
        xml += " </dictionary>\n</zarbin-report>\n";
        // The template is stored as a report of kind 6. The returned key is what update() passes
        // on.
        return insertRow(*db, "reports",
                         {{"NameREP", "test"}, {"TipREP", 6}, {"SortREP", 9}, {"Rep", xml.toUtf8()}});
    }

    // The callback turns a report key into the names it declares. Tests pass 0 to clear the
    // template and an unknown key to get TemplateMissing.
    TemplateUpdate update(qint64 kodRep) {
        return updateFromContractTemplate(*db, prompts, kodSmeta, kodRep, [this](qint64 key) {
            return printing::contractTemplateNames(*db, key);
        });
    }

    // Only indicators with VidPOK=2 are contract characteristics, and the lookup is by exact name.
    qint64 indicator(const QString& name) {
        return db->scalar("select KodPOK from pokaz where NamePOK=? and VidPOK=2", {name}).toLongLong();
    }

    // name -> (value, user) of the estimate's characteristics, in list order.
    std::vector<ContractCharacteristicRow> list() { return loadContractCharacteristics(*db, kodSmeta); }
    // A trailing "*" marks rows with userPOK set, so one expected list checks both the order and
    // which rows the user added.
    QStringList names() {
        QStringList out;
        for (const ContractCharacteristicRow& c : list())
            out << c.namePOK + (c.userPOK ? "*" : "");
        return out;
    }
    QString value(const QString& name) {
        for (const ContractCharacteristicRow& c : list())
            if (c.namePOK == name) return c.valuePOK;
        return "<none>";
    }
};

} // namespace

TEST(ContractCharacteristics, TemplateNamesBecomeAutoFilledCharacteristicsFilledByCalculation) {
    ContractFixture f;
    // One line of price 1234.5 and quantity 1 makes the pay that СуммаДоговора later shows as
    // "1234.50".
    f.line(f.item(1234.5), 1);
    f.update(f.contractTemplate({t("НомерДоговора"), t("СуммаДоговора")}));
    ASSERT_EQ(f.names(), QStringList({t("НомерДоговора"), t("СуммаДоговора")}));
    for (const ContractCharacteristicRow& c : f.list()) {
        EXPECT_TRUE(c.autoFill);
        EXPECT_EQ(c.kodSmeta, 0); // provisional until the estimate is saved
    }

    // With no contract number among the settings, the number characteristic gets a placeholder of
    // seven underscores.
    f.calc();
    EXPECT_EQ(f.value(t("НомерДоговора")), "_______");
    EXPECT_EQ(f.value(t("СуммаДоговора")), "1234.50");

    // Once DogPodrNomer is set, the next calculation replaces the placeholder with that value.
    f.calc({{"DogPodrNomer", "17/2"}});
    EXPECT_EQ(f.value(t("НомерДоговора")), "17/2");
}

TEST(ContractCharacteristics, ClearingTheTemplateKeepsTheUsersCharacteristics) {
    ContractFixture f;
    // Passing true marks the row as the user's, and setting KodSMETA makes it stored rather than
    // provisional.
    const qint64 own = AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("ПредметДоговора")), true);
    f.db->exec("update smetpok set KodSMETA=? where KodSPOK=?", {f.kodSmeta, own}); // a stored one
    f.update(f.contractTemplate({t("НомерДоговора"), t("ДатаДоговора")}));
    // A stored template characteristic as well as provisional ones.
    f.db->exec("update smetpok set KodSMETA=? where KodPOK=?", {f.kodSmeta, f.indicator(t("ДатаДоговора"))});
    // Three rows: the user's own, plus the template's two, one of which is now stored.
    ASSERT_EQ(f.names().size(), 3);

    // Key 0 clears the template. Its rows go whether stored or provisional, and only the user's
    // row stays.
    EXPECT_EQ(f.update(0), TemplateUpdate::Cleared);
    EXPECT_EQ(f.names(), QStringList({t("ПредметДоговора*")}));
}

TEST(ContractCharacteristics, TemplateReusesIndicatorsWhateverTheLetterCaseAndKeepsOneRowEach) {
    ContractFixture f;
    const qint64 indicators = SQLCount(*f.db, "pokaz", "VidPOK=2");
    const qint64 number = f.indicator(t("НомерДоговора"));
    // The user picks the indicator first. The template then names it in lower case, so the
    // existing indicator must be reused.
    AddSmetPok(*f.db, f.kodSmeta, number, true); // picked first, then named by the template
    // "городдоговора" repeats "ГородДоговора" in another case, so exactly one new indicator
    // appears, as the count check below requires.
    const qint64 kodRep = f.contractTemplate({t("номердоговора"), t("ГородДоговора"), t("городдоговора")});

    EXPECT_EQ(f.update(kodRep), TemplateUpdate::Loaded);
    EXPECT_EQ(f.names(), QStringList({t("НомерДоговора"), t("ГородДоговора")})); // the template's now
    EXPECT_EQ(SQLCount(*f.db, "pokaz", "VidPOK=2"), indicators + 1);

    // A second update with the same template adds no rows and no indicators.
    f.update(kodRep); // again: nothing more
    EXPECT_EQ(f.names().size(), 2);
    EXPECT_EQ(SQLCount(*f.db, "pokaz", "VidPOK=2"), indicators + 1);
}

TEST(ContractCharacteristics, MissingTemplateIsReportedAndChangesNothing) {
    ContractFixture f;
    AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("РуководительФИО")), false);
    // No report has key 4711. The update asks one question and leaves the existing row in place.
    EXPECT_EQ(f.update(4711), TemplateUpdate::TemplateMissing);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, t("Отчет с кодом 4711 не найден!"));
    EXPECT_EQ(f.names().size(), 1);
}

TEST(ContractCharacteristics, TheBuiltInContractTemplateNamesOnlyAutomaticCharacteristics) {
    ContractFixture f;
    // The lowest kind-6 report key is taken as the built-in template. autoFilledText must return a
    // text for each of its 11 names, even with empty settings.
    const qint64 kodRep = f.db->scalar("select min(KodREP) from reports where TipREP=6").toLongLong();
    const auto names = printing::contractTemplateNames(*f.db, kodRep);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 11);
    for (const QString& name : *names)
        EXPECT_TRUE(autoFilledText(name, {}, 2026)) << name.toStdString();
    // A key 1000 higher is expected to have no report, so the lookup yields an empty optional.
    EXPECT_FALSE(printing::contractTemplateNames(*f.db, kodRep + 1000));
}

TEST(ContractCharacteristics, AutoFilledTexts) {
    const QString date = t("\"____\"___________ 2031");
    // The only setting in "empty" is a zero pay. Every other name falls back to its placeholder,
    // and the sum reads "0.00".
    const QVariantMap empty{{"Pay", 0.0}};
    const QVariantMap filled{{"DogPodrNomer", "12-A"},
                             {"DogPodrData", QDate(2026, 4, 1)},
                             {"OtvetctvenPoDogDoljn", t("Директор")},
                             {"OtvetctvenPoDogFIO", t("Иванов И. И.")},
                             {"OtvetctvenPoDogOsnovanie", t("Устава")},
                             {"NachVipRabot", "2026-04-10"},
                             {"OkonchVipRabot", QDate(2026, 5, 31)},
                             {"NameRabot", t("Ремонт офиса")},
                             {"Pay", 1234567.895}};
    const struct {
        const char* name;
        QString whenEmpty;
        QString whenFilled;
    } cases[] = {
        {"НомерДоговора", QString(7, '_'), "12-A"},
        {"ДатаДоговора", date, "01.04.2026"},
        {"РуководительДолжность", QString(22, '_'), t("Директор")},
        {"РуководительФИО", QString(17, '_'), t("Иванов И. И.")},
        {"РуководительВЛице", "", t("Директора Иванова И. И.")}, // the contract then leaves lines
        {"РуководительДействуетНаОсновании", QString(17, '_'), t("Устава")},
        {"НачалоВыполненияРаботПоДоговору", date, "10.04.2026"},
        {"ОкончаниеВыполненияРаботПоДоговору", date, "31.05.2026"},
        {"СуммаДоговора", "0.00", "1234567.90"}, // kopecks half to even, no grouping
        {"ПредметДоговора", QString(144, '_'), t("Ремонт офиса")},
        {"СуммаДоговораПрописью", MoneyToStr(Money(), true, false),
         MoneyToStr(Money::fromReal(1234567.90L), true, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Year 2031 is passed in, so the empty date placeholder ends in that year.
        EXPECT_EQ(autoFilledText(t(c.name), empty, 2031), c.whenEmpty);
        EXPECT_EQ(autoFilledText(t(c.name), filled, 2031), c.whenFilled);
    }
    EXPECT_FALSE(autoFilledText(t("номердоговора"), filled, 2031)); // names compare exactly
    // A sum below one rouble keeps its leading zero (a contract reading ",50 руб." is no use).
    EXPECT_EQ(autoFilledText(t("СуммаДоговора"), {{"Pay", 0.5}}, 2031), "0.50");
    // Only a prefix is compared, so the check does not rest on the full wording MoneyToStr
    // produces.
    EXPECT_EQ(autoFilledText(t("СуммаДоговораПрописью"), filled, 2031)->left(9), t("Один милл"));

    // Under ru_RU the decimal separator becomes a comma. The pay 1234567.895 rounds to kopecks as
    // 1234567,90.
    LocaleGuard russian("ru_RU");
    EXPECT_EQ(autoFilledText(t("СуммаДоговора"), filled, 2031), "1234567,90");
}

TEST(ContractCharacteristics, FillingLeavesTypedTextsAndUnknownNamesAlone) {
    ContractFixture f;
    // Text is saved for РуководительФИО, and calculation must keep it even though
    // OtvetctvenPoDogFIO is set.
    const qint64 typed = AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("РуководительФИО")), true);
    saveCharacteristicDescription(*f.db, typed, t("Петров П. П."), false);
    const qint64 unknown =
        AddSmetPok(*f.db, f.kodSmeta, insertRow(*f.db, "pokaz", {{"NamePOK", "X"}, {"VidPOK", 2}}), true);
    saveCharacteristicDescription(*f.db, unknown, "x", true);
    f.calc({{"OtvetctvenPoDogFIO", t("Сидоров")}});
    EXPECT_EQ(f.value(t("РуководительФИО")), t("Петров П. П."));
    EXPECT_EQ(f.value("X"), "x");
}

TEST(ContractCharacteristics, AddMoveDeleteAndThePickersList) {
    ContractFixture f;
    // Row a is stored. Rows b and c below are provisional and sort after it.
    const qint64 a = AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("НомерДоговора")), true);
    f.db->exec("update smetpok set KodSMETA=? where KodSPOK=?", {f.kodSmeta, a});
    // Rows added in this session get places after the stored one and after each other.
    const qint64 b = AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("ДатаДоговора")), true);
    const qint64 c = AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("СуммаДоговора")), true);
    // Adding an indicator that is already present returns the existing row's key, not a new row.
    EXPECT_EQ(AddSmetPok(*f.db, f.kodSmeta, f.indicator(t("ДатаДоговора")), true), b);
    ASSERT_EQ(f.names(), QStringList({t("НомерДоговора*"), t("ДатаДоговора*"), t("СуммаДоговора*")}));

    // The picker's query offers only indicators the estimate lacks, so ДатаДоговора must not
    // appear.
    const auto offered = readRows(*f.db, contractIndicatorsNotInEstimate(f.kodSmeta).text,
                                  contractIndicatorsNotInEstimate(f.kodSmeta).params);
    EXPECT_EQ(offered.size(), 7u);
    for (const QVariantMap& row : offered)
        EXPECT_NE(row.value("KodPOK").toLongLong(), f.indicator(t("ДатаДоговора")));

    // c moves above b. a is already first, and b is then last, so both of the next moves return
    // false.
    EXPECT_TRUE(moveContractCharacteristic(*f.db, f.kodSmeta, c, MoveDirection::Up));
    EXPECT_FALSE(moveContractCharacteristic(*f.db, f.kodSmeta, a, MoveDirection::Up));
    EXPECT_FALSE(moveContractCharacteristic(*f.db, f.kodSmeta, b, MoveDirection::Down));
    EXPECT_EQ(f.names(), QStringList({t("НомерДоговора*"), t("СуммаДоговора*"), t("ДатаДоговора*")}));

    // With no answer scripted, the question counts as declined and c stays.
    EXPECT_FALSE(deleteContractCharacteristic(*f.db, f.prompts, c)); // the question answered No
    f.prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(deleteContractCharacteristic(*f.db, f.prompts, c));
    EXPECT_EQ(f.prompts.asked().back().text, t("Удалить характеристику \"СуммаДоговора\" из сметы?"));
    EXPECT_EQ(f.names().size(), 2);
}

} // namespace zarbin::test

/*
 * Tests reading supplier price lists and importing them into the rab catalogue. CSV bytes go
 * through readCsv, which settles encoding, delimiter and quoting and returns SourceRow values
 * numbered by source line. XLSX files written here with libxlsxwriter go through readPriceList.
 * Prices are parsed by the file's decimal convention, and columns are found from heading words or
 * given as a map. importPriceList then matches rows to items of one kind by code or name, adds or
 * updates them, and reports each skipped row with its reason.
 */
#include "CatalogueFixture.h"
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/catalogues/CsvPriceReader.h"
#include "core/catalogues/PriceImport.h"
#include "core/catalogues/PriceListReader.h"
#include "core/catalogues/PriceNumbers.h"
#include "core/db/Constants.h"
#include "support/CaseTrace.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>
#include <limits>
#include <xlsxwriter.h>

using namespace zarbin;

namespace {

// Gives the Windows-1251 bytes of a UTF-8 literal, so the reader gets a file in that encoding.
QByteArray cp1251(const char* utf8) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(u(utf8));
}

// Uses a budget named test.csv with default limits and default reader options, so each call reads
// only the given bytes.
std::vector<SourceRow> csvRows(const QByteArray& bytes) {
    ReadBudget budget("test.csv", {});
    return readCsv(bytes, {}, budget);
}

// Renders rows as line:cells joined by '|', rows joined by ' / ', with ' !' after any row carrying
// a problem. This lets a case compare a whole file in one string.
QString describe(const std::vector<SourceRow>& rows) {
    QStringList out;
    for (const SourceRow& row : rows)
        out << QString::number(row.line) + ":" + row.texts().join('|') + (row.problem.isEmpty() ? "" : " !");
    return out.join(" / ");
}

// ---- Reading CSV: encodings, delimiters, quoting -------------------------------------------

struct CsvCase {
    const char* what;
    QByteArray bytes;
    const char* expected; // "line:cell|cell / …"
};

TEST(PriceListCsv, ReadsEncodingsDelimitersAndQuotes) {
    const CsvCase cases[] = {
        {"UTF-8 with BOM, semicolons", "\xEF\xBB\xBF" + u("Код;Цена\nА1;5\n").toUtf8(),
         "1:Код|Цена / 2:А1|5"},
        {"UTF-8 without BOM, commas", u("Код,Цена\nА1,\"1 234,50\"\n").toUtf8(),
         "1:Код|Цена / 2:А1|1 234,50"},
        {"Windows-1251, tabs", cp1251("Наименование\tЦена\r\nЁлка\t7\r\n"), "1:Наименование|Цена / 2:Ёлка|7"},
        {"semicolons win over commas in prices", u("a;1,5\nb;2,5\nc;3\n").toUtf8(),
         "1:a|1,5 / 2:b|2,5 / 3:c|3"},
        {"quoted delimiter, doubled quote", u("\"ООО \"\"Рога\"\"; и К\";2\n").toUtf8(),
         "1:ООО \"Рога\"; и К|2"},
        {"a line break inside quotes keeps line numbers", u("\"две\nстроки\";1\nx;2").toUtf8(),
         "1:две\nстроки|1 / 3:x|2"},
        {"blank lines are rows of their own", u("a;1\n\nb;2\n").toUtf8(), "1:a|1 / 2: / 3:b|2"},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_EQ(describe(csvRows(c.bytes)), u(c.expected)) << c.what;
    }
}

// ---- Prices as suppliers write them ---------------------------------------------------------

TEST(PriceListNumbers, ReadsRussianFormsAndRefusesTheRest) {
    // The smallest qint64 marks an expected refusal, since no accepted case yields that value.
    constexpr qint64 notANumber = std::numeric_limits<qint64>::min();
    // Money holds 10,000 units per whole, so 1 234,50 is 12345000. A space, no-break space or
    // narrow no-break space may group thousands, and a trailing currency mark is dropped. When
    // both separators appear, the last one is the decimal mark. A negative is still a number here.
    const struct {
        const char* text;
        qint64 units; // notANumber: refused
    } cases[] = {
        {"1 234,50", 12345000},
        {"1234.5", 12345000},
        {"1 234,50 р.", 12345000},
        {"1\u00A0234,50", 12345000},
        {"1\u202F234,5 руб.", 12345000},
        {"1.234,50", 12345000},
        {"1,234.50", 12345000},
        {"99 ₽", 990000},
        {"0,3333", 3333},
        {"-5", -50000},
        {"abc", notANumber},
        {"", notANumber},
        {"1,2,3", notANumber},
        {"12 шт", notANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const auto value = parsePriceText(u(c.text));
        EXPECT_EQ(value ? value->units() : notANumber, c.units) << c.text;
    }
}

// ---- Header rows and column maps --------------------------------------------------------------

TEST(PriceListHeader, FindsTheHeaderBelowTitleLinesAndMapsItsColumns) {
    // The title and a blank line precede the header, so detectHeaderRow returns index 2 in the row
    // vector. Column indices are zero-based, and the leading numbering column stays unmapped.
    const auto rows = csvRows(u("Прайс ООО «Кирпич» на 01.12\n\n№ п/п;Артикул;Наименование товара;Ед. изм.;"
                                "Цена базисная;Цена, руб.;Тип работ\n1;К-1;Кирпич;шт;10;12;Материалы\n")
                                  .toUtf8());
    ASSERT_EQ(detectHeaderRow(rows), 2);
    const auto columns = columnsFromHeader(rows[2].texts());
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->code, 1);
    EXPECT_EQ(columns->name, 2);
    EXPECT_EQ(columns->unit, 3);
    EXPECT_EQ(columns->basePrice, 4);
    EXPECT_EQ(columns->price, 5);
    EXPECT_EQ(columns->type, 6);

    // Rows with no heading words give -1.
    EXPECT_EQ(detectHeaderRow(csvRows("a;1\nb;2\n")), -1);
    // A map takes one-based column numbers and stores zero-based indices, so code=1 becomes 0 and
    // bprice=5 becomes 4. An unnamed role stays -1.
    const auto map = parseColumnMap("code=1, name=2,price=4,bprice=5");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->code, 0);
    EXPECT_EQ(map->price, 3);
    EXPECT_EQ(map->basePrice, 4);
    EXPECT_EQ(map->unit, -1);
    // Column 0, a non-number, an unknown role and a missing '=' are each refused.
    for (const char* bad : {"name=0", "name=x", "colour=2", "name"})
        EXPECT_FALSE(parseColumnMap(bad)) << bad;
}

// ---- Importing into the catalogue ---------------------------------------------------------------

class PriceImportTest : public ::testing::Test, protected test::CatalogueFixture {
protected:
    void SetUp() override {
        target = kind("Отделка");
        other = kind("Кровля");
    }
    // A kodVR of 0 is replaced by the target kind. The CSV text goes through UTF-8 bytes, as a
    // real file would.
    PriceImportReport run(const char* csv, PriceImportOptions options = {}) {
        options.kodVR = options.kodVR ? options.kodVR : target;
        return importPriceList(*db, csvRows(u(csv).toUtf8()), options);
    }
    // Returns an empty map both when no item and when several items carry the name.
    QVariantMap itemNamed(const char* name) {
        const auto rows = readRows(*db, "select * from rab where NameRAB=?", {u(name)});
        return rows.size() == 1 ? rows.front() : QVariantMap();
    }
    // A snapshot of every item's imported columns plus the unit and type table sizes; equal
    // snapshots show a run wrote nothing.
    QString catalogueState() {
        QStringList out;
        for (const auto& row :
             readRows(*db, "select KodRAB, KodVR, Nomer, NameRAB, KodEI, Pay, BPay, TipRAB, "
                           "ShowInPrice, KodNDS, Arh from rab order by KodRAB")) {
            QStringList cells;
            for (const QVariant& value : row)
                cells << value.toString();
            out << cells.join('|');
        }
        out << QString::number(count("select count(*) from edizm"))
            << QString::number(count("select count(*) from trab"));
        return out.join('\n');
    }
    // One "line: reason" per skipped row, in report order.
    static QString skippedText(const PriceImportReport& report) {
        QStringList out;
        for (const auto& s : report.skipped)
            out << QString::number(s.line) + ": " + s.text;
        return out.join("; ");
    }
    qint64 target = 0, other = 0;
};

// The second row's unit and type are absent from the references, and its base price is empty.
const char* const priceList = "Код;Наименование;Ед. изм.;Цена;Себестоимость;Тип\n"
                              "Ш-1;Штукатурка стен;м2;1 234,50 р.;900;Работы\n"
                              "Ш-2;Шпатлевка;мешок;450;;Сыпучие\n";

TEST_F(PriceImportTest, NewItemsTakeUnitsTypesPriceFlagAndTheDefaultVatRate) {
    const auto report = run(priceList);
    // The summary counts added, updated and skipped rows; headerLine is the one-based source line
    // of the header.
    EXPECT_EQ(priceImportSummary(report), u("Добавлено 2, обновлено 0, пропущено 0"));
    EXPECT_EQ(report.headerLine, 1);
    const QVariantMap plaster = itemNamed("Штукатурка стен");
    ASSERT_FALSE(plaster.isEmpty());
    EXPECT_EQ(plaster["KodVR"].toLongLong(), target);
    EXPECT_EQ(plaster["Nomer"].toString(), u("Ш-1"));
    EXPECT_DOUBLE_EQ(plaster["Pay"].toDouble(), 1234.5);
    // The cost column fills BPay, and the price column fills Pay.
    EXPECT_DOUBLE_EQ(plaster["BPay"].toDouble(), 900);
    EXPECT_EQ(plaster["ShowInPrice"].toInt(), 1);
    // "м2" is the starter unit "м²"; the VAT rate is the one equal to the constant (22 %).
    EXPECT_EQ(plaster["KodEI"].toLongLong(), count("select KodEI from edizm where NameEI=?", {u("м²")}));
    // Here count() reads back a single key value for comparison.
    EXPECT_EQ(plaster["KodNDS"].toLongLong(), count("select KodNDS from nds where ValueNDS=22"));
    EXPECT_EQ(plaster["TipRAB"].toLongLong(), count("select KodTR from trab where NameTR=?", {u("Работы")}));
    // A unit and a type missing from the references are created once, by name.
    const QVariantMap putty = itemNamed("Шпатлевка");
    EXPECT_EQ(putty["KodEI"].toLongLong(), count("select KodEI from edizm where NameEI=?", {u("мешок")}));
    EXPECT_EQ(putty["TipRAB"].toLongLong(), count("select KodTR from trab where NameTR=?", {u("Сыпучие")}));
    EXPECT_GT(putty["TipRAB"].toLongLong(), 0);
    // Only the names created during this import are listed.
    EXPECT_EQ(report.newUnits, QStringList{u("мешок")});
    EXPECT_EQ(report.newTypes, QStringList{u("Сыпучие")});

    // A rate chosen by the user wins; without the constant's rate among the rates, none.
    PriceImportOptions chosen;
    chosen.kodNDS = 1;
    // A kodNDS set in the options replaces the rate found from the constant.
    run("Наименование;Цена\nКраска;10\n", chosen);
    EXPECT_EQ(itemNamed("Краска")["KodNDS"].toLongLong(), 1);
    SetConst(*db, ConstName::VatRate, "13", 0);
    run("Наименование;Цена\nЛак;10\n");
    EXPECT_EQ(itemNamed("Лак")["KodNDS"].toLongLong(), 0);
}

TEST_F(PriceImportTest, MatchesByCodeThenByNameWithinTheKindLeavingArchivedItemsAlone) {
    const qint64 byCode = item(target, 100, {{"Nomer", "Ш-1"}, {"NameRAB", u("Штукатурка (старое имя)")}});
    const qint64 byName = item(target, 200, {{"NameRAB", u("ШПАТЛЕВКА")}, {"BPay", 5.0}});
    const qint64 archived = item(target, 300, {{"NameRAB", u("Грунт")}, {"Arh", true}});
    const qint64 elsewhere = item(other, 400, {{"Nomer", "Г-1"}, {"NameRAB", u("Грунт")}});
    // Ш-1 matches by code, and "шпатлевка" matches "ШПАТЛЕВКА" by name regardless of case. The
    // archived Грунт is no match, and the Г-1 item lies in another kind, so Грунт is added.
    const auto report = run("Код;Наименование;Цена;Себестоимость\n"
                            "Ш-1;Штукатурка стен;150;\n"
                            "Ш-2;шпатлевка;250;7\n"
                            "Г-1;Грунт;350;\n");
    EXPECT_EQ(priceImportSummary(report), u("Добавлено 1, обновлено 2, пропущено 0"));
    // Prices only: the names stay, an empty base price keeps the old one.
    EXPECT_DOUBLE_EQ(pay(byCode), 150);
    EXPECT_EQ(column("rab", byCode, "NameRAB").toString(), u("Штукатурка (старое имя)"));
    EXPECT_DOUBLE_EQ(pay(byName), 250);
    // A non-empty base price replaces the old one, 5 becoming 7.
    EXPECT_DOUBLE_EQ(column("rab", byName, "BPay").toDouble(), 7);
    // A match by name does not copy the row's code into the item.
    EXPECT_EQ(column("rab", byName, "Nomer").toString(), QString());
    EXPECT_DOUBLE_EQ(pay(archived), 300);
    EXPECT_DOUBLE_EQ(pay(elsewhere), 400);
    // The added item is the only unarchived one of that name in the target kind.
    EXPECT_EQ(count("select count(*) from rab where NameRAB=? and KodVR=? and Arh=0", {u("Грунт"), target}),
              1);

    // Matching by name ignores codes: "Ш-1" with a new name is a new item.
    PriceImportOptions byNameOnly;
    byNameOnly.match = PriceImportOptions::Match::Name;
    EXPECT_EQ(priceImportSummary(run("Код;Наименование;Цена\nШ-1;Штукатурка фасада;160\n", byNameOnly)),
              u("Добавлено 1, обновлено 0, пропущено 0"));
    // The item matched by code in the earlier run keeps its price.
    EXPECT_DOUBLE_EQ(pay(byCode), 150);
}

TEST_F(PriceImportTest, WhatAMatchDoesFollowsTheChoice) {
    const qint64 key = item(target, 100, {{"Nomer", "Ш-1"}, {"NameRAB", u("Старое")}, {"KodEI", 1}});
    PriceImportOptions all;
    // UpdateAll rewrites the name and unit as well as the price; the unit comes from the row's
    // "м".
    all.onMatch = PriceImportOptions::OnMatch::UpdateAll;
    run("Код;Наименование;Ед;Цена\nШ-1;Новое имя;м;120\n", all);
    EXPECT_EQ(column("rab", key, "NameRAB").toString(), u("Новое имя"));
    EXPECT_EQ(column("rab", key, "KodEI").toLongLong(), count("select KodEI from edizm where NameEI='м'"));
    EXPECT_DOUBLE_EQ(pay(key), 120);

    PriceImportOptions none;
    // Skip leaves a matched item untouched and reports the row together with the matched key.
    none.onMatch = PriceImportOptions::OnMatch::Skip;
    const auto report = run("Код;Наименование;Цена\nШ-1;Новое имя;999\n", none);
    EXPECT_EQ(skippedText(report), u("2: уже есть в каталоге (код %1), обновление отключено").arg(key));
    EXPECT_DOUBLE_EQ(pay(key), 120);
}

TEST_F(PriceImportTest, BadRowsAreSkippedWithTheirReasonsAndLongNamesCut) {
    // 205 characters, five more than the 200 a name keeps.
    const QString longName = QString(205, QChar(0x0416));
    const auto report = run(QString("Каталог работ\n"
                                    "Наименование;Цена;Себестоимость\n"
                                    ";10;\n"
                                    "Раздел 1. Стены;;\n"
                                    "Краска;дорого;\n"
                                    "Лак;-5;\n"
                                    "Олифа;5;много\n"
                                    "\n"
                                    "%1;5;\n"
                                    "Клей;7;\n")
                                .arg(longName)
                                .toUtf8()
                                .constData());
    EXPECT_EQ(priceImportSummary(report), u("Добавлено 2, обновлено 0, пропущено 5"));
    EXPECT_EQ(skippedText(report),
              u("3: нет наименования; 4: нет цены; 5: цена \"дорого\" не является числом; "
                "6: цена \"-5\" меньше нуля; 7: базисная цена \"много\" не является числом"));
    // Cutting the long name is reported as a note on its line, not as a skip.
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0].line, 9);
    EXPECT_EQ(itemNamed(longName.left(200).toUtf8().constData())["NameRAB"].toString().size(), 200);
    // Report lines are the summary, then the column lines, then one line per skipped row.
    EXPECT_EQ(priceImportReportLines(report).mid(1 + report.columns.size(), 2),
              (QStringList{u("Строка 3: нет наименования"), u("Строка 4: нет цены")}));
}

TEST_F(PriceImportTest, DryRunReportsTheSameAndWritesNothing) {
    // This existing item makes the Ш-1 row an update.
    item(target, 100, {{"Nomer", "Ш-1"}});
    const QString before = catalogueState();
    PriceImportOptions dry;
    dry.dryRun = true;
    // Ш-1 updates and the first Ш-2 adds. The repeated Ш-2 names the item just added, and the
    // price x is refused.
    const char* const list = "Код;Наименование;Ед. изм.;Цена;Себестоимость;Тип\n"
                             "Ш-1;Штукатурка стен;м2;1 234,50 р.;900;Работы\n"
                             "Ш-2;Шпатлевка;мешок;450;;Сыпучие\n"
                             "Ш-2;Шпатлевка;мешок;460;;Сыпучие\n"
                             "Ш-3;Краска;мешок;x;;\n";
    // The dry run must remember the item it would add, so the repeat is skipped just as in the
    // real run.
    const auto dryReport = run(list, dry);
    EXPECT_EQ(catalogueState(), before);
    const auto realReport = run(list);
    // The real run then changes the catalogue, so the snapshot does detect writes.
    EXPECT_NE(catalogueState(), before);
    // The repeated row is skipped as naming the item the row above it added, in both runs.
    EXPECT_EQ(priceImportSummary(dryReport), u("Добавлено 1, обновлено 1, пропущено 2"));
    EXPECT_EQ(priceImportSummary(realReport), priceImportSummary(dryReport));
    EXPECT_EQ(skippedText(realReport), skippedText(dryReport));
    EXPECT_EQ(dryReport.newUnits, realReport.newUnits);
    EXPECT_EQ(dryReport.newTypes, realReport.newTypes);
}

TEST_F(PriceImportTest, RefusesAnUnknownKindAndAListWithoutColumnsChangingNothing) {
    PriceImportOptions unknown;
    unknown.kodVR = 999;
    // Kind 999 does not exist, so the import throws.
    EXPECT_THROW(run(priceList, unknown), Error);
    EXPECT_THROW(run("a;1\nb;2\n"), Error); // no header, no map
    PriceImportOptions noPrice;
    // A map without a price column is refused.
    noPrice.columns = parseColumnMap("name=1");
    EXPECT_THROW(run("a;1\n", noPrice), Error);
    // None of the refused imports left an item behind.
    EXPECT_EQ(count("select count(*) from rab"), 0);

    // The same headerless list with its columns given imports.
    PriceImportOptions mapped;
    mapped.columns = parseColumnMap("name=1,price=2");
    EXPECT_EQ(priceImportSummary(run("a;1\nb;2\n", mapped)), u("Добавлено 2, обновлено 0, пропущено 0"));
}

// ---- XLSX workbooks -------------------------------------------------------------------------------

class PriceImportXlsxTest : public PriceImportTest {
protected:
    // A workbook with a cover sheet and the price sheet "Прайс": strings (shared), numbers, a
    // skipped column and a blank row.
    QString makeWorkbook() {
        // The workbook is written into the fixture database's directory.
        const QString path = db.dir.file("price.xlsx");
        // libxlsxwriter writes the file on workbook_close, taking sheet names and cell text as
        // UTF-8.
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* cover = workbook_add_worksheet(book, "Обложка");
        worksheet_write_string(cover, 0, 0, "Прайс-лист", nullptr);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Прайс");
        // Zero-based row 0 holds a title and row 2 the header; rows 1 and 4 stay empty.
        worksheet_write_string(sheet, 0, 0, "ООО «Кирпич»", nullptr);
        const char* heads[] = {"Код", "Наименование", "Ед. изм.", "Цена"};
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(sheet, 2, lxw_col_t(c), heads[c], nullptr);
        worksheet_write_string(sheet, 3, 0, "К-1", nullptr);
        worksheet_write_string(sheet, 3, 1, "Кирпич красный", nullptr);
        worksheet_write_string(sheet, 3, 2, "шт", nullptr);
        worksheet_write_number(sheet, 3, 3, 12.5, nullptr);
        // A numeric code and a text price show that each cell type reaches the import as text.
        worksheet_write_number(sheet, 5, 0, 1002, nullptr);
        worksheet_write_string(sheet, 5, 1, "Цемент", nullptr);
        worksheet_write_string(sheet, 5, 3, "1 234,50 р.", nullptr);
        // This row has no price and is skipped on import.
        worksheet_write_string(sheet, 6, 1, "Песок", nullptr);
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
};

TEST_F(PriceImportXlsxTest, ReadsTheChosenSheetAndImportsIt) {
    const QString path = makeWorkbook();
    // Sheets are listed in workbook order.
    EXPECT_EQ(priceListSheets(path), (QStringList{u("Обложка"), u("Прайс")}));
    // A sheet is chosen by name, matched here regardless of case, or by one-based number. Empty
    // rows are left out, so lines jump from 1 to 3 and from 4 to 6. Number cells read as 12.5 and
    // 1002.
    const auto rows = readPriceList(path, {u("прайс"), {}, {}});
    EXPECT_EQ(describe(rows),
              u("1:ООО «Кирпич» / 3:Код|Наименование|Ед. изм.|Цена / 4:К-1|Кирпич красный|шт|12.5 / "
                "6:1002|Цемент||1 234,50 р. / 7:|Песок"));
    EXPECT_EQ(describe(readPriceList(path, {"2", {}, {}})), describe(rows));
    // Without a choice, the first sheet is read.
    EXPECT_EQ(describe(readPriceList(path)), u("1:Прайс-лист"));
    // A number past the last sheet, or an unknown name, throws Error.
    EXPECT_THROW(readPriceList(path, {"3", {}, {}}), Error);
    EXPECT_THROW(readPriceList(path, {u("Нет такого"), {}, {}}), Error);

    PriceImportOptions options;
    options.kodVR = target;
    const auto report = importPriceList(*db, rows, options);
    EXPECT_EQ(priceImportSummary(report), u("Добавлено 2, обновлено 0, пропущено 1"));
    EXPECT_EQ(skippedText(report), u("7: нет цены"));
    EXPECT_DOUBLE_EQ(itemNamed("Кирпич красный")["Pay"].toDouble(), 12.5);
    // The numeric code cell is stored as the text 1002.
    EXPECT_EQ(itemNamed("Цемент")["Nomer"].toString(), "1002");
    EXPECT_DOUBLE_EQ(itemNamed("Цемент")["Pay"].toDouble(), 1234.5);
}

TEST_F(PriceImportXlsxTest, RefusesAFileThatIsNotAWorkbook) {
    const QString path = db.dir.file("fake.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds CSV text under an .xlsx name.
    file.write("Код;Цена\n");
    file.close();
    try {
        readPriceList(path);
        FAIL() << "read a text file as a workbook";
    } catch (const Error& e) {
        // The error must say that the file is not an Excel workbook.
        EXPECT_TRUE(e.text().contains(u("не является книгой Excel"))) << e.text().toStdString();
    }
    // A missing file throws as well.
    EXPECT_THROW(readPriceList(db.dir.file("missing.csv")), Error);
}

} // namespace

// ---- What the file says, taken as it says it ---------------------------------------------------

namespace {

struct EncodingCase {
    const char* what;
    QByteArray bytes;
    const char* expected; // describe(): a row whose line is in no encoding ends with " !"
};

// Builds little-endian UTF-16 bytes, low byte then high byte for each code unit, with the FF FE
// mark first when asked.
QByteArray utf16le(const char* utf8, bool mark) {
    const QString text = u(utf8);
    QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

TEST(PriceListCsv, DecidesTheEncodingForTheWholeFileAndMarksTheLinesInNone) {
    // The whole file is read in one encoding. A UTF-8 file with one invalid byte stays UTF-8: that
    // byte becomes the replacement character and only its line is marked. A byte Windows-1251
    // leaves undefined is kept as a character and its line marked. UTF-16 is recognised with or
    // without the mark.
    const EncodingCase cases[] = {
        {"one bad byte leaves the UTF-8 lines UTF-8",
         u("Наименование;Цена\nСмесь;10\n").toUtf8() + "Kle\xFF;5\n",
         "1:Наименование|Цена / 2:Смесь|10 / 3:Kle\uFFFD|5 !"},
        {"Windows-1251 as a whole", cp1251("Наименование;Цена\nСмесь;10\n"),
         "1:Наименование|Цена / 2:Смесь|10"},
        {"a byte Windows-1251 does not define", cp1251("Наименование;Цена\nСмесь;10\n") + "x\x98;1\n",
         "1:Наименование|Цена / 2:Смесь|10 / 3:x\u0098|1 !"},
        {"UTF-16 with its mark (a spreadsheet's Unicode text)",
         utf16le("Наименование\tЦена\r\nСмесь\t10\r\n", true), "1:Наименование|Цена / 2:Смесь|10"},
        {"UTF-16 without a mark", utf16le("Наименование\tЦена\nСмесь\t10\n", false),
         "1:Наименование|Цена / 2:Смесь|10"},
    };
    for (const EncodingCase& c : cases)
        EXPECT_EQ(describe(csvRows(c.bytes)), u(c.expected)) << c.what;
}

TEST(PriceListCsv, AQuoteLeftOpenSpoilsOnlyItsOwnLine) {
    EXPECT_EQ(describe(csvRows(u("Наименование;Цена\n\"Краска;10\nЛак;5\nОлифа;7\n").toUtf8())),
              u("1:Наименование|Цена / 2:\"Краска;10 ! / 3:Лак|5 / 4:Олифа|7"));
    // A quoted field over several lines is not an open quote.
    EXPECT_EQ(describe(csvRows(u("a;\"две\nстроки\"\nb;1\n").toUtf8())), u("1:a|две\nстроки / 3:b|1"));
}

TEST(PriceListCsv, TheDelimiterIsTheOneUnderWhichTheHeaderAndRowsReadAsATable) {
    const struct {
        const char* what;
        const char* text;
        QChar delimiter;
    } cases[] = {
        {"a title with commas above a ';' table with decimal commas",
         "Прайс-лист ООО «Ромашка», г. Тверь, от 01.12.2024\nКод;Наименование;Ед.;Цена\n1;Кирпич;шт;12,50\n"
         "2;Цемент, М500;мешок;450,00\n",
         ';'},
        {"commas", "Наименование,Ед.,Цена\nКирпич,шт,12.5\nЦемент,мешок,450\n", ','},
        {"tabs with commas in the names", "Наименование\tЦена\nКраска, белая\t10\nЛак, бесцветный\t12\n",
         '\t'},
        {"no header: the delimiter that splits lines alike", "a;1,5\nb;2,5\nc;3\n", ';'},
    };
    // In the first case the title would split on commas, but only the semicolon splits the header
    // and rows into the same four cells.
    for (const auto& c : cases)
        EXPECT_EQ(detectDelimiter(u(c.text)), c.delimiter) << c.what;
}

TEST(PriceListNumbers, TheFileDecidesWhatAnAmbiguousSeparatorMeans) {
    // A column's own prices decide the mark. "1,234.50" can only mean a decimal point and "12,5" a
    // decimal comma, while two points in "1.234.567" mean grouping. "1,500" alone, or prices
    // pointing both ways, leave it Unknown.
    const struct {
        const char* what;
        QStringList column;
        DecimalMark mark;
    } files[] = {
        {"a point with thousands", {"1,234.50", "1,500", "12"}, DecimalMark::Point},
        {"a decimal comma", {"12,5", "1,500"}, DecimalMark::Comma},
        {"grouping points", {"1.234.567", "1.500"}, DecimalMark::Comma},
        {"nothing shows it", {"1,500", "2 000", "7"}, DecimalMark::Unknown},
        {"the prices disagree", {"12,5", "1,234.50", "1,500"}, DecimalMark::Unknown},
    };
    for (const auto& f : files)
        EXPECT_EQ(decideDecimalMark(f.column), f.mark) << f.what;

    // Under Point, "1,500" is 1500 (15000000 units); under Comma it is 1.5 (15000 units). With no
    // mark given, it stays Ambiguous.
    EXPECT_EQ(parsePrice("1,500", DecimalMark::Point).value, Money::fromUnits(15000000));
    EXPECT_EQ(parsePrice("1,500", DecimalMark::Comma).value, Money::fromUnits(15000));
    EXPECT_EQ(parsePrice("1.500", DecimalMark::Comma).value, Money::fromUnits(15000000));
    EXPECT_EQ(parsePrice("1,500").status, ParsedPrice::Ambiguous);
    // What shows its own mark is read by it whatever the file's.
    EXPECT_EQ(parsePrice("0,500", DecimalMark::Point).value, Money::fromUnits(5000));
    EXPECT_EQ(parsePrice("1234,567", DecimalMark::Point).value, Money::fromUnits(12345670));
    EXPECT_EQ(parsePrice("1,2345", DecimalMark::Point).value, Money::fromUnits(12345));
    // Two commas between two-digit groups make no number.
    EXPECT_EQ(parsePrice("12,34,56").status, ParsedPrice::NotANumber);
}

TEST_F(PriceImportTest, AnAmbiguousPriceIsReadByTheFilesConventionOrSkipped) {
    // "1,234.50" sets the file's mark to a point, so "1,500" is read as 1500.
    const auto report = run("Наименование;Цена\nКирпич;\"1,234.50\"\nЦемент;\"1,500\"\n");
    EXPECT_EQ(priceImportSummary(report), u("Добавлено 2, обновлено 0, пропущено 0"));
    EXPECT_DOUBLE_EQ(itemNamed("Цемент")["Pay"].toDouble(), 1500);
    // Here "12,5" sets a decimal comma, so "1,500" is 1.5.
    run("Наименование;Цена\nПесок;12,5\nГравий;1,500\n");
    EXPECT_DOUBLE_EQ(itemNamed("Гравий")["Pay"].toDouble(), 1.5);

    const auto guess = run("Наименование;Цена\nЩебень;1,500\nГлина;300\n");
    EXPECT_EQ(priceImportSummary(guess), u("Добавлено 1, обновлено 0, пропущено 1"));
    ASSERT_EQ(guess.skipped.size(), 1u);
    EXPECT_EQ(guess.skipped[0].line, 2);
    EXPECT_TRUE(guess.skipped[0].text.contains(u("неоднозначна"))) << guess.skipped[0].text.toStdString();
    EXPECT_TRUE(itemNamed("Щебень").isEmpty());
}

TEST_F(PriceImportTest, ARowForTwoItemsOrAnItemTwiceIsSkippedAndCountsCountItems) {
    const qint64 brick = item(target, 10, {{"Nomer", "К-1"}, {"NameRAB", u("Кирпич")}});
    const qint64 cement = item(target, 20, {{"Nomer", "К-2"}, {"NameRAB", u("Цемент")}});
    const auto report = run("Код;Наименование;Цена\n"
                            "К-1;Цемент;11\n" // the code is the brick's, the name the cement's
                            "К-2;Цемент;21\n" // the cement
                            ";цемент;22\n"    // the cement again, by name
                            "К-3;Песок;5\n"   // new
                            "К-3;Песок;6\n"); // what the row above added
    // Each item is counted once: the cement's second row and the sand's repeat are skipped, not
    // counted as updates.
    EXPECT_EQ(priceImportSummary(report), u("Добавлено 1, обновлено 1, пропущено 3"));
    EXPECT_EQ(
        skippedText(report),
        u("2: по коду \"К-1\" найдена одна позиция (код %1), по наименованию — другая (код %2): неясно, "
          "какую обновлять; 4: та же позиция, что в строке 3; 6: та же позиция, что в строке 5")
            .arg(brick)
            .arg(cement));
    // The conflicting row changes neither item.
    EXPECT_DOUBLE_EQ(pay(brick), 10);
    EXPECT_DOUBLE_EQ(pay(cement), 21);
    EXPECT_DOUBLE_EQ(itemNamed("Песок")["Pay"].toDouble(), 5);
}

TEST_F(PriceImportTest, NoControlCharacterIsStoredAndRowsInNoEncodingAreSkipped) {
    PriceImportOptions options;
    options.kodVR = target;
    const QByteArray csv = u("Наименование;Код;Цена\nКра").toUtf8() + QByteArray(1, '\0') +
                           u("ска;1;10\nЛак;\x01;5\nОлифа;3;7\n").toUtf8() + "Kle\xFF;4;5\n";
    const auto report = importPriceList(*db, csvRows(csv), options);
    EXPECT_EQ(skippedText(report),
              u("2: наименование содержит недопустимый символ (код 0); 3: код содержит "
                "недопустимый символ (код 1); 5: в строке символы не в кодировке файла"));
    EXPECT_EQ(count("select count(*) from rab"), 1);
    // No stored name contains a NUL character.
    EXPECT_EQ(count("select count(*) from rab where instr(NameRAB, char(0)) > 0"), 0);
}

TEST_F(PriceImportTest, TheReportSaysWhichColumnsWereUsedAndWhichPriceWasTaken) {
    // Of the two price columns, the one without VAT is taken (10, not 12), and the size column is
    // mapped to nothing.
    const auto report =
        run("Артикул;Номенклатура;Типоразмер;Цена с НДС;Цена без НДС\nА-1;Кирпич;250x120;12;10\n");
    EXPECT_DOUBLE_EQ(itemNamed("Кирпич")["Pay"].toDouble(), 10);
    EXPECT_EQ(
        report.columns,
        (QStringList{u("Колонки: код — колонка 1 «Артикул»; наименование — колонка 2 «Номенклатура»; цена — "
                       "колонка 5 «Цена без НДС»"),
                     u("Цена взята из: колонка 5 «Цена без НДС»; не использованы: колонка 4 «Цена с НДС»")}));
    // The report lines begin with the summary, followed by the column lines.
    EXPECT_EQ(priceImportReportLines(report).mid(0, 3),
              QStringList{priceImportSummary(report)} + report.columns);
}

TEST(PriceListHeader, RecognisesTheWordsOfAccountingExportsAndSuppliers) {
    const struct {
        const char* header;
        int code, name, price, type;
    } cases[] = {
        {"Номенклатура;Цена", -1, 0, 1, -1},
        {"Артикул;Товар;Розничная цена", 0, 1, 2, -1},
        {"Наименование;Типоразмер;Цена", -1, 0, 2, -1},
        {"Наименование;Тип работ;Цена без НДС", -1, 0, 2, 1},
        {"Наименование;Цена с НДС;Оптовая цена", -1, 0, 1, -1},
    };
    // Indices are zero-based and -1 means unmapped. The size heading begins like the type heading
    // but is not taken as a type.
    for (const auto& c : cases) {
        const auto columns = columnsFromHeader(u(c.header).split(';'));
        ASSERT_TRUE(columns) << c.header;
        EXPECT_EQ(std::make_tuple(columns->code, columns->name, columns->price, columns->type),
                  std::make_tuple(c.code, c.name, c.price, c.type))
            << c.header;
    }
}

TEST_F(PriceImportXlsxTest, ADateOrAYesNoCellIsNotAPrice) {
    const QString path = db.dir.file("typed.xlsx");
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Only this date format tells the date cell from a plain number.
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    worksheet_write_string(sheet, 0, 0, "Наименование", nullptr);
    worksheet_write_string(sheet, 0, 1, "Цена", nullptr);
    worksheet_write_string(sheet, 1, 0, "Кирпич", nullptr);
    lxw_datetime day = {2024, 2, 1, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 1, &day, date);
    worksheet_write_string(sheet, 2, 0, "Цемент", nullptr);
    // A boolean cell is refused as a price too.
    worksheet_write_boolean(sheet, 2, 1, 1, nullptr);
    worksheet_write_string(sheet, 3, 0, "Песок", nullptr);
    // A number with no date format is taken as a price.
    worksheet_write_number(sheet, 3, 1, 45323, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    PriceImportOptions options;
    options.kodVR = target;
    // The sheet was added without a name; readPriceList with no choice reads the first sheet.
    const auto report = importPriceList(*db, readPriceList(path), options);
    EXPECT_EQ(skippedText(report),
              u("2: цена \"01.02.2024\" — это дата, а не число; 3: цена \"ИСТИНА\" — это "
                "логическое значение, а не число"));
    EXPECT_DOUBLE_EQ(itemNamed("Песок")["Pay"].toDouble(), 45323);
}

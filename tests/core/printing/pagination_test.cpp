/*
 * Checks the page layout made by prepareReport. Each test builds a Template of bands on a 210 by
 * 297 page, whose margins the checks treat as 10 on every side, and fills DataSets. It then
 * prepares the report once and inspects the result: page count, primitive rectangles, resolved
 * texts and the fault list. The anonymous-namespace helpers make a numbered data set, collect a
 * page's resolved texts in item order and assert that no two primitives on a page overlap. Fixture
 * fixes the page geometry and print time, so a test only sets bands and data before calling
 * prepare.
 */
#include "core/printing/ReportEngine.h"
#include "core/printing/TemplateParts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace zarbin::printing;

namespace {

// Rows are numbered from 1, Pay is ten times N, and Grp puts each run of groupSize consecutive
// rows into one group starting at 1. For example, with groupSize 25, row 26 gives (26 - 1) / 25 +
// 1 = 2. With the default of 1000, any set of up to 1000 rows stays in group 1.
std::shared_ptr<DataSet> numbers(int rows, int groupSize = 1000) {
    auto set = std::make_shared<DataSet>("qrLines", QStringList{"N", "Name", "Pay", "Grp"});
    for (int i = 1; i <= rows; ++i)
        set->appendRow({i, QString::fromUtf8("Строка %1").arg(i), i * 10.0, (i - 1) / groupSize + 1});
    return set;
}

// Every text shown on a page, with the total pages filled in.
QStringList pageTexts(const PreparedReport& r, int page) {
    // Non-text primitives such as rectangles are skipped. Each text primitive yields one entry,
    // its lines rejoined with newlines, so tests can compare whole cell contents in the order the
    // items were laid out.
    QStringList texts;
    for (const Primitive& p : r.pages[page].items)
        if (p.kind == ObjectKind::Text) {
            QStringList lines;
            for (const TextLine& l : p.lines)
                lines << r.resolve(l.text);
            texts << lines.join('\n');
        }
    return texts;
}

// Only pairs on the same page are compared. Touching edges and slivers no thicker than 0.05 in
// either direction are allowed, so rounding at shared band borders does not count as an overlap.
void expectNoOverlaps(const PreparedReport& r) {
    for (size_t p = 0; p < r.pages.size(); ++p) {
        const auto& items = r.pages[p].items;
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                // Normalizing keeps a rectangle with negative width or height from producing a
                // wrong intersection.
                const QRectF a = items[i].rect.normalized(), b = items[j].rect.normalized();
                const QRectF overlap = a.intersected(b);
                EXPECT_FALSE(overlap.width() > 0.05 && overlap.height() > 0.05)
                    << "page " << p + 1 << ": items " << i << " and " << j << " overlap";
            }
    }
}

// The print time is fixed, so any date a template prints is the same on every run. prepare may be
// called once bands and data are set.
struct Fixture {
    Template t;
    DataSets data;
    Fixture() { t.page = {210, 297, false, 10, 10, 10, 10}; }
    PreparedReport prepare() {
        return prepareReport(t, data, nullptr, QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    }
};

} // namespace

// A title, a header reprinted on each page, 150 data rows and a page footer with page numbering.
// With 6-unit rows, the body cannot fit on one page, so at least three pages must result.
TEST(Pagination, ReprintsHeadersReservesTheFooterAndNumbersThePages) {
    Fixture f;
    f.data.add(numbers(150));
    Band header = band(BandType::MasterHeader, 8, {textObject("Head", 0, 0, 190, 8, "Заголовок таблицы")});
    header.reprintOnNewPage = true;
    Band data = band(
        BandType::MasterData, 6,
        {textObject("No", 0, 0, 20, 6, "[LINE#]"), textObject("Name", 20, 0, 170, 6, "[qrLines.\"Name\"]")},
        "Data");
    data.dataSource = "qrLines";
    Band footer = band(BandType::PageFooter, 10,
                       {textObject("PageNo", 0, 2, 190, 6, "Страница [PAGE#] из [TOTALPAGES]")});
    f.t.bands = {band(BandType::Title, 20, {textObject("Title", 0, 0, 190, 10, "Отчёт")}), header, data,
                 footer};

    const PreparedReport r = f.prepare();
    ASSERT_GE(r.pages.size(), 3u);
    EXPECT_TRUE(r.faults.empty());
    // The footer's reserved zone starts at 297 - 10 (bottom margin) - 10 (footer height) = 277.
    const double footerTop = 297 - 10 - 10;
    int rows = 0;
    for (size_t p = 0; p < r.pages.size(); ++p) {
        const QStringList texts = pageTexts(r, int(p));
        // Exactly once per page: the first page prints the header after the title, and the later
        // pages print it only as a reprint.
        EXPECT_EQ(texts.count(QString::fromUtf8("Заголовок таблицы")), 1) << "page " << p + 1;
        // The footer is the last text on each page, and [TOTALPAGES] must resolve to the final
        // page count, which is known only after every page has been laid out.
        EXPECT_EQ(texts.last(), QString::fromUtf8("Страница %1 из %2").arg(p + 1).arg(r.pages.size()));
        for (const Primitive& item : r.pages[p].items) {
            // Items starting inside the footer zone are the footer itself. Every other item must
            // end at or above 277, so no row spills into the reserved space.
            if (item.rect.top() < footerTop - 0.01) {
                EXPECT_LE(item.rect.bottom(), footerTop + 0.01) << "page " << p + 1;
            }
        }
        // The data rows are the only texts starting with this prefix, so the sum over pages counts
        // every row once: none are dropped or duplicated at a break.
        rows += int(texts.filter(QRegularExpression("^Строка")).size());
    }
    EXPECT_EQ(rows, 150);
    expectNoOverlaps(r);
    // The line numbers run on across pages.
    EXPECT_TRUE(pageTexts(r, int(r.pages.size()) - 1).contains("150"));
}

// The footer band stretches. Its 60-wide note wraps onto several lines, so the footer must grow
// upward from the bottom margin and the body must end above it.
TEST(Pagination, AGrowingPageFooterKeepsItsSpaceBelowTheBody) {
    Fixture f;
    f.data.add(numbers(120));
    Band data =
        band(BandType::MasterData, 6, {textObject("Name", 0, 0, 190, 6, "[qrLines.\"Name\"]")}, "Data");
    data.dataSource = "qrLines";
    Band footer = band(BandType::PageFooter, 6,
                       {textObject("Note", 0, 0, 60, 6,
                                   "Смета составлена в текущих ценах, проверена и согласована сторонами; "
                                   "страница [PAGE#] из [TOTALPAGES]")});
    footer.stretch = true;
    f.t.bands = {data, footer};

    const PreparedReport r = f.prepare();
    ASSERT_GE(r.pages.size(), 2u);
    for (size_t p = 0; p < r.pages.size(); ++p) {
        // Relies on the footer note being the last item laid out on each page.
        const Primitive& note = r.pages[p].items.back();
        ASSERT_GT(note.rect.height(), 12) << "the footer grows";
        // The grown footer stays anchored at 297 - 10 = 287, so its top moves up as it grows.
        EXPECT_NEAR(note.rect.bottom(), 297 - 10, 0.01) << "page " << p + 1;
        for (const Primitive& item : r.pages[p].items)
            if (&item != &note) {
                EXPECT_LE(item.rect.bottom(), note.rect.top() + 0.01) << "page " << p + 1;
            }
    }
    expectNoOverlaps(r);
}

// The page header is suppressed only on the final page; sixty 6-unit rows take 360 units and so
// need several pages.
TEST(Pagination, APageHeaderCanStayOffTheLastPage) {
    Fixture f;
    f.data.add(numbers(60));
    Band header = band(BandType::PageHeader, 10, {textObject("PH", 0, 0, 190, 10, "Шапка страницы")});
    header.printOnLastPage = false;
    Band data =
        band(BandType::MasterData, 6, {textObject("Name", 0, 0, 190, 6, "[qrLines.\"Name\"]")}, "Data");
    data.dataSource = "qrLines";
    f.t.bands = {header, data};

    const PreparedReport r = f.prepare();
    ASSERT_GE(r.pages.size(), 2u);
    for (size_t p = 0; p + 1 < r.pages.size(); ++p)
        EXPECT_EQ(pageTexts(r, int(p)).value(0), QString::fromUtf8("Шапка страницы")) << "page " << p + 1;
    const Page& last = r.pages.back();
    EXPECT_FALSE(pageTexts(r, int(r.pages.size()) - 1).contains(QString::fromUtf8("Шапка страницы")));
    ASSERT_FALSE(last.items.empty());
    // With no header on the last page, the first item starts at the top margin, 10.
    EXPECT_DOUBLE_EQ(last.items.front().rect.top(), 10) << "the body moves up into the header's place";
    EXPECT_EQ(pageTexts(r, int(r.pages.size()) - 1).last(), QString::fromUtf8("Строка 60"));
}

// One text object holds 120 numbered paragraphs in a stretching, splittable summary band. It grows
// far beyond a page and must be cut between lines, then continued on the following pages.
TEST(Pagination, SplitsALongTextAtLineBoundariesAndContinuesIt) {
    Fixture f;
    QStringList paragraphs;
    for (int i = 1; i <= 120; ++i)
        paragraphs << QString::fromUtf8(
                          "%1. Подрядчик обязуется выполнить работы качественно и в срок, соблюдая "
                          "нормы и правила, а Заказчик — принять и оплатить их.")
                          .arg(i);
    ReportObject clause = textObject("Clause", 0, 0, 190, 5, paragraphs.join('\n'));
    clause.frame = 0;
    clause.align = HAlign::Justify;
    Band summary = band(BandType::Summary, 5, {clause}, "Clause");
    summary.stretch = summary.allowSplit = true;
    Band footer = band(BandType::PageFooter, 15, {textObject("F", 0, 0, 190, 5, "[PAGE#]")});
    f.t.bands = {band(BandType::Title, 30, {textObject("T", 0, 0, 190, 10, "Договор")}), summary, footer};

    const PreparedReport r = f.prepare();
    ASSERT_GE(r.pages.size(), 2u);
    QString joined;
    for (size_t p = 0; p < r.pages.size(); ++p)
        for (const Primitive& item : r.pages[p].items) {
            // Skips items without lines, the footer whose only line is the current page number,
            // and the title. What remains are the clause fragments.
            if (item.lines.empty() || item.lines.front().text == QString::number(p + 1)) continue;
            if (item.lines.front().text == QString::fromUtf8("Договор")) continue;
            for (const TextLine& l : item.lines) {
                // A line's y is relative to its item's top. Every clause line must start above 297
                // - 10 - 15 = 272, where the 15-unit footer begins.
                EXPECT_LE(item.rect.top() + l.y, 297 - 10 - 15) << "a line runs into the footer";
                joined += l.text + ' ';
            }
        }
    // Every word is there once, in order: nothing lost or repeated at the page breaks.
    EXPECT_EQ(joined.simplified(), paragraphs.join(' ').simplified());
    expectNoOverlaps(r);
}

// 120 rows in groups of 25 give five groups, (120 - 1) / 25 + 1 = 5. Group, master, page and
// carried-forward sums are each checked against values recomputed from the printed rows.
TEST(Pagination, GroupPageAndReportSumsIncludingTheSumCarriedForward) {
    Fixture f;
    f.data.add(numbers(120, 25));
    Band group = band(BandType::GroupHeader, 6, {textObject("G", 0, 0, 190, 6, "Группа [qrLines.\"Grp\"]")});
    group.condition = "[qrLines.\"Grp\"]";
    Band data = band(BandType::MasterData, 6, {textObject("Pay", 0, 0, 190, 6, "[qrLines.\"Pay\"]")}, "Data");
    data.dataSource = "qrLines";
    Band groupFooter = band(BandType::GroupFooter, 6,
                            {textObject("GS", 0, 0, 190, 6, "Итого по группе [SUM(qrLines.\"Pay\")]")});
    Band masterFooter =
        band(BandType::MasterFooter, 6,
             {textObject("MS", 0, 0, 190, 6, "Итого [SUM(qrLines.\"Pay\")] строк [COUNT()]")});
    Band pageFooter =
        band(BandType::PageFooter, 12,
             {textObject("PS", 0, 0, 190, 6, "На странице [SUM(qrLines.\"Pay\")]"),
              textObject("RS", 0, 6, 190, 6, "С переносом [SUM(qrLines.\"Pay\", 'Data', 'REPORT')]")});
    f.t.bands = {group, data, groupFooter, masterFooter, pageFooter};

    const PreparedReport r = f.prepare();
    // The streamed message is evaluated only when the assertion fails, that is when faults is
    // non-empty, so front() is valid there.
    ASSERT_TRUE(r.faults.empty()) << r.faults.front().message.toStdString();
    ASSERT_GE(r.pages.size(), 2u);
    double pageSums = 0;
    QStringList groupTotals;
    for (size_t p = 0; p < r.pages.size(); ++p) {
        double onPage = 0;
        for (const QString& t : pageTexts(r, int(p)))
            if (t.count(QRegularExpression("^\\d+$"))) onPage += t.toDouble();
        const QStringList texts = pageTexts(r, int(p));
        const QString pageSum = texts.filter(QString::fromUtf8("На странице")).value(0);
        EXPECT_EQ(pageSum, QString::fromUtf8("На странице %1").arg(onPage)) << "page " << p + 1;
        pageSums += onPage;
        EXPECT_EQ(texts.filter(QString::fromUtf8("С переносом")).value(0),
                  QString::fromUtf8("С переносом %1").arg(pageSums));
        groupTotals << texts.filter(QString::fromUtf8("Итого по группе"));
    }
    // Sum of 10 times 1..120 = 10 * 120 * 121 / 2 = 72600. The first group's total is 10 * 25 * 26
    // / 2 = 3250.
    const double total = 10.0 * 120 * 121 / 2;
    EXPECT_EQ(pageSums, total);
    ASSERT_EQ(groupTotals.size(), 5);
    EXPECT_EQ(groupTotals[0], QString::fromUtf8("Итого по группе %1").arg(10.0 * 25 * 26 / 2));
    EXPECT_TRUE(
        pageTexts(r, int(r.pages.size()) - 1).contains(QString::fromUtf8("Итого %1 строк 120").arg(total)));
}

// Four rows in pairs give Pay 10, 20 | 30, 40, with group totals 30 and 70. The same SUM text
// appears in five bands, and each band must keep its own accumulator.
TEST(Pagination, TheSameTotalTextInSeveralBandsKeepsSeparateTotals) {
    Fixture f;
    f.data.add(numbers(4, 2));
    const QString sum = "[SUM(qrLines.\"Pay\")]";
    Band group = band(BandType::GroupHeader, 6, {textObject("G", 0, 0, 190, 6, "Группа [qrLines.\"Grp\"]")});
    group.condition = "[qrLines.\"Grp\"]";
    Band data =
        band(BandType::MasterData, 6, {textObject("Pay", 0, 0, 190, 6, "строка [qrLines.\"Pay\"]")}, "Data");
    data.dataSource = "qrLines";
    Band groupFooter = band(BandType::GroupFooter, 6, {textObject("GS", 0, 0, 190, 6, sum)});
    Band masterFooter = band(BandType::MasterFooter, 6, {textObject("MS", 0, 0, 190, 6, sum)});
    // The same condition on a group footer and on a summary: each band tests its own total.
    groupFooter.filter = sum + " < 80";
    Band hidden = band(BandType::Summary, 6, {textObject("Hidden", 0, 0, 190, 6, "не выводится")});
    // The group footer's filter passes for 30 and 70. The hidden summary's filter is evaluated
    // against its own report-wide total of 100, so it fails and the band is not printed.
    hidden.filter = groupFooter.filter;
    Band summary = band(BandType::Summary, 6, {textObject("SS", 0, 0, 190, 6, sum)});
    Band pageFooter = band(BandType::PageFooter, 6, {textObject("PS", 0, 0, 190, 6, sum)});
    f.t.bands = {group, data, groupFooter, masterFooter, hidden, summary, pageFooter};

    const PreparedReport r = f.prepare();
    ASSERT_TRUE(r.faults.empty()) << r.faults.front().message.toStdString();
    ASSERT_EQ(r.pages.size(), 1u);
    // After the two groups, the expected list ends with 100 three times: from the master footer,
    // the summary and the page footer, which fits on the single page.
    EXPECT_EQ(pageTexts(r, 0), (QStringList{"Группа 1", "строка 10", "строка 20", "30", "Группа 2",
                                            "строка 30", "строка 40", "70", "100", "100", "100"}));
}

// One data row: a long name in a 40-wide cell next to a fixed "100" cell, with a third object
// placed directly beneath them in the band.
TEST(Pagination, GrownObjectsPushWhatLiesBelowAndRowCellsStayEven) {
    Fixture f;
    auto set = std::make_shared<DataSet>("qrLines", QStringList{"Name"});
    set->appendRow(
        {QString::fromUtf8("Очень длинное наименование работы, которое не помещается в одну строку узкой "
                           "колонки и должно перенестись на несколько строк")});
    f.data.add(set);
    Band data = band(BandType::MasterData, 5,
                     {textObject("Name", 0, 0, 40, 5, "[qrLines.\"Name\"]"),
                      textObject("Sum", 40, 0, 30, 5, "100"), textObject("Below", 0, 5, 70, 5, "ниже")},
                     "Data");
    data.height = 10;
    // Both top-row cells get a design height of 5 so they start level. Below sits at y 5 within
    // the 10-high band.
    data.objects[0].h = data.objects[1].h = 5;
    data.dataSource = "qrLines";
    data.stretch = true;
    f.t.bands = {data};
    const PreparedReport r = f.prepare();
    const auto& items = r.pages[0].items;
    ASSERT_EQ(items.size(), 3u);
    // The wrapped name grows beyond the band's 10 units; the Sum cell must match its height and
    // Below must be pushed under its new bottom.
    EXPECT_GT(items[0].rect.height(), 10);
    EXPECT_DOUBLE_EQ(items[1].rect.height(), items[0].rect.height()) << "the row's cells stay even";
    EXPECT_GE(items[2].rect.top(), items[0].rect.bottom() - 0.01);
    expectNoOverlaps(r);
}

// Covers an unknown name, two variables that depend on each other, a syntax error, a value with
// quotes and an unmatched bracket, and a missing data source.
TEST(Pagination, FaultsShowAMarkerAndAreListedWithTheirObject) {
    Fixture f;
    f.t.setVariable("A", "B + 1", false);
    f.t.setVariable("B", "A + 1", false);
    f.t.setVariable(QString::fromUtf8("Кавычки"), QString::fromUtf8("ООО \"Ромашка\" и O'Brien ["), true);
    f.t.bands = {
        band(BandType::Title, 30,
             {textObject("Unknown", 0, 0, 190, 6, "x=[НетТакого]"), textObject("Cycle", 0, 6, 190, 6, "[A]"),
              textObject("Syntax", 0, 12, 190, 6, "[1 +]"), textObject("Quotes", 0, 18, 190, 6, "[Кавычки]"),
              textObject("Source", 0, 24, 190, 6, "[DM.qrNothing.\"F\"]")})};
    const PreparedReport r = f.prepare();
    const QStringList texts = pageTexts(r, 0);
    // A failing expression is replaced by the marker in place, and the surrounding literal text
    // such as "x=" is kept.
    EXPECT_EQ(texts[0], "x=" + faultMarker());
    EXPECT_EQ(texts[1], faultMarker());
    EXPECT_EQ(texts[2], faultMarker());
    EXPECT_EQ(texts[3], QString::fromUtf8("ООО \"Ромашка\" и O'Brien ["));
    QStringList objects;
    for (const Fault& fault : r.faults)
        objects << fault.object;
    // Faults keep the order of the objects that raised them and name those objects. The quoted
    // value produced none, so only four entries appear.
    EXPECT_EQ(objects, (QStringList{"Unknown", "Cycle", "Syntax", "Source"}));
    // The second fault, the A/B cycle, carries the self-reference wording the test looks for.
    EXPECT_TRUE(r.faults[1].message.contains(QString::fromUtf8("сама на себя")));
}

// Dictionary names may contain a slash or hyphen and must resolve as whole names. Spaced-out
// operators still parse as arithmetic.
TEST(Pagination, DictionaryNamesWithSignsInThemPrintAsThemselves) {
    Fixture f;
    f.t.setVariable(QString::fromUtf8("Н/Р"), "12", false);
    f.t.setVariable(QString::fromUtf8("Прочие-расходы"), QString::fromUtf8("[Н/Р] * 2"), false);
    f.t.setVariable(QString::fromUtf8("Н"), "1", false);
    f.t.setVariable(QString::fromUtf8("Р"), "4", false);
    f.t.bands = {
        band(BandType::Title, 6,
             {textObject("A", 0, 0, 60, 6, "[Н/Р]"), textObject("B", 60, 0, 60, 6, "[ Прочие-расходы ]"),
              textObject("C", 120, 0, 60, 6, "[Н / Р]")})};
    const PreparedReport r = f.prepare();
    EXPECT_TRUE(r.faults.empty());
    // "Н/Р" is the variable 12, and "Прочие-расходы" is 12 * 2 = 24, with the spaces inside the
    // brackets ignored. "Н / Р" divides the variables 1 and 4, printed as 0,25 with a comma
    // decimal.
    EXPECT_EQ(pageTexts(r, 0), (QStringList{"12", "24", "0,25"}));
}

// Each data band is 150 high against a 277-unit body. The filter drops row 2, so row 1 fills page
// 1, and the 127 units left cannot take row 3, which moves whole to page 2 rather than being
// split.
TEST(Pagination, ABandThatDoesNotFitMovesWholeAndFiltersSkipBands) {
    Fixture f;
    f.data.add(numbers(3));
    Band data =
        band(BandType::MasterData, 150, {textObject("Big", 0, 0, 190, 150, "[qrLines.\"N\"]")}, "Data");
    data.dataSource = "qrLines";
    data.filter = "[qrLines.\"N\"] <> 2";
    Band hidden = band(BandType::Summary, 10, {textObject("H", 0, 0, 190, 10, "скрыто")});
    hidden.filter = "1 = 0";
    f.t.bands = {data, hidden};
    const PreparedReport r = f.prepare();
    ASSERT_EQ(r.pages.size(), 1u + 1u);
    EXPECT_EQ(pageTexts(r, 0), QStringList{"1"});
    EXPECT_EQ(pageTexts(r, 1), QStringList{"3"});
    // r.bands has two entries, as many as the template has bands, including the summary whose
    // filter 1 = 0 never passes.
    EXPECT_EQ(r.bands.size(), 2u);
}

// The filler leaves exactly 12 units of the 277-unit body: 297 - 20 - 12 = 265.
TEST(Pagination, AHeadingKeptWithTheNextBandDoesNotStayAloneAtThePageBottom) {
    Fixture f;
    Band filler = band(BandType::Title, 297 - 20 - 12, {textObject("Filler", 0, 0, 190, 5, "Заполнение")});
    Band heading = band(BandType::Summary, 10, {textObject("Heading", 0, 0, 190, 10, "6. ГАРАНТИИ")});
    // The 10-unit heading alone would fit, but with the following 6-unit text it needs 16. Keeping
    // it with that text moves both to page 2.
    heading.keepTogether = true;
    Band text =
        band(BandType::Summary, 6, {textObject("Text", 0, 0, 190, 6, "6.1. Гарантийный срок 12 месяцев.")});
    f.t.bands = {filler, heading, text};
    const PreparedReport r = f.prepare();
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(pageTexts(r, 1), (QStringList{u8"6. ГАРАНТИИ", u8"6.1. Гарантийный срок 12 месяцев."}));
}

// Three sections; 50 lines belong to section 1, 10 to section 2 and none to section 3. The detail
// reads the lines through the alias dsSmetRab.
TEST(Pagination, DetailBandsPrintTheRowsOfEachMasterRowWithTheirOwnTotals) {
    Fixture f;
    auto sections = std::make_shared<DataSet>("qrRazd", QStringList{"KodRAZD", "NameRAZD"});
    sections->appendRow({1, QString(u8"Стены")});
    sections->appendRow({2, QString(u8"Пол")});
    sections->appendRow({3, QString(u8"Пустой")});
    auto lines = std::make_shared<DataSet>("qrSmetRab", QStringList{"KodRAZD", "Pay"});
    for (int i = 0; i < 60; ++i)
        lines->appendRow({i < 50 ? 1 : 2, 10});
    f.data.add(sections);
    f.data.add(lines);
    f.data.alias("dsSmetRab", "qrSmetRab");

    Band master = band(BandType::MasterData, 8, {textObject("Sec", 0, 0, 190, 8, "[DM.qrRazd.\"NameRAZD\"]")},
                       "Sections");
    master.dataSource = "DM.qrRazd";
    Band detailHeader = band(BandType::DetailHeader, 6, {textObject("DH", 0, 0, 190, 6, "Шапка")});
    detailHeader.reprintOnNewPage = true;
    Band detail = band(BandType::DetailData, 6,
                       {textObject("Line", 0, 0, 190, 6, "[LINE#]: [dsSmetRab.\"Pay\"]")}, "Lines");
    detail.dataSource = "dsSmetRab";
    // The detail rows are chosen per master row by matching KodRAZD, so each section sees only its
    // own lines and totals: 50 * 10 = 500 and 10 * 10 = 100.
    detail.filter = "[dsSmetRab.\"KodRAZD\"] = [DM.qrRazd.\"KodRAZD\"]";
    Band detailFooter =
        band(BandType::DetailFooter, 6, {textObject("DF", 0, 0, 190, 6, "Итого [SUM(dsSmetRab.\"Pay\")]")});
    Band next = band(BandType::Summary, 6, {textObject("End", 0, 0, 190, 6, "Конец")});
    next.startNewPage = true;
    f.t.bands = {master, detailHeader, detail, detailFooter, next};

    const PreparedReport r = f.prepare();
    ASSERT_TRUE(r.faults.empty()) << r.faults.front().message.toStdString();
    QStringList all;
    for (size_t p = 0; p < r.pages.size(); ++p)
        all << pageTexts(r, int(p));
    // The empty section prints its name but adds no third total.
    EXPECT_EQ(all.filter(u8"Итого"), (QStringList{u8"Итого 500", u8"Итого 100"}));
    EXPECT_TRUE(all.contains("50: 10"));
    EXPECT_TRUE(all.contains("10: 10")) << "line numbers restart for each master row";
    EXPECT_TRUE(all.contains(u8"Пустой"));
    EXPECT_EQ(all.count(u8"Шапка"), 2 + int(r.pages.size()) - 2)
        << "reprinted on the page the detail continues on";
    // startNewPage puts the summary alone on a fresh last page.
    EXPECT_EQ(pageTexts(r, int(r.pages.size()) - 1), QStringList{u8"Конец"});
}

// Rectangles get their x and width from expressions per row, so each of the three rows yields one
// rect primitive in row order.
TEST(Pagination, ShapesPlacedByExpressionsStayOnThePage) {
    Fixture f;
    f.data.add(numbers(3));
    ReportObject bar;
    bar.kind = ObjectKind::Rect;
    bar.name = "Bar";
    bar.y = 1;
    bar.h = 3;
    bar.xExpression = "50 * [qrLines.\"N\"]";
    bar.wExpression = "100";
    Band data = band(BandType::MasterData, 5, {bar}, "Data");
    data.dataSource = "qrLines";
    f.t.bands = {data};
    const PreparedReport r = f.prepare();
    ASSERT_EQ(r.pages[0].items.size(), 3u);
    EXPECT_DOUBLE_EQ(r.pages[0].items[0].rect.left(), 10 + 50);
    EXPECT_DOUBLE_EQ(r.pages[0].items[0].rect.width(), 100);
    EXPECT_DOUBLE_EQ(r.pages[0].items[2].rect.left(), 10 + 150);
    // Row 3 starts at 10 + 50 * 3 = 160. A width of 100 would reach 260, past the printable edge
    // at 210 - 10 = 200, so it is cut to 40.
    EXPECT_DOUBLE_EQ(r.pages[0].items[2].rect.width(), 40) << "cut at the right margin";
}

// The formatted number must stay on one line by shrinking its font. Ordinary text in a cell of the
// same width wraps instead and keeps its font.
TEST(Pagination, ANumberTooWideForItsCellIsSetSmallerNotBroken) {
    Fixture f;
    ReportObject narrow = textObject("Sum", 0, 0, 22, 5, "[123456789.5]");
    narrow.format = "#,##0.00";
    narrow.fontSize = 10;
    ReportObject words = textObject("Words", 30, 0, 22, 5, u8"Слишком длинный текст для ячейки");
    f.t.bands = {band(BandType::Title, 5, {narrow, words})};
    f.t.bands[0].stretch = true;
    const PreparedReport r = f.prepare();
    const Primitive& number = r.pages[0].items[0];
    ASSERT_EQ(number.lines.size(), 1u);
    // Groups are separated by non-breaking spaces and the decimal mark is a comma, so the number
    // can never be broken between lines.
    EXPECT_EQ(number.lines[0].text, QString::fromUtf8("123\u00A0456\u00A0789,50"));
    EXPECT_LT(number.font.size, 10);
    EXPECT_GE(number.font.size, 7);
    EXPECT_GT(r.pages[0].items[1].lines.size(), 1u) << "texts still wrap";
    EXPECT_EQ(r.pages[0].items[1].font.size, 10);
}

// For each group size from 1 to 12, 160 rows are printed with headings reprinted on new pages. No
// heading may appear twice on a page, as it would if both the reprint and the group's own heading
// were printed.
TEST(Pagination, AGroupStartingAtThePageBreakShowsItsHeadingOnce) {
    // Whatever the group size, some group heading falls exactly where a page ends.
    for (int groupSize = 1; groupSize <= 12; ++groupSize) {
        Fixture f;
        f.data.add(numbers(160, groupSize));
        Band group =
            band(BandType::GroupHeader, 6, {textObject("G", 0, 0, 190, 6, "Группа [qrLines.\"Grp\"]")});
        group.condition = "[qrLines.\"Grp\"]";
        group.reprintOnNewPage = true;
        Band data =
            band(BandType::MasterData, 6, {textObject("Pay", 0, 0, 190, 6, "[qrLines.\"Pay\"]")}, "Data");
        data.dataSource = "qrLines";
        f.t.bands = {group, data};

        const PreparedReport r = f.prepare();
        ASSERT_TRUE(r.faults.empty());
        for (size_t p = 0; p < r.pages.size(); ++p) {
            const QStringList headings = pageTexts(r, int(p)).filter(QRegularExpression("^Группа"));
            EXPECT_EQ(headings.size(), QSet<QString>(headings.begin(), headings.end()).size())
                << "group size " << groupSize << ", page " << p + 1 << ": "
                << headings.join(", ").toStdString();
        }
    }
}

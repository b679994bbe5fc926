/*
 * Checks the reference lists. RefsOptions letters decide the window's buttons and border, and a
 * width rule sizes the window. RecordFilter parses "field=value and ..." filters. RefsDataset
 * edits tables such as edizm, pokaz and nds through open, filter, append, setValue, post, cancel
 * and removeCurrent. A dataset moves between Browse, Edit and Insert: a pending change is written
 * on post or when the current row changes, and dropped on cancel. Where the list has an Arh flag,
 * deleting a row that is not archived archives it, and deleting an archived row removes it.
 */
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/lists/Refs.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Each case gives the letters and the expected add, choose, cancel, close, print and fixed-border
// flags. W gives add and close. R gives choose, cancel and a fixed border. RW gives both sides
// without cancel. Lower-case letters act as upper-case. V gives close alone, P adds print, and no
// letters give nothing. editCells always follows add.
TEST(RefsOptions, LettersDecideTheButtonsAndTheBorder) {
    struct Case {
        const char* letters;
        bool add, choose, cancel, close, print, fixed;
    };
    const Case cases[] = {
        {"W", true, false, false, true, false, false},  {"R", false, true, true, false, false, true},
        {"RW", true, true, false, true, false, true},   {"wr", true, true, false, true, false, true},
        {"V", false, false, false, true, false, false}, {"RP", false, true, true, false, true, true},
        {"", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const RefsLayout l = refsLayout(RefsOptions::parse(c.letters));
        EXPECT_EQ(l.add, c.add) << c.letters;
        EXPECT_EQ(l.editCells, c.add) << c.letters;
        EXPECT_EQ(l.choose, c.choose) << c.letters;
        EXPECT_EQ(l.cancel, c.cancel) << c.letters;
        EXPECT_EQ(l.close, c.close) << c.letters;
        EXPECT_EQ(l.print, c.print) << c.letters;
        EXPECT_EQ(l.fixedBorder, c.fixed) << c.letters;
    }
}

TEST(RefsOptions, WidthRule) {
    // Worked from the cases: the content width plus 30 is raised to at least 300, then capped at
    // the screen width, and edit mode adds 23 after that. 200 gives 230, then 300, or 323 when
    // editing. 3000 is capped at 1024, or 1047 when editing. 260 gives 290, raised to 300, then
    // capped at 280, so the screen cap is applied last.
    const RefsOptions plain = RefsOptions::parse("R");
    const RefsOptions edit = RefsOptions::parse("W");
    EXPECT_EQ(refsWindowWidth(200, 1920, plain), 300); // 230 is raised to the minimum
    EXPECT_EQ(refsWindowWidth(200, 1920, edit), 323);
    EXPECT_EQ(refsWindowWidth(500, 1920, plain), 530);
    EXPECT_EQ(refsWindowWidth(500, 1920, edit), 553);
    EXPECT_EQ(refsWindowWidth(3000, 1024, plain), 1024); // wider than the screen: the screen's width
    EXPECT_EQ(refsWindowWidth(3000, 1024, edit), 1047);
    EXPECT_EQ(refsWindowWidth(994, 1024, plain), 1024); // exactly the screen
    EXPECT_EQ(refsWindowWidth(995, 1024, plain), 1024);
    EXPECT_EQ(refsWindowWidth(260, 280, plain), 280); // a tiny screen wins over the minimum
}

TEST(RecordFilter, ReadsTheCallersFilters) {
    const QStringList fields = {"KodEI", "NameEI", "Arh", "VidPOK"};
    // An Arh=False filter matches 0 and a null flag, but not 1.
    const RecordFilter arh = RecordFilter::parse("Arh=False");
    EXPECT_TRUE(arh.isActive());
    EXPECT_TRUE(arh.matches(fields, {1, "м", 0, 1}));
    EXPECT_TRUE(arh.matches(fields, {1, "м", QVariant(), 1})); // a flag never set is not archived
    EXPECT_FALSE(arh.matches(fields, {1, "м", 1, 1}));

    // Spaces and the case of the field name are tolerated. A null VidPOK does not match 2.
    // fixedValues keeps each field name as written, with the value as an integer or a bool.
    const RecordFilter kind = RecordFilter::parse(" VidPOK=2 and arh = false ");
    EXPECT_TRUE(kind.matches(fields, {1, "x", 0, 2}));
    EXPECT_FALSE(kind.matches(fields, {1, "x", 0, 1}));
    EXPECT_FALSE(kind.matches(fields, {1, "x", 0, QVariant()}));
    EXPECT_EQ(kind.fixedValues().value("VidPOK"), QVariant(qlonglong(2)));
    EXPECT_EQ(kind.fixedValues().value("arh"), QVariant(false));

    // A doubled quote inside a quoted value stands for one quote.
    EXPECT_TRUE(RecordFilter::parse("NameEI='м''2'").matches(fields, {1, "м'2", 0, 1}));
    EXPECT_FALSE(RecordFilter::parse("   ").isActive());
    // A term without "=" fails at parse time. An unknown field fails only when matching, since the
    // field list is first known then.
    EXPECT_THROW(RecordFilter::parse("Arh"), Error);
    EXPECT_THROW(RecordFilter::parse("NoSuch=1").matches(fields, {1, "", 0, 1}), Error);
}

class RefsDatasetTest : public ::testing::Test {
protected:
    // Empties edizm and pokaz, then adds four units: metre and litre not archived, old archived,
    // and piece with Arh left null. Their keys are kept for the tests.
    void SetUp() override {
        db->exec("delete from edizm");
        db->exec("delete from pokaz");
        metre = insertRow(*db, "edizm", {{"NameEI", u("м")}, {"FullNameEI", u("метр")}, {"Arh", false}});
        old = insertRow(*db, "edizm",
                        {{"NameEI", u("пог.м")}, {"FullNameEI", u("погонный метр")}, {"Arh", true}});
        piece = insertRow(*db, "edizm", {{"NameEI", u("шт")}, {"FullNameEI", u("штука")}}); // Arh left empty
        litre = insertRow(*db, "edizm", {{"NameEI", u("л")}, {"FullNameEI", u("литр")}, {"Arh", false}});
    }

    qint64 count(const QString& sql) { return db->scalar(sql).toLongLong(); }

    test::ScratchDatabase db;
    qint64 metre = 0, old = 0, piece = 0, litre = 0;
};

TEST_F(RefsDatasetTest, FilterHidesArchivedRowsAndDeleteArchivesFirst) {
    RefsDataset units(*db, refs::units());
    units.open();
    // Unfiltered, all four units show. The filter hides only the archived one, and the key field
    // comes first.
    EXPECT_EQ(units.rowCount(), 4);
    units.setFilter("Arh=False");
    EXPECT_EQ(units.rowCount(), 3);
    EXPECT_EQ(units.findKey(old), -1);
    EXPECT_EQ(units.fields().first(), "KodEI");

    // First delete archives: the row leaves the filtered list at once and stays in the table.
    ASSERT_TRUE(units.locate(piece));
    // piece's null flag counts as not archived, so this delete archives it. It then fails the
    // filter, and the next row, litre, becomes current.
    EXPECT_EQ(units.removeCurrent(), RefsDataset::Removal::Archived);
    EXPECT_EQ(units.rowCount(), 2);
    EXPECT_EQ(units.currentKey(), litre); // the next row took its place
    EXPECT_EQ(readRow(*db, "edizm", piece).value("Arh").toInt(), 1);

    // Unfiltered, the archived rows show; deleting one of them removes it for good.
    units.setFilter("");
    ASSERT_TRUE(units.locate(old));
    // old is already archived, so deleting it removes the row from the table.
    EXPECT_EQ(units.removeCurrent(), RefsDataset::Removal::Deleted);
    EXPECT_TRUE(readRow(*db, "edizm", old).isEmpty());
    EXPECT_EQ(count("select count(*) from edizm"), 3);

    // The last row archived: the one before it becomes current.
    units.setFilter("Arh=False");
    ASSERT_TRUE(units.locate(litre));
    units.removeCurrent();
    EXPECT_EQ(units.currentKey(), metre);
}

TEST_F(RefsDatasetTest, DeleteWithoutArchiveFlagRemovesTheRow) {
    // The characteristics list has no archive flag, so removal deletes at once. With an empty
    // list, current is -1 and removal reports Nothing.
    const qint64 a = insertRow(*db, "pokaz", {{"NamePOK", u("Срок гарантии")}, {"VidPOK", 2}});
    insertRow(*db, "pokaz", {{"NamePOK", u("Площадь")}, {"VidPOK", 1}});
    RefsDataset chars(*db, refs::characteristics());
    chars.open();
    chars.setFilter("VidPOK=2");
    ASSERT_EQ(chars.rowCount(), 1);
    EXPECT_EQ(chars.removeCurrent(), RefsDataset::Removal::Deleted);
    EXPECT_TRUE(readRow(*db, "pokaz", a).isEmpty());
    EXPECT_EQ(chars.rowCount(), 0);
    EXPECT_EQ(chars.current(), -1);
    EXPECT_EQ(chars.removeCurrent(), RefsDataset::Removal::Nothing);
}

TEST_F(RefsDatasetTest, NewRowsStartWithTheFilterValuesAndArePostedOnce) {
    RefsDataset chars(*db, refs::characteristics());
    chars.open();
    chars.setFilter("VidPOK=2");
    // A new row gets VidPOK 2 from the filter but is not yet modified. Only the typed name marks
    // it. It is posted once and stays listed because it matches the filter.
    chars.append();
    EXPECT_EQ(chars.state(), RefsDataset::State::Insert);
    EXPECT_FALSE(chars.isModified());
    chars.setValue("NamePOK", u("Номер лицензии"));
    EXPECT_TRUE(chars.isModified());
    chars.post();
    const qint64 key = chars.currentKey();
    EXPECT_GT(key, 0);
    EXPECT_EQ(readRow(*db, "pokaz", key).value("VidPOK").toInt(), 2);
    EXPECT_EQ(chars.rowCount(), 1); // it stays in the list filtered on VidPOK=2

    RefsDataset units(*db, refs::units());
    units.open();
    units.setFilter("Arh=False");
    // The Arh=False filter writes Arh 0. The list then holds metre, piece, litre and the new unit:
    // four.
    units.append();
    units.setValue("NameEI", u("кг"));
    units.post();
    EXPECT_EQ(readRow(*db, "edizm", units.currentKey()).value("Arh").toInt(), 0);
    EXPECT_EQ(units.rowCount(), 4);
}

TEST_F(RefsDatasetTest, EditsAreWrittenOnPostAndCancelRestores) {
    RefsDataset units(*db, refs::units());
    units.open();
    ASSERT_TRUE(units.locate(metre));
    // Setting a value moves the dataset into Edit. cancel restores the stored value and clears the
    // modified mark.
    units.setValue("FullNameEI",
                   u("метр погонный, очень длинное название единицы измерения, что не влезет в поле"));
    EXPECT_EQ(units.state(), RefsDataset::State::Edit);
    units.cancel();
    EXPECT_EQ(units.value(units.current(), "FullNameEI").toString(), u("метр"));
    EXPECT_FALSE(units.isModified());

    units.setValue("NameEI", u("м."));
    // Moving to another row posts the pending change first, returns to Browse, and makes litre
    // current.
    units.setCurrent(units.findKey(litre)); // leaving the row writes it
    EXPECT_EQ(units.state(), RefsDataset::State::Browse);
    EXPECT_EQ(readRow(*db, "edizm", metre).value("NameEI").toString(), u("м."));
    EXPECT_EQ(units.currentKey(), litre);

    // A new row cancelled leaves nothing behind.
    const qint64 before = count("select count(*) from edizm");
    // Cancelling an unposted new row writes nothing. The unfiltered list keeps its four rows.
    units.append();
    units.setValue("NameEI", u("т"));
    units.cancel();
    EXPECT_EQ(count("select count(*) from edizm"), before);
    EXPECT_EQ(units.rowCount(), 4);
}

TEST_F(RefsDatasetTest, NumbersTypedAsTextAreConvertedOrRefused) {
    db->exec("delete from nds");
    RefsDataset vat(*db, refs::vatRates());
    vat.open();
    vat.append();
    // Text with a decimal comma is converted to 18.5. Text that is not a number throws at
    // setValue, and the 18.5 set before stays, as the stored value shows. Empty text is stored as
    // NULL.
    vat.setValue("NameNDS", u("НДС 18,5%"));
    vat.setValue("ValueNDS", "18,5");
    EXPECT_THROW(vat.setValue("ValueNDS", u("много")), Error);
    vat.post();
    EXPECT_DOUBLE_EQ(readRow(*db, "nds", vat.currentKey()).value("ValueNDS").toDouble(), 18.5);
    vat.setValue("ValueNDS", "");
    vat.post();
    EXPECT_TRUE(readRow(*db, "nds", vat.currentKey()).value("ValueNDS").isNull());
}

TEST_F(RefsDatasetTest, ReopenShowsTheStoredRowsAndKeepsThePlace) {
    RefsDataset units(*db, refs::units());
    units.open();
    units.setFilter("Arh=False");
    // cancel drops the litre edit. A change made to metre outside the dataset appears only after
    // reopen, which keeps the filter and the current key. close empties the rows.
    ASSERT_TRUE(units.locate(litre));
    units.setValue("NameEI", u("литр"));
    units.cancel();
    updateRow(*db, "edizm", metre, {{"NameEI", u("метр")}});
    units.reopen();
    EXPECT_EQ(units.currentKey(), litre);
    EXPECT_EQ(units.value(units.findKey(metre), "NameEI").toString(), u("метр"));
    EXPECT_FALSE(units.locate(old)); // still filtered
    EXPECT_EQ(units.currentKey(), litre);
    units.close();
    EXPECT_FALSE(units.isOpen());
    EXPECT_EQ(units.rowCount(), 0);
}

} // namespace

namespace {

// Every source opens with its key field first, and each shown field has a title and a positive
// width. The inserts give reports and grpok a row, so each listed table must hold a row for the
// row-count check.
TEST(RefsLists, EveryListOpensOnAFreshDatabaseWithItsShownFields) {
    test::ScratchDatabase db;
    insertRow(*db, "reports", {{"NameREP", "Договор подряда"}, {"TipREP", 6}, {"SortREP", 1}});
    insertRow(*db, "reports", {{"NameREP", "Смета"}, {"TipREP", 1}, {"SortREP", 1}});
    insertRow(*db, "grpok", {{"NameGRPOK", "Окна"}});
    struct Case {
        RefsSource source;
        const char* key;
        QStringList shown;
    };
    const Case cases[] = {
        {refs::vatRates(), "KodNDS", {"NameNDS", "ValueNDS"}},
        {refs::units(), "KodEI", {"NameEI", "FullNameEI"}},
        {refs::characteristics(), "KodPOK", {"NamePOK"}},
        {refs::workTypes(), "KodTR", {"NameTR"}},
        {refs::indicatorGroups(), "KodGRPOK", {"NameGRPOK"}},
        {refs::reportsOfKind(6), "KodREP", {"NameREP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        RefsDataset list(*db, c.source);
        list.open();
        EXPECT_EQ(list.fields().first(), c.key);
        for (const QString& f : c.shown) {
            EXPECT_TRUE(list.hasField(f)) << f.toStdString();
            ASSERT_NE(list.shownField(f), nullptr) << f.toStdString();
            EXPECT_FALSE(list.shownField(f)->title.isEmpty());
            EXPECT_GT(list.displayWidthChars(f), 0);
        }
        EXPECT_GT(list.rowCount(), 0) << c.key;
    }
    RefsDataset templates(*db, refs::reportsOfKind(6));
    templates.open();
    // Only the contracts: the first database's own one and the one added above.
    EXPECT_EQ(templates.rowCount(), db->scalar("select count(*) from reports where TipREP=6").toInt());
    EXPECT_EQ(templates.rowCount(), 2);
    RefsDataset units(*db, refs::units());
    units.open();
    EXPECT_EQ(units.displayWidthChars("NameEI"), 15);
    EXPECT_EQ(units.displayWidthChars("FullNameEI"), 30);
    EXPECT_EQ(units.displayWidthChars("Nomer"), 20); // not shown: the column's own width
}

// Even without a filter, posting a new characteristic writes VidPOK 2.
TEST(RefsLists, ANewCharacteristicIsOfKindTwoEvenWithoutAFilter) {
    test::ScratchDatabase db;
    RefsDataset chars(*db, refs::characteristics());
    chars.open();
    chars.append();
    chars.setValue("NamePOK", QString::fromUtf8("Гарантия"));
    chars.post();
    EXPECT_EQ(readRow(*db, "pokaz", chars.currentKey()).value("VidPOK").toInt(), 2);
}

} // namespace

/*
 * Drives the price import wizard page by page over the demo database and a price list the fixture
 * writes for each test. It checks header detection, the guessed columns, the dry-run report, the
 * run itself and the refusals. Each test queues a file answer in the scripted prompts before
 * browseClick, then steps with next() or back() and checks currentId to know which page it is on.
 * The fixture's own new kind keeps the counts of imported items apart from the demo rows.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/catalogues/ImportTexts.h"
#include "core/catalogues/PriceImport.h"
#include "core/db/Database.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmImportPrices.h"
#include "ui/catalogues/TfmRab.h"
#include "ui/common/DataGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace zarbin;

namespace {

// A supplier's list: a title line, the header on line 2, two good rows and two bad ones.
const char* const PriceCsv = "Прайс-лист ООО \"Поставщик\"\n"
                             "Код;Наименование;Ед.;Цена\n"
                             "A-1;Грунтовка глубокого проникновения;л;1 234,50\n"
                             "A-2;Шпаклевка финишная;кг;250\n"
                             "A-3;;шт;10\n"
                             "A-4;Краска фасадная;л;дорого\n";

// Combines ::testing::Test with the demo-firm fixture, so each test gets its own demo database,
// prompts and context.
class ImportWizardTest : public ::testing::Test, public test::DemoAppFixture {
protected:
    void SetUp() override {
        // A new top-level kind (parent 0), so items imported under it can be counted alone.
        db->exec("insert into vrab (NameVR, ParentKodVR, SortNom) values (?, 0, 1000)",
                 {u("Прайс поставщика")});
        // Read straight after the insert, before any other statement can change the last id.
        kind = db->lastInsertId();
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when SetUp returns, so the file is complete before any test reads it.
        file.write(PriceCsv);
    }
    qint64 itemsOfKind() { return db->scalar("select count(*) from rab where KodVR=?", {kind}).toLongLong(); }
    // Walks from the file page to the dry run.
    void goToDryRun(TfmImportPrices& wizard) {
        // The scripted answer to the file question browseClick asks, so no real dialog opens.
        prompts.fileNext(csv);
        wizard.show();
        wizard.browseClick();
        wizard.next();
        // An ASSERT here returns only from this helper; the calling test goes on after the failure
        // is recorded.
        ASSERT_EQ(wizard.currentId(), TfmImportPrices::ColumnsPage);
        wizard.next();
        ASSERT_EQ(wizard.currentId(), TfmImportPrices::OptionsPage);
        wizard.next();
        ASSERT_EQ(wizard.currentId(), TfmImportPrices::DryRunPage);
    }
    // Collects the texts of the list's items in order, for comparing whole report lines.
    static QStringList lines(QListWidget* list) {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
    }

    // Can use `db` because the fixture bases are built before the test's own members.
    QString csv = db.dir.file("price.csv");
    qint64 kind = 0;
};

TEST_F(ImportWizardTest, DryRunWritesNothingAndTheRunAddsAndReports) {
    TfmImportPrices wizard(context, kind);
    goToDryRun(wizard);
    EXPECT_EQ(wizard.fileEdit()->text(), csv);
    // A text file has no sheets to choose from.
    EXPECT_FALSE(wizard.sheetBox()->isEnabled());
    EXPECT_EQ(wizard.headerLabel()->text(), u("Строка заголовка: 2"));
    EXPECT_EQ(wizard.previewTable()->rowCount(), 6);
    EXPECT_EQ(wizard.previewTable()->item(2, 1)->text(), u("Грунтовка глубокого проникновения"));
    EXPECT_EQ(wizard.columnBox(TfmImportPrices::Code)->currentData().toInt(), 0);
    EXPECT_EQ(wizard.columnBox(TfmImportPrices::Name)->currentData().toInt(), 1);
    EXPECT_EQ(wizard.columnBox(TfmImportPrices::Price)->currentData().toInt(), 3);
    EXPECT_EQ(wizard.columnBox(TfmImportPrices::BasePrice)->currentData().toInt(), -1);
    EXPECT_EQ(wizard.kindBox()->currentData().toLongLong(), kind);
    EXPECT_EQ(wizard.vatBox()->currentData().toLongLong(), defaultVatRate(*db));

    const QStringList dry = lines(wizard.dryRunList());
    ASSERT_FALSE(dry.isEmpty());
    EXPECT_EQ(dry[0], u("Добавлено 2, обновлено 0, пропущено 2"));
    EXPECT_TRUE(dry.contains(texts::import::LineReason.arg(5).arg(texts::import::NoName)));
    EXPECT_TRUE(
        dry.contains(texts::import::LineReason.arg(6).arg(texts::import::PriceNotNumber.arg(u("дорого")))));
    // The dry run has reported, but no item of the kind exists yet.
    EXPECT_EQ(itemsOfKind(), 0);
    EXPECT_FALSE(wizard.imported());

    // Next from the dry run performs the import.
    wizard.next();
    ASSERT_EQ(wizard.currentId(), TfmImportPrices::DonePage);
    EXPECT_TRUE(wizard.imported());
    EXPECT_EQ(lines(wizard.doneList()).value(0), u("Добавлено 2, обновлено 0, пропущено 2"));
    EXPECT_EQ(itemsOfKind(), 2);
    // "1 234,50" is read with its space grouping and decimal comma as 1234.5, although the tests
    // run under the C locale.
    EXPECT_EQ(db->scalar("select Pay from rab where KodVR=? and Nomer='A-1'", {kind}).toDouble(), 1234.5);
    // Items take the VAT rate the wizard offered by default.
    EXPECT_EQ(db->scalar("select KodNDS from rab where KodVR=? and Nomer='A-2'", {kind}).toLongLong(),
              defaultVatRate(*db));
}

// What the options page says reaches the import: a match that is to be skipped is reported so.
TEST_F(ImportWizardTest, TheChosenMatchRuleApplies) {
    // An existing A-1 priced 100. With the skip rule, A-1 joins the two bad lines, giving 3
    // skipped, and only A-2 is added.
    db->exec("insert into rab (KodVR, Nomer, NameRAB, KodEI, Pay, BPay, TipRAB, ShowInPrice, KodNDS, Arh) "
             "values (?, 'A-1', ?, 1, 100, 0, 0, 1, 0, 0)",
             {kind, u("Грунтовка")});
    TfmImportPrices wizard(context, kind);
    prompts.fileNext(csv);
    wizard.show();
    wizard.browseClick();
    wizard.next();
    wizard.next();
    wizard.onMatchGroup()->button(2)->click(); // "Пропустить"
    wizard.next();
    const QStringList dry = lines(wizard.dryRunList());
    EXPECT_EQ(dry.value(0), u("Добавлено 1, обновлено 0, пропущено 3"));
    wizard.next();
    // The existing price stays at 100 after the real run too.
    EXPECT_EQ(db->scalar("select Pay from rab where KodVR=? and Nomer='A-1'", {kind}).toDouble(), 100.0);
}

TEST_F(ImportWizardTest, AWorkbookOffersItsSheetsAndReadsTheChosenOne) {
    const QString path = db.dir.file("price.xlsx");
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    // The first sheet holds only a title, so the wizard must read the sheet chosen rather than the
    // first one.
    worksheet_write_string(workbook_add_worksheet(book, "Обложка"), 0, 0, "Прайс-лист", nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Прайс");
    const char* heads[] = {"Код", "Наименование", "Цена"};
    for (int c = 0; c < 3; ++c)
        worksheet_write_string(sheet, 1, lxw_col_t(c), heads[c], nullptr);
    worksheet_write_string(sheet, 2, 0, "К-1", nullptr);
    worksheet_write_string(sheet, 2, 1, "Кирпич красный", nullptr);
    worksheet_write_number(sheet, 2, 2, 12.5, nullptr);
    // workbook_close writes the file, which must exist before browseClick reads it.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    TfmImportPrices wizard(context, kind);
    prompts.fileNext(path);
    wizard.show();
    wizard.browseClick();
    ASSERT_TRUE(wizard.sheetBox()->isEnabled());
    ASSERT_EQ(wizard.sheetBox()->count(), 2);
    wizard.sheetBox()->setCurrentIndex(1);
    wizard.next();
    EXPECT_EQ(wizard.headerLabel()->text(), u("Строка заголовка: 2"));
    wizard.next();
    wizard.next();
    // One data row, K-1, which is added.
    EXPECT_EQ(lines(wizard.dryRunList()).value(0), u("Добавлено 1, обновлено 0, пропущено 0"));
}

// The delimiter a user chooses is the one the file is read with; a workbook has none to choose.
TEST_F(ImportWizardTest, TheDelimiterChosenForATextFileIsTheOneItIsReadWith) {
    TfmImportPrices wizard(context, kind);
    prompts.fileNext(csv);
    wizard.show();
    wizard.browseClick();
    ASSERT_TRUE(wizard.delimiterBox()->isEnabled());
    // With a comma the header line stays one cell, so no header is found.
    wizard.delimiterBox()->setCurrentIndex(wizard.delimiterBox()->findData(QString(',')));
    wizard.next();
    EXPECT_EQ(wizard.headerLabel()->text(), u("Строка заголовка не найдена: укажите колонки сами."));
    wizard.back();
    wizard.delimiterBox()->setCurrentIndex(wizard.delimiterBox()->findData(QString(';')));
    wizard.next();
    EXPECT_EQ(wizard.headerLabel()->text(), u("Строка заголовка: 2"));

    const QString path = db.dir.file("price.xlsx");
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    worksheet_write_string(workbook_add_worksheet(book, "Прайс"), 0, 0, "Наименование", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    // Back on the file page a workbook replaces the text file, which swaps which of the two boxes
    // is enabled.
    wizard.back();
    prompts.fileNext(path);
    wizard.browseClick();
    EXPECT_FALSE(wizard.delimiterBox()->isEnabled());
    EXPECT_TRUE(wizard.sheetBox()->isEnabled());
}

// Choosing no name column (-1) keeps the wizard on the columns page, and the reason is asked once.
TEST_F(ImportWizardTest, ColumnsWithoutANameOrPriceStayOnThePage) {
    TfmImportPrices wizard(context, kind);
    prompts.fileNext(csv);
    wizard.show();
    wizard.browseClick();
    wizard.next();
    QComboBox* name = wizard.columnBox(TfmImportPrices::Name);
    name->setCurrentIndex(name->findData(-1));
    wizard.next();
    EXPECT_EQ(wizard.currentId(), TfmImportPrices::ColumnsPage);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, texts::import::NoNameColumn);
}

// A file that does not exist brings one error message and keeps the wizard on the file page.
TEST_F(ImportWizardTest, AFileThatCannotBeReadStaysOnTheFirstPage) {
    TfmImportPrices wizard(context, kind);
    prompts.fileNext(db.dir.file("missing.csv"));
    wizard.show();
    wizard.browseClick();
    wizard.next();
    EXPECT_EQ(wizard.currentId(), TfmImportPrices::FilePage);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
}

// The catalogue's import button opens the wizard modally, so the step is registered first and the
// trigger returns only after the step accepts it. The grid then shows the two imported rows, so
// the catalogue has reread its kind.
TEST_F(ImportWizardTest, TheCatalogueOpensTheWizardOnItsKindAndRereadsAfterARun) {
    TfmRab rab(context, TfmRab::Mode::Browse);
    rab.show();
    // Puts the catalogue on the fixture's kind, which the wizard must then offer.
    rab.reread(kind, 0);
    ASSERT_EQ(rab.currentKind(), kind);
    ASSERT_TRUE(rab.tbtImport->isVisible());
    test::whenModalOpens<TfmImportPrices>([&](TfmImportPrices& wizard) {
        EXPECT_EQ(wizard.kindBox()->currentData().toLongLong(), kind);
        goToDryRun(wizard);
        wizard.next();
        // Accepting closes the modal wizard, so trigger() returns to the test.
        wizard.accept();
    });
    rab.tbtImport->trigger();
    EXPECT_EQ(rab.itemsGrid()->rowCount(), 2);
}

} // namespace

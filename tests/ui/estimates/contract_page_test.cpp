/*
 * Exercises an estimate's contract page against the demo database. It covers the contract fields
 * that write into the estimate's header, the template that fills the grid of contract
 * characteristics, the description dialog, moves, deletion and read-only mode. The fixture opens
 * an EstimateSession on the first estimate matching an SQL condition and builds the page over that
 * session, through which the page reads and writes. Some checks read the stored smetpok rows
 * directly instead. Dialogs are answered by whenModalOpens callbacks registered before the action
 * that opens them, and questions by the scripted prompts, set per answer with answerNext.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/EstimateSession.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/common/OptionalDateEdit.h"
#include "ui/common/TfmRefs.h"
#include "ui/estimates/ContractPage.h"
#include "ui/estimates/TfmEditSMETA_Pok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// The demo's office estimate, which has the contract template and data, open in a session with its
// page.
class ContractPageTest : public ::testing::Test, public test::DemoAppFixture {
protected:
    // Starts on the first estimate that has a contract template set.
    void SetUp() override { open("DogovorKodREP>0"); }
    // The first estimate whose row meets `condition`.
    void open(const char* condition) {
        // The old page is destroyed before the session is replaced, because the page was built
        // over a reference to that session.
        page.reset();
        // min(KodSMETA) picks the lowest key meeting the condition, so every run opens the same
        // estimate; the condition text is pasted into the SQL as given.
        kodSmeta =
            db->scalar(QString("select min(KodSMETA) from smeta where %1").arg(condition)).toLongLong();
        session = EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta);
        page = std::make_unique<ContractPage>(context, *session);
        page->resize(640, 560);
        page->show();
    }

    // Lists the grid's names in row order, adding '*' to rows whose UserPOK is 1, so one
    // comparison checks both the names and which rows are the user's own.
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < page->grid()->rowCount(); ++row)
            out << page->grid()->value(row, "NamePOK").toString() +
                       (page->grid()->value(row, "UserPOK").toInt() == 1 ? "*" : "");
        return out;
    }
    // Makes the row with that name current; if several match, the last wins, and if none does the
    // current row is left as it was.
    void standOn(const char* name) {
        for (int row = 0; row < page->grid()->rowCount(); ++row)
            if (page->grid()->value(row, "NamePOK").toString() == u(name)) page->grid()->setCurrentRow(row);
    }
    // Picks the row named `name` in the reference list window that the next command opens.
    void pickInRefs(const char* caption, const char* name) {
        // Captures the C strings by value because the callback runs later, when the next command
        // opens the reference list.
        test::whenModalOpens<TfmRefs>([caption, name](TfmRefs& refs) {
            EXPECT_EQ(refs.windowTitle(), u(caption));
            // Compares each row's value in the list's second column with the wanted name.
            for (int row = 0; row < refs.grid()->rowCount(); ++row)
                if (refs.grid()->value(row, refs.grid()->columns()[1].field).toString() == u(name))
                    refs.grid()->setCurrentRow(row);
            // Confirms the current row as the choice.
            refs.tbtSelectClick();
        });
    }

    qint64 kodSmeta = 0;
    std::unique_ptr<EstimateSession> session;
    std::unique_ptr<ContractPage> page;
};

TEST_F(ContractPageTest, FieldsGoIntoTheEstimateRowAsTyped) {
    EXPECT_EQ(page->ehlcbShablonDog->currentText(), u("Договор подряда"));
    EXPECT_EQ(page->ehedOtvetctvenPoDogDoljn->text(), u("Генеральный директор"));
    open("coalesce(DogovorKodREP,0)=0"); // the bathroom: no contract data at all
    EXPECT_EQ(page->ehlcbShablonDog->currentIndex(), -1);
    // keyClicks types into the fields, so the values reach the session through the page's edit
    // handling rather than being set directly.
    QTest::keyClicks(page->ehedDogPodrNomer, "15/3");
    QTest::keyClicks(page->ehedOtvetctvenPoDogFIO, "Petrov");
    EXPECT_EQ(session->value("DogPodrNomer").toString(), "15/3");
    EXPECT_EQ(session->value("OtvetctvenPoDogFIO").toString(), "Petrov");

    page->ehdeDogPodrData->setFocus();
    QTest::keyClick(page->ehdeDogPodrData, Qt::Key_Up); // from empty: today, not 1900
    EXPECT_EQ(session->value("DogPodrData").toDate(), QDate::currentDate());
    // Delete empties the date, stored as an invalid value rather than any date.
    QTest::keyClick(page->ehdeDogPodrData, Qt::Key_Delete);
    EXPECT_FALSE(session->value("DogPodrData").isValid());

    // Emptied again, the fields are as they were: nothing changed.
    page->ehedDogPodrNomer->selectAll();
    QTest::keyClick(page->ehedDogPodrNomer, Qt::Key_Backspace);
    page->ehedOtvetctvenPoDogFIO->selectAll();
    QTest::keyClick(page->ehedOtvetctvenPoDogFIO, Qt::Key_Backspace);
    // headerChanged goes by the values, so fields typed into and emptied again count as unchanged.
    EXPECT_FALSE(session->headerChanged());
}

TEST_F(ContractPageTest, TemplateClearsLoadsAndTheCalculationFillsTheTexts) {
    // Counts calculationDataChanged from the page; clearing and loading a template each emit it
    // once.
    QSignalSpy changed(page.get(), &ContractPage::calculationDataChanged);
    ASSERT_EQ(names().size(), 11); // the demo's, stored
    standOn("НомерДоговора");
    EXPECT_EQ(page->grid()->currentValue("ValuePOK").toString(), "15/2026"); // the demo is dated 2026

    page->ehlcbShablonDog->setFocus();
    // Delete on the template box clears the template: its key becomes 0 and all its
    // characteristics leave the grid.
    QTest::keyClick(page->ehlcbShablonDog, Qt::Key_Delete);
    EXPECT_EQ(names(), QStringList());
    EXPECT_EQ(session->value("DogovorKodREP").toLongLong(), 0);
    EXPECT_EQ(page->ehlcbShablonDog->currentIndex(), -1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(session->calculationDataChanged());

    // F2 picks it again, the list starting on the current template.
    pickInRefs("Шаблоны договоров", "Договор подряда");
    // F2 opens the reference list answered by pickInRefs above, which chooses the same template
    // again and brings back its 11 characteristics.
    QTest::keyClick(page->ehlcbShablonDog, Qt::Key_F2);
    EXPECT_EQ(names().size(), 11);
    EXPECT_EQ(page->ehlcbShablonDog->currentText(), u("Договор подряда"));
    EXPECT_EQ(changed.count(), 2);

    page->ehedDogPodrNomer->selectAll();
    QTest::keyClicks(page->ehedDogPodrNomer, "7");
    QTest::keyClick(page->ehdeDogPodrData, Qt::Key_Delete);
    // CalcSmeta fills the characteristic values from the header fields, and reload shows them in
    // the grid: the typed number "7" and, with the date emptied, a blank date form followed by the
    // current year.
    ASSERT_TRUE(session->CalcSmeta());
    page->reload();
    standOn("НомерДоговора");
    EXPECT_EQ(page->grid()->currentValue("ValuePOK").toString(), "7");
    standOn("ДатаДоговора");
    EXPECT_EQ(page->grid()->currentValue("ValuePOK").toString(),
              u("\"____\"___________ ") + QString::number(QDate::currentDate().year()));

    // A characteristic of the user's own stays when the template goes.
    pickInRefs("Характеристики договоров", "Срок гарантии");
    // The characteristic must exist in pokaz before sbtAddPOK opens the list, since the callback
    // looks it up by name when the list appears.
    insertRow(*db, "pokaz", {{"NamePOK", u("Срок гарантии")}, {"VidPOK", 2}});
    page->sbtAddPOK->click();
    EXPECT_EQ(names().size(), 12);
    EXPECT_EQ(page->grid()->currentValue("NamePOK").toString(), u("Срок гарантии"));
    page->ehlcbShablonDog->setFocus();
    QTest::keyClick(page->ehlcbShablonDog, Qt::Key_Delete);
    // Only the user's own row, marked '*', survives clearing the template.
    EXPECT_EQ(names(), QStringList({u("Срок гарантии*")}));
}

TEST_F(ContractPageTest, DescriptionDialogMovesAndDelete) {
    standOn("РуководительФИО");
    const qint64 key = page->grid()->recordKey();
    test::whenModalOpens<TfmEditSMETA_Pok>([](TfmEditSMETA_Pok& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u("Ввод описания хар-ки - РуководительФИО"));
        EXPECT_TRUE(dialog.dbchbAutoFill->isChecked());
        // Gives a text longer than 255 characters; the stored ValuePOK read below must be cut to
        // 255.
        dialog.dbmmValuePOK->setPlainText(u("Сидоров С. С.") + QString(300, 'x'));
        dialog.dbchbAutoFill->setChecked(false);
        dialog.bbtOk->click();
    });
    // Return on the grid opens the description dialog for the current row.
    QTest::keyClick(page->grid()->view(), Qt::Key_Return);
    const QVariantMap row = readRow(*db, "smetpok", key);
    EXPECT_EQ(row.value("ValuePOK").toString().size(), 255);
    EXPECT_FALSE(row.value("AutoFill").toBool());
    EXPECT_EQ(page->grid()->currentKey(), key);
    EXPECT_EQ(page->grid()->currentValue("AutoFill").toInt(), -1);

    test::whenModalOpens<TfmEditSMETA_Pok>([](TfmEditSMETA_Pok& dialog) {
        dialog.dbmmValuePOK->setPlainText("lost");
        // Cancel drops the typed text, so the stored value keeps the start written before.
        dialog.bbtCancel->click();
    });
    page->sbtEditPOK->click();
    EXPECT_TRUE(readRow(*db, "smetpok", key).value("ValuePOK").toString().startsWith(u("Сидоров")));

    const int at = page->grid()->currentRow();
    // Moving keeps the same record current, one row higher; moving down brings it back to where it
    // was.
    page->sbtMovePokUp->click();
    EXPECT_EQ(page->grid()->currentRow(), at - 1);
    EXPECT_EQ(page->grid()->currentKey(), key);
    page->sbtMovePokDown->click();
    EXPECT_EQ(page->grid()->currentRow(), at);

    page->sbtDelPOK->click(); // answered No
    EXPECT_EQ(names().size(), 11);
    // Only the next question is answered Yes, so this second click deletes the row.
    prompts.answerNext(Answer::Yes);
    page->sbtDelPOK->click();
    EXPECT_EQ(names().size(), 10);
    EXPECT_FALSE(names().contains(u("РуководительФИО")));
}

TEST_F(ContractPageTest, MissingTemplateAndReadOnly) {
    // 4711 is a key with no stored report, so refreshing from the template must report that and
    // leave the calculation flag and the grid as they were.
    session->setValue("DogovorKodREP", 4711);
    page->sbtUpdatePOK->click();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Отчет с кодом 4711 не найден!"));
    EXPECT_FALSE(session->calculationDataChanged());
    EXPECT_EQ(names().size(), 11);

    // Read-only disables the add button and the template box and makes the text fields read-only.
    page->setReadOnly(true);
    EXPECT_FALSE(page->sbtAddPOK->isEnabled());
    EXPECT_FALSE(page->ehlcbShablonDog->isEnabled());
    EXPECT_TRUE(page->ehedDogPodrNomer->isReadOnly());
    QTest::keyClick(page->grid()->view(), Qt::Key_Return); // no dialog
}

} // namespace

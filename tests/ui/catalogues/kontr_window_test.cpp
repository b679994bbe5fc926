/*
 * Checks the contractor card and the contractor list over a kontr table reduced to three rows: an
 * organisation, a person and an archived person. The card tests follow how the kind relabels
 * fields and swaps the bank and passport tabs. They also cover how the requisite checks and the
 * close question go through scripted prompts. The list tests cover the kind filter, the archive
 * view, restore and delete, and the picker mode that SelectKontr opens. Windows opened modally are
 * handled by whenModalOpens steps registered before the call that opens them.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/catalogues/TfmEditKONTR.h"
#include "ui/catalogues/TfmKontr.h"
#include "ui/common/DataGrid.h"
#include "ui/printing/PreviewProbe.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class KontrWindowTest : public ::testing::Test, public test::AppFixture {
protected:
    void SetUp() override {
        // Removes the starter rows, so the row counts and the first row come from these three rows
        // alone.
        db->exec("delete from kontr");
        org = insertRow(*db, "kontr",
                        {{"NameKONTR", u("ООО Альфа")}, {"VidKONTR", 1}, {"Arh", false}, {"KPP", 7701001}});
        person = insertRow(*db, "kontr", {{"NameKONTR", u("Борисов Б.Б.")}, {"VidKONTR", 2}, {"Arh", false}});
        archivedPerson =
            insertRow(*db, "kontr", {{"NameKONTR", u("Васильев В.В.")}, {"VidKONTR", 2}, {"Arh", true}});
    }

    qint64 org = 0, person = 0, archivedPerson = 0;
};

// A new card ({} row, adding) starts with the bank tab shown and the passport tab hidden. Kind 2,
// the person kind of these rows, relabels fields and hides the organisation requisites.
TEST_F(KontrWindowTest, CardFollowsTheKindAndHiddenFieldsKeepTheirValues) {
    TfmEditKONTR card(context, {}, true);
    card.show();
    EXPECT_EQ(card.windowTitle(), u("Добавить контрагента"));
    EXPECT_EQ(card.lbFoolName->text(), u("Полное наименование"));
    EXPECT_EQ(card.lbFax->text(), u("Факс"));
    EXPECT_TRUE(card.pages->isTabVisible(TfmEditKONTR::BankPage));
    EXPECT_FALSE(card.pages->isTabVisible(TfmEditKONTR::PassportPage));
    EXPECT_FALSE(card.edit("INN")->isHidden());

    card.ehedNameKONTR->setText(u("Глебов Г.Г."));
    // Typed while the organisation fields are shown; after the switch to kind 2 it is hidden but
    // still written.
    card.edit("INN")->setText("7707083893");
    card.ehcbVidKONTR->setCurrentIndex(card.ehcbVidKONTR->findData(2));
    EXPECT_EQ(card.lbFoolName->text(), u("ФИО"));
    EXPECT_EQ(card.lbAdr1->text(), u("Адрес регистрации"));
    EXPECT_EQ(card.lbAdr2->text(), u("Адрес проживания"));
    EXPECT_EQ(card.lbFax->text(), u("Доб.тел"));
    EXPECT_FALSE(card.pages->isTabVisible(TfmEditKONTR::BankPage));
    EXPECT_TRUE(card.pages->isTabVisible(TfmEditKONTR::PassportPage));
    for (const char* field : {"INN", "KPP", "OKPO"})
        EXPECT_TRUE(card.edit(field)->isHidden()) << field;
    EXPECT_TRUE(card.lbINN->isHidden());

    // No kind: the organisation fields and both pages hidden, the labels as they were.
    card.ehcbVidKONTR->setCurrentIndex(-1);
    EXPECT_FALSE(card.pages->isTabVisible(TfmEditKONTR::BankPage));
    EXPECT_FALSE(card.pages->isTabVisible(TfmEditKONTR::PassportPage));
    EXPECT_EQ(card.lbFoolName->text(), u("ФИО"));

    card.ehcbVidKONTR->setCurrentIndex(card.ehcbVidKONTR->findData(2));
    card.accept(); // a person: the requisites are not checked
    const QVariantMap stored = readRow(*db, "kontr", card.resultKey());
    EXPECT_EQ(stored.value("VidKONTR").toInt(), 2);
    EXPECT_EQ(stored.value("INN").toString(), "7707083893"); // hidden, kept
    // Nothing was asked, so no requisite check ran.
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(KontrWindowTest, RequisitesWarnTheUserWhoMayWriteThemAnywayAndCodesKeepLeadingZeros) {
    // 1234567 is shown as eight digits, "01234567", and KPP 7701001 as nine.
    updateRow(*db, "kontr", org, {{"OKPO", 1234567}});
    TfmEditKONTR card(context, readRow(*db, "kontr", org), false);
    card.show();
    EXPECT_EQ(card.windowTitle(), u("Исправить контрагента"));
    EXPECT_EQ(card.edit("KPP")->text(), "007701001");
    EXPECT_EQ(card.edit("OKPO")->text(), "01234567");
    card.edit("KPP")->setText("");
    // The KPP validator accepts digits only, leading zeros included: "12a" fails and "0012"
    // passes.
    for (const QString& typed : {QString("12a"), QString("0012")}) {
        int pos = 0;
        QString text = typed;
        EXPECT_EQ(card.edit("KPP")->validator()->validate(text, pos) == QValidator::Acceptable,
                  typed == "0012");
    }
    card.edit("KPP")->setText("012345678");
    card.edit("INN")->setText("7707083894"); // a wrong check digit
    card.accept();                           // answered No: the card stays open
    EXPECT_TRUE(card.isVisible());
    // One Yes/No question about the INN; with no scripted answer the card stays open.
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith(u("ИНН должен")));
    // Nothing was written while the question was refused.
    EXPECT_EQ(readRow(*db, "kontr", org).value("INN").toString(), "");

    prompts.answerNext(Answer::Yes);
    card.accept();
    EXPECT_FALSE(card.isVisible());
    const QVariantMap stored = readRow(*db, "kontr", org);
    EXPECT_EQ(stored.value("INN").toString(), "7707083894");
    // "012345678" is stored as the number 12345678, and the card shows it again with its zero.
    EXPECT_EQ(stored.value("KPP").toLongLong(), 12345678);
}

// EditKontr opens the card modally. The step first tries a blank name (two spaces), which is
// refused with a message, and then sets a new name. On close it answers Yes to the save question.
// EditKontr then gives back the edited key, and 0 for a key with no row.
TEST_F(KontrWindowTest, ClosingAChangedCardAsksAndEmptyNameIsRefused) {
    test::whenModalOpens<TfmEditKONTR>([&](TfmEditKONTR& card) {
        card.ehedNameKONTR->setText("  ");
        card.accept();
        EXPECT_TRUE(card.isVisible());
        card.ehedNameKONTR->setText(u("ООО Альфа-2"));
        prompts.answerNext(Answer::Yes);
        card.reject(); // the close question, answered Yes: written
    });
    EXPECT_EQ(EditKontr(context, EditMode::Existing, org), org);
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, u("Не введено наименование контрагента!"));
    EXPECT_EQ(prompts.asked()[1].text, u("Данне были изменены. Сохранить изменения?"));
    EXPECT_EQ(readRow(*db, "kontr", org).value("NameKONTR").toString(), u("ООО Альфа-2"));
    EXPECT_EQ(EditKontr(context, EditMode::Existing, 999999), 0);
}

// The browse list hides archived rows: 2 of 3. The person filter leaves 1 row. The archive view
// adds the archived person and its Arh column. Restore clears Arh, and its menu item hides. With
// both filters off all 3 remain. Deleting the person archives it, and it leaves the list.
TEST_F(KontrWindowTest, BrowsingFiltersByKindAndArchiveAndRestores) {
    TfmKontr w(context, TfmKontr::Mode::Browse);
    EXPECT_EQ(w.windowTitle(), u("Контрагенты"));
    EXPECT_FALSE(w.tbtOk->isVisible());
    EXPECT_FALSE(w.tbtCancel->isVisible());
    EXPECT_TRUE(w.tbtClose->isVisible());
    EXPECT_TRUE(w.tbtPrint->isVisible());
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.statusText(0), u("Фильтр: отключен"));
    EXPECT_EQ(w.statusText(1), u("Просмотр архивных записей: отключен"));
    EXPECT_EQ(w.statusText(2), u("Всего записей: 2"));

    w.actPersons->trigger();
    EXPECT_TRUE(w.actByType->isChecked());
    EXPECT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->currentKey(), person);
    EXPECT_EQ(w.statusText(0), u("Фильтр по физ. лицам"));
    EXPECT_EQ(w.statusText(2), u("Всего записей: 1"));

    EXPECT_FALSE(w.grid()->isColumnVisible("Arh"));
    w.actArchive->trigger();
    EXPECT_TRUE(w.grid()->isColumnVisible("Arh"));
    EXPECT_EQ(w.statusText(1), u("Просмотр архивных записей: включен"));
    EXPECT_EQ(w.grid()->rowCount(), 2);
    ASSERT_TRUE(w.grid()->locate(archivedPerson));
    // Item 3 of the popup menu is the one shown on an archived row and hidden after restore.
    EXPECT_TRUE(w.popupMenu()->actions().at(3)->isVisible());
    w.popRestore->trigger();
    EXPECT_FALSE(readRow(*db, "kontr", archivedPerson).value("Arh").toBool());
    EXPECT_FALSE(w.popupMenu()->actions().at(3)->isVisible());

    w.actAll->trigger();
    w.actArchive->trigger();
    EXPECT_EQ(w.statusText(2), u("Всего записей: 3"));
    prompts.answerNext(Answer::Yes);
    w.grid()->locate(person);
    w.tbtDel->trigger(); // archived: leaves the list
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_TRUE(readRow(*db, "kontr", person).value("Arh").toBool());
}

TEST_F(KontrWindowTest, PickerChoosesOnDoubleClickEditsOnEnterAndCancelGivesZero) {
    // SelectKontr opens the list as a picker on the given key. Enter opens the card, which the
    // nested step rejects, leaving the picker open. A double click chooses and closes the picker.
    test::whenModalOpens<TfmKontr>([&](TfmKontr& w) {
        EXPECT_EQ(w.windowTitle(), u("Выбор контрагента"));
        EXPECT_TRUE(w.tbtOk->isVisible());
        EXPECT_TRUE(w.tbtCancel->isVisible());
        EXPECT_TRUE(w.tbtEdit->isVisible());
        EXPECT_FALSE(w.tbtClose->isVisible());
        EXPECT_FALSE(w.tbtPrint->isVisible());
        EXPECT_FALSE(w.grid()->isColumnVisible("EMail"));
        EXPECT_FALSE(w.grid()->isColumnVisible("Fax"));
        EXPECT_EQ(w.grid()->currentKey(), person);
        // Enter opens the card of the current contractor.
        test::whenModalOpens<TfmEditKONTR>([](TfmEditKONTR& card) { card.reject(); });
        w.gridRowActivated(false);
        EXPECT_TRUE(w.isVisible());
        w.gridRowActivated(true);
    });
    EXPECT_EQ(SelectKontr(context, person), person);

    // With code 0 the first row is current, and Cancel makes SelectKontr return 0.
    test::whenModalOpens<TfmKontr>([&](TfmKontr& w) {
        EXPECT_EQ(w.grid()->currentRow(), 0); // no code: the first row
        w.tbtCancel->trigger();
    });
    EXPECT_EQ(SelectKontr(context, 0), 0);
}

TEST_F(KontrWindowTest, PrintWritesTheContractorReportInThePreviewOrWarnsWithoutReports) {
    TfmKontr w(context, TfmKontr::Mode::Browse);
    test::expectPrintPreviewsOrWarns(w, *db, prompts, 5);
}

} // namespace

/*
 * Drives the constants window TfmValues against a test database that SetUp seeds with three rows:
 * a built-in constant with TIP 0, a user constant with TIP 1 and a hidden one. ValuesWindowTest
 * takes the database, context and scripted prompts from test::AppFixture and keeps each new row's
 * key. The first test checks that the built-in constant can't be deleted and its card can't be
 * edited, yet its value can still be changed from the edit button or the grid cell. The second
 * test adds a constant through the TfmEditVAL card, edits it and deletes it.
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
#include "ui/catalogues/TfmEditVAL.h"
#include "ui/catalogues/TfmValues.h"
#include "ui/common/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class ValuesWindowTest : public ::testing::Test, public test::AppFixture {
protected:
    void SetUp() override {
        // insertRow returns the new row's key, which the tests pass to locate and readRow. Only
        // this row has TIP 0, and the first test expects it to refuse deletion and card edits.
        builtIn = insertRow(*db, "values",
                            {{"NAME", "TestBuiltIn"},
                             {"VALUE", "1"},
                             {"DISKR", u("Встроенная")},
                             {"TIP", 0},
                             {"HIDE", false}});
        // The empty DISKR lets the first test check that the NameVALUE column shows NAME when
        // there is no description.
        own = insertRow(*db, "values",
                        {{"NAME", "TestOwn"}, {"VALUE", "x"}, {"DISKR", ""}, {"TIP", 1}, {"HIDE", false}});
        // HIDE is true and there is no DISKR; the first test expects the grid not to list this row
        // at all.
        hidden =
            insertRow(*db, "values", {{"NAME", "TestHidden"}, {"VALUE", "h"}, {"TIP", 1}, {"HIDE", true}});
    }

    qint64 builtIn = 0, own = 0, hidden = 0;
};

TEST_F(ValuesWindowTest, BuiltInConstantKeepsItsCardAndRowButItsValueChanges) {
    TfmValues w(context);
    EXPECT_FALSE(w.grid()->locate(hidden)); // kept by the program for itself
    ASSERT_TRUE(w.grid()->locate(own));
    EXPECT_EQ(w.grid()->currentValue("NameVALUE").toString(), "TestOwn"); // no description: its name
    ASSERT_TRUE(w.grid()->locate(builtIn));
    EXPECT_EQ(w.grid()->currentValue("NameVALUE").toString(), u("Встроенная"));

    // Both calls only warn. Afterwards exactly two prompts have been asked and the row is still in
    // the table.
    w.btDelClick();
    w.openCard(false); // no card opens: the warning only
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, u("Данную константу нельзя удалять!"));
    EXPECT_EQ(prompts.asked()[1].text, u("Нельзя изменять свойства данной константы!"));
    EXPECT_FALSE(readRow(*db, "values", builtIn).isEmpty());

    // The queued text answers the input prompt that btEditClick asks. It reaches the VALUE field
    // in the table and the grid at once.
    prompts.inputNext(u("42"));
    w.btEditClick();
    EXPECT_EQ(readRow(*db, "values", builtIn).value("VALUE").toString(), "42");
    EXPECT_EQ(w.grid()->currentValue("VALUE").toString(), "42");

    // Typed into the grid's "Значение" column.
    w.grid()->setValue(w.grid()->currentRow(), "VALUE", "43");
    // The window acts on cellEdited. Emitting it after setValue makes its handler write 43 to the
    // table.
    emit w.grid()->cellEdited(w.grid()->currentRow(), "VALUE");
    EXPECT_EQ(readRow(*db, "values", builtIn).value("VALUE").toString(), "43");
}

TEST_F(ValuesWindowTest, NewConstantIsCheckedOnTheCardAndCanBeDeleted) {
    TfmValues w(context);
    // whenModalOpens is set up before btAddClick opens the card, and its lambda runs once the card
    // is shown modally.
    test::whenModalOpens<TfmEditVAL>([&](TfmEditVAL& card) {
        EXPECT_EQ(card.windowTitle(), u("Добавить константу"));
        card.dbedNAME->setText("TestNew");
        card.accept(); // no description yet: refused, the card stays
        EXPECT_TRUE(card.isVisible());
        // Focus is checked only when the card is the active window.
        EXPECT_TRUE(card.dbedDISKR->hasFocus() || !card.isActiveWindow());
        card.dbedDISKR->setText(u("Новая"));
        card.accept();
    });
    w.btAddClick();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Не введено описание!"));
    // The added row becomes the grid's current row, so its key is read from there.
    const qint64 added = w.grid()->currentKey();
    const QVariantMap row = readRow(*db, "values", added);
    EXPECT_EQ(row.value("NAME").toString(), "TestNew");
    // A constant added here gets TIP 1 and is not hidden.
    EXPECT_EQ(row.value("TIP").toInt(), 1);
    EXPECT_FALSE(row.value("HIDE").toBool());
    EXPECT_EQ(w.grid()->currentValue("NameVALUE").toString(), u("Новая"));

    // Changing it and closing with the close box asks; Yes writes.
    test::whenModalOpens<TfmEditVAL>([&](TfmEditVAL& card) {
        EXPECT_EQ(card.windowTitle(), u("Исправить константу"));
        card.dbedDISKR->setText(u("Другая"));
        prompts.answerNext(Answer::Yes);
        card.reject();
    });
    // openCard(false) opens the current row's card, hence the edit title. Rejecting it with a
    // change asks, and the queued Yes writes DISKR.
    w.openCard(false);
    EXPECT_EQ(readRow(*db, "values", added).value("DISKR").toString(), u("Другая"));

    // Clearing the log leaves the delete confirmation as the only prompt. Its text quotes the
    // description, not NAME.
    prompts.clear();
    prompts.answerNext(Answer::Yes);
    w.btDelClick();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, u("Вы действительно хотите удалить константу \"Другая\""));
    EXPECT_TRUE(readRow(*db, "values", added).isEmpty());
}

} // namespace

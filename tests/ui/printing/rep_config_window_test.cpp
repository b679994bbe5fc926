/*
 * Drives the report configuration window TfmRepConfig and its entry editor TfmEditREP against the
 * demo database of DemoAppFixture. The tests cover numbering within a kind, moves, grid edits
 * written straight to the reports table, deletion after a question, and loading a template file.
 * Modal editors are handled by callbacks registered with whenModalOpens before the button that
 * opens them is clicked. Questions and file choices come from the scripted prompts, whose record
 * of asked texts the tests inspect.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/ReportRegistry.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "support/UiWait.h"
#include "ui/common/DataGrid.h"
#include "ui/printing/TfmEditREP.h"
#include "ui/printing/TfmRepConfig.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace zarbin {
namespace {

class RepConfigWindowTest : public ::testing::Test, public test::DemoAppFixture {
protected:
    // Inserts a report row of the given kind and sort number, named "Отчет" plus that number, and
    // returns its key.
    qint64 add(int kind, int sort) {
        return insertRow(*db, "reports",
                         {{"NameREP", QString("Отчет %1").arg(sort)},
                          {"TipREP", kind},
                          {"SortREP", sort},
                          {"FileNameREP", "a.frf"}});
    }
    // Sort numbers of a kind's entries in the order reportKeysOfKind returns the keys, so a test
    // can check numbering and order together.
    std::vector<int> numbersOfKind(int kind) {
        std::vector<int> out;
        for (qint64 key : reportKeysOfKind(*db, kind))
            out.push_back(readReportEntry(*db, key)->sortRep);
        return out;
    }
};

TEST_F(RepConfigWindowTest, AddWithTheRootSelectedMakesAnEstimateEntryAtTheEndOfItsKind) {
    // Read before the window opens, so the number the editor proposes must equal what NextSortREP
    // gives for kind 1 at that moment.
    const int expected = NextSortREP(*db, 1);
    TfmRepConfig window(context);
    // Kind 0 is the tree's root; Add from there is expected to default the new entry to kind 1.
    ASSERT_EQ(window.selectedKind(), 0);
    qint64 saved = 0;
    // Registered before the click, because the editor runs modally inside the click and the test
    // can only act on it from this callback.
    test::whenModalOpens<TfmEditREP>([&](TfmEditREP& editor) {
        EXPECT_EQ(editor.cbehTipREP->currentData().toInt(), 1);
        EXPECT_EQ(editor.seSortREP->value(), expected);
        editor.edehNameREP->setText("Новая смета");
        editor.ehcbFileNameREP->setText("new.frf");
        editor.accept();
        // Read after accept, so a positive key shows that the accepted editor saved a row.
        saved = editor.resultKey();
    });
    window.btAdd->click();
    ASSERT_GT(saved, 0);
    const auto entry = readReportEntry(*db, saved);
    EXPECT_EQ(entry->tipRep, 1);
    EXPECT_EQ(entry->sortRep, expected);
    EXPECT_EQ(entry->copiesRep, 1);
}

TEST_F(RepConfigWindowTest, EditorRefusesBlankNameAndBareFileNameAndRenumbersANewEntryOnKindChange) {
    // One kind 6 entry with sort 7, so moving the new entry to kind 6 should propose 7 + 1 = 8.
    add(6, 7);
    TfmRepConfig window(context);
    window.selectKind(2);
    const int before = numbersOfKind(2).size();
    test::whenModalOpens<TfmEditREP>([&](TfmEditREP& editor) {
        // Changing the kind in the editor renumbers the new entry to the end of that kind, not of
        // kind 2 where it was started.
        editor.cbehTipREP->setCurrentIndex(editor.cbehTipREP->findData(6));
        EXPECT_EQ(editor.seSortREP->value(), 8);
        editor.accept();
        // A blank name is refused: the editor stays open, and the first question recorded is the
        // missing-name message.
        EXPECT_TRUE(editor.isVisible());
        editor.edehNameREP->setText("Договор подряда");
        editor.accept(); // the file name is still ".frf"
        EXPECT_TRUE(editor.isVisible());
        // Rejecting drops the entry, so kind 2 keeps as many entries as before.
        editor.reject();
    });
    window.btAdd->click();
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, "Не введено наименование отчета!");
    EXPECT_EQ(prompts.asked()[1].text, "Не введено имя файла отчета!");
    EXPECT_EQ(int(numbersOfKind(2).size()), before);
}

TEST_F(RepConfigWindowTest, MovesAndRenumberingWorkWithinTheSelectedKind) {
    db->exec("delete from reports where TipREP=6");
    // Sort numbers 2, 5, 5, 9 hold a duplicate and gaps, which renumberKind turns into 1, 2, 3, 4.
    for (int n : {2, 5, 5, 9})
        add(6, n);
    TfmRepConfig window(context);
    window.selectKind(6);
    ASSERT_EQ(window.grReports->rowCount(), 4);
    EXPECT_EQ(window.grReports->value(0, "NameREP").toString(), "Отчет 2");
    window.renumberKind();
    EXPECT_EQ(numbersOfKind(6), (std::vector<int>{1, 2, 3, 4}));

    const std::vector<qint64> keys = reportKeysOfKind(*db, 6);
    window.grReports->setCurrentRow(0);
    // Moving the first row up leaves the order unchanged; moving it down then swaps the first two
    // keys.
    window.btMoveUp->click(); // the first of its kind stays
    EXPECT_EQ(reportKeysOfKind(*db, 6), keys);
    window.btMoveDown->click();
    EXPECT_EQ(reportKeysOfKind(*db, 6), (std::vector<qint64>{keys[1], keys[0], keys[2], keys[3]}));

    // The root is no kind, so moving is disabled there.
    window.selectKind(0);
    EXPECT_FALSE(window.btMoveUp->isEnabled());
}

TEST_F(RepConfigWindowTest, CellsTypedAndBoxesTickedAreWrittenAtOnce) {
    db->exec("delete from reports where TipREP=6");
    const qint64 key = add(6, 1);
    TfmRepConfig window(context);
    window.selectKind(6);
    QAbstractItemModel* model = window.grReports->view()->model();
    // Setting data through the view's model stands in for a tick and a typed cell; both must reach
    // the database before the row is left.
    ASSERT_TRUE(model->setData(model->index(0, window.grReports->columnIndex("HideRep")), Qt::Checked,
                               Qt::CheckStateRole));
    ASSERT_TRUE(model->setData(model->index(0, window.grReports->columnIndex("NameREP")), "Договор поставки",
                               Qt::EditRole));
    const auto entry = readReportEntry(*db, key); // read while the window still stands on the row
    EXPECT_TRUE(entry->hideRep);
    EXPECT_EQ(entry->nameRep, "Договор поставки");
}

TEST_F(RepConfigWindowTest, CtrlDelInTheListDeletesAfterTheSameQuestion) {
    db->exec("delete from reports where TipREP=6");
    const qint64 kept = add(6, 1);
    const qint64 gone = add(6, 2);
    TfmRepConfig window(context);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.selectKind(6);
    QTreeView* list = window.grReports->view();
    list->setCurrentIndex(list->model()->index(1, 0));
    list->setFocus();
    // Answered No first, so the entry must survive; the second Ctrl+Del, answered Yes, removes
    // only the current row.
    prompts.answerNext(Answer::No);
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text, u("Удалить отчет \"Отчет 2\" ?"));
    EXPECT_TRUE(readReportEntry(*db, gone));
    prompts.answerNext(Answer::Yes);
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(readReportEntry(*db, gone));
    EXPECT_TRUE(readReportEntry(*db, kept));
}

TEST_F(RepConfigWindowTest, KindIsChosenInTheGridFromItsPickListAndWrittenAtOnce) {
    // Every report is deleted, so the added entry is the grid's only row.
    db->exec("delete from reports");
    const qint64 key = add(6, 1);
    TfmRepConfig window(context); // the root selected: the kind column shows
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeView* view = window.grReports->view();
    const QModelIndex cell = view->model()->index(0, window.grReports->columnIndex("TipREP"));
    EXPECT_EQ(cell.data().toString(), "Договор");
    view->setCurrentIndex(cell);
    // Starting the edit on the kind cell is expected to create the combo box as a child of the
    // view, where findChild looks for it.
    view->edit(cell);
    auto* box = view->findChild<QComboBox*>();
    ASSERT_TRUE(box) << "the kind is edited through a pick list";
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    EXPECT_EQ(names,
              QStringList({"Смата", "Акт", "Прайс", "Контрагент", "Договор", "График работ", "Общий"}));
    EXPECT_EQ(box->currentText(), "Договор");
    box->setCurrentIndex(box->findText("Общий"));
    // Emitted by hand because setCurrentIndex alone does not emit activated, and the write is
    // expected on activation.
    emit box->activated(box->currentIndex());
    EXPECT_EQ(readReportEntry(*db, key)->tipRep, 4) << "written without leaving the row";
    EXPECT_EQ(view->model()->index(0, window.grReports->columnIndex("TipREP")).data().toString(), "Общий");
}

TEST_F(RepConfigWindowTest, EllipsisReadsATemplateFileIntoTheEntry) {
    const qint64 key = add(4, 1);
    TfmEditREP editor(context, *readReportEntry(*db, key), false);
    // The next file choice is a Qt resource path; the editor keeps only its file name and on
    // accept stores the file's bytes in the Rep column, compared byte for byte below.
    prompts.fileNext(":/templates/obshchiy.frf");
    editor.chooseTemplateFile();
    EXPECT_EQ(editor.ehcbFileNameREP->text(), "obshchiy.frf");
    editor.accept();
    QFile file(":/templates/obshchiy.frf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(readRow(*db, "reports", key).value("Rep").toByteArray(), file.readAll());
}

} // namespace
} // namespace zarbin

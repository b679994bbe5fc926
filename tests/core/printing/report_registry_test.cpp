/*
 * Tests the report registry on a scratch database whose reports table is emptied before each test.
 * It covers numbering new entries, the editor's checks, saving and reading back, deleting after a
 * question, and renumbering and moving within a kind. It also checks that a template file is
 * accepted only when it holds a report template.
 */
#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/printing/ReportRegistry.h"
#include "core/printing/ReportRegistryTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace zarbin {
namespace {

class ReportRegistryTest : public ::testing::Test {
protected:
    test::ScratchDatabase db;

    // Every entry gets a file name, so it passes the editor's checks; the row key is returned.
    qint64 add(int kind, const QVariant& sort, const QString& name = "Отчет") {
        return insertRow(*db, "reports",
                         {{"NameREP", name}, {"TipREP", kind}, {"SortREP", sort}, {"FileNameREP", "a.frf"}});
    }
    // SortREP values listed in the order reportKeysOfKind returns the keys.
    std::vector<int> numbersOfKind(int kind) {
        std::vector<int> out;
        for (qint64 key : reportKeysOfKind(*db, kind))
            out.push_back(readReportEntry(*db, key)->sortRep);
        return out;
    }
    void SetUp() override { db->exec("delete from reports"); }
};

// A new number is one past the largest of its kind, so 7 gives 8 even with gaps below it. A kind
// with no entries starts at 1.
TEST_F(ReportRegistryTest, NewEntryTakesTheNumberAfterTheLargestOfItsKind) {
    add(2, 3);
    add(2, 7); // numbers below 7 are missing: the new one still goes after it
    add(5, 40);
    EXPECT_EQ(newReportEntry(*db, 2).sortRep, 8);
    EXPECT_EQ(newReportEntry(*db, 6).sortRep, 1);
    EXPECT_EQ(NextSortREP(*db, 2), 8);
    add(3, 4);
    // Gives 5 here, one past the kind-3 entry's 4, while the kind-2 entry's 7 and the kind-5
    // entry's 40 do not count.
    EXPECT_EQ(NextSortREP(*db, 0), 5); // kind 0 stands for the price lists
    const ReportEntry fresh = newReportEntry(*db, 4);
    // A new entry's file name is the bare ".frf", which checkReportEntry refuses, so a real name
    // must be set before saving.
    EXPECT_EQ(fresh.fileNameRep, ".frf");
    EXPECT_EQ(fresh.copiesRep, 1);
}

// Names and file names are trimmed before checking, so "  " and " .frf " count as blank and bare.
TEST_F(ReportRegistryTest, EditorRefusesBlankNameAndBlankOrBareFileName) {
    struct Case {
        QString name, file;
        ReportEntryField field;
    };
    for (const Case& c :
         {Case{"  ", "a.frf", ReportEntryField::Name}, Case{"Смета", " ", ReportEntryField::FileName},
          Case{"Смета", " .frf ", ReportEntryField::FileName},
          Case{"Смета", "a.frf", ReportEntryField::None}}) {
        ReportEntry e;
        e.nameRep = c.name;
        e.fileNameRep = c.file;
        EXPECT_EQ(checkReportEntry(e).field, c.field) << c.name.toStdString() << "/" << c.file.toStdString();
    }
    ReportEntry e;
    // With both fields empty, the name is reported, as the first check that fails.
    EXPECT_EQ(checkReportEntry(e).message, QString::fromUtf8(printing::texts::NoReportName));
}

TEST_F(ReportRegistryTest, SavingWritesAndReadsBackAndKeepsTheStoredTemplate) {
    ReportEntry e = newReportEntry(*db, 1);
    e.nameRep = "Смета";
    e.fileNameRep = "s.frf";
    e.rep = QByteArray("<x/>");
    // The second save of the same entry updates its row rather than adding one, and Rep stays as
    // first written.
    const qint64 key = saveReportEntry(*db, e);
    e.nameRep = "Смета 2";
    e.hideRep = true;
    saveReportEntry(*db, e);
    const auto back = readReportEntry(*db, key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nameRep, "Смета 2");
    EXPECT_TRUE(back->hideRep);
    EXPECT_EQ(readRow(*db, "reports", key).value("Rep").toByteArray(), QByteArray("<x/>"));
}

// After a No answer DeleteReport still returns true and the entry stays. It returns false only
// when the key has no entry.
TEST_F(ReportRegistryTest, DeleteAsksWithTheNameAndReportsAMissingEntry) {
    const qint64 key = add(1, 1, "Смета");
    ScriptedPrompts prompts;
    prompts.answerNext(Answer::No);
    EXPECT_TRUE(DeleteReport(*db, prompts, key));
    EXPECT_TRUE(readReportEntry(*db, key));
    EXPECT_EQ(prompts.asked().back().text, "Удалить отчет \"Смета\" ?");
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(DeleteReport(*db, prompts, key));
    EXPECT_FALSE(readReportEntry(*db, key));
    EXPECT_FALSE(DeleteReport(*db, prompts, key));
}

// The two entries sharing 5 still get distinct numbers, 1 to 4 in all, and the kind-2 entry keeps
// 7.
TEST_F(ReportRegistryTest, RenumberingGivesOneToNWithinTheKindOnly) {
    for (int n : {5, 2, 9, 5})
        add(1, n);
    const qint64 other = add(2, 7);
    renumberReports(*db, 1);
    EXPECT_EQ(numbersOfKind(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(readReportEntry(*db, other)->sortRep, 7);
}

// A move past either end of the kind returns false and changes nothing. A move up swaps the two
// numbers, so b now comes before a.
TEST_F(ReportRegistryTest, MovesExchangeNumbersAndStopAtTheEndsOfTheKind) {
    const qint64 a = add(1, 1), b = add(1, 2), c = add(2, 1);
    EXPECT_FALSE(moveReport(*db, a, MoveDirection::Up));
    EXPECT_FALSE(moveReport(*db, b, MoveDirection::Down)); // the next kind's entry is no neighbour
    EXPECT_TRUE(moveReport(*db, b, MoveDirection::Up));
    EXPECT_EQ(reportKeysOfKind(*db, 1), (std::vector<qint64>{b, a}));
    EXPECT_EQ(readReportEntry(*db, c)->sortRep, 1);
}

// Text that is not a template and a missing file both throw Error. A real template is returned
// byte for byte.
TEST_F(ReportRegistryTest, TemplateFileMustBeAReportTemplate) {
    const QString bad = db.dir.path() + "/bad.frf";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a template");
    f.close();
    EXPECT_THROW(readTemplateFile(bad), Error);
    EXPECT_THROW(readTemplateFile(db.dir.path() + "/missing.frf"), Error);
    QFile res(":/templates/smeta.frf");
    ASSERT_TRUE(res.open(QIODevice::ReadOnly));
    EXPECT_EQ(readTemplateFile(":/templates/smeta.frf"), res.readAll());
}

} // namespace
} // namespace zarbin

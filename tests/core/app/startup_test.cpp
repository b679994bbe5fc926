/*
 * Tests startUp, which opens DATA/smeta.db under a program folder, checks the file, its structure
 * and its stored version, and returns a database or null. Every question or warning goes through
 * the Prompts object, and the results go into RunValues. Each test builds a folder, often with
 * ProgramFolder, and may alter or damage the file first. It then runs startUp with
 * ScriptedPrompts, whose unscripted answer is No. Finally it checks the returned pointer, each
 * recorded prompt's kind, buttons and text, and, where the file must stay untouched, its bytes.
 */
#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/DatabaseTexts.h"
#include "core/db/Schema.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// A program folder with DATA/smeta.db whose version constant holds `version`.
struct ProgramFolder {
    // Every path below is built from this directory, so each ProgramFolder has its own DATA
    // folder.
    test::TempDir dir;

    // Builds a complete database with createFirstDatabase, then overwrites the version constant
    // with the raw text. This lets tests store versions that are not valid numbers at all. The
    // Database goes out of scope when the constructor ends, so the file is closed before startUp
    // opens it.
    explicit ProgramFolder(const QString& version) {
        createFirstDatabase(dataPath(), false);
        Database db(dataPath() + "/smeta.db");
        db.exec("update \"values\" set VALUE=? where NAME=?", {version, ConstName::VersionBD});
    }
    // Ends in a slash, which matches what startUp stores in RunValues.ProgPath. dataPath has no
    // trailing slash.
    QString progPath() const { return dir.path() + "/"; }
    QString dataPath() const { return dir.path() + "/DATA"; }
};

} // namespace

TEST(StartUp, VersionIsRoundedToTwoDecimalsBeforeItIsCompared) {
    // Either decimal separator reads, whatever the locale: a database moved between machines opens.
    const struct {
        const char* locale;
        // The raw text written into the version constant, not a number.
        const char* stored;
        // Whether the update question is expected. Because the script answers No, a true value
        // also means startUp returns null.
        bool asks;
    } cases[] = {
        {"C", "2.4", false},     {"C", "2.39", true},     {"C", "2.399", false},   {"C", "2.395", false},
        {"C", "2.3949", true},   {"C", " 2.4 ", false},   {"C", "2,4", false},     {"C", "2,39", true},
        {"ru_RU", "2,4", false}, {"ru_RU", "2,39", true}, {"ru_RU", "2.4", false}, {"ru_RU", "2.404", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.stored);
        // The guard is declared inside the loop, so each case runs under its own locale. This
        // shows that ru_RU still accepts a point and C still accepts a comma.
        test::LocaleGuard locale(c.locale);
        ProgramFolder folder(QString::fromUtf8(c.stored));
        ScriptedPrompts prompts; // answers the question with No
        RunValues values;
        auto db = startUp(folder.progPath(), prompts, values);
        // A null result comes only from the refused question. Without the question, startUp
        // returns an open database.
        EXPECT_EQ(db == nullptr, c.asks);
        // ASSERT rather than EXPECT, so the [0] accesses below never read an empty list.
        ASSERT_EQ(prompts.asked().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Confirmation);
            EXPECT_EQ(prompts.asked()[0].buttons, Buttons::YesNo);
            EXPECT_EQ(prompts.asked()[0].text, versionQuestion());
        }
    }
}

TEST(StartUp, VersionThatIsNotANumberShowsTheConversionErrorAndEnds) {
    // Each value fails to convert: empty text, a word, two separators, digit grouping, NaN and
    // infinity spelled both ways, and an overflowing exponent. Each gives exactly one Warning and
    // a null result.
    for (const char* stored : {"", "два", "2,3,1", "1 000", "nan", "NaN", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(stored);
        ProgramFolder folder(QString::fromUtf8(stored));
        ScriptedPrompts prompts;
        RunValues values;
        EXPECT_EQ(startUp(folder.progPath(), prompts, values), nullptr);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
        // The message carries the trimmed text, so it shows what was actually tried as a number.
        EXPECT_EQ(prompts.asked()[0].text, notANumberMessage(QString::fromUtf8(stored).trimmed()));
    }
}

// The file's bytes, with nothing left in a write-ahead log beside it.
static QByteArray fileBytes(const QString& path) {
    // With no -wal file beside it, every committed page is in the main file, so equal bytes mean
    // an unchanged database. A file that cannot be opened gives empty bytes.
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartUp, NewerDatabaseIsRefusedAndLeftAsItWas) {
    // 2,41 is newer by a single hundredth after rounding. 3 has no decimals at all.
    for (const char* stored : {"9.9", "2,41", "3"}) {
        SCOPED_TRACE(stored);
        ProgramFolder folder(QString::fromUtf8(stored));
        {
            // Dropping an index leaves something that opening for writing would repair, as the
            // missing-index test shows. Unchanged bytes therefore prove startUp never opened the
            // file for writing. DELETE journal mode keeps a -wal file from holding pages, and the
            // inner scope closes the database before the bytes are read.
            Database db(folder.dataPath() + "/smeta.db");
            db.execScript("DROP INDEX ix_smetrab_KodSMETA; PRAGMA journal_mode=DELETE;");
        }
        const QString file = folder.dataPath() + "/smeta.db";
        const QByteArray before = fileBytes(file);
        ScriptedPrompts prompts;
        RunValues values;
        EXPECT_EQ(startUp(folder.progPath(), prompts, values), nullptr);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
        // The stored version appears as typed, while the required one is formatted by
        // numberToLocaleText.
        EXPECT_EQ(prompts.asked()[0].text, newerDatabaseMessage(QString::fromUtf8(stored),
                                                                numberToLocaleText(RequiredDatabaseVersion)));
        EXPECT_EQ(fileBytes(file), before);
    }
}

// A zero-length file is reported as broken rather than initialised. Its size stays 0, no -wal
// appears, and the Database constructor throws as well.
TEST(StartUp, EmptyDatabaseFileIsReportedAndNeverWritten) {
    test::TempDir dir;
    QDir(dir.path()).mkdir("DATA");
    QFile file(dir.path() + "/DATA/smeta.db");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedPrompts prompts;
    RunValues values;
    EXPECT_EQ(startUp(dir.path(), prompts, values), nullptr);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, brokenDatabaseMessage());
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/DATA/smeta.db-wal"));
    EXPECT_THROW(Database(file.fileName()), Error); // no opening for writing either
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST(StartUp, MissingTableOrColumnIsNamedInAWarning) {
    // Version 2.4 asks nothing, so the only prompt is the structure warning. It lists the missing
    // column first and then the missing table.
    ProgramFolder folder("2.4");
    {
        Database db(folder.dataPath() + "/smeta.db");
        db.execScript("DROP TABLE shcolumn; ALTER TABLE akt DROP COLUMN NDS;");
    }
    ScriptedPrompts prompts;
    RunValues values;
    EXPECT_EQ(startUp(folder.progPath(), prompts, values), nullptr);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.asked()[0].text,
              damagedStructureMessage({QString::fromUtf8("В таблице \"akt\" нет поля \"NDS\"."),
                                       QString::fromUtf8("В базе данных нет таблицы \"shcolumn\".")}));
}

TEST(StartUp, OpeningForWritingAddsMissingIndexesReadOnlyOpeningDoesNot) {
    ProgramFolder folder("2.4");
    // Counts only indexes whose names begin with ix_, which is the set schemaIndexes describes.
    const QString indexCount = "select count(*) from sqlite_master where type='index' and name like 'ix_%'";
    {
        Database db(folder.dataPath() + "/smeta.db");
        db.execScript("DROP INDEX ix_smetrab_KodSMETA; DROP INDEX ix_aktrab_KodAKT;");
    }
    const qint64 all = qint64(schemaIndexes().size());
    // A read-only open leaves the two dropped indexes missing. The startUp call below opens for
    // writing and recreates them, so the count returns to all.
    EXPECT_EQ(openDataFolder(folder.dataPath(), /*readOnly=*/true)->scalar(indexCount).toLongLong(), all - 2);
    ScriptedPrompts prompts;
    RunValues values;
    auto db = startUp(folder.progPath(), prompts, values);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->scalar(indexCount).toLongLong(), all);
}

TEST(StartUp, MissingFolderAndMissingFileGiveTheSameWarning) {
    test::TempDir dir;
    ScriptedPrompts prompts;
    RunValues values;
    // This first call runs with no DATA folder. The second runs with DATA present but no smeta.db.
    // Both use the same prompts object, so two warnings accumulate.
    EXPECT_EQ(startUp(dir.path(), prompts, values), nullptr);
    QDir(dir.path()).mkdir("DATA");
    EXPECT_EQ(startUp(dir.path(), prompts, values), nullptr);

    const QString expected = QString::fromUtf8("Каталог базы данных \"%1/DATA\" не найден!").arg(dir.path());
    ASSERT_EQ(prompts.asked().size(), 2u);
    for (const auto& asked : prompts.asked()) {
        EXPECT_EQ(asked.kind, MessageKind::Warning);
        EXPECT_EQ(asked.buttons, Buttons::Ok);
        EXPECT_EQ(asked.text, expected);
    }
    // The paths are filled in even though both runs failed.
    EXPECT_EQ(values.ProgPath, dir.path() + "/");
    EXPECT_EQ(values.DataPath, dir.path() + "/DATA");
}

TEST(StartUp, FileThatIsNotADatabaseIsReportedAndLeftAlone) {
    test::TempDir dir;
    QDir(dir.path()).mkdir("DATA");
    QFile file(dir.path() + "/DATA/smeta.db");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Text long enough to look like a file of some size, but with no database header.
    file.write("это не база данных, а просто текст в файле достаточной длины");
    file.close();

    ScriptedPrompts prompts;
    RunValues values;
    EXPECT_EQ(startUp(dir.path(), prompts, values), nullptr);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, brokenDatabaseMessage());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text is still there, so the broken file was neither rewritten nor reinitialised.
    EXPECT_TRUE(file.readAll().startsWith("это не база данных"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/DATA/smeta.db-wal"));
}

TEST(StartUp, AgreedUpdateBringsOldDatabaseUpToDateOnce) {
    // Version 2.1 is below the current version. The setup also removes a table and a column and
    // inserts a row that the update must keep.
    ProgramFolder folder("2.1");
    {
        Database db(folder.dataPath() + "/smeta.db");
        db.execScript("DROP TABLE shcolumn; ALTER TABLE smeta DROP COLUMN IsLocked;");
        db.exec("insert into smeta (Nomer) values (7)");
    }
    ScriptedPrompts prompts;
    // The Yes answer lets the update run. Without it, the unscripted No would end startUp with
    // null, as the refused-update test shows.
    prompts.answerNext(Answer::Yes);
    RunValues values;
    auto db = startUp(folder.progPath(), prompts, values);
    ASSERT_NE(db, nullptr);
    // VerBD keeps the version read before the update, while the database constant is rewritten as
    // the locale text of 2.4.
    EXPECT_DOUBLE_EQ(values.VerBD, 2.1); // the value read before the update
    EXPECT_TRUE(db->tableExists("shcolumn"));
    EXPECT_TRUE(db->columnNames("smeta").contains("IsLocked"));
    EXPECT_EQ(db->scalar("select Nomer from smeta").toInt(), 7);
    EXPECT_EQ(GetConst(*db, ConstName::VersionBD), numberToLocaleText(2.4));

    // The untouched copy of the old file is put aside.
    const QStringList copies = QDir(folder.dataPath()).entryList({"smeta.db.*.bak"});
    // Exactly one copy matches smeta.db.*.bak. It lacks shcolumn, which proves it was taken before
    // the update changed anything.
    ASSERT_EQ(copies.size(), 1);
    Database copy(folder.dataPath() + "/" + copies.first(), Database::Mode::ReadOnly);
    EXPECT_FALSE(copy.tableExists("shcolumn"));
    // Releases the updated database before startUp opens the same file again.
    db.reset();

    ScriptedPrompts again;
    EXPECT_NE(startUp(folder.progPath(), again, values), nullptr);
    // The second start asks nothing because the stored version is now current. The update
    // therefore runs once.
    EXPECT_TRUE(again.asked().empty());
}

TEST(StartUp, RefusedUpdateEndsWithoutTouchingTheDatabase) {
    // 2.29 rounds below the current version, so the question is asked and answered No.
    ProgramFolder folder("2.29");
    ScriptedPrompts prompts;
    prompts.answerNext(Answer::No);
    RunValues values;
    EXPECT_EQ(startUp(folder.progPath(), prompts, values), nullptr);
    EXPECT_TRUE(QDir(folder.dataPath()).entryList({"*.bak"}).isEmpty());
    Database db(folder.dataPath() + "/smeta.db");
    // The constant still reads exactly "2.29", not reformatted, and no .bak file was made, so a
    // refusal writes nothing.
    EXPECT_EQ(GetConst(db, ConstName::VersionBD), "2.29");
}

TEST(StartUp, ReadsTheOrganisationName) {
    ProgramFolder folder("2.4");
    {
        Database db(folder.dataPath() + "/smeta.db");
        SetConst(db, ConstName::OrgName, QString::fromUtf8("ООО \"Ромашка\""), 0);
    }
    ScriptedPrompts prompts;
    RunValues values;
    // Injecting today makes StartDate checkable against a fixed date.
    values.today = [] { return QDate(2026, 3, 16); };
    ASSERT_NE(startUp(folder.progPath(), prompts, values), nullptr);
    EXPECT_EQ(values.OrgName, QString::fromUtf8("ООО \"Ромашка\""));
    EXPECT_EQ(values.StartDate, QDate(2026, 3, 16));
}

// The program shows a damaged database at once (the check runs while the window shows) but never
// writes it; a writing command of the tool refuses it before it opens it for writing.
TEST(StartUp, ADamagedDatabaseIsReadButNeverWritten) {
    ProgramFolder folder("2.4");
    const QString file = folder.dataPath() + "/smeta.db";
    {
        Database db(file);
        // The filler adds about a hundred kilobytes of random rows, so the file has enough pages
        // for damagePages to corrupt.
        db.execScript("create table filler (id integer primary key, payload blob)");
        for (int i = 0; i < 100; ++i)
            db.exec("insert into filler (payload) values (randomblob(1000))");
    }
    test::damagePages(file, -20, 10);
    const QByteArray before = fileBytes(file);

    // Opening for writing must throw the integrity-check text naming the file. If it opens
    // instead, ADD_FAILURE records it.
    try {
        openDataFolder(folder.dataPath(), DataAccess::Write);
        ADD_FAILURE() << "opened for writing";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), DatabaseTexts::failsIntegrityCheck(file));
    }

    ScriptedPrompts prompts;
    RunValues values;
    // startUp still returns the damaged database, without any prompt, and reads the organisation
    // name from it.
    auto db = startUp(folder.progPath(), prompts, values);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(values.OrgName, GetConst(*db, ConstName::OrgName));
    // On this database SetConst reports failure by returning false, while exec throws Error.
    EXPECT_FALSE(SetConst(*db, ConstName::OrgName, "x", 0));
    EXPECT_THROW(db->exec("update smeta set Nomer=1"), Error);
    // The write check has run and left a non-empty verdict.
    ASSERT_TRUE(db->writeCheckVerdict().has_value());
    EXPECT_FALSE(db->writeCheckVerdict()->isEmpty());
    db.reset();
    // Compared after the handle is released, so nothing written on close can escape the check.
    EXPECT_EQ(fileBytes(file), before);
}

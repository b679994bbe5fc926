#include "core/app/FirstDatabase.h"
#include "core/app/Startup.h"
#include "core/base/LocaleNumbers.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// A program folder with DATA/smeta.db whose version constant holds `version`.
struct ProgramFolder {
    test::TempDir dir;

    explicit ProgramFolder(const QString& version) {
        createFirstDatabase(dataPath(), false);
        Database db(dataPath() + "/smeta.db");
        db.exec("update \"values\" set VALUE=? where NAME=?", {version, ConstName::VersionBD});
    }
    QString progPath() const { return dir.path() + "/"; }
    QString dataPath() const { return dir.path() + "/DATA"; }
};

} // namespace

TEST(StartUp, VersionIsRoundedToTwoDecimalsBeforeItIsCompared) {
    const struct {
        const char* locale;
        const char* stored;
        bool asks;
    } cases[] = {
        {"C", "2.3", false},   {"C", "2.29", true},     {"C", "2.299", false},
        {"C", "2.295", false}, {"C", "2.2949", true},   {"C", "3", false},
        {"C", " 2.3 ", false}, {"ru_RU", "2,3", false}, {"ru_RU", "2,29", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.stored);
        test::LocaleGuard locale(c.locale);
        ProgramFolder folder(QString::fromUtf8(c.stored));
        ScriptedPrompts prompts; // answers the question with No
        RunValues values;
        auto db = startUp(folder.progPath(), prompts, values);
        EXPECT_EQ(db == nullptr, c.asks);
        ASSERT_EQ(prompts.asked().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Confirmation);
            EXPECT_EQ(prompts.asked()[0].buttons, Buttons::YesNo);
            EXPECT_EQ(prompts.asked()[0].text, versionQuestion());
        }
    }
}

TEST(StartUp, VersionThatIsNotANumberShowsTheConversionErrorAndEnds) {
    for (const char* stored : {"2,3", "", "два"}) {
        SCOPED_TRACE(stored);
        ProgramFolder folder(QString::fromUtf8(stored)); // the C locale reads a point only
        ScriptedPrompts prompts;
        RunValues values;
        EXPECT_EQ(startUp(folder.progPath(), prompts, values), nullptr);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Warning);
        EXPECT_EQ(prompts.asked()[0].text, notANumberMessage(QString::fromUtf8(stored)));
    }
}

TEST(StartUp, MissingFolderAndMissingFileGiveTheSameWarning) {
    test::TempDir dir;
    ScriptedPrompts prompts;
    RunValues values;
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
    EXPECT_EQ(values.ProgPath, dir.path() + "/");
    EXPECT_EQ(values.DataPath, dir.path() + "/DATA");
}

TEST(StartUp, FileThatIsNotADatabaseIsReportedAndLeftAlone) {
    test::TempDir dir;
    QDir(dir.path()).mkdir("DATA");
    QFile file(dir.path() + "/DATA/smeta.db");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("это не база данных, а просто текст в файле достаточной длины");
    file.close();

    ScriptedPrompts prompts;
    RunValues values;
    EXPECT_EQ(startUp(dir.path(), prompts, values), nullptr);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, brokenDatabaseMessage());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("это не база данных"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/DATA/smeta.db-wal"));
}

TEST(StartUp, AgreedUpdateBringsOldDatabaseUpToDateOnce) {
    ProgramFolder folder("2.1");
    {
        Database db(folder.dataPath() + "/smeta.db");
        db.execScript("DROP TABLE shcolumn; ALTER TABLE smeta DROP COLUMN IsLocked;");
        db.exec("insert into smeta (Nomer) values (7)");
    }
    ScriptedPrompts prompts;
    prompts.answerNext(Answer::Yes);
    RunValues values;
    auto db = startUp(folder.progPath(), prompts, values);
    ASSERT_NE(db, nullptr);
    EXPECT_DOUBLE_EQ(values.VerBD, 2.1); // the value read before the update
    EXPECT_TRUE(db->tableExists("shcolumn"));
    EXPECT_TRUE(db->columnNames("smeta").contains("IsLocked"));
    EXPECT_EQ(db->scalar("select Nomer from smeta").toInt(), 7);
    EXPECT_EQ(GetConst(*db, ConstName::VersionBD), numberToLocaleText(2.3));

    // The untouched copy of the old file is put aside.
    const QStringList copies = QDir(folder.dataPath()).entryList({"smeta.db.*.bak"});
    ASSERT_EQ(copies.size(), 1);
    Database copy(folder.dataPath() + "/" + copies.first(), Database::Mode::ReadOnly);
    EXPECT_FALSE(copy.tableExists("shcolumn"));
    db.reset();

    ScriptedPrompts again;
    EXPECT_NE(startUp(folder.progPath(), again, values), nullptr);
    EXPECT_TRUE(again.asked().empty());
}

TEST(StartUp, RefusedUpdateEndsWithoutTouchingTheDatabase) {
    ProgramFolder folder("2.29");
    ScriptedPrompts prompts;
    prompts.answerNext(Answer::No);
    RunValues values;
    EXPECT_EQ(startUp(folder.progPath(), prompts, values), nullptr);
    EXPECT_TRUE(QDir(folder.dataPath()).entryList({"*.bak"}).isEmpty());
    Database db(folder.dataPath() + "/smeta.db");
    EXPECT_EQ(GetConst(db, ConstName::VersionBD), "2.29");
}

TEST(StartUp, ReadsTheOrganisationName) {
    ProgramFolder folder("2.3");
    {
        Database db(folder.dataPath() + "/smeta.db");
        SetConst(db, ConstName::OrgName, QString::fromUtf8("ООО \"Ромашка\""), 0);
    }
    ScriptedPrompts prompts;
    RunValues values;
    values.today = [] { return QDate(2026, 3, 16); };
    ASSERT_NE(startUp(folder.progPath(), prompts, values), nullptr);
    EXPECT_EQ(values.OrgName, QString::fromUtf8("ООО \"Ромашка\""));
    EXPECT_EQ(values.StartDate, QDate(2026, 3, 16));
}

/*
 * Checks how programPlaces chooses the program and data folders from where the binary lives and
 * from a user data folder, and how startUp then acts on those choices. A bin folder with a sibling
 * share/zarbin, or a program folder the user cannot write to, counts as installed, and data then
 * goes under the user folder. Otherwise data sits in DATA beside the program, and a DATA folder
 * already beside the binary wins even when installed. Each case builds its own folder tree inside
 * a TempDir.
 */
#include "core/app/Startup.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zarbin;

namespace {

// A folder tree to place the program in: `mkpath` the folders a case needs.
struct Tree {
    test::TempDir dir;
    QString path(const QString& sub) const { return dir.path() + "/" + sub; }
    // QDir::mkpath also creates any missing parent folders, so a case can list only the deepest
    // ones.
    void mkpath(const QString& sub) const { QDir().mkpath(path(sub)); }
};

} // namespace

TEST(ProgramPlaces, BuildFolderKeepsEverythingBesideTheProgramAndInstalledUsesTheUsersFolder) {
    const struct {
        const char* name;
        QStringList folders;    // made before the decision
        const char* programDir; // within the tree
        bool installed;
        const char* progPath; // within the tree
        const char* dataPath; // within the tree
    } cases[] = {
        {"build folder", {"build/bin"}, "build/bin", false, "build/bin/", "build/bin/DATA"},
        {"a bin without the package folder", {"opt/bin"}, "opt/bin", false, "opt/bin/", "opt/bin/DATA"},
        {"installed under a prefix",
         {"usr/bin", "usr/share/zarbin"},
         "usr/bin",
         true,
         "usr/share/zarbin/",
         "home/.local/share/zarbin/DATA"},
        {"installed, but a firm's DATA beside it",
         {"usr/bin/DATA", "usr/share/zarbin"},
         "usr/bin",
         true,
         "usr/share/zarbin/",
         "usr/bin/DATA"},
        {"a package folder beside a folder not named bin",
         {"usr/tools", "usr/share/zarbin"},
         "usr/tools",
         false,
         "usr/tools/",
         "usr/tools/DATA"},
    };
    // A fresh tree for each case, so folders made for one case never affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        for (const QString& folder : c.folders)
            tree.mkpath(folder);
        // The second argument is the user's data base folder; installed cases expect zarbin/DATA
        // beneath it.
        const ProgramPlaces places = programPlaces(tree.path(c.programDir), tree.path("home/.local/share"));
        EXPECT_EQ(places.installed, c.installed);
        EXPECT_EQ(places.progPath, tree.path(c.progPath));
        EXPECT_EQ(places.dataPath, tree.path(c.dataPath));
    }
}

TEST(ProgramPlaces, AProgramFolderTheUserCannotWriteCountsAsInstalled) {
    // Folder permissions do not stop root, so this case would not be testing anything.
    if (geteuid() == 0) GTEST_SKIP() << "root writes every folder";
    Tree tree;
    tree.mkpath("ro");
    // Write permission is removed from the folder only while programPlaces examines it.
    QFile::setPermissions(tree.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    const ProgramPlaces places = programPlaces(tree.path("ro"), tree.path("home"));
    // Write permission is restored before the assertions so the TempDir can still be removed if
    // one of them fails.
    QFile::setPermissions(tree.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(places.installed);
    EXPECT_EQ(places.dataPath, tree.path("home/zarbin/DATA"));
}

TEST(ProgramPlaces, InstalledProgramGetsANewDatabaseOnItsFirstStartAndKeepsItAfter) {
    Tree tree;
    tree.mkpath("usr/bin");
    tree.mkpath("usr/share/zarbin");
    const ProgramPlaces places = programPlaces(tree.path("usr/bin"), tree.path("home"));
    ScriptedPrompts prompts;
    RunValues values;
    {
        auto db = startUp(places, prompts, values);
        ASSERT_NE(db, nullptr);
        // The firm's name, written here, is read back after the second start to show the database
        // was kept rather than made anew.
        SetConst(*db, u("НаименованиеОрганизации"), u("ООО Проба"), 0);
    }
    EXPECT_EQ(values.DataPath, tree.path("home/zarbin/DATA"));
    EXPECT_EQ(values.ProgPath, tree.path("usr/share/zarbin/"));
    // Nothing is created beside the installed binary.
    EXPECT_FALSE(QFileInfo::exists(tree.path("usr/bin/DATA")));

    RunValues again;
    auto db = startUp(places, prompts, again);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(GetConst(*db, u("НаименованиеОрганизации")), u("ООО Проба"));
}

TEST(ProgramPlaces, BuildFolderWithoutDataIsStillRefusedNotFilled) {
    Tree tree;
    tree.mkpath("build/bin");
    ScriptedPrompts prompts;
    RunValues values;
    // A build folder without DATA makes startUp return nullptr after exactly one message and
    // create no DATA folder.
    EXPECT_EQ(startUp(programPlaces(tree.path("build/bin"), tree.path("home")), prompts, values), nullptr);
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(tree.path("build/bin/DATA")));
}

#include "core/app/Startup.h"
#include "core/base/Error.h"
#include "core/db/DataFolderLock.h"
#include "core/db/LibSQL.h"
#include "core/db/OpenEstimateMark.h"
#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateSession.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

// A stored estimate whose lines and totals agree, in a data folder the program can start on.
struct DataFolder : EstimateFixture {
    DataFolder() {
        const qint64 rate = vat(20);
        line(item(100, 80, 1, 0, rate), 3);
        line(item(33.33, 30, 1, 0, rate), 2);
        EXPECT_TRUE(
            EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta)->recalculateAndSave());
        places.dataPath = db.dir.path();
        places.progPath = places.dataPath + "/";
    }
    // Starts the program on the folder and ends the run again; returns what it told the user.
    std::vector<ScriptedPrompts::Asked> start() {
        ScriptedPrompts startPrompts;
        RunValues values;
        EXPECT_TRUE(startUp(places, startPrompts, values));
        releaseDataFolderForRun();
        return startPrompts.asked();
    }
    bool marked() { return QFile::exists(openEstimateMarkFile(places.dataPath)); }

    ProgramPlaces places;
};

const QString estimateTitle = QString::fromUtf8("№ 1 от 16.03.2026");

} // namespace

// A run that ended with an estimate open in the editor: the next start removes what the editor had
// not saved, sets the estimate right when rows of it were written, and says so once.
TEST(InterruptedWork, TheNextStartSetsTheOpenEstimateRight) {
    struct Case {
        const char* name;
        std::function<void(DataFolder&)> leave;
        QString message; // empty: nothing said
    };
    const Case cases[] = {
        {"recalculated with edited settings",
         [](DataFolder& f) {
             auto s = EstimateSession::open(*f.db, f.prompts, EstimateSession::Existing, f.kodSmeta);
             s->setValue("ProcentPerescheta", 10.0);
             ASSERT_TRUE(s->CalcSmeta());
             ASSERT_NE(f.storedLinesSum("Pay"), moneyOf(f.header(), "Itogo")); // the fault itself
             // The session is dropped unclosed, as a killed run leaves it: its mark stays.
         },
         interruptedEstimateRecalculated(estimateTitle)},
        {"opened only",
         [](DataFolder& f) {
             writeOpenEstimateMark(f.places.dataPath, {f.kodSmeta, false});
         },
         interruptedEstimateDiscarded(estimateTitle)},
        {"archived since",
         [](DataFolder& f) {
             writeOpenEstimateMark(f.places.dataPath, {f.kodSmeta, true});
             f.db->exec("update smeta set Arh=1");
         },
         {}},
        {"deleted since",
         [](DataFolder& f) {
             writeOpenEstimateMark(f.places.dataPath, {f.kodSmeta + 1, true});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder f;
        const auto linesBefore = f.storedLines();
        c.leave(f);
        ASSERT_TRUE(f.marked());

        const auto asked = f.start();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].kind, MessageKind::Information);
            EXPECT_EQ(asked[0].text, c.message);
        }
        EXPECT_FALSE(f.marked());
        EXPECT_EQ(f.storedLines(), linesBefore);
        EXPECT_EQ(f.storedLinesSum("Pay"), moneyOf(f.header(), "Itogo"));
        EXPECT_TRUE(f.start().empty()); // said once
    }
}

// The program killed (SIGKILL, no clean-up of its own) after recalculating an estimate with settings
// it never saved: the next start finds the stored lines agreeing with the stored totals again.
TEST(InterruptedWork, AKilledEditorIsSetRightAtTheNextStart) {
    DataFolder f;
    const auto linesBefore = f.storedLines();
    const QVariantMap rowBefore = f.header();

    QProcess editor;
    editor.start(ZARBIN_KILLED_EDITOR, {f.places.dataPath, QString::number(f.kodSmeta)});
    ASSERT_TRUE(editor.waitForReadyRead(20000)) << editor.readAllStandardError().toStdString();
    ASSERT_EQ(editor.readLine().trimmed(), "ready");
    EXPECT_NE(f.storedLines(), linesBefore);
    EXPECT_NE(f.storedLinesSum("Pay"), moneyOf(f.header(), "Itogo"));
    EXPECT_THROW(DataFolderLock::acquire(f.places.dataPath), Error);
    editor.kill(); // SIGKILL
    ASSERT_TRUE(editor.waitForFinished(10000));
    ASSERT_TRUE(f.marked());

    const auto asked = f.start();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, interruptedEstimateRecalculated(estimateTitle));
    EXPECT_EQ(f.storedLinesSum("Pay"), moneyOf(f.header(), "Itogo"));
    EXPECT_EQ(f.storedLinesSum("NDS"), Money());
    EXPECT_EQ(f.storedLines(), linesBefore);
    EXPECT_EQ(f.header(), rowBefore);
    EXPECT_FALSE(f.marked());
}

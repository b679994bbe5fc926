#include "core/estimates/EstimateFixture.h"
#include "core/estimates/EstimateSession.h"

#include "core/db/LibSQL.h"
#include "core/db/OpenEstimateMark.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

// A stored estimate of two lines whose stored lines and totals agree, as a saved one leaves them.
struct StoredEstimate : EstimateFixture {
    StoredEstimate() {
        const qint64 rate = vat(20);
        first = line(item(100, 80, 1, 0, rate), 3);
        line(item(33.33, 30, 1, 0, rate), 2);
        EXPECT_TRUE(
            EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta)->recalculateAndSave());
    }
    std::unique_ptr<EstimateSession> open() {
        return EstimateSession::open(*db, prompts, EstimateSession::Existing, kodSmeta);
    }
    // What `zarbin-tool recalc` would store now must be what is stored.
    void expectAgreesWithRecalc() {
        const auto lines = storedLines();
        const QVariantMap row = header();
        ASSERT_TRUE(open()->recalculateAndSave());
        EXPECT_EQ(storedLines(), lines);
        EXPECT_EQ(header(), row);
    }
    std::optional<OpenEstimateMark> mark() { return readOpenEstimateMark(db.dir.path()); }

    qint64 first = 0;
};

void apply(EstimateSession& s, const QVariantMap& settings) {
    for (auto it = settings.begin(); it != settings.end(); ++it)
        s.setValue(it.key(), it.value());
}

} // namespace

// Recalculated lines of a stored estimate are written at once, its totals only on "Записать": a
// cancel sets the stored estimate right with its stored settings.
TEST(EstimateCancel, StoredLinesAgreeWithStoredTotalsAfterACancel) {
    struct Case {
        const char* name;
        QVariantMap settings;
        bool editLine; // a stored line's quantity changed, which survives the cancel
    };
    const Case cases[] = {
        {"price raised by 10 %", {{"TipPerescheta", 1}, {"ProcentPerescheta", 10.0}}, false},
        {"VAT per line on top", {{"RaschNDS", true}, {"TipStavkiNDS", 1}, {"VklNDS", false}}, false},
        {"regional coefficient", {{"RaschRK", true}}, false},
        {"price lowered and a line edited", {{"TipPerescheta", 2}, {"ProcentPerescheta", 50.0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredEstimate f;
        const auto linesBefore = f.storedLines();
        const QVariantMap rowBefore = f.header();

        auto s = f.open();
        apply(*s, c.settings);
        if (c.editLine) {
            QVariantMap line = readRow(*f.db, "smetrab", f.first);
            line["Count"] = 5.0;
            s->qrSmetRabCountChange(line);
            s->postLine(line);
        }
        ASSERT_TRUE(s->CalcSmeta());
        QVariantMap added = s->newLine(intOf(readRow(*f.db, "smetrab", f.first), "KodRAB"), 0);
        s->postLine(added);
        ASSERT_TRUE(s->CalcSmeta());
        s->cancel();

        EXPECT_EQ(f.storedLinesSum("Pay"), moneyOf(f.header(), "Itogo"));
        EXPECT_EQ(SQLCount(*f.db, "smetrab", "KodSMETA=0 or KodSMETA is NULL"), 0);
        if (c.editLine) {
            EXPECT_DOUBLE_EQ(f.lineValue(f.first, "Count"), 5);
            EXPECT_DOUBLE_EQ(f.lineValue(f.first, "Pay"), 500);
            EXPECT_DOUBLE_EQ(f.header().value("Itogo").toDouble(), 566.66);
        } else {
            EXPECT_EQ(f.storedLines(), linesBefore);
            EXPECT_EQ(f.header(), rowBefore);
        }
        EXPECT_FALSE(f.mark());
        f.expectAgreesWithRecalc();
    }
}

TEST(EstimateCancel, WithoutAStoredChangeNothingStoredChanges) {
    struct Case {
        const char* name;
        int mode;
        bool calculate;
    };
    const Case cases[] = {
        {"stored estimate, settings changed, no calculation", EstimateSession::Existing, false},
        {"new estimate calculated", EstimateSession::New, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredEstimate f;
        const auto linesBefore = f.storedLines();
        const QVariantMap rowBefore = f.header();
        const qint64 storedCount = SQLCount(*f.db, "smeta", "");

        auto s = EstimateSession::open(*f.db, f.prompts, c.mode, f.kodSmeta);
        apply(*s, {{"ProcentPerescheta", 10.0}, {"RaschNDS", true}});
        QVariantMap line = s->newLine(intOf(readRow(*f.db, "smetrab", f.first), "KodRAB"), 0);
        s->postLine(line);
        if (c.calculate) {
            ASSERT_TRUE(s->CalcSmeta());
        }
        EXPECT_FALSE(s->storedRowsChanged());
        s->cancel();

        EXPECT_EQ(f.storedLines(), linesBefore);
        EXPECT_EQ(f.header(), rowBefore);
        EXPECT_EQ(SQLCount(*f.db, "smeta", ""), storedCount);
        EXPECT_EQ(SQLCount(*f.db, "smetrab", "KodSMETA=0 or KodSMETA is NULL"), 0);
    }
}

// The mark beside the folder lock names the stored estimate open in the editor from its opening to
// its closing, and says whether rows of it were written.
TEST(EstimateCancel, TheOpenEstimateIsMarkedWhileItsEditorIsOpen) {
    StoredEstimate f;
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        auto s = f.open();
        ASSERT_TRUE(f.mark());
        EXPECT_EQ(f.mark()->kodSmeta, f.kodSmeta);
        EXPECT_FALSE(f.mark()->storedRowsChanged);
        ASSERT_TRUE(s->CalcSmeta());
        EXPECT_TRUE(f.mark()->storedRowsChanged);
        if (save)
            s->save();
        else
            s->cancel();
        EXPECT_FALSE(QFile::exists(openEstimateMarkFile(f.db.dir.path())));
    }

    // A new estimate has nothing stored to set right.
    EstimateSession::open(*f.db, f.prompts, EstimateSession::New, 0)->CalcSmeta();
    EXPECT_FALSE(f.mark());

    // Gone without being closed: the mark stays only when stored rows were written.
    f.open().reset();
    EXPECT_FALSE(f.mark());
    f.open()->CalcSmeta();
    ASSERT_TRUE(f.mark());
    EXPECT_TRUE(f.mark()->storedRowsChanged);
}

TEST(EstimateCancel, AStoredAdditionalCalculationRemovedIsSetRightOnCancel) {
    StoredEstimate f;
    const qint64 surcharge = f.dopRasch(1, 10);
    ASSERT_TRUE(f.open()->recalculateAndSave());
    ASSERT_NEAR(f.header().value("ProchRash").toDouble(), 36.666, 1e-9); // not rounded

    auto s = f.open();
    f.prompts.answerNext(Answer::Yes);
    ASSERT_TRUE(s->deleteDopRasch(surcharge));
    EXPECT_TRUE(f.mark()->storedRowsChanged);
    s->cancel();

    EXPECT_DOUBLE_EQ(f.header().value("ProchRash").toDouble(), 0);
    EXPECT_EQ(moneyOf(f.header(), "Pay"), moneyOf(f.header(), "Itogo"));
    f.expectAgreesWithRecalc();
}

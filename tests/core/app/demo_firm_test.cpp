#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/db/Constants.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/EstimateSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

std::vector<QVariantMap> snapshot(Database& db, const char* table) {
    return readRows(db, QString("select * from %1 order by 1").arg(QString::fromUtf8(table)));
}

} // namespace

TEST(DemoFirm, RecalculatingEachEstimateChangesNothing) {
    test::ScratchDatabase db(true);
    const char* const tables[] = {"smeta", "smetrab", "doprash", "srindr", "smetpok", "akt", "aktrab"};
    std::vector<std::vector<QVariantMap>> before;
    for (const char* table : tables)
        before.push_back(snapshot(*db, table));
    ASSERT_EQ(before[0].size(), 2u);

    ScriptedPrompts prompts;
    for (const QVariantMap& estimate : before[0]) {
        auto session = EstimateSession::open(*db, prompts, 1, estimate.value("KodSMETA").toLongLong());
        ASSERT_TRUE(session->CalcSmeta());
        session->save();
    }
    EXPECT_TRUE(prompts.asked().empty());
    for (size_t i = 0; i < std::size(tables); ++i)
        EXPECT_EQ(snapshot(*db, tables[i]), before[i]) << tables[i];
}

TEST(DemoFirm, TheActHoldsWhatItsLinesGive) {
    test::ScratchDatabase db(true);
    const auto acts = snapshot(*db, "akt");
    ASSERT_EQ(acts.size(), 1u);
    const QVariantMap akt = acts.front();
    const QVariantMap smeta = readRow(*db, "smeta", akt.value("KodSMETA").toLongLong());
    Money itogo;
    for (const QVariantMap& line :
         readRows(*db,
                  "select A.\"Count\", A.Pay, A.PayInPrice, S.PayInPrice EstimatePrice "
                  "from aktrab A join smetrab S on S.KodSR=A.KodSR where A.KodAKT=?",
                  {akt.value("KodAKT")})) {
        EXPECT_EQ(line.value("PayInPrice").toDouble(), line.value("EstimatePrice").toDouble());
        EXPECT_EQ(Money::fromReal(line.value("Pay").toDouble()),
                  Money::fromReal(line.value("Count").toDouble() * line.value("PayInPrice").toDouble()));
        itogo += Money::fromReal(line.value("Pay").toDouble());
    }
    ASSERT_FALSE(smeta.value("RaschRK").toBool());
    ASSERT_EQ(smeta.value("TipStavkiNDS").toInt(), 2);
    ASSERT_FALSE(smeta.value("VklNDS").toBool());
    const Money nds = vatOf(itogo, ReadStavkaNDS(*db).value, false);
    EXPECT_EQ(Money::fromReal(akt.value("Itogo").toDouble()), itogo);
    EXPECT_EQ(Money::fromReal(akt.value("NDS").toDouble()), nds);
    EXPECT_EQ(Money::fromReal(akt.value("Pay").toDouble()), itogo + nds);
}

/*
 * Checks the demo firm that `test::ScratchDatabase(true)` builds. Saving each estimate again after
 * recalculating it must leave every estimate-related table row for row as it was. The single act's
 * totals must follow from its lines, and the catalogue tables must be complete and consistent. The
 * first two tests each build their own database and compare it with rows read from it beforehand.
 * The catalogue tests share one database through the DemoCatalogue fixture, so a test that wrote
 * to it would change what the later ones see.
 */
#include "core/app/DemoCatalogue.h"
#include "core/base/Money.h"
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/Requisites.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/estimates/CalcSmeta.h"
#include "core/estimates/EstimateSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

// Orders by the first column so two reads of an unchanged table compare equal row by row. The
// table name is spliced into the SQL text because SQL cannot bind an identifier, so callers pass
// only literal table names.
std::vector<QVariantMap> snapshot(Database& db, const char* table) {
    return readRows(db, QString("select * from %1 order by 1").arg(QString::fromUtf8(table)));
}

} // namespace

TEST(DemoFirm, RecalculatingEachEstimateChangesNothing) {
    test::ScratchDatabase db(true);
    // Order matters: index 0 must be smeta, because the loop below takes its estimates from
    // before[0].
    const char* const tables[] = {"smeta", "smetrab", "doprash", "srindr", "smetpok", "akt", "aktrab"};
    std::vector<std::vector<QVariantMap>> before;
    for (const char* table : tables)
        before.push_back(snapshot(*db, table));
    // The demo firm holds exactly two estimates; with any other count, the loop would be checking
    // a different set than intended.
    ASSERT_EQ(before[0].size(), 2u);

    ScriptedPrompts prompts;
    for (const QVariantMap& estimate : before[0]) {
        // Recalculating and saving must write back exactly the stored values. Any total or
        // rounding that differs from what the demo builder wrote shows up as a changed row in the
        // comparison below.
        auto session = EstimateSession::open(*db, prompts, 1, estimate.value("KodSMETA").toLongLong());
        ASSERT_TRUE(session->CalcSmeta());
        session->save();
    }
    // ScriptedPrompts records every question put to the user, so a recalculation that needed to
    // ask anything fails here.
    EXPECT_TRUE(prompts.asked().empty());
    // Tables are compared only after all estimates are saved, and the table name is streamed into
    // the failure so the message says which table changed.
    for (size_t i = 0; i < std::size(tables); ++i)
        EXPECT_EQ(snapshot(*db, tables[i]), before[i]) << tables[i];
}

TEST(DemoFirm, TheActHoldsWhatItsLinesGive) {
    test::ScratchDatabase db(true);
    const auto acts = snapshot(*db, "akt");
    // The demo firm has exactly one act; the checks below are written for that one.
    ASSERT_EQ(acts.size(), 1u);
    const QVariantMap akt = acts.front();
    // The estimate the act belongs to, read for the VAT settings that decide how the act's totals
    // are formed.
    const QVariantMap smeta = readRow(*db, "smeta", akt.value("KodSMETA").toLongLong());
    Money itogo;
    // Each act line is joined to its estimate line through KodSR, so the act's unit price can be
    // compared with the estimate's.
    for (const QVariantMap& line :
         readRows(*db,
                  "select A.\"Count\", A.Pay, A.PayInPrice, S.PayInPrice EstimatePrice "
                  "from aktrab A join smetrab S on S.KodSR=A.KodSR where A.KodAKT=?",
                  {akt.value("KodAKT")})) {
        // Exact equality: the act's unit price must be the estimate's price itself, not a value
        // computed from it.
        EXPECT_EQ(line.value("PayInPrice").toDouble(), line.value("EstimatePrice").toDouble());
        // Compared as Money rather than as doubles, so the stored Pay need only match Count ×
        // PayInPrice after the same conversion, not to the last binary digit.
        EXPECT_EQ(Money::fromReal(line.value("Pay").toDouble()),
                  Money::fromReal(line.value("Count").toDouble() * line.value("PayInPrice").toDouble()));
        // The sum of the converted line amounts is what the act's Itogo must equal.
        itogo += Money::fromReal(line.value("Pay").toDouble());
    }
    // These three settings fix the plain formula used below; if the demo estimate changed them,
    // the expected VAT would be computed another way, so the test stops here instead of reporting
    // wrong totals.
    ASSERT_FALSE(smeta.value("RaschRK").toBool());
    ASSERT_EQ(smeta.value("TipStavkiNDS").toInt(), 2);
    ASSERT_FALSE(smeta.value("VklNDS").toBool());
    // VAT on the line sum at the firm's stored rate, with false as the third argument, just as
    // VklNDS is false above.
    const Money nds = vatOf(itogo, ReadStavkaNDS(*db).value, false);
    EXPECT_EQ(Money::fromReal(akt.value("Itogo").toDouble()), itogo);
    EXPECT_EQ(Money::fromReal(akt.value("NDS").toDouble()), nds);
    // For example, Itogo 1000.00 at a rate of 22 gives NDS 220.00, so Pay must be 1220.00.
    EXPECT_EQ(Money::fromReal(akt.value("Pay").toDouble()), itogo + nds);
}

namespace {

// One demo firm for the catalogue checks, which only read it.
class DemoCatalogue : public ::testing::Test {
protected:
    // The database is built once, before the suite's first test, and deleted after its last one.
    static void SetUpTestSuite() { demoFirm = new test::ScratchDatabase(true); }
    static void TearDownTestSuite() {
        delete demoFirm;
        demoFirm = nullptr;
    }
    // Dereferences twice: the pointer gives the ScratchDatabase, and its own operator* gives the
    // Database. This is valid only between SetUpTestSuite and TearDownTestSuite.
    static Database& db() { return **demoFirm; }
    // Runs a query without parameters and reads its single value as a count; u() converts the
    // literal before it is passed on.
    static qint64 count(const char* sql) { return db().scalar(u(sql)).toLongLong(); }

    static test::ScratchDatabase* demoFirm;
};
test::ScratchDatabase* DemoCatalogue::demoFirm = nullptr;

} // namespace

TEST_F(DemoCatalogue, ATreeOfKindsWithItemsInThem) {
    for (const char* top :
         {"Отделочные работы", "Электромонтажные работы", "Сантехнические работы", "Материалы"}) {
        SCOPED_TRACE(top);
        // An invalid QVariant means no kind of that name sits at the top level (ParentKodVR=0).
        const QVariant kod = db().scalar("select KodVR from vrab where NameVR=? and ParentKodVR=0", {u(top)});
        ASSERT_TRUE(kod.isValid());
        // Each top-level kind must have at least three direct sub-kinds.
        EXPECT_GE(db().scalar("select count(*) from vrab where ParentKodVR=?", {kod}).toInt(), 3);
    }
    EXPECT_GE(count("select count(*) from rab"), 140);
    // No sub-kind may point at a parent that does not exist.
    EXPECT_EQ(count("select count(*) from vrab V where ParentKodVR<>0 and not exists "
                    "(select 1 from vrab P where P.KodVR=V.ParentKodVR)"),
              0);
    // Every kind without sub-kinds holds items, so no branch of the tree is empty.
    EXPECT_EQ(
        count(
            "select count(*) from vrab V where not exists (select 1 from vrab C where C.ParentKodVR=V.KodVR) "
            "and not exists (select 1 from rab R where R.KodVR=V.KodVR)"),
        0);
}

TEST_F(DemoCatalogue, EveryItemIsComplete) {
    // This and the next three checks ensure each item's kind, unit, type and VAT rate exist in
    // their tables.
    EXPECT_EQ(
        count("select count(*) from rab R where not exists (select 1 from vrab V where V.KodVR=R.KodVR)"), 0);
    EXPECT_EQ(
        count("select count(*) from rab R where not exists (select 1 from edizm E where E.KodEI=R.KodEI)"),
        0);
    EXPECT_EQ(
        count("select count(*) from rab R where not exists (select 1 from trab T where T.KodTR=R.TipRAB)"),
        0);
    EXPECT_EQ(
        count("select count(*) from rab R where not exists (select 1 from nds N where N.KodNDS=R.KodNDS)"),
        0);
    // Prices must be positive, the BPay price may not exceed Pay, and neither the name nor the
    // number may be blank.
    EXPECT_EQ(count("select count(*) from rab where Pay<=0 or BPay<=0 or BPay>Pay or trim(NameRAB)='' "
                    "or trim(Nomer)=''"),
              0);
    // No two items in the same kind may share a name, while the check on the next statement
    // requires Nomer to be unique across the whole catalogue.
    EXPECT_EQ(count("select count(*) from (select KodVR, NameRAB from rab group by KodVR, NameRAB having "
                    "count(*)>1)"),
              0);
    EXPECT_EQ(count("select count(*) from (select Nomer from rab group by Nomer having count(*)>1)"), 0);
    // Each type of work is in use, materials come by more than one unit.
    EXPECT_EQ(count("select count(distinct T.NameTR) from rab R join trab T on T.KodTR=R.TipRAB "
                    "where T.NameTR in ('Работы', 'Материалы', 'Механизмы', 'Транспорт')"),
              4);
    // At least eight different units are in use among the items.
    EXPECT_GE(count("select count(distinct E.NameEI) from rab R join edizm E on E.KodEI=R.KodEI"), 8);
}

TEST_F(DemoCatalogue, ArchivedItemsAreOutOfThePriceListAndOfTheEstimates) {
    std::vector<const char*> archived;
    // The archived set comes from the demo builder's own item list, so the database is checked
    // against its source.
    for (const demo::Item& item : demo::items())
        if (item.archived) archived.push_back(item.nomer);
    // At least two archived items are required so the checks below test more than one case.
    ASSERT_GE(archived.size(), 2u);
    for (const char* nomer : archived) {
        SCOPED_TRACE(nomer);
        // at(0) throws if no item has this number, so a missing item fails the test.
        const QVariantMap row = readRows(db(), "select * from rab where Nomer=?", {u(nomer)}).at(0);
        EXPECT_TRUE(row.value("Arh").toBool());
        EXPECT_FALSE(row.value("ShowInPrice").toBool());
    }
    // The counts must be equal, so no item outside the builder's archived list is archived in the
    // database.
    EXPECT_EQ(count("select count(*) from rab where Arh"), qint64(archived.size()));
    // No estimate line uses an archived item.
    EXPECT_EQ(count("select count(*) from smetrab S join rab R on R.KodRAB=S.KodRAB where R.Arh"), 0);
}

TEST_F(DemoCatalogue, AdditionalUnitsFollowTheCardsPriceRule) {
    // At least six additional units are required so the price rule is exercised on more than one
    // item.
    ASSERT_GE(std::size(demo::extraUnits()), 6u);
    for (const demo::ExtraUnit& e : demo::extraUnits()) {
        SCOPED_TRACE(e.nomer);
        const auto rows =
            readRows(db(),
                     "select D.Cnt, D.Pay, D.BPay, R.Pay ItemPay, R.BPay ItemBPay from rabdopei D "
                     "join rab R on R.KodRAB=D.KodRAB join edizm E on E.KodEI=D.KodEI "
                     "where R.Nomer=? and E.NameEI=?",
                     {u(e.nomer), u(e.unit)});
        // Exactly one additional-unit row must exist per item number and unit name.
        ASSERT_EQ(rows.size(), 1u);
        const QVariantMap& row = rows.front();
        EXPECT_DOUBLE_EQ(row.value("Cnt").toDouble(), e.cnt);
        // A price of its own is kept; none given is the item's price times the count.
        const auto expected = [&](double own, const char* itemColumn) {
            return own != 0 ? Money::fromReal(own)
                            : Money::fromReal(
                                  Money::fromReal(row.value(itemColumn).toDouble()).toLongDouble() * e.cnt);
        };
        EXPECT_EQ(Money::fromReal(row.value("Pay").toDouble()), expected(e.pay, "ItemPay"));
        EXPECT_EQ(Money::fromReal(row.value("BPay").toDouble()), expected(e.bpay, "ItemBPay"));
    }
    // No additional unit may lack its item or have a count or price that is zero or negative.
    EXPECT_EQ(count("select count(*) from rabdopei where KodRAB is null or KodRAB=0 or Cnt<=0 or Pay<=0"), 0);
    // A material sold by the square metre and by the pack.
    EXPECT_GE(count("select count(*) from rabdopei D join rab R on R.KodRAB=D.KodRAB "
                    "join edizm M on M.KodEI=R.KodEI join edizm E on E.KodEI=D.KodEI "
                    "where M.NameEI='м²' and E.NameEI='упак'"),
              1);
}

TEST_F(DemoCatalogue, IndicatorsOfItemsAreGroupedAndFilledIn) {
    EXPECT_GE(count("select count(*) from grpok"), 1);
    // Both indicators listed in groups and indicators attached to items must be of VidPOK 1.
    EXPECT_EQ(count("select count(*) from pokingr G join pokaz P on P.KodPOK=G.KodPOK where P.VidPOK<>1"), 0);
    EXPECT_EQ(count("select count(*) from rabpok R join pokaz P on P.KodPOK=R.KodPOK where P.VidPOK<>1"), 0);
    // No item indicator may be blank or refer to a missing item.
    EXPECT_EQ(count("select count(*) from rabpok where trim(coalesce(ValuePOK,''))='' "
                    "or KodRAB not in (select KodRAB from rab)"),
              0);
    // Positions within an item and within a group run 1, 2, 3…
    EXPECT_EQ(count("select count(*) from (select KodRAB from rabpok group by KodRAB "
                    "having min(SortNom)<>1 or max(SortNom)<>count(*))"),
              0);
    // A group whose positions are 1, 2 and 4 fails, because its maximum, 4, differs from its
    // count, 3.
    EXPECT_EQ(count("select count(*) from (select KodGRPOK from pokingr group by KodGRPOK "
                    "having min(SortNom)<>1 or max(SortNom)<>count(*))"),
              0);
}

TEST_F(DemoCatalogue, ContractorsCarryRequisitesThatPassTheirChecks) {
    const auto organisations =
        readRows(db(), "select NameKONTR, INN, BankBIK, BankSchet, BankKorSch from kontr where VidKONTR=1");
    EXPECT_GE(organisations.size(), 3u);
    for (const QVariantMap& o : organisations) {
        SCOPED_TRACE(o.value("NameKONTR").toString().toStdString());
        // requisiteWarnings must return an empty list for the INN, bank BIK, account and
        // correspondent account.
        EXPECT_EQ(requisiteWarnings({o.value("INN").toString(), o.value("BankBIK").toString(),
                                     o.value("BankSchet").toString(), o.value("BankKorSch").toString()}),
                  QStringList());
        // An empty INN is checked for separately from the warnings above.
        EXPECT_FALSE(o.value("INN").toString().isEmpty());
    }
    // At least two contractors of VidKONTR 2 are required, and each must have a passport series, a
    // passport number and an issue date.
    EXPECT_GE(count("select count(*) from kontr where VidKONTR=2"), 2);
    EXPECT_EQ(count("select count(*) from kontr where VidKONTR=2 and (coalesce(PaspSer,'')='' "
                    "or coalesce(PaspNom,'')='' or PaspDataVid is null)"),
              0);
}

#include "core/app/FirstDatabase.h"
#include "core/app/UpdateDatabase.h"
#include "core/base/Text.h"
#include "core/db/Constants.h"
#include "core/db/Database.h"
#include "core/printing/DefaultReports.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarbin;

// A database of version 2.3 had neither the price list's note nor the cost certificate; the
// update brings both, and leaves what the firm already has as it is.
TEST(UpdateDatabase, AddsTheStarterConstantsAndDefaultFormsThatCameLater) {
    test::ScratchDatabase db;
    const QString ks3 = u("ks3.frf");
    db->exec("delete from reports where FileNameREP=?", {ks3});
    db->exec("delete from \"values\" where NAME=?", {ConstName::PriceListNote});
    db->exec("update \"values\" set VALUE='2.3' where NAME=?", {ConstName::VersionBD});
    db->exec("update \"values\" set VALUE='15' where NAME=?", {ConstName::VatRate});
    db->exec("insert into reports (NameREP, TipREP, SortREP) values (?, 2, 7)", {u("Акт своей формы")});

    UpdateDatabase(*db, db.dir.path());
    EXPECT_EQ(GetConst(*db, ConstName::PriceListNote), u("Цены указаны в рублях, включая НДС."));
    EXPECT_EQ(GetConst(*db, ConstName::VatRate), "15");
    EXPECT_EQ(db->scalar("select SortREP from reports where FileNameREP=?", {ks3}).toInt(), 8)
        << "the new form comes last among the acts";
    EXPECT_FALSE(db->scalar("select Rep from reports where FileNameREP=?", {ks3}).toByteArray().isEmpty());

    // Once more: a firm that blanked the note or renamed the form keeps its own.
    db->exec("update \"values\" set VALUE='' where NAME=?", {ConstName::PriceListNote});
    db->exec("update reports set NameREP='КС-3' where FileNameREP=?", {ks3});
    addMissingStarterConstants(*db);
    printing::addDefaultReportsSince(*db, 2.3);
    EXPECT_EQ(GetConst(*db, ConstName::PriceListNote), QString());
    EXPECT_EQ(db->scalar("select count(*) from reports where FileNameREP=?", {ks3}).toInt(), 1);
}

/*
 * Tests checks of organisation requisites. They cover the check digits of 10- and 12-digit INNs
 * and the form of a BIK. They also cover matching correspondent and settlement accounts against a
 * BIK and collecting one warning per failing field. Last comes formatting of KPP and OKPO numbers
 * with their leading zeros.
 */
#include "core/catalogues/Requisites.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

namespace zarbin {
namespace {

TEST(Requisites, InnCheckDigits) {
    struct Case {
        const char* inn;
        bool valid;
    } cases[] = {
        {"7707083893", true},   // an organisation
        {"7830002293", true},   // another one
        {"500100732259", true}, // an entrepreneur's twelve digits
        {"7707083894", false},  // last digit broken
        {"500100732258", false},
        {"770708389", false}, // too short
        {"77070838930", false},
        {"77070838А3", false}, // a letter
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EXPECT_EQ(innIsValid(QString::fromUtf8(c.inn)), c.valid) << c.inn;
    }
}

TEST(Requisites, AccountsAgainstTheBik) {
    const QString bik = "044525225";
    EXPECT_TRUE(bikIsValid(bik));
    EXPECT_FALSE(bikIsValid("04452522"));
    EXPECT_TRUE(correspondentAccountMatchesBik("30101810400000000225", bik));
    EXPECT_FALSE(correspondentAccountMatchesBik("30101810400000000226", bik));
    EXPECT_TRUE(settlementAccountMatchesBik("40702810938000012345", bik));
    EXPECT_FALSE(settlementAccountMatchesBik("40702810838000012345", bik));
    EXPECT_FALSE(settlementAccountMatchesBik("4070281093800001234", bik)); // 19 digits
}

// Fields go in the order INN, BIK, settlement account, correspondent account, and blank fields
// give no warning. Here three warnings come in field order: INN, then the settlement account, then
// the 19-digit correspondent account.
TEST(Requisites, WarningsNameEachFailedRequisiteAndSkipBlankOnes) {
    EXPECT_TRUE(requisiteWarnings({}).isEmpty());
    EXPECT_TRUE(requisiteWarnings({"7707083893", "044525225", "40702810938000012345", "30101810400000000225"})
                    .isEmpty());
    const QStringList warnings =
        requisiteWarnings({"7707083894", "044525225", "40702810838000012345", "3010181040000000022"});
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings[0].startsWith(QString::fromUtf8("ИНН")));
    EXPECT_TRUE(warnings[1].contains(QString::fromUtf8("не соответствует БИК")));
    EXPECT_TRUE(warnings[2].startsWith(QString::fromUtf8("Корр. счет должен")));
    // An account cannot be matched against a БИК that is itself wrong: only the БИК is named.
    EXPECT_EQ(requisiteWarnings({"", "12345", "40702810838000012345", ""}).size(), 1);
}

// KPP is padded to nine digits, and OKPO to eight, or to ten when longer. Zero gives an empty
// string, not zeros.
TEST(Requisites, KppAndOkpoKeepTheirLeadingZeros) {
    EXPECT_EQ(formatKpp(12345678), "012345678");
    EXPECT_EQ(formatKpp(773601001), "773601001");
    EXPECT_EQ(formatKpp(0), "");
    EXPECT_EQ(formatOkpo(2251234), "02251234");
    EXPECT_EQ(formatOkpo(123456789), "0123456789"); // an entrepreneur's ten digits
    EXPECT_EQ(formatOkpo(0), "");
}

} // namespace
} // namespace zarbin

/*
 * Tests CalcSmeta on EstimateFixture estimates, with the expected money worked out by hand. It
 * covers line costs and their rounding, price adjustment, additional units, VAT in its three ways,
 * the regional coefficient, each kind of additional calculation, and the order in which kinds 3, 9
 * and 10 are computed. It also covers the cases where the calculation stops or gives less: a
 * locked or archived estimate, constants that are missing or not finite, division by zero, a
 * failing write, and amounts beyond the money range. In those cases nothing may be written and the
 * header map must stay as it was.
 */
#include "core/estimates/EstimateFixture.h"
#include "support/CaseTrace.h"

#include "core/base/Error.h"
#include "core/db/LibSQL.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarbin;
using zarbin::test::EstimateFixture;

namespace {

// Reads a result column as a double; a missing column reads as 0.
double d(const QVariantMap& row, const char* column) {
    return row.value(column).toDouble();
}

} // namespace

TEST(CalcSmeta, LineCostRoundsHalfToEvenAtTheKopeck) {
    struct Case {
        double price, count, pay;
    };
    // Ties are judged on the decimal amount and go to the even kopeck: 10.25 × 0.5 = 5.125 gives
    // 5.12, 10.35 × 0.5 = 5.175 gives 5.18, and 0.3 × 1.15 = 0.345 gives 0.34.
    const Case cases[] = {
        {10.25, 0.5, 5.12}, {10.35, 0.5, 5.18}, {0.125, 1, 0.12},
        {0.135, 1, 0.14},   {0.3, 1.15, 0.34},  {17.5, 3, 52.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EstimateFixture f;
        // Price and base price are equal, so Pay and BPay must match on the line and in the
        // totals.
        const qint64 line = f.line(f.item(c.price, c.price), c.count);
        const QVariantMap h = f.calc();
        EXPECT_DOUBLE_EQ(f.lineValue(line, "Pay"), c.pay) << c.price << " x " << c.count;
        EXPECT_DOUBLE_EQ(f.lineValue(line, "BPay"), c.pay);
        EXPECT_DOUBLE_EQ(d(h, "Itogo"), c.pay);
        EXPECT_DOUBLE_EQ(d(h, "BPay"), c.pay);
    }
}

TEST(CalcSmeta, PriceAdjustment) {
    struct Case {
        int direction;
        double procent;
        qint64 tipRabPerescheta;
        bool reCalc, manual;
        double expected;
    };
    // The item costs 100 with a base price of 80 and work type 1. Direction 2 lowers and 1 raises:
    // 100 × (1 - 0.125) = 87.50, and 100 × 1.33333 = 133.333 gives 133.33. TipRabPerescheta 0 or 1
    // adjusts this line, while 2 does not.
    const Case cases[] = {
        {2, 12.5, 0, true, false, 87.50},                                       // the lowering example
        {1, 12.5, 0, true, false, 112.50},   {0, 12.5, 0, true, false, 100.00}, // no direction
        {2, 0, 0, true, false, 100.00},                                         // no percentage
        {2, 12.5, 0, false, false, 100.00},                                     // line not marked
        {2, 12.5, 1, true, false, 87.50},                                       // its work type
        {2, 12.5, 2, true, false, 100.00},                                      // another work type
        {2, 12.5, 0, true, true, 55.55},                                        // a manual price stays
        {1, 33.333, 0, true, false, 133.33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EstimateFixture f;
        const qint64 line = f.line(f.item(100, 80, 1), 2,
                                   {{"ReCalc", c.reCalc}, {"RuchEdit", c.manual}, {"PayInPrice", 55.55}});
        f.calc({{"TipPerescheta", c.direction},
                {"ProcentPerescheta", c.procent},
                {"TipRabPerescheta", c.tipRabPerescheta}});
        EXPECT_DOUBLE_EQ(f.lineValue(line, "PayInPrice"), c.expected) << c.direction << " " << c.procent;
        // Pay is the adjusted unit price times the quantity 2.
        EXPECT_DOUBLE_EQ(f.lineValue(line, "Pay"), c.expected * 2);
        EXPECT_DOUBLE_EQ(f.lineValue(line, "BPay"), 160); // the base price is never adjusted
    }
}

TEST(CalcSmeta, LinesWithoutItemOrQuantityAndAdditionalUnits) {
    EstimateFixture f;
    // Unit 11 is given the item's additional-unit prices below; unit 12 never is.
    const qint64 bag = 11;
    const qint64 item = f.item(10, 8, 1, 0, f.vat(20));
    // The additional unit costs 200, with a base price of 150.
    insertRow(*f.db, "rabdopei",
              {{"KodRAB", item}, {"KodEI", bag}, {"Cnt", 25.0}, {"Pay", 200.0}, {"BPay", 150.0}});
    const qint64 inBags = f.line(item, 3, {{"KodEI", bag}});
    const qint64 inOtherUnit = f.line(item, 3, {{"KodEI", 12}}); // no such additional unit: main prices
    const qint64 manualInBags = f.line(item, 3, {{"KodEI", bag}, {"RuchEdit", true}, {"PayInPrice", 190.0}});
    // Quantity 0 makes a lump sum: Pay stays as typed and BPay becomes 0.
    const qint64 lumpSum = f.line(item, 0, {{"Pay", 777.77}, {"BPay", 5.0}});
    // Key 9999 names no item.
    const qint64 gone = f.line(9999, 2, {{"PayInPrice", 12.34}, {"ValueNDS", 10.0}, {"BPay", 3.0}});

    const QVariantMap h = f.calc();
    // In the additional unit both prices come from rabdopei: 200, and 3 × 150 = 450.
    EXPECT_DOUBLE_EQ(f.lineValue(inBags, "PayInPrice"), 200);
    EXPECT_DOUBLE_EQ(f.lineValue(inBags, "BPay"), 450);
    // Unit 12 has no rabdopei row, so the main price applies: 3 × 10 = 30.
    EXPECT_DOUBLE_EQ(f.lineValue(inOtherUnit, "Pay"), 30);
    // The manual price of 190 is kept: 3 × 190 = 570.
    EXPECT_DOUBLE_EQ(f.lineValue(manualInBags, "Pay"), 570);
    EXPECT_DOUBLE_EQ(f.lineValue(manualInBags, "BPay"), 24); // main-unit base price
    EXPECT_DOUBLE_EQ(f.lineValue(lumpSum, "Pay"), 777.77);
    EXPECT_DOUBLE_EQ(f.lineValue(lumpSum, "BPay"), 0);
    // A line whose item was deleted keeps its price; no base price, no VAT rate.
    EXPECT_DOUBLE_EQ(f.lineValue(gone, "PayInPrice"), 12.34);
    EXPECT_DOUBLE_EQ(f.lineValue(gone, "Pay"), 24.68);
    EXPECT_DOUBLE_EQ(f.lineValue(gone, "BPay"), 0);
    EXPECT_DOUBLE_EQ(f.lineValue(gone, "ValueNDS"), 0);
    // 600 is 3 × 200 for the line in bags; the lump sum and the line without an item add their own
    // Pay.
    EXPECT_DOUBLE_EQ(d(h, "Itogo"), 600 + 30 + 570 + 777.77 + 24.68);
    // 450 from the line in bags, plus 3 × 8 for each of the other two priced lines; the lump sum
    // and the line without an item add nothing.
    EXPECT_DOUBLE_EQ(d(h, "BPay"), 450 + 24 + 24);
}

TEST(CalcSmeta, LineVatRateRoundsHalfToEven) {
    struct Case {
        double rate, expected;
    };
    // Item rates are rounded half to even to a whole percent before use: 18.5 gives 18, 19.5 gives
    // 20 and -0.5 gives 0.
    for (const Case c : {Case{18.5, 18}, Case{19.5, 20}, Case{10, 10}, Case{-0.5, 0}}) {
        EstimateFixture f;
        const qint64 line = f.line(f.item(100, 0, 1, 0, f.vat(c.rate)), 1);
        f.calc({{"RaschNDS", true}, {"TipStavkiNDS", 1}, {"VklNDS", false}});
        // On a 100.00 line with VAT on top, the VAT amount equals the rounded rate.
        EXPECT_DOUBLE_EQ(f.lineValue(line, "ValueNDS"), c.expected) << c.rate;
        EXPECT_DOUBLE_EQ(f.lineValue(line, "NDS"), c.expected);
    }
}

TEST(CalcSmeta, VatInItsThreeWays) {
    struct Case {
        int tipStavki;
        bool included;
        double nds, pay;
    };
    // One 1200.00 line, item VAT 10 % and estimate rate 20 %. Tip 2 uses 20 %: 1200 × 20/120 =
    // 200.00 included, or 240.00 on top. Tip 1 uses the item's 10 %: 1200 × 10/110 = 109.09
    // included, or 120.00 on top. Tip 3 adds no VAT.
    const Case cases[] = {
        {2, true, 200.00, 1200.00}, {2, false, 240.00, 1440.00}, // the 1200.00 example at 20 %
        {1, true, 109.09, 1200.00}, {1, false, 120.00, 1320.00}, // per item at 10 %
        {3, false, 0, 1200.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        EstimateFixture f;
        const qint64 line = f.line(f.item(1200, 0, 1, 0, f.vat(10)), 1);
        const QVariantMap h =
            f.calc({{"RaschNDS", true}, {"TipStavkiNDS", c.tipStavki}, {"VklNDS", c.included}});
        EXPECT_DOUBLE_EQ(d(h, "NDS"), c.nds) << c.tipStavki << c.included;
        EXPECT_DOUBLE_EQ(d(h, "Pay"), c.pay);
        // Only per-item VAT writes a VAT amount on the line.
        EXPECT_DOUBLE_EQ(f.lineValue(line, "NDS"), c.tipStavki == 1 ? c.nds : 0);
    }
}

TEST(CalcSmeta, DiscountFloorWithBothVatWays) {
    for (int tipStavki : {1, 2}) {
        EstimateFixture f;
        f.line(f.item(1000, 0, 1, 0, f.vat(20)), 1);
        // A typed discount of 1500.00, larger than the 1000.00 line, subtracted from the total.
        f.dopRasch(2, 0, {{"Pay", 1500.0}, {"VichestIzItoga", true}});
        const QVariantMap h = f.calc({{"RaschNDS", true}, {"TipStavkiNDS", tipStavki}, {"VklNDS", false}});
        EXPECT_DOUBLE_EQ(d(h, "Skidka"), 1500);
        // With the estimate-wide rate VAT and Pay both end at zero, while per-item VAT gives the
        // negative amounts below.
        if (tipStavki == 2) {
            EXPECT_DOUBLE_EQ(d(h, "NDS"), 0);
            EXPECT_DOUBLE_EQ(d(h, "Pay"), 0);
        } else {
            // Line VAT 200.00 plus the VAT of RK + ProchRash - Skidka = -1500.00: -300.00.
            EXPECT_DOUBLE_EQ(d(h, "NDS"), -100);
            EXPECT_DOUBLE_EQ(d(h, "Pay"), -100);
        }
    }
}

TEST(CalcSmeta, RegionalCoefficientAndAdditionalKinds) {
    EstimateFixture f;
    const qint64 kindA = insertRow(*f.db, "vrab", {{"NameVR", "A"}});
    // A 1000.00 line of work type 1 and work kind A; the next is a 500.00 line of work type 2 with
    // no kind.
    const qint64 l1 = f.line(f.item(1000, 0, /*tip*/ 1, kindA), 1);
    const qint64 l2 = f.line(f.item(500, 0, /*tip*/ 2), 1);
    const qint64 overhead = f.dopRasch(1, 10);                         // (1500 + 225) * 10 %
    const qint64 byType = f.dopRasch(3, 50, {{"ShowProcent", false}}); // 1000 * 50 %, not counted
    f.base(byType, 1);
    // Sums work type 2, which is 500.
    const qint64 typeSum = f.dopRasch(4, 0, {{"ShowProcent", false}});
    f.base(typeSum, 2);
    // 20 % of both lines is 300, and KodOper 3 multiplies it by 1.5 to give 450.
    const qint64 lines = f.dopRasch(5, 20, {{"KodOper", 3}, {"KoefOper", 1.5}, {"ShowProcent", false}});
    f.base(lines, l1);
    f.base(lines, l2);
    // Line l2 is 500, and KodOper 4 divides it by 3: 166.666… gives 166.67.
    const qint64 lineSum = f.dopRasch(6, 0, {{"KodOper", 4}, {"KoefOper", 3.0}, {"ShowProcent", false}});
    f.base(lineSum, l2);
    // Sums the work kind named in KodRef, here l1's 1000, and KodOper 2 subtracts 0.5 to give
    // 999.5.
    const qint64 kind =
        f.dopRasch(8, 0, {{"KodRef", kindA}, {"KodOper", 2}, {"KoefOper", 0.5}, {"ShowProcent", false}});
    const qint64 discount = f.dopRasch(2, 0, {{"Pay", 100.0}, {"VichestIzItoga", true}});

    const QVariantMap h = f.calc({{"RaschRK", true}});
    EXPECT_DOUBLE_EQ(d(h, "RK"), 225);
    EXPECT_DOUBLE_EQ(f.drPay(overhead), 172.5);
    EXPECT_DOUBLE_EQ(f.drPay(byType), 500);
    EXPECT_DOUBLE_EQ(f.drPay(typeSum), 500);
    EXPECT_DOUBLE_EQ(f.drPay(lines), 450);
    EXPECT_DOUBLE_EQ(f.drPay(lineSum), 166.67);
    EXPECT_DOUBLE_EQ(f.drPay(kind), 999.5);
    EXPECT_DOUBLE_EQ(f.drPay(discount), 100);
    // ProchRash holds only overhead, the one calculation shown as a percentage and not subtracted;
    // Skidka takes the discount.
    EXPECT_DOUBLE_EQ(d(h, "ProchRash"), 172.5);
    EXPECT_DOUBLE_EQ(d(h, "Skidka"), 100);
    // Lines plus RK plus ProchRash minus Skidka is 1797.5.
    EXPECT_DOUBLE_EQ(d(h, "Pay"), 1500 + 225 + 172.5 - 100);
    // None of these steps raises a message.
    EXPECT_TRUE(f.prompts.asked().empty());
}

TEST(CalcSmeta, KindNineSeesThisRunsKindThreeAndLastRunsKindTen) {
    EstimateFixture f;
    f.line(f.item(1000), 1);
    // Created first, so a key order alone would compute it before the others.
    const qint64 nine = f.dopRasch(9, 10, {{"ShowProcent", false}});
    const qint64 three = f.dopRasch(3, 50, {{"ShowProcent", false}});
    f.base(three, 1);
    const qint64 ten = f.dopRasch(10, 0, {{"Pay", 300.0}, {"ShowProcent", false}}); // stored by the last run
    f.base(ten, three);
    f.base(nine, three);
    f.base(nine, ten);

    // On the first run three is 500 and nine reads ten's stored 300, giving 80; only after that is
    // ten recomputed to 500.
    f.calc();
    EXPECT_DOUBLE_EQ(f.drPay(three), 500);
    EXPECT_DOUBLE_EQ(f.drPay(nine), (500 + 300) * 0.1);
    EXPECT_DOUBLE_EQ(f.drPay(ten), 500);
    // On the second run nine reads ten's stored 500 and gives 100.
    f.calc();
    EXPECT_DOUBLE_EQ(f.drPay(nine), (500 + 500) * 0.1);
}

TEST(CalcSmeta, LockedArchivedAndMissingConstants) {
    EstimateFixture f;
    const qint64 line = f.line(f.item(100), 1);
    QVariantMap h = f.header();
    // Only the passed map is marked locked; the stored header is unchanged.
    h["IsLocked"] = true;
    // A locked estimate is refused with a single confirmation, and no line is written.
    EXPECT_FALSE(CalcSmeta(*f.db, f.prompts, h));
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(f.prompts.asked()[0].text, CalcText::locked());
    EXPECT_DOUBLE_EQ(f.lineValue(line, "Pay"), 0);

    h["IsLocked"] = false;
    h["Arh"] = true;
    // An archived estimate is refused too, with no further message.
    EXPECT_FALSE(CalcSmeta(*f.db, f.prompts, h));
    EXPECT_EQ(f.prompts.asked().size(), 1u);

    f.prompts.clear();
    // A constant that is not a number counts as missing.
    f.db->exec("update \"values\" set VALUE='x' where NAME in (?, ?)",
               {QString::fromUtf8("РайонныйКоэффицент"), QString::fromUtf8("СтавкаНДС")});
    h = f.calc({{"RaschRK", true}, {"RaschNDS", true}, {"TipStavkiNDS", 2}});
    // RaschRK is switched off in the returned map, while RaschNDS stays on with zero VAT; there is
    // one message per constant, regional coefficient first.
    EXPECT_FALSE(h.value("RaschRK").toBool());
    EXPECT_TRUE(h.value("RaschNDS").toBool());
    EXPECT_DOUBLE_EQ(d(h, "RK"), 0);
    EXPECT_DOUBLE_EQ(d(h, "NDS"), 0);
    EXPECT_DOUBLE_EQ(d(h, "Pay"), 100);
    ASSERT_EQ(f.prompts.asked().size(), 2u);
    EXPECT_EQ(f.prompts.asked()[0].text, CalcText::regionalCoefficientMissing());
    EXPECT_EQ(f.prompts.asked()[1].text, CalcText::vatRateMissing());
}

TEST(CalcSmeta, DivisionByZeroAndVatMinus100GiveZeroWithAWarning) {
    EstimateFixture f;
    // The item rate and the estimate rate are both -100 %, so VAT included in a price would divide
    // by 100 + rate = 0.
    const qint64 line = f.line(f.item(100, 0, 1, 0, f.vat(-100)), 1);
    const qint64 divide =
        f.dopRasch(1, 10, {{"NameDR", "Накладные"}, {"KodOper", 4}, {"KoefOper", 0.0}, {"Pay", 5.0}});
    f.db->exec("update \"values\" set VALUE='-100' where NAME=?", {QString::fromUtf8("СтавкаНДС")});

    QVariantMap h = f.calc({{"RaschNDS", true}, {"TipStavkiNDS", 1}, {"VklNDS", true}});
    // Each division by zero gives 0 and a warning, and the first warning names the calculation.
    EXPECT_DOUBLE_EQ(f.drPay(divide), 0);
    EXPECT_DOUBLE_EQ(f.lineValue(line, "NDS"), 0);
    EXPECT_DOUBLE_EQ(d(h, "NDS"), 0);
    EXPECT_DOUBLE_EQ(d(h, "Pay"), 100);
    ASSERT_EQ(f.prompts.asked().size(), 3u);
    EXPECT_EQ(f.prompts.asked()[0].text, CalcText::divisionByZero(QString::fromUtf8("Накладные")));
    EXPECT_EQ(f.prompts.asked()[0].kind, MessageKind::Warning);

    f.prompts.clear();
    // With only the estimate rate in play, VAT is 0 and two messages are raised.
    h = f.calc({{"RaschNDS", true}, {"TipStavkiNDS", 2}, {"VklNDS", true}});
    EXPECT_DOUBLE_EQ(d(h, "NDS"), 0);
    EXPECT_EQ(f.prompts.asked().size(), 2u);
    // NDSOnSum with VAT included gives zero Money at a rate of -100 %.
    EXPECT_EQ(NDSOnSum(*f.db, Money::fromReal(100), true), Money());
}

TEST(CalcSmeta, TypedAmountIgnoresAFollowUpStepLeftFromAnotherKind) {
    EstimateFixture f;
    // A KodOper 1 step with 10 is left on a typed amount; after two runs the amount is still 100,
    // so the step was applied neither once nor again.
    const qint64 typed = f.dopRasch(2, 0, {{"Pay", 100.0}, {"KodOper", 1}, {"KoefOper", 10.0}});
    f.calc();
    f.calc();
    EXPECT_DOUBLE_EQ(f.drPay(typed), 100);
}

// An amount is kept as computed; its follow-up step reads it back to four decimals, and sums over
// amounts add them as they are stored.
TEST(CalcSmeta, UnroundedAmountsAsTheFollowUpStepAndTheSumsReadThem) {
    EstimateFixture f;
    // 100.01 × 1.5 % is 1.50015.
    f.line(f.item(100.01), 1);
    const qint64 first = f.dopRasch(1, 1.5); // 1.50015, stored as it is
    const qint64 second = f.dopRasch(1, 1.5);
    const qint64 times = f.dopRasch(1, 1.5, {{"KodOper", 3}, {"KoefOper", 1000.0}});
    const qint64 divided = f.dopRasch(1, 1.5, {{"KodOper", 4}, {"KoefOper", 0.5}});
    // Sums the stored amounts of first and second.
    const qint64 sum = f.dopRasch(10, 0);
    f.base(sum, first);
    f.base(sum, second);
    f.calc();
    EXPECT_DOUBLE_EQ(f.drPay(first), 1.50015);
    EXPECT_DOUBLE_EQ(f.drPay(times), 1500.2); // 1.5002 × 1000
    EXPECT_DOUBLE_EQ(f.drPay(divided), 3.0);  // 1.5002 / 0.5 to kopecks
    EXPECT_DOUBLE_EQ(f.drPay(sum), 3.0003);   // not 1.5002 + 1.5002
}

TEST(CalcSmeta, FailureLeavesNothingWritten) {
    EstimateFixture f;
    const qint64 line = f.line(f.item(100), 1);
    // The header is read while the table still exists, so h holds the stored totals.
    QVariantMap h = f.header();
    // The last step, filling the contract characteristics, fails after the lines were written.
    f.db->exec("drop table smetpok");
    // The error propagates and leaves no open transaction, no line cost written and no total in h.
    EXPECT_THROW(CalcSmeta(*f.db, f.prompts, h), Error);
    EXPECT_DOUBLE_EQ(f.lineValue(line, "Pay"), 0);
    EXPECT_DOUBLE_EQ(d(h, "Itogo"), 0);
    EXPECT_FALSE(f.db->inTransaction());
}

TEST(CalcSmeta, EstimateWithoutLines) {
    EstimateFixture f;
    // With no lines, percentages of the total give 0 while a typed amount stays.
    const qint64 typed = f.dopRasch(2, 0, {{"Pay", 250.0}});
    const qint64 percent = f.dopRasch(1, 10);
    const QVariantMap h =
        f.calc({{"RaschRK", true}, {"RaschNDS", true}, {"TipStavkiNDS", 2}, {"VklNDS", false}});
    EXPECT_DOUBLE_EQ(d(h, "Itogo"), 0);
    EXPECT_DOUBLE_EQ(d(h, "RK"), 0);
    EXPECT_DOUBLE_EQ(f.drPay(typed), 250);
    EXPECT_DOUBLE_EQ(f.drPay(percent), 0);
    // 250 × 20 % is 50 on top, so Pay is 300.
    EXPECT_DOUBLE_EQ(d(h, "NDS"), 50);
    EXPECT_DOUBLE_EQ(d(h, "Pay"), 300);
}

// "NaN" and "inf" read as numbers by the locale, but a rate that is not finite is no rate.
TEST(CalcSmeta, ConstantsThatAreNotFiniteCountAsNotNumbers) {
    // Each text goes into both constants.
    for (const char* text : {"NaN", "nan", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        EstimateFixture f;
        f.line(f.item(100), 1);
        f.db->exec("update \"values\" set VALUE=? where NAME in (?, ?)",
                   {text, QString::fromUtf8("РайонныйКоэффицент"), QString::fromUtf8("СтавкаНДС")});
        const QVariantMap h = f.calc({{"RaschRK", true}, {"RaschNDS", true}, {"TipStavkiNDS", 2}});
        // ReadStavkaNDS reports the rate as not usable.
        EXPECT_FALSE(ReadStavkaNDS(*f.db).ok);
        EXPECT_DOUBLE_EQ(d(h, "RK"), 0);
        EXPECT_DOUBLE_EQ(d(h, "NDS"), 0);
        EXPECT_DOUBLE_EQ(d(h, "Pay"), 100);
        ASSERT_EQ(f.prompts.asked().size(), 2u);
        EXPECT_EQ(f.prompts.asked()[0].text, CalcText::regionalCoefficientMissing());
        EXPECT_EQ(f.prompts.asked()[1].text, CalcText::vatRateMissing());
    }
}

// An amount beyond what money holds stops the whole calculation with a message naming where it
// happened; nothing is written and the estimate's totals stay as they were.
TEST(CalcSmeta, AnAmountOutOfRangeFailsTheWholeCalculation) {
    // Each case adds one out-of-range source to a common setup and gives the text the error
    // message must start with.
    const struct {
        const char* what;
        std::function<void(EstimateFixture&, qint64 item)> setUp;
        QVariantMap settings;
        const char* messageStart;
    } cases[] = {
        {"a price of 1e30",
         [](EstimateFixture& f, qint64) { f.line(f.item(1e30), 1); },
         {},
         "Строка сметы № 2 \"item\": Сумма "},
        {"a quantity of 1e300",
         [](EstimateFixture& f, qint64 item) { f.line(item, 1e300); },
         {},
         "Строка сметы № 2 \"item\": Сумма "},
        {"two lines whose sum overflows",
         [](EstimateFixture& f, qint64 item) {
             // Each line alone fits, but the running total overflows at the third line, hence № 3.
             f.line(item, 6e11);
             f.line(item, 6e11);
         },
         {},
         "Строка сметы № 3 \"item\": Сумма "},
        {"a lump sum of 1e30",
         [](EstimateFixture& f, qint64 item) {
             f.line(item, 0, {{"Pay", 1e30}});
         },
         {},
         "Строка сметы № 2 \"item\": Сумма "},
        {"a percentage of 1e300",
         [](EstimateFixture& f, qint64) {
             f.dopRasch(1, 1e300, {{"NameDR", "наценка"}});
         },
         {},
         "Доп. расчет \"наценка\": Сумма "},
        {"a follow-up step of 1e300",
         [](EstimateFixture& f, qint64) {
             f.dopRasch(1, 10, {{"NameDR", "наценка"}, {"KodOper", 3}, {"KoefOper", 1e300}});
         },
         {},
         "Доп. расчет \"наценка\": Сумма "},
        {"a VAT rate of 1e20 on top",
         [](EstimateFixture& f, qint64) {
             // A VAT rate of about 1e20 %, charged on top of the total.
             f.db->exec("update \"values\" set VALUE='99999999999999999999' where NAME=?",
                        {QString::fromUtf8("СтавкаНДС")});
         },
         {{"RaschNDS", true}, {"TipStavkiNDS", 2}, {"VklNDS", false}},
         "Итоги сметы: Сумма "},
        {"a line VAT rate of 1e30",
         [](EstimateFixture& f, qint64) { f.line(f.item(100, 0, 1, 0, f.vat(1e30)), 1); },
         {{"RaschNDS", true}, {"TipStavkiNDS", 1}, {"VklNDS", false}},
         "Строка сметы № 2 \"item\": Сумма "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EstimateFixture f;
        const qint64 item = f.item(1500);
        // The first line, 2 × 1500, comes before any failing one, so its Pay shows whether
        // anything was written.
        const qint64 first = f.line(item, 2, {{"SortNom", 1}});
        const qint64 dr = f.dopRasch(2, 0, {{"Pay", 7.0}});
        // Stored totals that the failed run must leave alone.
        f.db->exec("update smeta set Itogo=5, Pay=6 where KodSMETA=?", {f.kodSmeta});
        c.setUp(f, item);
        // SortNom becomes KodSR, so the numbers in messages are line keys: the first line is 1 and
        // the added lines follow it.
        f.db->exec("update smetrab set SortNom=KodSR");

        QVariantMap h = f.header();
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            h[it.key()] = it.value();
        // A copy to prove that the map is left untouched on failure.
        const QVariantMap before = h;
        try {
            CalcSmeta(*f.db, f.prompts, h);
            ADD_FAILURE() << "calculated: Itogo=" << d(h, "Itogo");
        } catch (const MoneyRangeError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.messageStart))) << e.text().toStdString();
            EXPECT_TRUE(e.text().endsWith(QString::fromUtf8("Смета не пересчитана.")))
                << e.text().toStdString();
        }
        // After a MoneyRangeError the header map, the first line, the calculation amount and the
        // stored totals are all as they were.
        EXPECT_EQ(h, before);
        EXPECT_FALSE(f.db->inTransaction());
        EXPECT_DOUBLE_EQ(f.lineValue(first, "Pay"), 0); // the first line's cost was not written
        EXPECT_DOUBLE_EQ(f.drPay(dr), 7);
        EXPECT_DOUBLE_EQ(d(f.header(), "Itogo"), 5);
    }
}

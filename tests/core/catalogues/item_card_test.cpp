/*
 * Tests the item card (ItemCard) and the item's additional units, which are rows in rabdopei. It
 * covers prices worked out as the item's price times a unit's count, units created while the card
 * is open that are kept on save and dropped on cancel, and copying an item. It also covers the
 * name checks for new items, parsing of price and quantity text, and writing a new item early so
 * indicators can attach to it. The source item has non-default values in every copied column, plus
 * BPay 60 and Arh true, so the copy test can tell copied columns from reset ones.
 */
#include "CatalogueFixture.h"
#include "core/base/Text.h"
#include "core/catalogues/AdditionalUnits.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/ItemCard.h"
#include "core/catalogues/NumberFields.h"
#include "support/CaseTrace.h"

#include <gtest/gtest.h>

using namespace zarbin;

namespace {

class ItemCardTest : public ::testing::Test, protected test::CatalogueFixture {
protected:
    qint64 k = kind("K");
    // Item price 100 and base price 60. The card and unit tests below derive their numbers from
    // these.
    qint64 source = item(k, 100,
                         {{"NameRAB", u("Штукатурка")},
                          {"BPay", 60.0},
                          {"TipRAB", 2},
                          {"KodEI", 3},
                          {"Nomer", "A-1"},
                          {"KodNDS", 2},
                          {"ShowInPrice", true},
                          {"Arh", true}});
    // Counts the rabdopei rows that match the given SQL condition.
    qint64 units(const char* where, const QVariantList& params = {}) {
        return count(QString("select count(*) from rabdopei where ") + where, params);
    }
};

} // namespace

// Only a zero price is filled in, from the item's price times Cnt. These cases treat 1000000 units
// as 100. For example, Cnt 2.5 gives Pay 250 and BPay 150. Cnt 0.001 gives Pay 0.1, while its own
// BPay of 7 is kept.
TEST(AdditionalUnitPrices, ZeroPricesComeFromTheItemTimesCount) {
    struct Case {
        double cnt, pay, bpay, expectedPay, expectedBPay;
    } const cases[] = {
        {2.5, 0, 0, 250, 150},   // item priced 100, base 60
        {2.5, 300, 0, 300, 150}, // a price of its own stays
        {0, 0, 0, 0, 0},
        {0.001, 0, 7, 0.1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        QVariantMap row{{"Cnt", c.cnt}, {"Pay", c.pay}, {"BPay", c.bpay}};
        completeAdditionalUnitPrices(row, Money::fromUnits(1000000), Money::fromUnits(600000));
        EXPECT_DOUBLE_EQ(row.value("Pay").toDouble(), c.expectedPay) << c.cnt << " " << c.pay;
        EXPECT_DOUBLE_EQ(row.value("BPay").toDouble(), c.expectedBPay) << c.cnt << " " << c.bpay;
    }
}

TEST_F(ItemCardTest, ProvisionalUnitsJoinTheItemOnSaveAndGoOnCancel) {
    // A unit already attached to the source item, with its own price of 300.
    const qint64 own =
        insertRow(*db, "rabdopei", {{"KodRAB", source}, {"KodEI", 2}, {"Cnt", 2.0}, {"Pay", 300.0}});
    // The cancel pass runs first, so the save pass starts again from the single attached unit.
    for (bool ok : {false, true}) {
        auto card = ItemCard::open(*db, ItemCard::Edit, source);
        ASSERT_TRUE(card);
        // A unit added while the card is open has no item yet. Its price is 100 × 2.5 = 250, and
        // loadAdditionalUnits already lists it beside the attached one.
        const qint64 added =
            insertAdditionalUnit(*db, {{"KodEI", 4}, {"Cnt", 2.5}}, card->pay(), card->bpay());
        EXPECT_EQ(column("rabdopei", added, "Pay").toDouble(), 250);
        EXPECT_EQ(loadAdditionalUnits(*db, source).size(), 2u);
        if (ok)
            EXPECT_TRUE(card->accept(prompts));
        else
            EXPECT_EQ(card->closeOtherwise(prompts), ItemCard::Close::Cancelled);
        // After either outcome, no unit is left without an item. Saving attaches the new unit, and
        // cancelling deletes it.
        EXPECT_EQ(units("KodRAB=0 or KodRAB is NULL"), 0);
        EXPECT_EQ(units("KodRAB=?", {source}), ok ? 2 : 1);
    }
    EXPECT_TRUE(prompts.asked().empty()); // nothing changed on the item itself: nothing asked

    // The own price stays when the item's price changes later.
    updateRow(*db, "rab", source, {{"Pay", 500.0}});
    EXPECT_EQ(column("rabdopei", own, "Pay").toDouble(), 300);
    updateAdditionalUnit(*db, own, {{"Cnt", 3.0}}, Money::fromUnits(5000000), Money());
    EXPECT_EQ(column("rabdopei", own, "Pay").toDouble(), 300);
    // A price set to zero is worked out again: 500 × 3 = 1500.
    updateAdditionalUnit(*db, own, {{"Pay", 0.0}}, Money::fromUnits(5000000), Money());
    EXPECT_EQ(column("rabdopei", own, "Pay").toDouble(), 1500);
}

TEST_F(ItemCardTest, CopyTakesTheListedFieldsAndAsksOnCancel) {
    // A copy is not counted as a new item but starts out modified, so cancelling asks whether to
    // save.
    auto card = ItemCard::open(*db, ItemCard::Copy, source);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->caption(), u("Добавить работу/материал"));
    EXPECT_FALSE(card->isNewItem());
    EXPECT_TRUE(card->isModified());
    prompts.answerNext(Answer::Yes);
    EXPECT_EQ(card->closeOtherwise(prompts), ItemCard::Close::Saved);
    EXPECT_EQ(prompts.asked().at(0).text, u("Данне были изменены. Сохранить изменения?"));
    const qint64 copy = card->result();
    // The copy gets a new key greater than the source's. The listed columns are copied, while BPay
    // is reset to 0 and Arh to false.
    ASSERT_GT(copy, source);
    const QVariantMap row = readRow(*db, "rab", copy);
    for (const char* column :
         {"NameRAB", "TipRAB", "KodEI", "KodVR", "Nomer", "Pay", "KodNDS", "ShowInPrice"})
        EXPECT_EQ(row.value(column).toString(), readRow(*db, "rab", source).value(column).toString())
            << column;
    EXPECT_EQ(row.value("BPay").toDouble(), 0);
    EXPECT_FALSE(row.value("Arh").toBool());

    // Copying or editing a missing key opens no card.
    EXPECT_FALSE(ItemCard::open(*db, ItemCard::Copy, 9999));
    EXPECT_FALSE(ItemCard::open(*db, ItemCard::Edit, 9999));
}

TEST_F(ItemCardTest, NewItemsAskNothingOnCancelAndNeedAName) {
    auto card = ItemCard::open(*db, ItemCard::New, 0);
    // A new item opened with kind 0 gets KodVR 1.
    EXPECT_EQ(card->value("KodVR").toLongLong(), 1);
    EXPECT_TRUE(card->isNewItem());
    // A new item that is cancelled asks nothing and returns 0.
    EXPECT_EQ(card->closeOtherwise(prompts), ItemCard::Close::Cancelled);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(card->result(), 0);

    card = ItemCard::open(*db, ItemCard::New, k);
    card->setValue("NameRAB", "   ");
    // A name of spaces only is refused, and the key stays 0 because nothing is written.
    EXPECT_FALSE(card->accept(prompts));
    EXPECT_EQ(lastAsked(), u(texts::EmptyItemName));
    EXPECT_EQ(card->key(), 0);
    card->setValue("NameRAB", u("Покраска"));
    EXPECT_TRUE(card->accept(prompts));
    EXPECT_EQ(column("rab", card->result(), "KodVR").toLongLong(), k);

    // Values set as they are stored are no change.
    card = ItemCard::open(*db, ItemCard::Edit, source);
    card->setValue("ShowInPrice", true);
    // The int 100 compares equal to the stored price, so the card is still not modified.
    card->setValue("Pay", 100);
    card->setValue("Nomer", "A-1");
    EXPECT_FALSE(card->isModified());

    // An edited item whose name was emptied stays open after "Yes".
    card->setValue("NameRAB", "");
    prompts.answerNext(Answer::Yes);
    // Saving fails on the empty name, so Yes keeps the card open. No then cancels, and the stored
    // name is left as it was.
    EXPECT_EQ(card->closeOtherwise(prompts), ItemCard::Close::StayOpen);
    prompts.answerNext(Answer::No);
    EXPECT_EQ(card->closeOtherwise(prompts), ItemCard::Close::Cancelled);
    EXPECT_EQ(column("rab", source, "NameRAB").toString(), u("Штукатурка"));
}

TEST_F(ItemCardTest, PriceFieldsTakeEitherSeparatorAndRefuseText) {
    auto card = ItemCard::open(*db, ItemCard::Edit, source);
    // Both decimal separators and surrounding spaces give the same 12.5, which is 125000 units.
    for (const char* text : {"12,5", "12.5", " 12.50 "}) {
        EXPECT_TRUE(card->setPriceText("Pay", text, prompts)) << text;
        EXPECT_EQ(card->pay(), Money::fromUnits(125000)) << text;
    }
    // Text after the number is refused with a message, and the previous price stays.
    EXPECT_FALSE(card->setPriceText("Pay", "12,5 руб", prompts));
    EXPECT_EQ(card->pay(), Money::fromUnits(125000));
    EXPECT_EQ(lastAsked(), u("\"12,5 руб\" не является числом."));
    // An empty price field counts as zero.
    EXPECT_TRUE(card->setPriceText("BPay", "", prompts));
    EXPECT_TRUE(card->bpay().isZero());

    struct Case {
        const char* text;
        std::optional<double> value;
    } const quantities[] = {{"2,5", 2.5},
                            {"2.5", 2.5},
                            {"", 0.0},
                            {"-1", -1.0},
                            {"1,2,3", std::nullopt},
                            {"1e3", std::nullopt},
                            {"два", std::nullopt},
                            {"1 000", std::nullopt}};
    // An empty field parses as 0 and a minus sign is allowed. Repeated separators, an exponent,
    // words and digit grouping with a space all give nullopt.
    for (const Case& c : quantities) {
        SCOPED_TRACE(zarbin::test::rowOf(quantities, c));
        EXPECT_EQ(parseQuantityField(c.text), c.value) << c.text;
    }
}

TEST_F(ItemCardTest, AdditionalUnitsNeedAMainUnitAndAPrice) {
    auto card = ItemCard::open(*db, ItemCard::New, k);
    // The main unit is checked before the price, so the two messages come in that order.
    EXPECT_FALSE(card->canEditAdditionalUnits(prompts));
    EXPECT_EQ(lastAsked(), u(texts::NoMainUnit));
    card->setValue("KodEI", 1);
    EXPECT_FALSE(card->canEditAdditionalUnits(prompts));
    EXPECT_EQ(lastAsked(), u(texts::NoUnitPrice));
    card->setValue("Pay", 10.0);
    EXPECT_TRUE(card->canEditAdditionalUnits(prompts));
}

TEST_F(ItemCardTest, ANewItemIsWrittenBeforeItsFirstIndicator) {
    auto card = ItemCard::open(*db, ItemCard::New, k);
    // ensureStored asks before writing the item, and No leaves it unwritten.
    prompts.answerNext(Answer::No);
    EXPECT_FALSE(card->ensureStored(prompts));
    prompts.answerNext(Answer::Yes);
    EXPECT_FALSE(card->ensureStored(prompts)); // no name yet
    EXPECT_EQ(lastAsked(), u(texts::EmptyItemName));
    EXPECT_EQ(card->key(), 0);

    card->setValue("NameRAB", u("Плитка"));
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(card->ensureStored(prompts));
    const qint64 key = card->key();
    ASSERT_GT(key, 0);
    EXPECT_TRUE(card->ensureStored(prompts)); // asked once only
    // Four entries: three questions and the empty-name message. The last ensureStored call asked
    // nothing.
    EXPECT_EQ(prompts.asked().size(), 4u);

    // Changes after that are discarded on cancel; the written item stays and is returned.
    card->setValue("NameRAB", u("Плитка новая"));
    // Cancelling with No discards the later change but still returns the key of the item already
    // written.
    prompts.answerNext(Answer::No);
    EXPECT_EQ(card->closeOtherwise(prompts), ItemCard::Close::Cancelled);
    EXPECT_EQ(card->result(), key);
    EXPECT_EQ(column("rab", key, "NameRAB").toString(), u("Плитка"));
}

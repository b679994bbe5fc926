/*
 * Tests MoneyToStr, KopToStr and TriadToStr, which write amounts as Russian words in roubles or US
 * dollars. The fraction can be in digits or in words. Each three-digit group takes its gender and
 * plural form, the sign is written as a word, and digits below a kopeck are dropped. expectTexts
 * parses each amount from text into Money and compares the whole phrase MoneyToStr produces. The
 * direct KopToStr and TriadToStr tests pin down the fraction word and the trailing blank that
 * joins groups.
 */
#include "core/base/MoneyToStr.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using zarbin::KopToStr;
using zarbin::Money;
using zarbin::MoneyToStr;
using zarbin::TriadGroup;
using zarbin::TriadToStr;

namespace {

// Named flags so the case tables read as words rather than bare true and false. Roubles and
// Dollars fill the dollars parameter.
constexpr bool Digits = true;
constexpr bool Words = false;
constexpr bool Roubles = false;
constexpr bool Dollars = true;

struct Case {
    const char* amount;
    // True writes the fraction as two digits, false writes it in words.
    bool kopecksInDigits;
    bool dollars;
    const char* text;
};

void expectTexts(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        bool ok = false;
        // The amount goes through Money::parse. ASSERT stops at a malformed table entry instead of
        // silently comparing the text for zero.
        const Money amount = Money::parse(QString::fromUtf8(c.amount), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(MoneyToStr(amount, c.kopecksInDigits, c.dollars), QString::fromUtf8(c.text));
    }
}

} // namespace

TEST(MoneyToStr, DocumentedExamples) {
    // 12.3456 shows that units past the kopeck are dropped. 1.21 with Words gives the feminine
    // "одна" for kopecks.
    expectTexts({
        {"1234.56", Digits, Roubles, "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"21.00", Digits, Roubles, "Двадцать один рубль 00 копеек"},
        {"11.00", Digits, Roubles, "Одиннадцать рублей 00 копеек"},
        {"112.00", Digits, Roubles, "Сто двенадцать рублей 00 копеек"},
        {"0.05", Digits, Roubles, "Ноль рублей 05 копеек"},
        {"0.00", Digits, Roubles, "Ноль рублей 00 копеек"},
        {"2000001.01", Digits, Roubles, "Два миллиона один рубль 01 копейка"},
        {"5000000.00", Digits, Roubles, "Пять миллионов рублей 00 копеек"},
        {"12.3456", Digits, Roubles, "Двенадцать рублей 34 копейки"},
        {"1.01", Digits, Dollars, "Один доллар 01 цент США"},
        {"1.21", Words, Roubles, "Один рубль двадцать одна копейка"},
    });
}

// The milliard words keep their Latin a (U+0061), p (U+0070) and o (U+006F); the escapes below
// make the expected bytes explicit.
TEST(MoneyToStr, MilliardWordsKeepTheirLatinLetters) {
    expectTexts({
        {"1000000000", Digits, Roubles,
         "Один милли"
         "\x61\x70"
         "д рублей 00 копеек"},
        {"2000000000.00", Digits, Roubles,
         "Два миллиа"
         "\x70"
         "д"
         "\x61"
         " рублей 00 копеек"},
        {"5000000000", Digits, Roubles,
         "Пять милли"
         "\x61\x70"
         "д"
         "\x6F"
         "в рублей 00 копеек"},
        {"21000000000", Digits, Dollars,
         "Двадцать один милли"
         "\x61\x70"
         "д долларов 00 центов США"},
        {"999999999999.99", Digits, Roubles,
         "Девятьсот девяносто девять милли"
         "\x61\x70"
         "д"
         "\x6F"
         "в девятьсот девяносто девять миллионов "
         "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек"},
    });
}

TEST(MoneyToStr, GroupsTakeTheirGenderAndForm) {
    // Thousands take feminine forms (одна, две) and millions masculine ones. 11000 takes the many
    // form even though it ends in 1.
    expectTexts({
        {"1000", Digits, Roubles, "Одна тысяча рублей 00 копеек"},
        {"2000", Digits, Roubles, "Две тысячи рублей 00 копеек"},
        {"5000", Digits, Roubles, "Пять тысяч рублей 00 копеек"},
        {"11000", Digits, Roubles, "Одиннадцать тысяч рублей 00 копеек"},
        {"21000", Digits, Roubles, "Двадцать одна тысяча рублей 00 копеек"},
        {"1000000", Digits, Roubles, "Один миллион рублей 00 копеек"},
        {"2002002", Digits, Roubles, "Два миллиона две тысячи два рубля 00 копеек"},
        {"1000001", Digits, Roubles, "Один миллион один рубль 00 копеек"},
        {"100", Digits, Roubles, "Сто рублей 00 копеек"},
        {"110", Digits, Roubles, "Сто десять рублей 00 копеек"},
        {"40", Digits, Roubles, "Сорок рублей 00 копеек"},
        {"1", Digits, Roubles, "Один рубль 00 копеек"},
        {"2.02", Digits, Dollars, "Два доллара 02 цента США"},
        {"5.05", Digits, Dollars, "Пять долларов 05 центов США"},
        {"1000", Digits, Dollars, "Одна тысяча долларов 00 центов США"},
    });
}

TEST(MoneyToStr, AmountsBelowOneAndTruncatedFractions) {
    // The fraction is truncated, not rounded: 0.9999 gives 99 kopecks and 0.0099 gives 00. A zero
    // fraction stays "00" even in words.
    expectTexts({
        {"0.99", Digits, Roubles, "Ноль рублей 99 копеек"},
        {"0.9999", Digits, Roubles, "Ноль рублей 99 копеек"},
        {"0.0099", Digits, Roubles, "Ноль рублей 00 копеек"},
        {"12.3499", Digits, Roubles, "Двенадцать рублей 34 копейки"},
        {"0.02", Words, Roubles, "Ноль рублей две копейки"},
        {"0", Words, Roubles, "Ноль рублей 00 копеек"},
        {"0", Words, Dollars, "Ноль долларов 00 центов США"},
        {"1.21", Words, Dollars, "Один доллар двадцать один цент США"},
    });
}

// Amounts beyond everyday documents: the sign in words, and trillions up to the end of the range.
TEST(MoneyToStr, NegativeAndTrillionAmounts) {
    expectTexts({
        {"-1234.56", Digits, Roubles, "Минус одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"-0.5", Digits, Roubles, "Минус ноль рублей 50 копеек"},
        {"-0.0099", Digits, Roubles, "Ноль рублей 00 копеек"},
        {"1000000000000", Digits, Roubles, "Один триллион рублей 00 копеек"},
        {"2000000000001", Digits, Roubles, "Два триллиона один рубль 00 копеек"},
    });
    const QString largest = QString::fromUtf8(
        "девятьсот двадцать два триллиона триста тридцать семь милли"
        "\x61\x70"
        "д"
        "\x6F"
        "в "
        "двести три миллиона шестьсот восемьдесят пять тысяч четыреста семьдесят семь рублей 58 копеек");
    // qint64's maximum is 922337203685477.5807, which truncates to 58 kopecks. The minimum, .5808,
    // also gives 58.
    const qint64 limit = std::numeric_limits<qint64>::max();
    // A positive amount capitalises its first word, so the expected text swaps in a capital
    // letter. After "Минус" the same words stay lowercase.
    EXPECT_EQ(MoneyToStr(Money::fromUnits(limit)), u'Д' + largest.mid(1));
    EXPECT_EQ(MoneyToStr(Money::fromUnits(-limit - 1)), QString::fromUtf8("Минус ") + largest);
}

// 1 and 21 take the singular form, 2 to 4 and 22 the few form, and the rest the many form. Zero
// stays in digits even when words are asked for.
TEST(KopToStr, FormsInDigitsAndWords) {
    const struct {
        int k;
        bool inDigits;
        bool dollars;
        const char* text;
    } cases[] = {
        {5, Digits, Roubles, "05 копеек"},
        {21, Digits, Roubles, "21 копейка"},
        {12, Digits, Roubles, "12 копеек"},
        {0, Digits, Roubles, "00 копеек"},
        {1, Digits, Roubles, "01 копейка"},
        {4, Digits, Roubles, "04 копейки"},
        {10, Digits, Roubles, "10 копеек"},
        {22, Digits, Roubles, "22 копейки"},
        {91, Digits, Dollars, "91 цент США"},
        {3, Digits, Dollars, "03 цента США"},
        {21, Words, Roubles, "двадцать одна копейка"},
        {2, Words, Roubles, "две копейки"},
        {10, Words, Roubles, "десять копеек"},
        {20, Words, Roubles, "двадцать копеек"},
        {99, Words, Roubles, "девяносто девять копеек"},
        {0, Words, Roubles, "00 копеек"},
        {0, Words, Dollars, "00 центов США"},
        {2, Words, Dollars, "два цента США"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KopToStr(c.k, c.inDigits, c.dollars), QString::fromUtf8(c.text));
    }
}

// 11 to 19 take the many form even though their last digits are 1 to 4.
TEST(KopToStr, ElevenToNineteenTakeTheThirdForm) {
    const char* const words[] = {"одиннадцать", "двенадцать", "тринадцать",   "четырнадцать", "пятнадцать",
                                 "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    for (int k = 11; k <= 19; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KopToStr(k, Digits, Roubles), QString::number(k) + QString::fromUtf8(" копеек"));
        EXPECT_EQ(KopToStr(k, Words, Roubles),
                  QString::fromUtf8(words[k - 11]) + QString::fromUtf8(" копеек"));
        EXPECT_EQ(KopToStr(k, Words, Dollars),
                  QString::fromUtf8(words[k - 11]) + QString::fromUtf8(" центов США"));
    }
}

// A group's words end in a blank so that groups join; a fraction's word is the last and has none.
TEST(TriadToStr, TrailingBlankOnlyOutsideTheFraction) {
    // A group word ends in a blank and carries its own scale word. With the fraction flag set, the
    // Units group instead gives the kopeck or cent word with no blank, feminine for kopecks and
    // masculine for cents.
    EXPECT_EQ(TriadToStr(21, TriadGroup::Thousands, false, false),
              QString::fromUtf8("двадцать одна тысяча "));
    EXPECT_EQ(TriadToStr(300, TriadGroup::Millions, false, false), QString::fromUtf8("триста миллионов "));
    EXPECT_EQ(TriadToStr(1, TriadGroup::Units, true, false), QString::fromUtf8("одна копейка"));
    EXPECT_EQ(TriadToStr(1, TriadGroup::Units, true, true), QString::fromUtf8("один цент США"));
}

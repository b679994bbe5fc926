#include "core/base/MoneyToStr.h"

namespace zarbin {

namespace {

// Index 0 of the digit tables is unused: a zero digit writes nothing.
const char* const unitsMasculine[] = {
    "", "один ", "два ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять ",
};
const char* const unitsFeminine[] = {
    "", "одна ", "две ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять ",
};
const char* const tens[] = {
    "",
    "",
    "двадцать ",
    "тридцать ",
    "сорок ",
    "пятьдесят ",
    "шестьдесят ",
    "семьдесят ",
    "восемьдесят ",
    "девяносто ",
};
const char* const teens[] = {
    "десять ",     "одиннадцать ", "двенадцать ", "тринадцать ",   "четырнадцать ",
    "пятнадцать ", "шестнадцать ", "семнадцать ", "восемнадцать ", "девятнадцать ",
};
const char* const hundreds[] = {
    "",         "сто ",      "двести ",  "триста ",    "четыреста ",
    "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот ",
};

// The words after 1, after 2 ... 4 and after the rest.
struct Forms {
    const char* words[3];
};

const Forms kopeckWords = {{"копейка", "копейки", "копеек"}};
const Forms centWords = {{"цент США", "цента США", "центов США"}};
const Forms roubleWords = {{"рубль ", "рубля ", "рублей "}};
const Forms dollarWords = {{"доллар ", "доллара ", "долларов "}};
const Forms thousandWords = {{"тысяча ", "тысячи ", "тысяч "}};
const Forms millionWords = {{"миллион ", "миллиона ", "миллионов "}};
// The printed forms have always spelled the milliards with some Latin letters (a, p, o) that look
// Cyrillic; documents compared against old ones must keep them.
const Forms milliardWords = {{"милли"
                              "\x61\x70"
                              "д ",
                              "миллиа"
                              "\x70"
                              "д"
                              "\x61"
                              " ",
                              "милли"
                              "\x61\x70"
                              "д"
                              "\x6F"
                              "в "}};
const Forms trillionWords = {{"триллион ", "триллиона ", "триллионов "}};

// Form 1, 2 or 3 (as an index 0 ... 2) of a number by its last two digits.
int formIndex(int n) {
    const int r = n % 100;
    if (r >= 11 && r <= 19) return 2;
    const int u = r % 10;
    return u == 1 ? 0 : (u >= 2 && u <= 4) ? 1 : 2;
}

const Forms& groupWords(TriadGroup group, bool fraction, bool dollars) {
    if (fraction) return dollars ? centWords : kopeckWords;
    switch (group) {
    case TriadGroup::Thousands:
        return thousandWords;
    case TriadGroup::Millions:
        return millionWords;
    case TriadGroup::Milliards:
        return milliardWords;
    case TriadGroup::Trillions:
        return trillionWords;
    case TriadGroup::Units:
        break;
    }
    return dollars ? dollarWords : roubleWords;
}

QString word(const Forms& forms, int index) {
    return QString::fromUtf8(forms.words[index]);
}

} // namespace

QString TriadToStr(int n, TriadGroup group, bool fraction, bool dollars) {
    const Forms& forms = groupWords(group, fraction, dollars);
    if (n < 0 || n > 999) return word(forms, 2); // not a group; keep at least the unit word

    // Kopecks and thousands are feminine; roubles, dollars, cents, millions and above masculine.
    const bool feminine = fraction ? !dollars : group == TriadGroup::Thousands;
    const char* const* units = feminine ? unitsFeminine : unitsMasculine;

    QString text = QString::fromUtf8(hundreds[n / 100]);
    const int r = n % 100;
    if (r >= 10 && r <= 19)
        text += QString::fromUtf8(teens[r - 10]);
    else
        text += QString::fromUtf8(tens[r / 10]) + QString::fromUtf8(units[r % 10]);
    return text + word(forms, formIndex(n));
}

QString KopToStr(int k, bool inDigits, bool dollars) {
    const Forms& forms = dollars ? centWords : kopeckWords;
    if (k < 0 || k > 99) k = 0; // not a fraction of a rouble
    if (inDigits) return QStringLiteral("%1 ").arg(k, 2, 10, QLatin1Char('0')) + word(forms, formIndex(k));
    if (k == 0) return QStringLiteral("00 ") + word(forms, 2);
    return TriadToStr(k, TriadGroup::Units, true, dollars);
}

QString MoneyToStr(Money amount, bool kopecksInDigits, bool dollars) {
    constexpr quint64 scale = Money::Scale;
    constexpr quint64 kopeck = scale / 100;
    const qint64 units = amount.units();
    const quint64 given = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    quint64 rest = given;

    static constexpr struct {
        quint64 divisor;
        TriadGroup group;
    } groups[] = {
        {1'000'000'000'000, TriadGroup::Trillions},
        {1'000'000'000, TriadGroup::Milliards},
        {1'000'000, TriadGroup::Millions},
        {1'000, TriadGroup::Thousands},
    };

    QString text;
    for (const auto& g : groups) {
        const quint64 n = rest / (g.divisor * scale);
        if (n > 0) {
            text += TriadToStr(static_cast<int>(n), g.group, false, dollars);
            rest -= n * g.divisor * scale;
        }
    }
    const quint64 n = rest / scale;
    if (n > 0) {
        text += TriadToStr(static_cast<int>(n), TriadGroup::Units, false, dollars);
        rest -= n * scale;
    } else {
        text += word(dollars ? dollarWords : roubleWords, 2);
    }
    // The third and fourth decimals are dropped, not rounded.
    text += KopToStr(static_cast<int>(rest / kopeck), kopecksInDigits, dollars);

    if (given < scale) text.prepend(QStringLiteral("ноль "));
    // Below a kopeck the text reads zero, and "минус ноль рублей 00 копеек" would be nonsense.
    if (units < 0 && given >= kopeck) text.prepend(QStringLiteral("минус "));
    text[0] = text[0].toUpper();
    return text;
}

} // namespace zarbin

/*
 * Checks tax and bank requisite numbers by length, digits and control sums, and formats codes
 * stored as integers for display. innIsValid and the account-against-БИК checks share weighted
 * digit sums. requisiteWarnings trims each field, skips blank ones and collects a message text for
 * each one that fails.
 */
#include "core/catalogues/Requisites.h"

#include "core/catalogues/CatalogueTexts.h"

#include <array>

namespace zarbin {

namespace {

int digit(QChar c) {
    // Expects an ASCII digit; every caller first checks the text with isDigits.
    return c.unicode() - '0';
}

// Sum of digits times weights, the weights repeated as often as needed.
template <size_t N> int weightedSum(const QString& digits, const std::array<int, N>& weights) {
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digit(digits[i]) * weights[i % N];
    return sum;
}

int innCheckDigit(const QString& digits, int count, const int* weights) {
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digit(digits[i]) * weights[i];
    // The sum is taken modulo 11 and then modulo 10, so a remainder of 10 gives check digit 0.
    return sum % 11 % 10;
}

bool accountKeyMatches(const QString& prefix, const QString& account) {
    static constexpr std::array<int, 3> weights{7, 1, 3};
    // The three-digit prefix and the 20-digit account make 23 digits, weighted 7, 1, 3 in turn;
    // the key matches when the sum ends in 0.
    return weightedSum(prefix + account, weights) % 10 == 0;
}

} // namespace

bool isDigits(const QString& text, int length) {
    if (text.size() != length) return false;
    // Only ASCII 0 to 9 count; other Unicode digits fail.
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool innIsValid(const QString& inn) {
    static constexpr int w10[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr int w11[] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr int w12[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (isDigits(inn, 10)) return innCheckDigit(inn, 9, w10) == digit(inn[9]);
    // A 12-digit number has two check digits: the eleventh comes from the first ten, and the
    // twelfth from the first eleven, the eleventh included.
    if (isDigits(inn, 12))
        return innCheckDigit(inn, 10, w11) == digit(inn[10]) && innCheckDigit(inn, 11, w12) == digit(inn[11]);
    return false;
}

bool bikIsValid(const QString& bik) {
    return isDigits(bik, 9);
}

bool accountIsValid(const QString& account) {
    return isDigits(account, 20);
}

bool settlementAccountMatchesBik(const QString& account, const QString& bik) {
    return accountIsValid(account) && bikIsValid(bik) && accountKeyMatches(bik.right(3), account);
}

bool correspondentAccountMatchesBik(const QString& account, const QString& bik) {
    // mid(4, 2) takes the fifth and sixth digits of the БИК.
    return accountIsValid(account) && bikIsValid(bik) && accountKeyMatches("0" + bik.mid(4, 2), account);
}

QStringList requisiteWarnings(const Requisites& r) {
    const QString inn = r.inn.trimmed();
    const QString bik = r.bik.trimmed();
    const QString account = r.account.trimmed();
    const QString korr = r.correspondentAccount.trimmed();
    QStringList warnings;
    if (!inn.isEmpty() && !innIsValid(inn)) warnings << texts::kontr::BadInn;
    if (!bik.isEmpty() && !bikIsValid(bik)) warnings << texts::kontr::BadBik;
    if (!account.isEmpty()) {
        if (!accountIsValid(account))
            warnings << texts::kontr::BadAccount;
        else if (bikIsValid(bik) && !settlementAccountMatchesBik(account, bik))
            warnings << texts::kontr::AccountDoesNotMatchBik;
    }
    if (!korr.isEmpty()) {
        if (!accountIsValid(korr))
            warnings << texts::kontr::BadCorrespondentAccount;
        else if (bikIsValid(bik) && !correspondentAccountMatchesBik(korr, bik))
            warnings << texts::kontr::CorrespondentAccountDoesNotMatchBik;
    }
    return warnings;
}

QString formatKpp(qint64 kpp) {
    return kpp > 0 ? QString::number(kpp).rightJustified(9, '0') : QString();
}

QString formatOkpo(qint64 okpo) {
    if (okpo <= 0) return {};
    const QString digits = QString::number(okpo);
    // Up to 8 digits are padded to 8, and 9 or 10 digits to 10: 1234567 gives "01234567" and
    // 123456789 gives "0123456789". Longer numbers stay as they are.
    return digits.rightJustified(digits.size() > 8 ? 10 : 8, '0');
}

} // namespace zarbin

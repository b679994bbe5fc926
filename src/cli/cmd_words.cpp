/*
 * Prints an amount of money in words. Words starting with "--" are options, every other word is
 * taken as the amount, and exactly one amount must remain. The amount is parsed with Money::parse
 * and handed to MoneyToStr with the kopeck and dollar choices.
 */
#include "Commands.h"

#include "core/base/Money.h"
#include "core/base/MoneyToStr.h"

namespace zarbin::cli {

namespace {

const char* const wordsUsage = "Использование: zarbin-tool words [--kop-words] [--dollars] СУММА";

int usageError(const QString& text) {
    printError(text);
    printError(QString::fromUtf8(wordsUsage));
    return 2;
}

} // namespace

// Exit codes: 0 done, 1 the amount is not a number, 2 the command line is wrong.
int runWords(const QStringList& args) {
    bool kopecksInWords = false;
    bool dollars = false;
    bool optionsEnded = false;
    QStringList amounts;
    for (const QString& arg : args) {
        // A negative amount starts with one dash, so only "--" words are options.
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            amounts << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--kop-words")) {
            kopecksInWords = true;
        } else if (arg == QLatin1String("--dollars")) {
            dollars = true;
        } else if (arg == QLatin1String("--help")) {
            printLine(QString::fromUtf8(wordsUsage));
            return 0;
        } else {
            return usageError(QString::fromUtf8("Неизвестный параметр \"%1\".").arg(arg));
        }
    }
    if (amounts.isEmpty()) return usageError(QString::fromUtf8("Не указана сумма."));
    // The message names every amount found, joined by spaces.
    if (amounts.size() > 1)
        return usageError(QString::fromUtf8("Указано больше одной суммы: %1.").arg(amounts.join(u' ')));

    // A text Money::parse does not accept gets exit 1, kept apart from command-line errors (exit
    // 2).
    bool ok = false;
    const Money amount = Money::parse(amounts.first(), &ok);
    if (!ok) {
        printError(QString::fromUtf8("Сумма \"%1\" не является числом.").arg(amounts.first()));
        return 1;
    }
    // The second argument is true unless --kop-words was given.
    printLine(MoneyToStr(amount, !kopecksInWords, dollars));
    return 0;
}

} // namespace zarbin::cli

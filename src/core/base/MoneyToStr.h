#pragma once

#include "core/base/Money.h"

#include <QString>

namespace zarbin {

// Amounts in Russian words for printed documents:
// 1234.56 -> "Одна тысяча двести тридцать четыре рубля 56 копеек".
// Trillions carry amounts from 10^12 up to the end of the money range (922 trillion).
enum class TriadGroup { Units = 1, Thousands = 2, Millions = 3, Milliards = 4, Trillions = 5 };

// A negative amount is written as its magnitude after "минус " (unless it shows as zero kopecks).
QString MoneyToStr(Money amount, bool kopecksInDigits = true, bool dollars = false);
// One group n in 0 ... 999 with its unit word; every word ends in a blank except a fraction's.
QString TriadToStr(int n, TriadGroup group, bool fraction, bool dollars);
// The kopecks (cents) k in 0 ... 99: "05 копеек" or "двадцать одна копейка".
QString KopToStr(int k, bool inDigits, bool dollars);

} // namespace zarbin

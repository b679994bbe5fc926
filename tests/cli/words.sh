#!/usr/bin/env bash
# zarbin-tool words: amounts in Russian words.
. "$(dirname "$0")/lib.inc"

check_words() { # expected, then the arguments
    local want=$1; shift
    expect_exit 0 -- "$tool" words "$@"
    expect_eq "$out" "$want"
}
check_words "Одна тысяча двести тридцать четыре рубля 56 копеек" 1234.56
check_words "Одна тысяча двести тридцать четыре рубля 56 копеек" 1234,56
check_words "Пять миллионов рублей 00 копеек" 5000000
check_words "Ноль рублей 05 копеек" 0.05
check_words "Двенадцать рублей 34 копейки" 12.3456
check_words "Один доллар 01 цент США" --dollars 1.01
check_words "Один рубль двадцать одна копейка" --kop-words 1.21
check_words "Два миллиаpдa рублей 00 копеек" 2000000000

expect_exit 1 -- "$tool" words abc
expect_contains "$err" "abc"
expect_exit 2 -- "$tool" words
expect_exit 2 -- "$tool" nosuchcommand

finish

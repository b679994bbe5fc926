/*
 * Checks the printing module's expression language: parsing, evaluation, placeholders and the
 * number and date formats it prints. A fake environment answers a fixed set of names, dataset
 * fields and one user function. The `eval` helper parses each text with the `known` predicate and
 * evaluates it against a fresh environment. It returns the result text, or the parser's reason
 * prefixed "SYNTAX: ", or an evaluation error prefixed "ERROR: ", so every outcome compares as one
 * string. Results follow Russian conventions: a comma before decimals and a no-break space between
 * thousands.
 */
#include "core/printing/Expression.h"
#include "core/printing/Value.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace zarbin::printing;

namespace {

// Names, fields and functions of a small imaginary report.
class FakeEnvironment : public ExprEnvironment {
public:
    // Returns true and fills `out` only for the names below; any other name returns false, which
    // evaluation reports as "неизвестное имя" (the "Неизвестно" case).
    bool name(const QString& name, Value* out) override {
        if (name == QString::fromUtf8("Сумма")) {
            *out = Value::number(1234.5);
            return true;
        }
        if (name == QString::fromUtf8("Имя")) {
            *out = Value::text(QString::fromUtf8("ООО \"Ромашка\" и O'Brien"));
            return true;
        }
        if (name == QString::fromUtf8("Пусто")) {
            *out = Value();
            return true;
        }
        // A name with a space, so it is reachable only in brackets: "[Имя с пробелом]".
        if (name == QString::fromUtf8("Имя с пробелом")) {
            *out = Value::text("x");
            return true;
        }
        if (name == "!Const") {
            *out = Value::text("c");
            return true;
        }
        if (name == QString::fromUtf8("!Доп. работы")) {
            *out = Value::number(300);
            return true;
        }
        // Names users give to indicators and additional calculations, beside the plain names they resemble.
        if (name == QString::fromUtf8("Н/Р")) {
            *out = Value::text("12%");
            return true;
        }
        if (name == QString::fromUtf8("Прочие-расходы")) {
            *out = Value::number(50);
            return true;
        }
        // "Н" and "Р" also exist alone, so "Н/Р" read as an expression is 10 / 4 = 2,5, while the
        // whole name gives "12%".
        if (name == QString::fromUtf8("Н")) {
            *out = Value::number(10);
            return true;
        }
        if (name == QString::fromUtf8("Р")) {
            *out = Value::number(4);
            return true;
        }
        // "Прочие" (8) and "расходы" (3) let "[Прочие - расходы]" with spaces read as 8 - 3 = 5,
        // while the hyphenated whole name gives 50.
        if (name == QString::fromUtf8("Прочие")) {
            *out = Value::number(8);
            return true;
        }
        if (name == QString::fromUtf8("расходы")) {
            *out = Value::number(3);
            return true;
        }
        return false;
    }
    // Either dataset spelling answers Nomer with 7, so bracketed, quoted and plain dotted forms
    // all resolve to 7.
    bool field(const QString& dataset, const QString& field, Value* out) override {
        if ((dataset == "DM.qrSmetaTabl" || dataset == "dsSmeta") && field == "Nomer") {
            *out = Value::number(7);
            return true;
        }
        // A date value, not a number: ISNUMBER on it is false, and FORMATDATETIME prints it.
        if (dataset == "DM.qrSmetaTabl" && field == "Data") {
            *out = Value::date(QDate(2026, 6, 5).startOfDay());
            return true;
        }
        return false;
    }
    // Declines every aggregate.
    bool aggregate(const ExprNode&, Value*) override { return false; }
    // TWICE answers only with exactly one argument; any other count returns false.
    bool userFunction(const QString& name, const std::vector<Value>& args, Value* out) override {
        if (name == "TWICE" && args.size() == 1) {
            *out = Value::number(args[0].toNumber() * 2);
            return true;
        }
        return false;
    }
};

// The names the report's dictionary holds whole.
bool known(const QString& name) {
    // Passed to `parse` so that a bracketed text equal to one of these names is taken as that
    // name, not parsed as a division or subtraction.
    return name == QString::fromUtf8("Н/Р") || name == QString::fromUtf8("Прочие-расходы");
}

QString eval(const char* text) {
    FakeEnvironment env;
    const Expression e = Expression::parse(QString::fromUtf8(text), known);
    // An invalid parse is reported here; evaluation is never tried.
    if (!e.isValid()) return "SYNTAX: " + e.error();
    try {
        return e.evaluate(env).toText();
    } catch (const EvalError& err) {
        return "ERROR: " + err.message;
    }
}

} // namespace

// Ties round to even: ROUND(2.5) gives 2 and ROUND(3.5) gives 4. Division gives a fraction
// ("3,5"), while div and mod keep whole numbers. A text plus a number concatenates, but a text
// times a number is an error naming the operator.
TEST(Expression, EvaluatesTheLanguage) {
    struct Case {
        const char* expression;
        const char* result;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3,5"},
        {"7 div 2", "3"},
        {"7 mod 2", "1"},
        {"-3 + 1", "-2"},
        {"'а' + 'б'", "аб"},
        {"'Смета № ' + 12", "Смета № 12"},
        {"'it''s'", "it's"},
        {"1 < 2", "1"},
        {"2 <= 1", "0"},
        {"'a' <> 'b'", "1"},
        {"1 = 1 and not (2 = 3)", "1"},
        {"0 or 0", "0"},
        {"IIF(1 > 0, 'да', 'нет')", "да"},
        {"iif(Сумма > 10000, 'много', 'мало')", "мало"},
        {"FORMATFLOAT('#,##0.00', Сумма)", "1\u00A0234,50"},
        {"FORMATFLOAT('0.00;;0', 0)", "0"},
        {"ISNUMBER('411451.41') and ISNUMBER('411 451,41') and ISNUMBER(Сумма)", "1"},
        {"ISNUMBER('по смете') or ISNUMBER('') or ISNUMBER([DM.qrSmetaTabl.\"Data\"])", "0"},
        {"FORMATDATETIME('dd.mm.yyyy', [DM.qrSmetaTabl.\"Data\"])", "05.06.2026"},
        {"FORMATDATETIME('«d» mmmm yyyy г.', [DM.qrSmetaTabl.\"Data\"])", "«5» июня 2026 г."},
        {"STR(12.5)", "12,5"},
        {"UPPERCASE('смета')", "СМЕТА"},
        {"LOWERCASE('СМЕТА')", "смета"},
        {"TRIM('  a  ')", "a"},
        {"COPY('абвгд', 2, 3)", "бвг"},
        {"COPY('абв', 5, 1)", ""},
        {"LENGTH('абв')", "3"},
        {"GENITIVE('Генеральный директор ' + 'Петров С. И.')", "Генерального директора Петрова С. И."},
        {"INITIALS('Кузнецов  Андрей Викторович')", "Кузнецов А. В."},
        {"INITIALS('Петров С. И.') + '|' + INITIALS('С. И. Петров') + '|' + INITIALS('Иванов')",
         "Петров С. И.|С. И. Петров|Иванов"},
        {"INITIALS('Кузнецов ____ ____')", "Кузнецов ____ ____"},
        {"ROUND(2.5)", "2"},
        {"ROUND(3.5)", "4"},
        {"ROUND(1.005, 2)", "1"},
        {"INT(-2.7)", "-2"},
        {"FRAC(2.25)", "0,25"},
        {"[DM.qrSmetaTabl.\"Nomer\"] + 1", "8"},
        {"dsSmeta.\"Nomer\"", "7"},
        {"DM.qrSmetaTabl.Nomer", "7"},
        {"[Сумма]", "1234,5"},
        {"[Имя с пробелом]", "x"},
        {"Имя", "ООО \"Ромашка\" и O'Brien"},
        {"Пусто + 'x'", "x"},
        {"[!Const]", "c"},
        {"[ !Доп. работы ] + 1", "301"},
        {"IIF([!Доп. работы] > 0, 'есть', 'нет')", "есть"},
        {"[Н/Р]", "12%"},
        {"[Прочие-расходы] * 2", "100"},
        {"[Н]/[Р]", "2,5"},
        {"Н/Р", "2,5"},
        {"[Прочие - расходы]", "5"},
        {"TWICE(21)", "42"},
        {"Неизвестно", "ERROR: неизвестное имя \"Неизвестно\""},
        {"NOSUCH(1)", "ERROR: неизвестная функция \"NOSUCH\""},
        {"1 / 0", "ERROR: деление на ноль"},
        {"'abc' * 2", "ERROR: \"abc\" не является числом (*)"},
        {"IIF(1)", "ERROR: неверное число аргументов функции IIF"},
    };
    // SCOPED_TRACE names the failing expression, since every case shares one EXPECT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(eval(c.expression), QString::fromUtf8(c.result));
    }
}

// Whole-number operations on numbers no 64-bit integer holds are refused, not cut (once a crash).
TEST(Expression, WholeNumberOperationsRefuseNumbersBeyondTheirRange) {
    // Numbers beyond 64-bit integers are refused for div and mod, and the message names the number
    // and the operator. -9007199254740992 still fits, so div -1 gives its positive value.
    // -9007199254740993 is not representable as a double, so it is read as -9007199254740992, and
    // mod 10 gives -2 with the dividend's sign. COPY clamps huge start and length instead of
    // failing. ROUND with huge digit counts returns 1,25 unchanged, or 1.
    struct Case {
        const char* expression;
        const char* result;
    } cases[] = {
        {"-100000000000000000000 div -1",
         "ERROR: число -100000000000000000000 вне допустимого диапазона (div)"},
        {"100000000000000000000 mod 7", "ERROR: число 100000000000000000000 вне допустимого диапазона (mod)"},
        {"7 div 100000000000000000000", "ERROR: число 100000000000000000000 вне допустимого диапазона (div)"},
        {"-9007199254740992 div -1", "9007199254740992"},
        {"-9007199254740993 mod 10", "-2"},
        {"7 mod 0.5", "ERROR: деление на ноль"},
        {"COPY('абв', -100000000000000000000, 100000000000000000000)", ""},
        {"COPY('абв', 2, 100000000000000000000)", "бв"},
        {"ROUND(1.25, 100000000000000000000)", "1,25"},
        {"ROUND(1.25, -100000000000000000000)", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(eval(c.expression), QString::fromUtf8(c.result));
    }
}

// `parseBracketed` takes the text inside a placeholder's brackets and trims surrounding blanks ("
// Прочие-расходы " gives 50). A text beginning with "!" is taken whole as a name. A known name is
// taken whole too, but with spaces around operators the text is an expression: "Н / Р + 1" is 10 /
// 4 + 1 = 3,5.
TEST(Expression, APlaceholderHoldingAKnownNameOrAConstantIsThatName) {
    FakeEnvironment env;
    struct Case {
        const char* placeholder;
        const char* result;
    } cases[] = {
        {"Н/Р", "12%"},       {" Прочие-расходы ", "50"}, {"!Доп. работы", "300"}, {"Прочие - расходы", "5"},
        {"Н / Р + 1", "3,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholder);
        EXPECT_EQ(Expression::parseBracketed(QString::fromUtf8(c.placeholder), known).evaluate(env).toText(),
                  QString::fromUtf8(c.result));
    }
    // Without the predicate nothing is known whole, so "Н/Р" divides.
    EXPECT_EQ(Expression::parseBracketed(QString::fromUtf8("Н/Р")).evaluate(env).toText(), "2,5")
        << "a name not known whole reads as an expression";
}

// Each malformed text must give an invalid expression and a non-empty reason, and evaluating it
// must throw EvalError rather than return a value.
TEST(Expression, SyntaxErrorsLeaveAnInvalidExpressionWithAReason) {
    for (const char* text : {"1 +", "'open", "(1", "[1 + 2", "a.", "1 2", "#", "IIF(1, 2"}) {
        SCOPED_TRACE(text);
        const Expression e = Expression::parse(QString::fromUtf8(text));
        EXPECT_FALSE(e.isValid());
        EXPECT_FALSE(e.error().isEmpty());
        FakeEnvironment env;
        EXPECT_THROW(e.evaluate(env), EvalError);
    }
}

// Parsing rejects very deep nesting of parentheses, unary minuses or brackets, and very long flat
// chains. A 500-term sum still parses, so the limit lies between 500 and 100000 terms.
TEST(Expression, RefusesExpressionsTooDeepOrTooLongToEvaluateSafely) {
    const QString deep = QString("(").repeated(100000) + "1" + QString(")").repeated(100000);
    EXPECT_FALSE(Expression::parse(deep).isValid());
    EXPECT_FALSE(Expression::parse(QString("-").repeated(100000) + "1").isValid());
    EXPECT_FALSE(
        Expression::parse(QString("[").repeated(50000) + "1" + QString("]").repeated(50000)).isValid());
    QStringList terms(100000, "1");
    EXPECT_FALSE(Expression::parse(terms.join('+')).isValid());
    QStringList fine(500, "1");
    EXPECT_TRUE(Expression::parse(fine.join('+')).isValid());
}

// Pieces alternate: literal "Смета № ", expression, literal " от ", expression, then the final
// literal. A ']' inside a quoted string does not close the placeholder. An unclosed '[' stays part
// of the literal.
TEST(Expression, SplitsPlaceholdersOutOfText) {
    const auto pieces = splitPlaceholders(
        QString::fromUtf8("Смета № [НомерСметы] от [FORMATDATETIME('dd]', x)] [не закрыта"));
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].literal, QString::fromUtf8("Смета № "));
    EXPECT_EQ(pieces[1].expression, QString::fromUtf8("НомерСметы"));
    EXPECT_EQ(pieces[3].expression, QString::fromUtf8("FORMATDATETIME('dd]', x)"));
    EXPECT_EQ(pieces[4].literal, QString::fromUtf8(" [не закрыта"));
    // 200000 opening brackets with no close yield one literal piece.
    EXPECT_EQ(splitPlaceholders(QString("[").repeated(200000)).size(), 1u);
}

// formatNumber uses ';'-separated sections for positive, negative and zero values. An empty
// negative section, as in "0.00;;0", uses the first section. A space in the pattern ("# ##0")
// groups thousands like ','. Text after the digits ("руб.") is kept. In formatDateTime "nn" is
// minutes and "mmmm" a month name in the genitive ("марта").
TEST(ValueFormat, NumbersAndDatesTheRussianWay) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1\u00A0234\u00A0567,89"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", -1234.5, "-1\u00A0234,50"},
        {"#,##0.00", 0.125, "0,12"}, // half to even
        {"#,##0.00", 0.135, "0,14"},
        {"#,##0.###", 86.5, "86,5"},
        {"#,##0.###", 3, "3"},
        {"0.00;;0", 0, "0"},
        {"0.00;;0", 12.3, "12,30"},
        {"#,##0.00;(#,##0.00);-", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00);-", 0, "-"},
        {"# ##0.00 руб.", 1500, "1\u00A0500,00 руб."},
        {"000", 7, "007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text));
    }
    const QDateTime d(QDate(2026, 3, 1), QTime(9, 5));
    EXPECT_EQ(formatDateTime("dd.mm.yyyy hh:nn", d), "01.03.2026 09:05");
    EXPECT_EQ(formatDateTime(QString::fromUtf8("d mmmm yy"), d), QString::fromUtf8("1 марта 26"));
    // An ISO date string in a QVariant becomes a date value, printed day first.
    EXPECT_EQ(Value::fromVariant(QVariant("2026-03-01")).toText(), "01.03.2026");
    // Text with a decimal comma converts to a number.
    EXPECT_EQ(Value::text("12,5").toNumber(), 12.5L);
}

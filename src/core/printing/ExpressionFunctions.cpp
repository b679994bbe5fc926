/*
 * Holds the table of built-in functions a template can call, a lookup of that table by upper-case
 * name, and helpers that turn argument values into numbers or whole numbers. Each table entry
 * pairs a name with its least and greatest argument counts and a function that reads its arguments
 * through BuiltinArgs. Since an argument is evaluated only when the function indexes it, IIF
 * leaves the branch it skips unevaluated. Every fault is thrown as an EvalError whose message
 * names the function or operator involved.
 */
#include "core/printing/ExpressionFunctions.h"

#include "core/base/Genitive.h"
#include "core/base/Money.h"
#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace zarbin::printing {

namespace {

// 2^63: the first whole number a 64-bit integer cannot hold; exact in long double.
constexpr long double WholeLimit = 9223372036854775808.0L;

// "Кузнецов Андрей Викторович" as a signature is spelled out: "Кузнецов А. В.". Initials already
// there stay, and so does a name that starts with them ("А. В. Кузнецов") or has no first name.
QString initials(const QString& fullName) {
    // simplified() collapses runs of blanks, so the split yields bare words.
    const QStringList words = fullName.simplified().split(u' ', Qt::SkipEmptyParts);
    // A single word, or a name that starts with initials, is returned as written, only trimmed.
    if (words.size() < 2 || words.front().endsWith(u'.')) return fullName.trimmed();
    QStringList out{words.front()};
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        // Words after the first become their capitalised first letter and a dot, so "Кузнецов
        // андрей викторович" gives "Кузнецов А. В."; a word already ending in a dot is kept
        // unchanged.
        if (w.endsWith(u'.'))
            out << w;
        else if (w.front().isLetter())
            out << QString(w.front().toUpper()) + u'.';
        else
            return fullName.trimmed(); // not a name: a blank to fill or some other text
    }
    return out.join(u' ');
}

// Lookup goes through findBuiltin, which needs each name to be upper case.
const BuiltinFunction builtins[] = {
    {"IIF", 3, 3, [](const BuiltinArgs& a) { return a[0].toBool() ? a[1] : a[2]; }},
    {"FORMATFLOAT", 2, 2,
     [](const BuiltinArgs& a) {
         const QString format = a[0].toText();
         return Value::text(formatNumber(format, a.number(1)));
     }},
    {"FORMATDATETIME", 2, 2,
     [](const BuiltinArgs& a) {
         const QString format = a[0].toText();
         return Value::text(formatDateTime(format, a[1].toDateTime()));
     }},
    {"DATETOSTR", 1, 1,
     [](const BuiltinArgs& a) { return Value::text(formatDateTime("dd.mm.yyyy", a[0].toDateTime())); }},
    // Whether a value reads as a number: a characteristic typed by hand may be a number or words.
    {"ISNUMBER", 1, 1,
     [](const BuiltinArgs& a) {
         const Value v = a[0];
         bool ok = false;
         v.toNumber(&ok);
         // A blank text counts as no number even where toNumber would accept it, so an empty
         // characteristic is read as words.
         return Value::boolean(v.isNumber() || (v.isText() && ok && !v.toText().trimmed().isEmpty()));
     }},
    {"STR", 1, 1, [](const BuiltinArgs& a) { return Value::text(a[0].toText()); }},
    {"UPPERCASE", 1, 1, [](const BuiltinArgs& a) { return Value::text(a[0].toText().toUpper()); }},
    {"LOWERCASE", 1, 1, [](const BuiltinArgs& a) { return Value::text(a[0].toText().toLower()); }},
    {"TRIM", 1, 1, [](const BuiltinArgs& a) { return Value::text(a[0].toText().trimmed()); }},
    {"COPY", 3, 3,
     [](const BuiltinArgs& a) {
         const QString s = a[0].toText();
         // Positions count from 1. For COPY("Смета", 2, 3), from is 2 and count is 3, so mid(1, 3)
         // gives "мет". Clamping keeps huge arguments within the string's bounds.
         const qint64 from = a.whole(1, 0, qint64(s.size()) + 1);
         const qint64 count = a.whole(2, 0, qint64(s.size()));
         if (from < 1 || count <= 0 || from > s.size()) return Value::text(QString());
         return Value::text(s.mid(from - 1, count));
     }},
    // Our own: "Генеральный директор Петров С. И." -> "Генерального директора Петрова С. И.".
    {"INITIALS", 1, 1, [](const BuiltinArgs& a) { return Value::text(initials(a[0].toText())); }},
    {"GENITIVE", 1, 1, [](const BuiltinArgs& a) { return Value::text(genitive(a[0].toText())); }},
    {"LENGTH", 1, 1, [](const BuiltinArgs& a) { return Value::number(a[0].toText().size()); }},
    {"ROUND", 1, 2,
     [](const BuiltinArgs& a) {
         // The decimals argument is held to 0..10 and is 0 when omitted.
         const int decimals = a.size() == 2 ? int(a.whole(1, 0, 10)) : 0;
         return Value::number(roundHalfEven(a.number(0), decimals));
     }},
    {"INT", 1, 1, [](const BuiltinArgs& a) { return Value::number(std::trunc(a.number(0))); }},
    {"FRAC", 1, 1,
     [](const BuiltinArgs& a) {
         // The fraction keeps the sign of the number: FRAC(-2.75) gives -0.75.
         const long double n = a.number(0);
         return Value::number(n - std::trunc(n));
     }},
};

} // namespace

// A fault raised here names the called function.
long double BuiltinArgs::number(size_t i) const {
    return numberArgument((*this)[i], m_call.name);
}

qint64 BuiltinArgs::whole(size_t i, qint64 lo, qint64 hi) const {
    const long double n = number(i);
    // NaN is rejected before clamping: std::clamp passes NaN through, and converting NaN to qint64
    // is undefined.
    if (std::isnan(n)) throw EvalError{u(texts::NotANumber).arg((*this)[i].toText(), m_call.name)};
    // Out-of-range values stop at the ends: whole(i, 0, 10) turns 99.7 into 10 and -3 into 0.
    return qint64(std::clamp(std::trunc(n), static_cast<long double>(lo), static_cast<long double>(hi)));
}

const BuiltinFunction* findBuiltin(const QString& upperName) {
    // Built once, on the first call. The pointers refer to the static builtins array and so stay
    // valid.
    static const QHash<QString, const BuiltinFunction*> byName = [] {
        QHash<QString, const BuiltinFunction*> h;
        for (const BuiltinFunction& f : builtins)
            h.insert(QLatin1String(f.name), &f);
        return h;
    }();
    // An unknown name gives nullptr.
    return byName.value(upperName, nullptr);
}

// A unary operator and its binary counterpart share one symbol, so Plus and Add both read "+".
QString operatorName(ExprOp op) {
    switch (op) {
    case ExprOp::Add:
    case ExprOp::Plus:
        return "+";
    case ExprOp::Subtract:
    case ExprOp::Negate:
        return "-";
    case ExprOp::Multiply:
        return "*";
    case ExprOp::Divide:
        return "/";
    case ExprOp::IntDiv:
        return "div";
    case ExprOp::Mod:
        return "mod";
    case ExprOp::Equal:
        return "=";
    case ExprOp::NotEqual:
        return "<>";
    case ExprOp::Less:
        return "<";
    case ExprOp::Greater:
        return ">";
    case ExprOp::LessEqual:
        return "<=";
    case ExprOp::GreaterEqual:
        return ">=";
    case ExprOp::And:
        return "and";
    case ExprOp::Or:
        return "or";
    case ExprOp::Not:
        return "not";
    case ExprOp::None:
        break;
    }
    // None has no symbol and gives an empty string.
    return {};
}

long double numberArgument(const Value& v, const QString& context) {
    bool ok = false;
    const long double n = v.toNumber(&ok);
    if (!ok) throw EvalError{u(texts::NotANumber).arg(v.toText(), context)};
    return n;
}

qint64 wholeArgument(long double n, const QString& context) {
    const long double whole = std::trunc(n);
    // The negated comparison also rejects NaN and infinities, because any comparison with NaN is
    // false. Anything at or beyond 2^63 in size, such as 1e19, is a fault.
    if (!(std::fabs(whole) < WholeLimit)) throw EvalError{u(texts::OutOfRange).arg(plainNumber(n), context)};
    return qint64(whole);
}

} // namespace zarbin::printing

#pragma once

#include "core/printing/Expression.h"

#include <cstddef>

namespace zarbin::printing {

// The arguments of a built-in function call, evaluated when asked for: IIF evaluates only the
// branch it takes.
class BuiltinArgs {
public:
    BuiltinArgs(const ExprNode& call, ExprEnvironment& env) : m_call(call), m_env(env) {}
    size_t size() const { return m_call.args.size(); }
    Value operator[](size_t i) const { return evaluateNode(*m_call.args[i], m_env); }
    // The argument as a number; a text that is not one is a fault naming the function.
    long double number(size_t i) const;
    // The argument as a whole number within `lo`..`hi` (beyond them it stops at the ends).
    qint64 whole(size_t i, qint64 lo, qint64 hi) const;
    const QString& function() const { return m_call.name; }

private:
    const ExprNode& m_call;
    ExprEnvironment& m_env;
};

// A function every template can call: name (upper case), how many arguments, what it does.
struct BuiltinFunction {
    const char* name;
    size_t minArgs;
    size_t maxArgs;
    Value (*run)(const BuiltinArgs& args);
};

// Nothing when the name is not a built-in function.
const BuiltinFunction* findBuiltin(const QString& upperName);

// An operator as a fault names it: "+", "div", "not".
QString operatorName(ExprOp op);
// `v` as a number; otherwise a fault naming `context`.
long double numberArgument(const Value& v, const QString& context);
// `n` cut to a whole number; a number beyond the 64-bit range (or not a number) is a fault.
qint64 wholeArgument(long double n, const QString& context);

} // namespace zarbin::printing

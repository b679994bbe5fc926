#pragma once

#include "core/printing/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zarbin::printing {

// The operators of report expressions.
enum class ExprOp {
    None,
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDiv, // div
    Mod,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Not,
    Negate, // unary minus
    Plus,   // unary plus
};

// The parsed form of a report expression.
struct ExprNode {
    enum class Kind { Literal, Name, Field, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    Value literal;
    QString name;  // Name: the name; Field: the dataset ("DM.qrSmetaTabl", "dsSmetRab"); Call: upper-cased
    QString field; // Field: the field name
    ExprOp op = ExprOp::None; // Unary/Binary
    std::vector<std::unique_ptr<ExprNode>> args;
};

// What an expression can reach while it is evaluated. Every function returns false when it does
// not know the name; the evaluator then reports the name as unknown.
class ExprEnvironment {
public:
    virtual ~ExprEnvironment() = default;
    virtual bool name(const QString& name, Value* out) = 0;
    virtual bool field(const QString& dataset, const QString& field, Value* out) = 0;
    // SUM, COUNT, MIN, MAX, AVG over a data band: `call` identifies the place in the template.
    virtual bool aggregate(const ExprNode& call, Value* out) = 0;
    // Functions registered by the host; arguments are evaluated first.
    virtual bool userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) = 0;
};

// A fault met while evaluating: an unknown name, a wrong argument, a division by zero.
struct EvalError {
    QString message;
};

// Whether a name is known whole, such as a dictionary variable: a bracket holding exactly such a
// name is read as that name even when its text would read as an expression ("[Н/Р]").
using KnownName = std::function<bool(const QString&)>;

class Expression {
public:
    // Never throws: a syntax error leaves the expression invalid with a message. A bracket whose
    // trimmed text starts with "!" or is a known name is read as one name.
    static Expression parse(const QString& text, const KnownName& known = {});
    // The text between the brackets of a placeholder, read by the same rule as a bracket inside.
    static Expression parseBracketed(const QString& text, const KnownName& known = {});

    bool isValid() const { return m_root != nullptr; }
    const QString& error() const { return m_error; }
    const QString& text() const { return m_text; }
    const ExprNode* root() const { return m_root.get(); }

    // Throws EvalError.
    Value evaluate(ExprEnvironment& env) const;

private:
    QString m_text;
    QString m_error;
    std::shared_ptr<ExprNode> m_root;
};

Value evaluateNode(const ExprNode& node, ExprEnvironment& env);
bool isAggregateName(const QString& upperName);

// A text with [expression] placeholders split into its pieces.
struct TextPiece {
    QString literal;    // when expression is empty
    QString expression; // the text between the brackets
    bool isExpression = false;
};
std::vector<TextPiece> splitPlaceholders(const QString& text);

} // namespace zarbin::printing

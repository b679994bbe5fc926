/*
 * Turns report expression text into ExprNode trees and evaluates them against an ExprEnvironment.
 * The Lexer hands out one token at a time, and the Parser descends from parseOr down to
 * parsePrimary. For a bracket, the Parser runs a nested Parser over the bracket's inner text, and
 * that nested parse shares the nesting depth and the thread-local node count. Expression::parse
 * resets the count, keeps any syntax error as a message instead of throwing, and leaves it to
 * evaluate() to report. evaluateNode walks the tree and asks the environment for names, fields,
 * aggregates and user functions. splitPlaceholders cuts an object's text at its matched brackets.
 */
#include "core/printing/Expression.h"

#include "core/base/Text.h"
#include "core/printing/ExpressionFunctions.h"
#include "core/printing/PrintingTexts.h"

#include <cmath>

namespace zarbin::printing {

namespace {

using Node = ExprNode;
using NodePtr = std::unique_ptr<ExprNode>;

// Raised only while parsing. Expression::parse catches it, and so does parseBracket when it falls
// back to reading a bracket as a name.
struct SyntaxError {
    QString message;
};

// `pos` is the index where the token starts; an End token has the text's length. `text` holds the
// value without its quotes for String and Quoted, and `number` is set only for Number.
struct Token {
    enum class Type {
        End,
        Number,
        String,
        Quoted,
        Ident,
        Op,
        LParen,
        RParen,
        LBracket,
        RBracket,
        Comma,
        Dot
    };
    Type type = Type::End;
    QString text;
    long double number = 0;
    int pos = 0;
};

// "!" may start a name and "#" may follow its first character, so PAGE# or LINE# lex as one Ident.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == '_' || c == '!';
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '#' || c == '!';
}

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    Token next() {
        // Whitespace is skipped first, so `pos` points at the token itself.
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        t.pos = m_i;
        if (m_i >= m_s.size()) return t;
        const QChar c = m_s[m_i];
        if (c.isDigit()) {
            int j = m_i;
            while (j < m_s.size() && m_s[j].isDigit())
                ++j;
            // The fraction is taken only when a digit follows the dot: "1.5" is one number, while
            // "1." gives the number 1 and then a Dot token. A sign is never part of a number;
            // parseUnary handles it.
            if (j + 1 < m_s.size() && m_s[j] == '.' && m_s[j + 1].isDigit()) {
                ++j;
                while (j < m_s.size() && m_s[j].isDigit())
                    ++j;
            }
            t.type = Token::Type::Number;
            t.text = m_s.mid(m_i, j - m_i);
            t.number = t.text.toDouble();
            m_i = j;
            return t;
        }
        if (c == '\'' || c == '"') {
            // '' inside apostrophes is one apostrophe; the same for "" inside quotes.
            QString value;
            int j = m_i + 1;
            for (;;) {
                // The position in the message is 1-based: the opening quote's index plus one.
                if (j >= m_s.size()) throw SyntaxError{u(texts::UnclosedQuote).arg(m_i + 1)};
                if (m_s[j] == c) {
                    if (j + 1 < m_s.size() && m_s[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += m_s[j++];
            }
            // Both kinds of quote give a text literal in parsePrimary, but after a dot either kind
            // names a field, for example Orders."Unit price".
            t.type = c == '\'' ? Token::Type::String : Token::Type::Quoted;
            t.text = value;
            m_i = j + 1;
            return t;
        }
        if (isIdentStart(c)) {
            int j = m_i + 1;
            while (j < m_s.size() && isIdentPart(m_s[j]))
                ++j;
            t.type = Token::Type::Ident;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return t;
        }
        // The index moves past the character before the switch, so m_i in the default message is
        // the character's 1-based position.
        ++m_i;
        switch (c.unicode()) {
        case '(':
            t.type = Token::Type::LParen;
            return t;
        case ')':
            t.type = Token::Type::RParen;
            return t;
        case '[':
            t.type = Token::Type::LBracket;
            return t;
        case ']':
            t.type = Token::Type::RBracket;
            return t;
        case ',':
            t.type = Token::Type::Comma;
            return t;
        // A semicolon separates arguments just as a comma does, so SUM(a; b) and SUM(a, b) parse
        // alike.
        case ';':
            t.type = Token::Type::Comma;
            return t;
        case '.':
            t.type = Token::Type::Dot;
            return t;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            t.type = Token::Type::Op;
            t.text = c;
            return t;
        case '<':
        case '>':
            t.type = Token::Type::Op;
            t.text = c;
            // Only "<=", ">=" and "<>" are joined into one token; "=<" lexes as two operators.
            if (m_i < m_s.size() && (m_s[m_i] == '=' || (c == '<' && m_s[m_i] == '>'))) t.text += m_s[m_i++];
            return t;
        default:
            throw SyntaxError{u(texts::BadCharacter).arg(c).arg(m_i)};
        }
    }

    int position() const { return m_i; }
    // parseBracket uses this to jump the lexer past a bracket's closing "]" after the bracket was
    // parsed separately.
    void reset(int pos) { m_i = pos; }
    const QString& source() const { return m_s; }

private:
    // Only a reference is held, so the text must outlive the Lexer. The nested Parser in
    // parseBracket lives only within the statement that builds it.
    const QString& m_s;
    int m_i = 0;
};

// Deeper nesting or longer chains than any template needs are refused before evaluating them
// could exhaust the stack.
constexpr int MaxNesting = 200;
// A node limit caps the size of one whole parse, nested bracket parses included; `t_nodes` is
// reset only by Expression::parse and parseBracketed.
constexpr int MaxNodes = 5000;
// The count is thread_local, so parses running on separate threads do not count each other's
// nodes.
thread_local int t_nodes = 0;

NodePtr newNode() {
    if (++t_nodes > MaxNodes) throw SyntaxError{u(texts::TooLong)};
    return std::make_unique<Node>();
}

class Parser {
public:
    Parser(const QString& s, const KnownName& known, int depth = 0)
        : m_lex(s), m_known(known), m_depth(depth) {
        // The first token is read at once, so m_tok always holds the current token that has not
        // yet been consumed.
        advance();
    }

    // The bracket text read as one name: a "!"-constant or a name known whole. Other texts are
    // read as expressions first, and as a name only when they are not one ("[Имя с пробелом]").
    static NodePtr wholeName(const QString& inner, const KnownName& known) {
        // A name qualifies only when the trimmed text is not empty, holds no bracket, and either
        // starts with "!" or is accepted by `known`. When `known` tests false, only "!" names
        // qualify.
        const QString name = inner.trimmed();
        if (name.isEmpty() || name.contains('[') || name.contains(']') ||
            (!name.startsWith('!') && !(known && known(name))))
            return nullptr;
        auto n = newNode();
        n->kind = Node::Kind::Name;
        n->name = name;
        return n;
    }

    NodePtr parseAll() {
        NodePtr n = parseOr();
        // Anything left after a complete expression is refused, for example "a b" fails at the
        // position of b.
        if (m_tok.type != Token::Type::End) throw SyntaxError{u(texts::ExtraText).arg(m_tok.pos + 1)};
        return n;
    }

private:
    void advance() { m_tok = m_lex.next(); }

    bool isKeyword(const char* word) const {
        // Keywords match in any case: "OR", "or" and "Or" are the same operator.
        return m_tok.type == Token::Type::Ident &&
               m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    static NodePtr binary(ExprOp op, NodePtr a, NodePtr b) {
        auto n = newNode();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    NodePtr parseOr() {
        // Precedence from loosest to tightest: or, and, not, comparison, additive, multiplicative,
        // unary sign, primary. The depth is counted here and on each not or sign, the only paths
        // that recurse without passing through parseOr. Each binary chain is left-associative: "10
        // - 3 - 2" gives (10-3)-2 = 5.
        if (++m_depth > MaxNesting) throw SyntaxError{u(texts::TooDeep)};
        NodePtr n = parseAnd();
        while (isKeyword("or")) {
            advance();
            n = binary(ExprOp::Or, std::move(n), parseAnd());
        }
        --m_depth;
        return n;
    }

    NodePtr parseAnd() {
        NodePtr n = parseNot();
        while (isKeyword("and")) {
            advance();
            n = binary(ExprOp::And, std::move(n), parseNot());
        }
        return n;
    }

    NodePtr parseNot() {
        if (isKeyword("not")) {
            if (++m_depth > MaxNesting) throw SyntaxError{u(texts::TooDeep)};
            advance();
            auto n = newNode();
            n->kind = Node::Kind::Unary;
            n->op = ExprOp::Not;
            n->args.push_back(parseNot());
            --m_depth;
            return n;
        }
        return parseComparison();
    }

    // The operator the current token stands for among `ops`; None when it is not one of them.
    ExprOp operatorOf(std::initializer_list<std::pair<const char*, ExprOp>> ops) const {
        if (m_tok.type != Token::Type::Op && m_tok.type != Token::Type::Ident) return ExprOp::None;
        for (const auto& [text, op] : ops) {
            // Word operators (div, mod) are Ident tokens matched without regard to case; symbol
            // operators need an Op token with exactly that text. "<" listed before "<=" is
            // harmless, since the lexer has already joined "<=".
            const bool word = QChar(text[0]).isLetter();
            if (word ? isKeyword(text) : (m_tok.type == Token::Type::Op && m_tok.text == QLatin1String(text)))
                return op;
        }
        return ExprOp::None;
    }

    NodePtr parseComparison() {
        NodePtr n = parseAdditive();
        for (;;) {
            const ExprOp op = operatorOf({{"=", ExprOp::Equal},
                                          {"<>", ExprOp::NotEqual},
                                          {"<", ExprOp::Less},
                                          {">", ExprOp::Greater},
                                          {"<=", ExprOp::LessEqual},
                                          {">=", ExprOp::GreaterEqual}});
            if (op == ExprOp::None) return n;
            advance();
            // Comparisons chain to the left: "a < b = c" compares the boolean result of a < b with
            // c.
            n = binary(op, std::move(n), parseAdditive());
        }
    }

    NodePtr parseAdditive() {
        NodePtr n = parseMultiplicative();
        for (;;) {
            const ExprOp op = operatorOf({{"+", ExprOp::Add}, {"-", ExprOp::Subtract}});
            if (op == ExprOp::None) return n;
            advance();
            n = binary(op, std::move(n), parseMultiplicative());
        }
    }

    NodePtr parseMultiplicative() {
        NodePtr n = parseUnary();
        for (;;) {
            const ExprOp op = operatorOf({{"*", ExprOp::Multiply},
                                          {"/", ExprOp::Divide},
                                          {"div", ExprOp::IntDiv},
                                          {"mod", ExprOp::Mod}});
            if (op == ExprOp::None) return n;
            advance();
            n = binary(op, std::move(n), parseUnary());
        }
    }

    NodePtr parseUnary() {
        const ExprOp op = operatorOf({{"-", ExprOp::Negate}, {"+", ExprOp::Plus}});
        if (op != ExprOp::None) {
            if (++m_depth > MaxNesting) throw SyntaxError{u(texts::TooDeep)};
            advance();
            auto n = newNode();
            n->kind = Node::Kind::Unary;
            n->op = op;
            // Signs nest and bind tighter than "*": "--5" negates twice, and "-2*3" is (-2)*3.
            n->args.push_back(parseUnary());
            --m_depth;
            return n;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        // Every primary uses up one node of MaxNodes here, even for a parenthesis, a bracket or a
        // name that returns another node.
        auto n = newNode();
        switch (m_tok.type) {
        case Token::Type::Number:
            n->literal = Value::number(m_tok.number);
            advance();
            return n;
        case Token::Type::String:
        case Token::Type::Quoted:
            n->literal = Value::text(m_tok.text);
            advance();
            return n;
        case Token::Type::LParen: {
            advance();
            NodePtr inner = parseOr();
            expect(Token::Type::RParen, ")");
            // Parentheses leave no node of their own; the inner tree is returned as it is.
            return inner;
        }
        case Token::Type::LBracket:
            return parseBracket();
        case Token::Type::Ident:
            return parseNamePath();
        case Token::Type::End:
            throw SyntaxError{u(texts::Truncated)};
        default:
            throw SyntaxError{u(texts::UnexpectedCharacter).arg(m_tok.pos + 1)};
        }
    }

    // [expression], or [a name] as the report designer writes variable names: a known name or a
    // "!"-constant whatever characters it holds, else any text that does not read as an expression.
    NodePtr parseBracket() {
        // `start` is just past the "[", so the search for the matching bracket begins at the
        // bracket itself.
        const int start = m_lex.position();
        const int end = matchingBracket(m_lex.source(), start - 1);
        if (end < 0) throw SyntaxError{u(texts::UnclosedBracket).arg(start)};
        const QString inner = m_lex.source().mid(start, end - start);
        NodePtr n = wholeName(inner, m_known);
        if (!n) {
            try {
                // The nested parse starts at the current depth, so nesting through brackets counts
                // toward MaxNesting. A text that is not an expression, such as "Имя с пробелом"
                // (an Ident followed by extra text), falls back to a Name.
                n = Parser(inner, m_known, m_depth).parseAll();
            } catch (const SyntaxError&) {
                const QString name = inner.trimmed();
                // An empty text, or one holding "[" or an apostrophe, never becomes a name; the
                // original syntax error goes on.
                if (name.isEmpty() || name.contains('[') || name.contains('\'')) throw;
                n = newNode();
                n->kind = Node::Kind::Name;
                n->name = name;
            }
        }
        // The lexer resumes after the "]", since the bracket's contents were read by the nested
        // parser.
        m_lex.reset(end + 1);
        advance();
        return n;
    }

    NodePtr parseNamePath() {
        QStringList parts{m_tok.text};
        QString field;
        advance();
        // A call's name is upper-cased, so function names match in any case. An empty argument
        // list is allowed.
        if (m_tok.type == Token::Type::LParen) {
            auto n = newNode();
            n->kind = Node::Kind::Call;
            n->name = parts.first().toUpper();
            advance();
            if (m_tok.type != Token::Type::RParen) {
                for (;;) {
                    n->args.push_back(parseOr());
                    if (m_tok.type == Token::Type::Comma) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            expect(Token::Type::RParen, ")");
            return n;
        }
        // "Orders.Customer.Name" gives a Field named "Orders.Customer" with field "Name". A quoted
        // segment ends the path and becomes the field. A single identifier stays a Name.
        while (m_tok.type == Token::Type::Dot) {
            advance();
            if (m_tok.type == Token::Type::Ident) {
                parts << m_tok.text;
                advance();
            } else if (m_tok.type == Token::Type::Quoted || m_tok.type == Token::Type::String) {
                field = m_tok.text;
                advance();
                break;
            } else {
                throw SyntaxError{u(texts::FieldExpected).arg(m_tok.pos + 1)};
            }
        }
        auto n = newNode();
        if (field.isEmpty() && parts.size() == 1) {
            n->kind = Node::Kind::Name;
            n->name = parts.first();
            return n;
        }
        if (field.isEmpty()) field = parts.takeLast();
        n->kind = Node::Kind::Field;
        n->name = parts.join('.');
        n->field = field;
        return n;
    }

    void expect(Token::Type type, const char* what) {
        // A match consumes the token. The message names the text expected and the 1-based position
        // of what stood there.
        if (m_tok.type != type)
            throw SyntaxError{u(texts::Expected).arg(QLatin1String(what)).arg(m_tok.pos + 1)};
        advance();
    }

public:
    // The index of the "]" that closes the "[" at `open`, skipping quoted texts; -1 when none.
    static int matchingBracket(const QString& s, int open) {
        // Counts nested brackets and skips quoted texts with their doubled quotes. "[a[b]c]" from
        // 0 gives 6, "['x]']" gives 5, and an unclosed quote gives -1.
        int depth = 0;
        for (int i = open; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == '\'' || c == '"') {
                int j = i + 1;
                while (j < s.size()) {
                    if (s[j] == c) {
                        if (j + 1 < s.size() && s[j + 1] == c) {
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    ++j;
                }
                if (j >= s.size()) return -1;
                i = j;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                if (--depth == 0) return i;
            }
        }
        return -1;
    }

private:
    Lexer m_lex;
    const KnownName& m_known;
    Token m_tok;
    int m_depth = 0;
};

[[noreturn]] void fail(const QString& message) {
    throw EvalError{message};
}

int compareValues(const Value& a, const Value& b) {
    // Dates win first: if either side is a date, both are compared as date-times. Next comes a
    // numeric comparison when both sides convert, so 10 against "9" compares 10 > 9. Otherwise the
    // texts are compared with case kept, so "abc" against 5 is a text comparison.
    if (a.isDate() || b.isDate()) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.isNumber() || b.isNumber()) {
        bool okA = true, okB = true;
        const long double x = a.toNumber(&okA), y = b.toNumber(&okB);
        if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toText(), b.toText(), Qt::CaseSensitive);
}

Value arithmetic(ExprOp op, const Value& a, const Value& b) {
    switch (op) {
    case ExprOp::Add:
        // Add joins texts when either side is text or a date ('A' + 1 gives "A1"); otherwise it
        // adds numbers.
        if (a.isText() || b.isText() || a.isDate() || b.isDate()) return Value::text(a.toText() + b.toText());
        return Value::number(a.toNumber() + b.toNumber());
    case ExprOp::Equal:
        return Value::boolean(compareValues(a, b) == 0);
    case ExprOp::NotEqual:
        return Value::boolean(compareValues(a, b) != 0);
    case ExprOp::Less:
        return Value::boolean(compareValues(a, b) < 0);
    case ExprOp::Greater:
        return Value::boolean(compareValues(a, b) > 0);
    case ExprOp::LessEqual:
        return Value::boolean(compareValues(a, b) <= 0);
    case ExprOp::GreaterEqual:
        return Value::boolean(compareValues(a, b) >= 0);
    default:
        break;
    }
    const QString name = operatorName(op);
    // The remaining operators convert through numberArgument, which gets the operator's name for
    // its message.
    const long double x = numberArgument(a, name), y = numberArgument(b, name);
    switch (op) {
    case ExprOp::Subtract:
        return Value::number(x - y);
    case ExprOp::Multiply:
        return Value::number(x * y);
    case ExprOp::Divide:
        // Dividing by zero is refused here instead of producing infinity or NaN.
        if (y == 0) fail(u(texts::DivisionByZero));
        return Value::number(x / y);
    default: {
        // div and mod work on whole numbers; a number beyond them is refused rather than cut.
        const qint64 xi = wholeArgument(x, name), yi = wholeArgument(y, name);
        if (yi == 0) fail(u(texts::DivisionByZero));
        // The one quotient beyond the range, -2^63 div -1, cannot arise: operands stay within ±(2^63-1).
        return Value::number(op == ExprOp::IntDiv ? xi / yi : xi % yi);
    }
    }
}

} // namespace

// Expects the name already upper-cased, as parseNamePath stores call names.
bool isAggregateName(const QString& upperName) {
    return upperName == "SUM" || upperName == "COUNT" || upperName == "MIN" || upperName == "MAX" ||
           upperName == "AVG";
}

// Each failure throws EvalError through fail(); a name, field or function the environment does not
// supply is a failure, not an empty value.
Value evaluateNode(const ExprNode& node, ExprEnvironment& env) {
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Name: {
        Value v;
        if (!env.name(node.name, &v)) fail(u(texts::UnknownName).arg(node.name));
        return v;
    }
    case Node::Kind::Field: {
        Value v;
        if (!env.field(node.name, node.field, &v)) fail(u(texts::NoField).arg(node.field, node.name));
        return v;
    }
    case Node::Kind::Unary: {
        const Value a = evaluateNode(*node.args[0], env);
        // not uses the operand's truth value; a sign requires a number.
        if (node.op == ExprOp::Not) return Value::boolean(!a.toBool());
        const long double n = numberArgument(a, operatorName(node.op));
        return Value::number(node.op == ExprOp::Negate ? -n : n);
    }
    case Node::Kind::Binary: {
        // And and Or short-circuit, so "x <> 0 and 10 / x > 1" never divides when x = 0. Their
        // result is always a boolean.
        if (node.op == ExprOp::And) {
            if (!evaluateNode(*node.args[0], env).toBool()) return Value::boolean(false);
            return Value::boolean(evaluateNode(*node.args[1], env).toBool());
        }
        if (node.op == ExprOp::Or) {
            if (evaluateNode(*node.args[0], env).toBool()) return Value::boolean(true);
            return Value::boolean(evaluateNode(*node.args[1], env).toBool());
        }
        // For the other operators, both operands are evaluated, left first, before the operator is
        // applied.
        return arithmetic(node.op, evaluateNode(*node.args[0], env), evaluateNode(*node.args[1], env));
    }
    case Node::Kind::Call: {
        // An aggregate goes to the environment as its node, arguments unevaluated, so the
        // environment can keep a running total per node.
        if (isAggregateName(node.name)) {
            Value v;
            if (!env.aggregate(node, &v)) fail(u(texts::AggregateOutsideData).arg(node.name));
            return v;
        }
        if (const BuiltinFunction* f = findBuiltin(node.name)) {
            // Built-ins are checked for their argument count before they run, and they get the
            // node and environment to evaluate arguments themselves. User functions get every
            // argument evaluated, left to right.
            if (node.args.size() < f->minArgs || node.args.size() > f->maxArgs)
                fail(u(texts::WrongArgumentCount).arg(node.name));
            return f->run(BuiltinArgs(node, env));
        }
        Value v;
        std::vector<Value> args;
        args.reserve(node.args.size());
        for (const auto& a : node.args)
            args.push_back(evaluateNode(*a, env));
        if (!env.userFunction(node.name, args, &v)) fail(u(texts::UnknownFunction).arg(node.name));
        return v;
    }
    }
    // Reached only for a kind outside the switch; gives an empty Value.
    return {};
}

Expression Expression::parse(const QString& text, const KnownName& known) {
    Expression e;
    e.m_text = text;
    // Resetting here makes MaxNodes count this text alone.
    t_nodes = 0;
    try {
        e.m_root = Parser(text, known).parseAll();
    } catch (const SyntaxError& err) {
        // A syntax error leaves m_root empty and is kept for evaluate() to report.
        e.m_error = err.message;
    }
    return e;
}

Expression Expression::parseBracketed(const QString& text, const KnownName& known) {
    t_nodes = 0;
    // A whole name is tried first, so a known name holding operator characters such as "/" stays
    // one name instead of reading as a division.
    if (NodePtr name = Parser::wholeName(text, known)) {
        Expression e;
        e.m_text = text;
        e.m_root = std::move(name);
        return e;
    }
    return parse(text, known);
}

Value Expression::evaluate(ExprEnvironment& env) const {
    // A text that failed to parse fails at each evaluation, with the text and its parse message.
    if (!m_root) throw EvalError{u(texts::SyntaxError).arg(m_text, m_error)};
    return evaluateNode(*m_root, env);
}

std::vector<TextPiece> splitPlaceholders(const QString& text) {
    // Pieces come out in order: literal text, and placeholders holding the inner text without the
    // brackets. "Total: [SUM(x)] rub" gives "Total: ", then the expression "SUM(x)", then " rub".
    // "[]" gives a placeholder with empty text.
    std::vector<TextPiece> pieces;
    QString literal;
    bool unmatched = false;
    int i = 0;
    while (i < text.size()) {
        if (text[i] == '[' && !unmatched) {
            const int end = Parser::matchingBracket(text, i);
            // An unclosed bracket leaves the rest as it stands (and keeps the scan linear).
            unmatched = end < 0;
            if (end > i) {
                if (!literal.isEmpty()) {
                    pieces.push_back({literal, {}, false});
                    literal.clear();
                }
                pieces.push_back({{}, text.mid(i + 1, end - i - 1), true});
                i = end + 1;
                continue;
            }
        }
        // Characters are copied one at a time until a matched "[" or the end of the text.
        literal += text[i++];
    }
    if (!literal.isEmpty()) pieces.push_back({literal, {}, false});
    return pieces;
}

} // namespace zarbin::printing

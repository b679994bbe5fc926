#include "core/printing/Expression.h"

#include "core/base/Money.h"

#include <cmath>

namespace zarbin::printing {

namespace {

using Node = ExprNode;
using NodePtr = std::unique_ptr<ExprNode>;

struct SyntaxError {
    QString message;
};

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
                if (j >= m_s.size())
                    throw SyntaxError{
                        QString::fromUtf8("не закрыта кавычка, начатая в позиции %1").arg(m_i + 1)};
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
            if (m_i < m_s.size() && (m_s[m_i] == '=' || (c == '<' && m_s[m_i] == '>'))) t.text += m_s[m_i++];
            return t;
        default:
            throw SyntaxError{QString::fromUtf8("недопустимый символ \"%1\" в позиции %2").arg(c).arg(m_i)};
        }
    }

    int position() const { return m_i; }
    void reset(int pos) { m_i = pos; }
    const QString& source() const { return m_s; }

private:
    const QString& m_s;
    int m_i = 0;
};

// Deeper nesting or longer chains than any template needs are refused before evaluating them
// could exhaust the stack.
constexpr int MaxNesting = 200;
constexpr int MaxNodes = 5000;
thread_local int t_nodes = 0;

NodePtr newNode() {
    if (++t_nodes > MaxNodes) throw SyntaxError{QString::fromUtf8("выражение слишком длинное")};
    return std::make_unique<Node>();
}

class Parser {
public:
    Parser(const QString& s, const KnownName& known, int depth = 0)
        : m_lex(s), m_known(known), m_depth(depth) {
        advance();
    }

    // The bracket text read as one name: a "!"-constant or a name known whole. Other texts are
    // read as expressions first, and as a name only when they are not one ("[Имя с пробелом]").
    static NodePtr wholeName(const QString& inner, const KnownName& known) {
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
        if (m_tok.type != Token::Type::End)
            throw SyntaxError{QString::fromUtf8("лишний текст в позиции %1").arg(m_tok.pos + 1)};
        return n;
    }

private:
    void advance() { m_tok = m_lex.next(); }

    bool isKeyword(const char* word) const {
        return m_tok.type == Token::Type::Ident &&
               m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    static NodePtr binary(const QString& op, NodePtr a, NodePtr b) {
        auto n = newNode();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    NodePtr parseOr() {
        if (++m_depth > MaxNesting) throw SyntaxError{QString::fromUtf8("выражение слишком глубоко вложено")};
        NodePtr n = parseAnd();
        while (isKeyword("or")) {
            advance();
            n = binary("or", std::move(n), parseAnd());
        }
        --m_depth;
        return n;
    }

    NodePtr parseAnd() {
        NodePtr n = parseNot();
        while (isKeyword("and")) {
            advance();
            n = binary("and", std::move(n), parseNot());
        }
        return n;
    }

    NodePtr parseNot() {
        if (isKeyword("not")) {
            if (++m_depth > MaxNesting)
                throw SyntaxError{QString::fromUtf8("выражение слишком глубоко вложено")};
            advance();
            auto n = newNode();
            n->kind = Node::Kind::Unary;
            n->op = "not";
            n->args.push_back(parseNot());
            --m_depth;
            return n;
        }
        return parseComparison();
    }

    NodePtr parseComparison() {
        NodePtr n = parseAdditive();
        while (m_tok.type == Token::Type::Op &&
               (m_tok.text == "=" || m_tok.text == "<>" || m_tok.text == "<" || m_tok.text == ">" ||
                m_tok.text == "<=" || m_tok.text == ">=")) {
            const QString op = m_tok.text;
            advance();
            n = binary(op, std::move(n), parseAdditive());
        }
        return n;
    }

    NodePtr parseAdditive() {
        NodePtr n = parseMultiplicative();
        while (m_tok.type == Token::Type::Op && (m_tok.text == "+" || m_tok.text == "-")) {
            const QString op = m_tok.text;
            advance();
            n = binary(op, std::move(n), parseMultiplicative());
        }
        return n;
    }

    NodePtr parseMultiplicative() {
        NodePtr n = parseUnary();
        for (;;) {
            QString op;
            if (m_tok.type == Token::Type::Op && (m_tok.text == "*" || m_tok.text == "/"))
                op = m_tok.text;
            else if (isKeyword("div"))
                op = "div";
            else if (isKeyword("mod"))
                op = "mod";
            else
                return n;
            advance();
            n = binary(op, std::move(n), parseUnary());
        }
    }

    NodePtr parseUnary() {
        if (m_tok.type == Token::Type::Op && (m_tok.text == "-" || m_tok.text == "+")) {
            if (++m_depth > MaxNesting)
                throw SyntaxError{QString::fromUtf8("выражение слишком глубоко вложено")};
            const QString op = m_tok.text;
            advance();
            auto n = newNode();
            n->kind = Node::Kind::Unary;
            n->op = op;
            n->args.push_back(parseUnary());
            --m_depth;
            return n;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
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
            return inner;
        }
        case Token::Type::LBracket:
            return parseBracket();
        case Token::Type::Ident:
            return parseNamePath();
        case Token::Type::End:
            throw SyntaxError{QString::fromUtf8("выражение оборвано")};
        default:
            throw SyntaxError{QString::fromUtf8("неожиданный символ в позиции %1").arg(m_tok.pos + 1)};
        }
    }

    // [expression], or [a name] as the report designer writes variable names: a known name or a
    // "!"-constant whatever characters it holds, else any text that does not read as an expression.
    NodePtr parseBracket() {
        const int start = m_lex.position();
        const int end = matchingBracket(m_lex.source(), start - 1);
        if (end < 0) throw SyntaxError{QString::fromUtf8("не закрыта скобка \"[\" в позиции %1").arg(start)};
        const QString inner = m_lex.source().mid(start, end - start);
        NodePtr n = wholeName(inner, m_known);
        if (!n) {
            try {
                n = Parser(inner, m_known, m_depth).parseAll();
            } catch (const SyntaxError&) {
                const QString name = inner.trimmed();
                if (name.isEmpty() || name.contains('[') || name.contains('\'')) throw;
                n = newNode();
                n->kind = Node::Kind::Name;
                n->name = name;
            }
        }
        m_lex.reset(end + 1);
        advance();
        return n;
    }

    NodePtr parseNamePath() {
        QStringList parts{m_tok.text};
        QString field;
        advance();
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
                throw SyntaxError{
                    QString::fromUtf8("после точки ожидается имя поля (позиция %1)").arg(m_tok.pos + 1)};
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
        if (m_tok.type != type)
            throw SyntaxError{QString::fromUtf8("ожидается \"%1\" в позиции %2")
                                  .arg(QLatin1String(what))
                                  .arg(m_tok.pos + 1)};
        advance();
    }

public:
    // The index of the "]" that closes the "[" at `open`, skipping quoted texts; -1 when none.
    static int matchingBracket(const QString& s, int open) {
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

void needArgs(const Node& call, size_t min, size_t max) {
    if (call.args.size() < min || call.args.size() > max)
        fail(QString::fromUtf8("неверное число аргументов функции %1").arg(call.name));
}

int compareValues(const Value& a, const Value& b) {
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

long double number(const Value& v, const QString& context) {
    bool ok = false;
    const long double n = v.toNumber(&ok);
    if (!ok) fail(QString::fromUtf8("\"%1\" не является числом (%2)").arg(v.toText(), context));
    return n;
}

Value builtin(const Node& call, ExprEnvironment& env, bool* known) {
    *known = true;
    const QString& f = call.name;
    auto arg = [&](size_t i) { return evaluateNode(*call.args[i], env); };
    if (f == "IIF") {
        needArgs(call, 3, 3);
        return arg(0).toBool() ? arg(1) : arg(2);
    }
    if (f == "FORMATFLOAT") {
        needArgs(call, 2, 2);
        const QString format = arg(0).toText();
        return Value::text(formatNumber(format, number(arg(1), f)));
    }
    if (f == "FORMATDATETIME") {
        needArgs(call, 2, 2);
        const QString format = arg(0).toText();
        const Value v = arg(1);
        return Value::text(formatDateTime(format, v.toDateTime()));
    }
    if (f == "DATETOSTR") {
        needArgs(call, 1, 1);
        return Value::text(formatDateTime("dd.mm.yyyy", arg(0).toDateTime()));
    }
    if (f == "STR") {
        needArgs(call, 1, 1);
        return Value::text(arg(0).toText());
    }
    if (f == "UPPERCASE") {
        needArgs(call, 1, 1);
        return Value::text(arg(0).toText().toUpper());
    }
    if (f == "LOWERCASE") {
        needArgs(call, 1, 1);
        return Value::text(arg(0).toText().toLower());
    }
    if (f == "TRIM") {
        needArgs(call, 1, 1);
        return Value::text(arg(0).toText().trimmed());
    }
    if (f == "COPY") {
        needArgs(call, 3, 3);
        const QString s = arg(0).toText();
        const qint64 from = qint64(number(arg(1), f));
        const qint64 count = qint64(number(arg(2), f));
        if (from < 1 || count <= 0 || from > s.size()) return Value::text(QString());
        return Value::text(s.mid(from - 1, count));
    }
    if (f == "LENGTH") {
        needArgs(call, 1, 1);
        return Value::number(arg(0).toText().size());
    }
    if (f == "ROUND") {
        needArgs(call, 1, 2);
        const int decimals = call.args.size() == 2 ? int(number(arg(1), f)) : 0;
        return Value::number(roundHalfEven(number(arg(0), f), qBound(0, decimals, 10)));
    }
    if (f == "INT") {
        needArgs(call, 1, 1);
        return Value::number(std::trunc(number(arg(0), f)));
    }
    if (f == "FRAC") {
        needArgs(call, 1, 1);
        const long double n = number(arg(0), f);
        return Value::number(n - std::trunc(n));
    }
    *known = false;
    return {};
}

} // namespace

bool isAggregateName(const QString& upperName) {
    return upperName == "SUM" || upperName == "COUNT" || upperName == "MIN" || upperName == "MAX" ||
           upperName == "AVG";
}

Value evaluateNode(const ExprNode& node, ExprEnvironment& env) {
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Name: {
        Value v;
        if (!env.name(node.name, &v)) fail(QString::fromUtf8("неизвестное имя \"%1\"").arg(node.name));
        return v;
    }
    case Node::Kind::Field: {
        Value v;
        if (!env.field(node.name, node.field, &v))
            fail(QString::fromUtf8("нет поля \"%1\" в наборе данных \"%2\"").arg(node.field, node.name));
        return v;
    }
    case Node::Kind::Unary: {
        const Value a = evaluateNode(*node.args[0], env);
        if (node.op == "not") return Value::boolean(!a.toBool());
        const long double n = number(a, node.op);
        return Value::number(node.op == "-" ? -n : n);
    }
    case Node::Kind::Binary: {
        const QString& op = node.op;
        if (op == "and") {
            if (!evaluateNode(*node.args[0], env).toBool()) return Value::boolean(false);
            return Value::boolean(evaluateNode(*node.args[1], env).toBool());
        }
        if (op == "or") {
            if (evaluateNode(*node.args[0], env).toBool()) return Value::boolean(true);
            return Value::boolean(evaluateNode(*node.args[1], env).toBool());
        }
        const Value a = evaluateNode(*node.args[0], env);
        const Value b = evaluateNode(*node.args[1], env);
        if (op == "+") {
            if (a.isText() || b.isText() || a.isDate() || b.isDate())
                return Value::text(a.toText() + b.toText());
            return Value::number(a.toNumber() + b.toNumber());
        }
        if (op == "=") return Value::boolean(compareValues(a, b) == 0);
        if (op == "<>") return Value::boolean(compareValues(a, b) != 0);
        if (op == "<") return Value::boolean(compareValues(a, b) < 0);
        if (op == ">") return Value::boolean(compareValues(a, b) > 0);
        if (op == "<=") return Value::boolean(compareValues(a, b) <= 0);
        if (op == ">=") return Value::boolean(compareValues(a, b) >= 0);
        const long double x = number(a, op), y = number(b, op);
        if (op == "-") return Value::number(x - y);
        if (op == "*") return Value::number(x * y);
        if (y == 0) fail(QString::fromUtf8("деление на ноль"));
        if (op == "/") return Value::number(x / y);
        const qint64 xi = qint64(std::trunc(x)), yi = qint64(std::trunc(y));
        if (yi == 0) fail(QString::fromUtf8("деление на ноль"));
        if (op == "div") return Value::number(xi / yi);
        return Value::number(xi % yi);
    }
    case Node::Kind::Call: {
        if (isAggregateName(node.name)) {
            Value v;
            if (!env.aggregate(node, &v))
                fail(QString::fromUtf8("функция %1 вне бэнда данных").arg(node.name));
            return v;
        }
        bool known = false;
        Value v = builtin(node, env, &known);
        if (known) return v;
        std::vector<Value> args;
        args.reserve(node.args.size());
        for (const auto& a : node.args)
            args.push_back(evaluateNode(*a, env));
        if (!env.userFunction(node.name, args, &v))
            fail(QString::fromUtf8("неизвестная функция \"%1\"").arg(node.name));
        return v;
    }
    }
    return {};
}

Expression Expression::parse(const QString& text, const KnownName& known) {
    Expression e;
    e.m_text = text;
    t_nodes = 0;
    try {
        e.m_root = Parser(text, known).parseAll();
    } catch (const SyntaxError& err) {
        e.m_error = err.message;
    }
    return e;
}

Expression Expression::parseBracketed(const QString& text, const KnownName& known) {
    t_nodes = 0;
    if (NodePtr name = Parser::wholeName(text, known)) {
        Expression e;
        e.m_text = text;
        e.m_root = std::move(name);
        return e;
    }
    return parse(text, known);
}

Value Expression::evaluate(ExprEnvironment& env) const {
    if (!m_root)
        throw EvalError{QString::fromUtf8("синтаксическая ошибка в \"%1\": %2").arg(m_text, m_error)};
    return evaluateNode(*m_root, env);
}

std::vector<TextPiece> splitPlaceholders(const QString& text) {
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
        literal += text[i++];
    }
    if (!literal.isEmpty()) pieces.push_back({literal, {}, false});
    return pieces;
}

} // namespace zarbin::printing

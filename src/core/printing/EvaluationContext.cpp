/*
 * Answers the expression evaluator's questions while a report is built: built-in names, dataset
 * fields, template variables, aggregates and user functions. It also caches parsed expressions and
 * object texts. A name is looked up in this order: page, line, date and time, then the datasets
 * entered, innermost first, then template variables, then the callbacks. Evaluation errors become
 * faults, kept once for each object label and message, and a fault marker in the text, so one bad
 * expression does not stop the report. The band helpers use it for row filters, print conditions,
 * group values and per-row aggregate values.
 */
#include "core/printing/EvaluationContext.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

namespace zarbin::printing {

EvaluationContext::EvaluationContext(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                                     const QDateTime& now, const Aggregates& aggregates,
                                     std::vector<Fault>* faults)
    : m_t(t), m_known([&t](const QString& name) { return t.variable(name) != nullptr; }), m_data(data),
      m_callbacks(callbacks), m_now(now), m_aggregates(aggregates), m_faults(faults) {
}

bool EvaluationContext::name(const QString& name, Value* out) {
    // Built-in names are matched after upper-casing, so they hide any dataset field or variable of
    // the same name.
    const QString upper = name.toUpper();
    if (upper == "PAGE#" || upper == "PAGE") {
        *out = Value::number(m_pageNo);
        return true;
    }
    if (upper == "TOTALPAGES") {
        *out = Value::text(PreparedReport::totalPagesMarker());
        return true;
    }
    if (upper == "LINE#") {
        *out = Value::number(m_lineNo);
        return true;
    }
    if (upper == "DATE") {
        *out = Value::date(m_now.date().startOfDay());
        return true;
    }
    if (upper == "TIME") {
        *out = Value::text(m_now.time().toString("hh:mm"));
        return true;
    }
    // Searching from the back lets the innermost dataset entered win over outer ones with the same
    // column.
    for (auto it = m_activeSets.rbegin(); it != m_activeSets.rend(); ++it)
        if ((*it)->value(name, out)) return true;
    if (const Variable* v = m_t.variable(name)) return variableValue(*v, out);
    // Callbacks get the trimmed name; without callbacks an unknown name is simply false.
    return m_callbacks && m_callbacks->getValue(name.trimmed(), out);
}

bool EvaluationContext::field(const QString& dataset, const QString& field, Value* out) {
    const DataSet* set = m_data.find(dataset);
    // An unknown dataset is an error, while an unknown field of a known dataset is just false.
    if (!set) throw EvalError{u(texts::NoDataSet).arg(dataset)};
    return set->value(field, out);
}

bool EvaluationContext::aggregate(const ExprNode& call, Value* out) {
    return m_aggregates.result(call, out);
}

bool EvaluationContext::userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) {
    return m_callbacks && m_callbacks->userFunction(upperName, args, out);
}

void EvaluationContext::addFault(const QString& message) {
    const Fault f{m_object, message};
    // The key joins object and message, so a fault repeated on every row is recorded only once.
    if (m_faultSet.contains(f.object + '\n' + f.message)) return;
    m_faultSet.insert(f.object + '\n' + f.message);
    m_faults->push_back(f);
}

const Expression& EvaluationContext::expression(const QString& text) {
    auto it = m_expressions.find(text);
    if (it == m_expressions.end()) it = m_expressions.emplace(text, Expression::parse(text, m_known)).first;
    return it->second;
}

const Expression& EvaluationContext::bandExpression(const QString& bandText) {
    // Band expressions are cached by the address of the band's string, so two bands with the same
    // text are parsed separately, and the band must not move while the context is in use.
    auto it = m_bandExpressions.find(&bandText);
    if (it == m_bandExpressions.end())
        it = m_bandExpressions.emplace(&bandText, Expression::parse(bandText, m_known)).first;
    return it->second;
}

const ParsedText& EvaluationContext::parsed(const ReportObject& o) {
    auto it = m_texts.find(&o);
    if (it == m_texts.end()) {
        ParsedText p;
        p.pieces = splitPlaceholders(o.text);
        for (const TextPiece& piece : p.pieces)
            p.expressions.push_back(piece.isExpression ? Expression::parseBracketed(piece.expression, m_known)
                                                       : Expression());
        it = m_texts.emplace(&o, std::move(p)).first;
    }
    return it->second;
}

bool EvaluationContext::variableValue(const Variable& v, Value* out) {
    // A literal variable is its text unparsed, and an empty expression gives empty text rather
    // than a parse error.
    if (v.literal) {
        *out = Value::text(v.value);
        return true;
    }
    if (v.value.trimmed().isEmpty()) {
        *out = Value::text(QString());
        return true;
    }
    const QString key = v.name.toLower();
    // m_evaluating holds the lower-cased names of the variables being worked out. A variable that
    // reaches itself, as in A uses B uses A, throws, and so does a chain 100 deep.
    if (m_evaluating.contains(key)) throw EvalError{u(texts::SelfReference).arg(v.name)};
    if (m_evaluating.size() >= 100) throw EvalError{u(texts::ChainTooLong).arg(v.name)};
    m_evaluating.insert(key);
    try {
        *out = expression(v.value).evaluate(*this);
    } catch (const EvalError& err) {
        // The name is removed on error too, so later evaluations are not wrongly caught as
        // self-references. A message that already starts with the variable word is passed on as it
        // is, so nested variables do not stack prefixes.
        m_evaluating.remove(key);
        throw EvalError{err.message.startsWith(u(texts::VariableWord))
                            ? err.message
                            : u(texts::VariableFault).arg(v.name, err.message)};
    }
    m_evaluating.remove(key);
    return true;
}

QString EvaluationContext::display(const Value& v, const ReportObject& o) const {
    // Only an exact zero is hidden. A format containing '#' or '0' counts as a number format and
    // is also applied to text that parses as a number. Example: "#,##0.00" formats the text "12.5"
    // as a number, but leaves blank text as it is. Dates are formatted only with other formats.
    if (o.hideZero && v.isNumber() && v.toNumber() == 0) return {};
    if (!o.format.isEmpty()) {
        const bool numberFormat = o.format.contains('#') || o.format.contains('0');
        if (numberFormat && v.isNumber()) return formatNumber(o.format, v.toNumber());
        if (numberFormat && v.isText()) {
            bool ok = false;
            const long double n = v.toNumber(&ok);
            if (ok && !v.toText().trimmed().isEmpty()) return formatNumber(o.format, n);
        }
        if (!numberFormat && v.isDate()) return formatDateTime(o.format, v.toDateTime());
    }
    return v.toText();
}

QString EvaluationContext::evaluateText(const ReportObject& o, const QString& label, QVariant* single) {
    const ParsedText& p = parsed(o);
    m_object = label;
    QString out;
    for (size_t i = 0; i < p.pieces.size(); ++i) {
        if (!p.pieces[i].isExpression) {
            out += p.pieces[i].literal;
            continue;
        }
        try {
            const Value v = p.expressions[i].evaluate(*this);
            // `single` is set only when the whole text is one expression giving a number or a
            // date; otherwise it is left untouched.
            if (p.pieces.size() == 1 && v.isNumber()) *single = double(v.toNumber());
            if (p.pieces.size() == 1 && v.isDate()) *single = v.toDateTime().date();
            out += display(v, o);
        } catch (const EvalError& err) {
            addFault(err.message);
            // After a failed piece the remaining pieces are still evaluated.
            out += faultMarker();
        }
    }
    // Optional lines of a cell end in a line break; a cell does not grow for a line left empty.
    while (out.endsWith('\n') || out.endsWith(' '))
        out.chop(1);
    // Example: "Total 5\n \n" comes back as "Total 5".
    return out;
}

Value EvaluationContext::evaluateOne(const QString& text) {
    m_object = u(texts::ExpressionObject);
    // This is parsed on every call, not cached.
    const Expression e = Expression::parse(text, m_known);
    try {
        return e.evaluate(*this);
    } catch (const EvalError& err) {
        addFault(err.message);
        return Value::text(faultMarker());
    }
}

DataSet* EvaluationContext::dataSetOf(const Band& band) {
    DataSet* set = m_data.find(band.dataSource);
    // A missing data source is reported once per band name, and the band gets no dataset.
    if (!set && !m_missingSets.contains(band.name)) {
        m_missingSets.insert(band.name);
        m_faults->push_back({band.name, u(texts::NoDataSource).arg(band.dataSource)});
    }
    return set;
}

std::vector<int> EvaluationContext::rowsOf(const Band& band, DataSet* set) {
    std::vector<int> rows;
    if (!set) return rows;
    const int saved = set->current();
    // In current-only mode the rows are the current row alone, or none when it is out of range.
    if (set->currentOnly()) {
        if (saved >= 0 && saved < set->rowCount()) rows.push_back(saved);
    } else {
        for (int r = 0; r < set->rowCount(); ++r)
            rows.push_back(r);
    }
    if (!band.filter.trimmed().isEmpty()) {
        const Expression& e = bandExpression(band.filter);
        std::vector<int> kept;
        m_object = band.name;
        // The filter runs with the set entered and its current row moved to each row in turn. A
        // row whose filter fails to evaluate is kept, and the saved current row is restored
        // afterwards.
        enterDataSet(set);
        for (int r : rows) {
            set->setCurrent(r);
            try {
                if (e.evaluate(*this).toBool()) kept.push_back(r);
            } catch (const EvalError& err) {
                addFault(u(texts::RowFilter) + err.message);
                kept.push_back(r);
            }
        }
        leaveDataSet();
        rows.swap(kept);
    }
    set->setCurrent(saved);
    return rows;
}

bool EvaluationContext::passesFilter(const Band& band) {
    if (band.filter.trimmed().isEmpty()) return true;
    m_object = band.name;
    try {
        return bandExpression(band.filter).evaluate(*this).toBool();
    } catch (const EvalError& err) {
        addFault(u(texts::PrintCondition) + err.message);
        // A print condition that fails to evaluate lets the band print.
        return true;
    }
}

Value EvaluationContext::groupValue(const Band& groupHeader) {
    m_object = groupHeader.name;
    try {
        return bandExpression(groupHeader.condition).evaluate(*this);
    } catch (const EvalError& err) {
        addFault(u(texts::GroupCondition) + err.message);
        // A failing group condition gives an empty Value for this row.
        return {};
    }
}

std::optional<long double> EvaluationContext::rowValue(const ExprNode& node, const Band& dataBand) {
    try {
        return evaluateNode(node, *this).toNumber();
    } catch (const EvalError& err) {
        // The label is set only when a fault is raised, so the fault is reported under the data
        // band's name.
        m_object = dataBand.name;
        addFault(err.message);
        return std::nullopt;
    }
}

} // namespace zarbin::printing

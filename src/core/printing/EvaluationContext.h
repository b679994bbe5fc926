#pragma once

#include "core/printing/Aggregates.h"
#include "core/printing/DataSets.h"
#include "core/printing/Expression.h"
#include "core/printing/PreparedReport.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/Template.h"

#include <QDateTime>
#include <QSet>

#include <map>
#include <vector>

namespace zarbin::printing {

// An object's text split at its placeholders, each parsed once.
struct ParsedText {
    std::vector<TextPiece> pieces;
    std::vector<Expression> expressions; // one per piece (unused for literal pieces)
};

// What the expressions of a report see while it is prepared: system values (PAGE#, TOTALPAGES,
// LINE#, DATE, TIME), the fields of the data bands being printed, the dictionary, the running
// totals and the callbacks. Keeps the parsed expressions and the faults met, each once.
class EvaluationContext : public ExprEnvironment {
public:
    EvaluationContext(const Template& t, DataSets& data, ReportCallbacks* callbacks, const QDateTime& now,
                      const Aggregates& aggregates, std::vector<Fault>* faults);

    // ExprEnvironment
    bool name(const QString& name, Value* out) override;
    bool field(const QString& dataset, const QString& field, Value* out) override;
    bool aggregate(const ExprNode& call, Value* out) override;
    bool userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) override;

    // The object the next faults belong to.
    void setObject(const QString& object) { m_object = object; }
    void addFault(const QString& message);

    void setPage(int pageNo) { m_pageNo = pageNo; }
    void setLine(int lineNo) { m_lineNo = lineNo; }
    // The data band whose current row fields are read from, innermost last.
    void enterDataSet(DataSet* set) { m_activeSets.push_back(set); }
    void leaveDataSet() { m_activeSets.pop_back(); }

    // An expression text parsed once for every place that uses it.
    const Expression& expression(const QString& text);
    // A band's filter or condition, parsed for that band alone: aggregates are kept per parse node,
    // so two bands with the same text must not share one.
    const Expression& bandExpression(const QString& bandText);
    // An object's text, parsed for that object alone, for the same reason: "[SUM(...)]" in a group
    // footer and the same text in the report footer run separate totals.
    const ParsedText& parsed(const ReportObject& o);

    // The object's text with its placeholders filled; `single` gets the number when the text is one
    // numeric placeholder. A failing placeholder shows faultMarker() and is listed.
    QString evaluateText(const ReportObject& o, const QString& label, QVariant* single);
    // One expression, as evaluateExpression() gives it.
    Value evaluateOne(const QString& text);

    // The dataset of a data band; a missing one is a fault, listed once per band.
    DataSet* dataSetOf(const Band& band);
    // The rows of a data band, its filter applied; the dataset's current row is kept.
    std::vector<int> rowsOf(const Band& band, DataSet* set);
    // Any band but a data band prints only when its condition holds ("print the VAT line when there is VAT").
    bool passesFilter(const Band& band);
    // The value a group header's condition takes on the current row.
    Value groupValue(const Band& groupHeader);
    // The value of a running total's expression on the current row; nothing (and a fault) when it fails.
    std::optional<long double> rowValue(const ExprNode& node, const Band& dataBand);

private:
    bool variableValue(const Variable& v, Value* out);
    QString display(const Value& v, const ReportObject& o) const;

    const Template& m_t;
    // A bracket holding exactly a dictionary variable's name is that variable ("[Н/Р]").
    const KnownName m_known;
    DataSets& m_data;
    ReportCallbacks* m_callbacks;
    QDateTime m_now;
    const Aggregates& m_aggregates;
    std::vector<Fault>* m_faults;

    std::map<QString, Expression> m_expressions;
    std::map<const QString*, Expression> m_bandExpressions;
    std::map<const ReportObject*, ParsedText> m_texts;
    QSet<QString> m_evaluating;
    QSet<QString> m_faultSet;
    QSet<QString> m_missingSets;
    std::vector<DataSet*> m_activeSets;
    QString m_object;
    int m_pageNo = 0;
    int m_lineNo = 0;
};

} // namespace zarbin::printing

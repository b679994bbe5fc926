/*
 * Prepares a report in a fixed order: the band plan, then the evaluation context, then every
 * aggregate call registered before the paginator's single pass, so running totals exist when the
 * bands print. evaluateExpression runs one expression with an empty Aggregates and its own fault
 * list.
 */
#include "core/printing/ReportEngine.h"

#include "core/printing/Aggregates.h"
#include "core/printing/BandPlan.h"
#include "core/printing/EvaluationContext.h"
#include "core/printing/Paginator.h"

namespace zarbin::printing {

namespace {

// Every aggregate call of the template's texts, filters and group conditions gets its running total.
void registerAggregates(const Template& t, const BandPlan& plan, EvaluationContext& context,
                        Aggregates& aggregates, std::vector<Fault>* faults) {
    // Filters and print conditions are parsed as band expressions; blank ones are skipped, and one
    // whose parse gives no root adds no aggregate.
    for (const Band& band : t.bands) {
        for (const QString* text : {&band.filter, &band.condition})
            if (!text->trimmed().isEmpty())
                if (const ExprNode* root = context.bandExpression(*text).root())
                    aggregates.collect(*root, band, band.name, plan, faults);
        for (const ReportObject& o : band.objects) {
            // Only text objects hold expressions that can call aggregates.
            if (o.kind != ObjectKind::Text) continue;
            for (const Expression& e : context.parsed(o).expressions)
                if (e.root()) aggregates.collect(*e.root(), band, o.name, plan, faults);
        }
    }
}

} // namespace

PreparedReport prepareReport(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                             const QDateTime& now) {
    PreparedReport out;
    out.page = t.page;
    const BandPlan plan(t, &out.faults);
    Aggregates aggregates;
    EvaluationContext context(t, data, callbacks, now, aggregates, &out.faults);
    registerAggregates(t, plan, context, aggregates, &out.faults);
    Paginator(t, plan, context, aggregates, &out).run();
    return out;
}

Value evaluateExpression(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                         const QString& expression, std::vector<Fault>* faults) {
    // Faults are gathered here and copied out only when the caller passed a list.
    std::vector<Fault> met;
    Aggregates none;
    EvaluationContext context(t, data, callbacks, QDateTime::currentDateTime(), none, &met);
    const Value v = context.evaluateOne(expression);
    if (faults) *faults = met;
    return v;
}

} // namespace zarbin::printing

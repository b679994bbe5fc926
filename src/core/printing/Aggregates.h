#pragma once

#include "core/printing/BandPlan.h"
#include "core/printing/Expression.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zarbin::printing {

// Which part of the report a running total covers before it starts again.
enum class AggregateScope { Page, Report, Group, Band };

// One SUM, COUNT, MIN, MAX or AVG of the template: the rows of its data band it has seen so far.
struct Accumulator {
    const ExprNode* call = nullptr;
    const ExprNode* arg = nullptr; // nothing for COUNT
    const Band* dataBand = nullptr;
    AggregateScope scope = AggregateScope::Report;
    int groupLevel = 0;
    long double sum = 0;
    qint64 count = 0;
    long double min = 0, max = 0;

    void reset();
    void add(long double v);
    Value result() const;
};

// The running totals of a report, one per aggregate call of the template (so that the same text in
// a group footer and in the report footer keeps two totals).
class Aggregates {
public:
    // Registers the aggregate calls within `node`, an expression of an object (`objectName`) of
    // `holder`; a call without its expression or its data band is a fault.
    void collect(const ExprNode& node, const Band& holder, const QString& objectName, const BandPlan& plan,
                 std::vector<Fault>* faults);

    bool result(const ExprNode& call, Value* out) const;
    void reset(AggregateScope scope, const Band* dataBand, int fromGroupLevel = 0);

    // The values the current row adds to the totals over `dataBand`, from `evaluate` (nothing
    // when it fails). They are added once the row is placed, so that a row moved to the next page
    // counts there and the footer of the page it left does not carry it.
    using Pending = std::vector<std::pair<size_t, long double>>;
    template <class Evaluate> Pending rowValues(const Band& dataBand, Evaluate evaluate) const {
        Pending pending;
        for (size_t i = 0; i < m_accs.size(); ++i) {
            const Accumulator& acc = m_accs[i];
            if (acc.dataBand != &dataBand) continue;
            if (!acc.arg) {
                pending.push_back({i, 1});
            } else if (const std::optional<long double> v = evaluate(*acc.arg)) {
                pending.push_back({i, *v});
            }
        }
        return pending;
    }
    void add(const Pending& pending);

private:
    std::vector<Accumulator> m_accs;
    std::map<const ExprNode*, size_t> m_byNode;
};

} // namespace zarbin::printing

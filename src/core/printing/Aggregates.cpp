/*
 * Keeps running totals for the aggregate calls found in report expressions. collect walks each
 * expression before printing and registers one accumulator per call, tied to a data band, a scope
 * and a group level. During printing rowValues gathers a row's values, add applies them once the
 * row is placed, reset restarts totals when a scope ends, and result reads a total by its call
 * node.
 */
#include "core/printing/Aggregates.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

namespace zarbin::printing {

namespace {

// Anything but a text literal gives an empty string, so a computed argument never names a band.
QString literalText(const ExprNode* node) {
    return node && node->kind == ExprNode::Kind::Literal && node->literal.isText() ? node->literal.toText()
                                                                                   : QString();
}

// The default scope follows the band holding the call: page headers and footers restart per page,
// group bands per group, master and detail headers and footers per band, all others run over the
// whole report.
AggregateScope scopeOfBand(BandType type) {
    switch (type) {
    case BandType::PageHeader:
    case BandType::PageFooter:
        return AggregateScope::Page;
    case BandType::GroupHeader:
    case BandType::GroupFooter:
        return AggregateScope::Group;
    case BandType::MasterHeader:
    case BandType::MasterFooter:
    case BandType::DetailHeader:
    case BandType::DetailFooter:
        return AggregateScope::Band;
    default:
        return AggregateScope::Report;
    }
}

} // namespace

void Accumulator::reset() {
    sum = 0;
    count = 0;
    // add replaces min and max with the first value, so these zeros show only while count is zero.
    min = max = 0;
}

void Accumulator::add(long double v) {
    if (count == 0 || v < min) min = v;
    if (count == 0 || v > max) max = v;
    sum += v;
    ++count;
}

Value Accumulator::result() const {
    const QString& f = call->name;
    if (f == "COUNT") return Value::number(count);
    if (f == "SUM") return Value::number(sum);
    if (f == "MIN") return Value::number(min);
    if (f == "MAX") return Value::number(max);
    // Any other name gives the average; with no rows it returns 0 instead of dividing by zero.
    return Value::number(count ? sum / count : 0);
}

void Aggregates::collect(const ExprNode& node, const Band& holder, const QString& objectName,
                         const BandPlan& plan, std::vector<Fault>* faults) {
    // Arguments are visited first, so nested aggregate calls are registered before the outer one.
    for (const auto& a : node.args)
        collect(*a, holder, objectName, plan, faults);
    if (node.kind != ExprNode::Kind::Call || !isAggregateName(node.name)) return;
    Accumulator acc;
    acc.call = &node;
    size_t next = 0;
    if (node.name == "COUNT") {
        // COUNT('Band') names its band; COUNT(expression) counts rows all the same.
        if (!node.args.empty() && literalText(node.args[0].get()).isEmpty()) next = 1;
    } else {
        if (node.args.empty()) {
            faults->push_back({objectName, u(texts::AggregateWithoutExpression).arg(node.name)});
            return;
        }
        acc.arg = node.args[0].get();
        next = 1;
    }
    // Band name and scope follow the expression: SUM(x, 'Data1', 'page') gives band Data1 and page
    // scope; missing ones stay empty.
    const QString bandName = next < node.args.size() ? literalText(node.args[next].get()) : QString();
    const QString scopeName =
        next + 1 < node.args.size() ? literalText(node.args[next + 1].get()).toUpper() : QString();
    const Block* block = plan.blockOf(&holder);
    if (!bandName.isEmpty()) {
        acc.dataBand = plan.bandByName(bandName);
        if (!acc.dataBand) {
            faults->push_back({objectName, u(texts::NoBand).arg(bandName)});
            return;
        }
    } else if (block) {
        const bool detail = holder.type == BandType::DetailHeader || holder.type == BandType::DetailData ||
                            holder.type == BandType::DetailFooter;
        acc.dataBand = detail ? block->detailData : block->data;
    } else {
        // A band outside every block falls back to the first block that has a data band.
        for (const Block& bl : plan.blocks())
            if (bl.data) {
                acc.dataBand = bl.data;
                break;
            }
    }
    if (!acc.dataBand) {
        faults->push_back({objectName, u(texts::AggregateWithoutBand).arg(node.name)});
        return;
    }
    acc.scope = scopeOfBand(holder.type);
    // An unrecognised scope word keeps the scope taken from the band type.
    if (scopeName == "PAGE")
        acc.scope = AggregateScope::Page;
    else if (scopeName == "REPORT")
        acc.scope = AggregateScope::Report;
    else if (scopeName == "GROUP")
        acc.scope = AggregateScope::Group;
    else if (scopeName == "BAND")
        acc.scope = AggregateScope::Band;
    // With three group headers, the footer at index 0 gets level 2 and the one at index 2 level 0;
    // with fewer headers than footers the index itself is the level.
    if (block && holder.type == BandType::GroupFooter)
        for (size_t i = 0; i < block->groupFooters.size(); ++i)
            if (block->groupFooters[i] == &holder)
                acc.groupLevel = int(block->groupHeaders.size() >= block->groupFooters.size()
                                         ? block->groupHeaders.size() - 1 - i
                                         : i);
    // Keyed by node address, so the same text in two places keeps two separate totals.
    m_byNode[&node] = m_accs.size();
    m_accs.push_back(acc);
}

bool Aggregates::result(const ExprNode& call, Value* out) const {
    const auto it = m_byNode.find(&call);
    if (it == m_byNode.end()) return false;
    *out = m_accs[it->second].result();
    return true;
}

// A null dataBand restarts that scope's totals over every band; for group scope only levels at or
// above fromGroupLevel restart, so from 1 keeps level 0 running.
void Aggregates::reset(AggregateScope scope, const Band* dataBand, int fromGroupLevel) {
    for (Accumulator& acc : m_accs)
        if (acc.scope == scope && (!dataBand || acc.dataBand == dataBand) &&
            (scope != AggregateScope::Group || acc.groupLevel >= fromGroupLevel))
            acc.reset();
}

void Aggregates::add(const Pending& pending) {
    for (const auto& [i, v] : pending)
        m_accs[i].add(v);
}

} // namespace zarbin::printing

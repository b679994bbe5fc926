#include "core/printing/ReportEngine.h"

#include "core/printing/BandLayout.h"
#include "core/printing/Expression.h"
#include "core/printing/TextMeasure.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace zarbin::printing {

namespace {

constexpr double PadX = CellPaddingX;
constexpr double PadY = CellPaddingY;
constexpr double Eps = LayoutEpsilon;
constexpr size_t MaxPages = 20000;

struct TooManyPages {};

enum class Scope { Page, Report, Group, Band };

struct Accumulator {
    const ExprNode* call = nullptr;
    const ExprNode* arg = nullptr; // nothing for COUNT
    const Band* dataBand = nullptr;
    Scope scope = Scope::Report;
    int groupLevel = 0;
    long double sum = 0;
    qint64 count = 0;
    long double min = 0, max = 0;

    void reset() {
        sum = 0;
        count = 0;
        min = max = 0;
    }
    void add(long double v) {
        if (count == 0 || v < min) min = v;
        if (count == 0 || v > max) max = v;
        sum += v;
        ++count;
    }
    Value result() const {
        const QString& f = call->name;
        if (f == "COUNT") return Value::number(count);
        if (f == "SUM") return Value::number(sum);
        if (f == "MIN") return Value::number(min);
        if (f == "MAX") return Value::number(max);
        return Value::number(count ? sum / count : 0);
    }
};

struct Block {
    const Band* header = nullptr;
    std::vector<const Band*> groupHeaders;
    const Band* data = nullptr;
    std::vector<const Band*> groupFooters;
    const Band* footer = nullptr;
    const Band* detailHeader = nullptr;
    const Band* detailData = nullptr;
    const Band* detailFooter = nullptr;
};

// The report body in template order: a title or summary band, or a block of data bands.
struct BodyItem {
    const Band* freeBand = nullptr;
    size_t block = 0;
};

struct ParsedText {
    std::vector<TextPiece> pieces;
    std::vector<Expression> expressions; // one per piece (unused for literal pieces)
};

class Preparer : public ExprEnvironment {
public:
    Preparer(const Template& t, DataSets& data, ReportCallbacks* callbacks, const QDateTime& now)
        : m_t(t), m_data(data), m_callbacks(callbacks), m_now(now) {}

    PreparedReport run() {
        classify();
        registerAggregates();
        try {
            newPage();
            for (size_t i = 0; i < m_body.size(); ++i) {
                const BodyItem& item = m_body[i];
                if (item.freeBand)
                    placeBand(*item.freeBand, true, i + 1 < m_body.size() ? firstHeight(m_body[i + 1]) : 0);
                else
                    runBlock(m_blocks[item.block]);
            }
            finishPage(true);
        } catch (const TooManyPages&) {
        }
        return std::move(m_out);
    }

    Value evaluateOne(const QString& text, std::vector<Fault>* faults) {
        m_object = QString::fromUtf8("выражение");
        const Expression e = Expression::parse(text, m_known);
        Value v;
        try {
            v = e.evaluate(*this);
        } catch (const EvalError& err) {
            addFault(err.message);
            v = Value::text(faultMarker());
        }
        if (faults) *faults = m_out.faults;
        return v;
    }

    // ExprEnvironment
    bool name(const QString& name, Value* out) override {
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
        for (auto it = m_activeSets.rbegin(); it != m_activeSets.rend(); ++it)
            if ((*it)->value(name, out)) return true;
        if (const Variable* v = m_t.variable(name)) return variableValue(*v, out);
        return m_callbacks && m_callbacks->getValue(name.trimmed(), out);
    }

    bool field(const QString& dataset, const QString& field, Value* out) override {
        const DataSet* set = m_data.find(dataset);
        if (!set) throw EvalError{QString::fromUtf8("нет набора данных \"%1\"").arg(dataset)};
        return set->value(field, out);
    }

    bool aggregate(const ExprNode& call, Value* out) override {
        const auto it = m_accByNode.find(&call);
        if (it == m_accByNode.end()) return false;
        *out = m_accs[it->second].result();
        return true;
    }

    bool userFunction(const QString& upperName, const std::vector<Value>& args, Value* out) override {
        return m_callbacks && m_callbacks->userFunction(upperName, args, out);
    }

private:
    // ---- template structure ----

    void classify() {
        Block* block = nullptr;
        // Blocks live in a deque so that the pointer to the one being filled stays valid.
        auto startBlock = [&] {
            m_blocks.emplace_back();
            block = &m_blocks.back();
            m_body.push_back({nullptr, m_blocks.size() - 1});
        };
        for (const Band& b : m_t.bands) {
            switch (b.type) {
            case BandType::Title:
            case BandType::Summary:
                m_body.push_back({&b, 0});
                block = nullptr; // a title or summary between blocks closes the block before it
                break;
            case BandType::PageHeader:
                m_pageHeader = &b;
                break;
            case BandType::PageFooter:
                m_pageFooter = &b;
                break;
            case BandType::MasterHeader:
                startBlock();
                block->header = &b;
                break;
            case BandType::GroupHeader:
                if (!block || block->data) startBlock();
                block->groupHeaders.push_back(&b);
                break;
            case BandType::MasterData:
                if (!block || block->data) startBlock();
                block->data = &b;
                break;
            case BandType::GroupFooter:
            case BandType::MasterFooter:
            case BandType::DetailHeader:
            case BandType::DetailData:
            case BandType::DetailFooter:
                if (!block) startBlock();
                if (b.type == BandType::GroupFooter)
                    block->groupFooters.push_back(&b);
                else if (b.type == BandType::MasterFooter)
                    block->footer = &b;
                else if (b.type == BandType::DetailHeader)
                    block->detailHeader = &b;
                else if (b.type == BandType::DetailData)
                    block->detailData = &b;
                else
                    block->detailFooter = &b;
                break;
            }
        }
        std::erase_if(m_body, [this](const BodyItem& item) {
            if (item.freeBand || m_blocks[item.block].data) return false;
            const Block& bl = m_blocks[item.block];
            m_out.faults.push_back({bl.header ? bl.header->name : QString(),
                                    QString::fromUtf8("заголовок или группа без бэнда данных")});
            return true;
        });
    }

    const Band* bandByName(const QString& name) const {
        for (const Band& b : m_t.bands)
            if (b.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &b;
        return nullptr;
    }

    const Block* blockOf(const Band* band) const {
        for (const Block& bl : m_blocks) {
            if (bl.header == band || bl.data == band || bl.footer == band || bl.detailHeader == band ||
                bl.detailData == band || bl.detailFooter == band)
                return &bl;
            for (const Band* g : bl.groupHeaders)
                if (g == band) return &bl;
            for (const Band* g : bl.groupFooters)
                if (g == band) return &bl;
        }
        return nullptr;
    }

    static QString literalText(const ExprNode* node) {
        return node && node->kind == ExprNode::Kind::Literal && node->literal.isText()
                   ? node->literal.toText()
                   : QString();
    }

    void registerAggregates() {
        for (const Band& band : m_t.bands) {
            ReportObject holder;
            holder.name = band.name;
            for (const QString* text : {&band.filter, &band.condition})
                if (!text->trimmed().isEmpty() && bandExpression(*text).root())
                    collectAggregates(*bandExpression(*text).root(), band, holder);
            for (const ReportObject& o : band.objects) {
                if (o.kind != ObjectKind::Text) continue;
                const ParsedText& p = parsed(o);
                for (const Expression& e : p.expressions)
                    if (e.root()) collectAggregates(*e.root(), band, o);
            }
        }
    }

    void collectAggregates(const ExprNode& node, const Band& holder, const ReportObject& o) {
        for (const auto& a : node.args)
            collectAggregates(*a, holder, o);
        if (node.kind != ExprNode::Kind::Call || !isAggregateName(node.name)) return;
        Accumulator acc;
        acc.call = &node;
        size_t next = 0;
        if (node.name == "COUNT") {
            if (!node.args.empty() && !literalText(node.args[0].get()).isEmpty())
                next = 0;
            else if (!node.args.empty())
                next = 1; // COUNT(expression) counts rows all the same
        } else {
            if (node.args.empty()) {
                m_out.faults.push_back(
                    {o.name, QString::fromUtf8("функции %1 не указано выражение").arg(node.name)});
                return;
            }
            acc.arg = node.args[0].get();
            next = 1;
        }
        const QString bandName = next < node.args.size() ? literalText(node.args[next].get()) : QString();
        const QString scopeName =
            next + 1 < node.args.size() ? literalText(node.args[next + 1].get()).toUpper() : QString();
        const Block* block = blockOf(&holder);
        if (!bandName.isEmpty()) {
            acc.dataBand = bandByName(bandName);
            if (!acc.dataBand) {
                m_out.faults.push_back({o.name, QString::fromUtf8("нет бэнда \"%1\"").arg(bandName)});
                return;
            }
        } else if (block) {
            const bool detail = holder.type == BandType::DetailHeader ||
                                holder.type == BandType::DetailData || holder.type == BandType::DetailFooter;
            acc.dataBand = detail ? block->detailData : block->data;
        } else {
            for (const Block& bl : m_blocks)
                if (bl.data) {
                    acc.dataBand = bl.data;
                    break;
                }
        }
        if (!acc.dataBand) {
            m_out.faults.push_back(
                {o.name, QString::fromUtf8("функции %1 не найден бэнд данных").arg(node.name)});
            return;
        }
        switch (holder.type) {
        case BandType::PageHeader:
        case BandType::PageFooter:
            acc.scope = Scope::Page;
            break;
        case BandType::GroupHeader:
        case BandType::GroupFooter:
            acc.scope = Scope::Group;
            break;
        case BandType::MasterHeader:
        case BandType::MasterFooter:
        case BandType::DetailHeader:
        case BandType::DetailFooter:
            acc.scope = Scope::Band;
            break;
        default:
            acc.scope = Scope::Report;
            break;
        }
        if (scopeName == "PAGE")
            acc.scope = Scope::Page;
        else if (scopeName == "REPORT")
            acc.scope = Scope::Report;
        else if (scopeName == "GROUP")
            acc.scope = Scope::Group;
        else if (scopeName == "BAND")
            acc.scope = Scope::Band;
        if (block && holder.type == BandType::GroupFooter)
            for (size_t i = 0; i < block->groupFooters.size(); ++i)
                if (block->groupFooters[i] == &holder)
                    acc.groupLevel = int(block->groupHeaders.size() >= block->groupFooters.size()
                                             ? block->groupHeaders.size() - 1 - i
                                             : i);
        m_accByNode[&node] = m_accs.size();
        m_accs.push_back(acc);
    }

    // ---- data ----

    std::vector<int> rowsOf(const Band& band, DataSet* set) {
        std::vector<int> rows;
        if (!set) return rows;
        const int saved = set->current();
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
            m_activeSets.push_back(set);
            for (int r : rows) {
                set->setCurrent(r);
                try {
                    if (e.evaluate(*this).toBool()) kept.push_back(r);
                } catch (const EvalError& err) {
                    addFault(QString::fromUtf8("условие отбора: ") + err.message);
                    kept.push_back(r);
                }
            }
            m_activeSets.pop_back();
            rows.swap(kept);
        }
        set->setCurrent(saved);
        return rows;
    }

    DataSet* dataSetOf(const Band& band) {
        DataSet* set = m_data.find(band.dataSource);
        if (!set && !m_missingSets.contains(band.name)) {
            m_missingSets.insert(band.name);
            m_out.faults.push_back(
                {band.name, QString::fromUtf8("нет источника данных \"%1\"").arg(band.dataSource)});
        }
        return set;
    }

    void accumulate(const Band& dataBand, std::vector<std::pair<size_t, long double>>* pageValues) {
        for (size_t i = 0; i < m_accs.size(); ++i) {
            Accumulator& acc = m_accs[i];
            if (acc.dataBand != &dataBand) continue;
            long double v = 1;
            if (acc.arg) {
                try {
                    v = evaluateNode(*acc.arg, *this).toNumber();
                } catch (const EvalError& err) {
                    m_object = dataBand.name;
                    addFault(err.message);
                    continue;
                }
            }
            // Added once the row is placed, so that a row moved to the next page counts there and
            // the footer of the page it left does not carry it.
            pageValues->push_back({i, v});
        }
    }

    void resetAccs(Scope scope, const Band* dataBand, int fromGroupLevel = 0) {
        for (Accumulator& acc : m_accs)
            if (acc.scope == scope && (!dataBand || acc.dataBand == dataBand) &&
                (scope != Scope::Group || acc.groupLevel >= fromGroupLevel))
                acc.reset();
    }

    void runBlock(const Block& block) {
        DataSet* set = dataSetOf(*block.data);
        const std::vector<int> rows = rowsOf(*block.data, set);
        if (rows.empty()) return;
        m_block = &block;
        m_activeSets.push_back(set);
        resetAccs(Scope::Band, block.data);
        const int saved = set->current();
        set->setCurrent(rows.front());
        if (block.header) placeBand(*block.header, true, firstHeight(block));
        const size_t levels = block.groupHeaders.size();
        std::vector<Value> groupValues(levels);
        m_openGroups = 0;
        int lineNo = 0;
        int previous = -1;
        for (int row : rows) {
            set->setCurrent(row);
            // Which group level changes first on this row.
            size_t changed = levels;
            std::vector<Value> values(levels);
            for (size_t g = 0; g < levels; ++g) {
                values[g] = evaluateCondition(*block.groupHeaders[g]);
                if (changed == levels && (previous < 0 || !sameValue(values[g], groupValues[g]))) changed = g;
            }
            if (changed < levels) {
                if (previous >= 0) {
                    set->setCurrent(previous);
                    closeGroups(block, changed);
                    set->setCurrent(row);
                }
                for (size_t g = changed; g < levels; ++g) {
                    groupValues[g] = values[g];
                    resetAccs(Scope::Group, block.data, int(g));
                    m_openGroups = g + 1;
                    placeBand(*block.groupHeaders[g], true, block.data->height);
                }
            }
            m_lineNo = ++lineNo;
            std::vector<std::pair<size_t, long double>> pageValues;
            accumulate(*block.data, &pageValues);
            placeBand(*block.data);
            for (const auto& [i, v] : pageValues)
                m_accs[i].add(v);
            if (block.detailData) runDetail(block);
            m_lineNo = lineNo;
            previous = row;
        }
        closeGroups(block, 0);
        if (block.footer) placeBand(*block.footer);
        set->setCurrent(saved);
        m_activeSets.pop_back();
        m_block = nullptr;
    }

    // What must fit below a band that keeps with the next: a heading with the first line of its text.
    double firstHeight(const BodyItem& item) const {
        if (item.freeBand) return item.freeBand->height;
        const Block& block = m_blocks[item.block];
        return (block.header ? block.header->height : 0) + firstHeight(block);
    }

    double firstHeight(const Block& block) const {
        double h = block.data->height;
        for (const Band* g : block.groupHeaders)
            h += g->height;
        return h;
    }

    void closeGroups(const Block& block, size_t downTo) {
        const size_t levels = block.groupHeaders.size();
        // Footers close inner groups first; footer i belongs to the header levels-1-i.
        for (size_t level = m_openGroups; level-- > downTo;) {
            const size_t footer = levels - 1 - level;
            if (footer < block.groupFooters.size()) placeBand(*block.groupFooters[footer]);
        }
        m_openGroups = downTo;
    }

    void runDetail(const Block& block) {
        DataSet* set = dataSetOf(*block.detailData);
        const std::vector<int> rows = rowsOf(*block.detailData, set);
        if (rows.empty()) return;
        m_activeSets.push_back(set);
        resetAccs(Scope::Band, block.detailData);
        const int saved = set->current();
        set->setCurrent(rows.front());
        m_inDetail = true;
        if (block.detailHeader) placeBand(*block.detailHeader, true, block.detailData->height);
        int lineNo = 0;
        for (int row : rows) {
            set->setCurrent(row);
            m_lineNo = ++lineNo;
            std::vector<std::pair<size_t, long double>> pageValues;
            accumulate(*block.detailData, &pageValues);
            placeBand(*block.detailData);
            for (const auto& [i, v] : pageValues)
                m_accs[i].add(v);
        }
        if (block.detailFooter) placeBand(*block.detailFooter);
        m_inDetail = false;
        set->setCurrent(saved);
        m_activeSets.pop_back();
    }

    static bool isDataBand(const Band& band) {
        return band.type == BandType::MasterData || band.type == BandType::DetailData;
    }

    // Any other band prints only when its condition holds ("print the VAT line when there is VAT").
    bool passesFilter(const Band& band) {
        if (band.filter.trimmed().isEmpty()) return true;
        m_object = band.name;
        try {
            return bandExpression(band.filter).evaluate(*this).toBool();
        } catch (const EvalError& err) {
            addFault(QString::fromUtf8("условие печати: ") + err.message);
            return true;
        }
    }

    Value evaluateCondition(const Band& groupHeader) {
        m_object = groupHeader.name;
        try {
            return bandExpression(groupHeader.condition).evaluate(*this);
        } catch (const EvalError& err) {
            addFault(QString::fromUtf8("условие группы: ") + err.message);
            return {};
        }
    }

    static bool sameValue(const Value& a, const Value& b) {
        return a.type() == b.type() && a.toText() == b.toText();
    }

    // ---- expressions ----

    const Expression& expression(const QString& text) {
        auto it = m_expressions.find(text);
        if (it == m_expressions.end())
            it = m_expressions.emplace(text, Expression::parse(text, m_known)).first;
        return it->second;
    }

    // A band's filter or condition, parsed for that band alone: aggregates are kept per parse node, so
    // two bands with the same text must not share one.
    const Expression& bandExpression(const QString& bandText) {
        auto it = m_bandExpressions.find(&bandText);
        if (it == m_bandExpressions.end())
            it = m_bandExpressions.emplace(&bandText, Expression::parse(bandText, m_known)).first;
        return it->second;
    }

    // An object's text, parsed for that object alone, for the same reason: "[SUM(...)]" in a group
    // footer and the same text in the report footer run separate totals.
    const ParsedText& parsed(const ReportObject& o) {
        auto it = m_texts.find(&o);
        if (it == m_texts.end()) {
            ParsedText p;
            p.pieces = splitPlaceholders(o.text);
            for (const TextPiece& piece : p.pieces)
                p.expressions.push_back(piece.isExpression
                                            ? Expression::parseBracketed(piece.expression, m_known)
                                            : Expression());
            it = m_texts.emplace(&o, std::move(p)).first;
        }
        return it->second;
    }

    bool variableValue(const Variable& v, Value* out) {
        if (v.literal) {
            *out = Value::text(v.value);
            return true;
        }
        if (v.value.trimmed().isEmpty()) {
            *out = Value::text(QString());
            return true;
        }
        const QString key = v.name.toLower();
        if (m_evaluating.contains(key))
            throw EvalError{QString::fromUtf8("переменная \"%1\" ссылается сама на себя").arg(v.name)};
        if (m_evaluating.size() >= 100)
            throw EvalError{QString::fromUtf8("слишком длинная цепочка переменных у \"%1\"").arg(v.name)};
        m_evaluating.insert(key);
        try {
            *out = expression(v.value).evaluate(*this);
        } catch (const EvalError& err) {
            m_evaluating.remove(key);
            throw EvalError{err.message.startsWith(QString::fromUtf8("переменная"))
                                ? err.message
                                : QString::fromUtf8("переменная \"%1\": %2").arg(v.name, err.message)};
        }
        m_evaluating.remove(key);
        return true;
    }

    QString display(const Value& v, const ReportObject& o) const {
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

    QString evaluateText(const ReportObject& o, const QString& label, QVariant* single) {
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
                if (p.pieces.size() == 1 && v.isNumber()) *single = double(v.toNumber());
                out += display(v, o);
            } catch (const EvalError& err) {
                addFault(err.message);
                out += faultMarker();
            }
        }
        // Optional lines of a cell end in a line break; a cell does not grow for a line left empty.
        while (out.endsWith('\n') || out.endsWith(' '))
            out.chop(1);
        return out;
    }

    void addFault(const QString& message) {
        const Fault f{m_object, message};
        if (m_faultSet.contains(f.object + '\n' + f.message)) return;
        m_faultSet.insert(f.object + '\n' + f.message);
        m_out.faults.push_back(f);
    }

    // ---- layout ----

    static FontSpec fontOf(const ReportObject& o) {
        return {o.fontFamily, o.fontSize, o.bold, o.italic, o.underline};
    }

    LaidBand layBand(const Band& band) {
        LaidBand lb;
        lb.band = &band;
        lb.height = band.height;
        const size_t n = band.objects.size();
        lb.items.resize(n);
        std::vector<double> grow(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const ReportObject& o = band.objects[i];
            LaidItem& it = lb.items[i];
            it.obj = &o;
            it.x = o.x;
            it.y = o.y;
            it.w = o.w;
            it.h = o.h;
            if (!o.xExpression.isEmpty() || !o.wExpression.isEmpty()) placeByExpressions(band, i, &it);
            if (o.kind != ObjectKind::Text) continue;
            // A fault names the object, or its band and place when the object has no name.
            const QString label = !o.name.isEmpty()
                                      ? o.name
                                      : QString::fromUtf8("%1, объект %2")
                                            .arg(band.name.isEmpty() ? bandTypeName(band.type) : band.name)
                                            .arg(i + 1);
            it.text = evaluateText(o, label, &it.value);
            FontSpec font = fontOf(o);
            const double width = std::max(1.0, o.w - 2 * PadX);
            // A number too wide for its cell is set a little smaller rather than broken between digits.
            if (it.value.isValid() && !it.text.contains('\n')) {
                const double smallest = font.size * 0.7;
                while (font.size > smallest && m_measure.textWidth(it.text, font) > width)
                    font.size = std::max(smallest, font.size - 0.5);
            }
            it.font = font;
            it.lines = m_measure.breakLines(it.text, font, width, o.wordWrap, o.align == HAlign::Justify,
                                            &it.textHeight);
            it.lineHeight = m_measure.lineHeight(font);
            if (band.stretch && o.stretch) grow[i] = std::max(0.0, it.textHeight + 2 * PadY - o.h);
        }
        if (band.stretch) stretchBand(band, lb, grow);
        alignTextLines(lb);
        return lb;
    }

    // x and width from the object's expressions, kept within the page's content width.
    void placeByExpressions(const Band& band, size_t index, LaidItem* it) {
        const ReportObject& o = *it->obj;
        m_object =
            o.name.isEmpty() ? QString::fromUtf8("%1, объект %2").arg(band.name).arg(index + 1) : o.name;
        auto number = [&](const QString& text, double fallback) {
            if (text.trimmed().isEmpty()) return fallback;
            try {
                bool ok = false;
                const double v = double(expression(text).evaluate(*this).toNumber(&ok));
                return ok && std::isfinite(v) ? v : fallback;
            } catch (const EvalError& err) {
                addFault(err.message);
                return fallback;
            }
        };
        const double limit = m_t.page.contentWidth();
        it->x = std::clamp(number(o.xExpression, o.x), 0.0, limit);
        it->w = std::clamp(number(o.wExpression, o.w), 0.0, limit - it->x);
    }

    double bodyBottom() const { return m_t.page.marginTop + m_t.page.contentHeight() - m_footerReserve; }

    bool pageIsFresh() const { return m_y <= m_bodyStart + Eps; }

    void newPage() {
        if (m_out.pages.size() >= MaxPages) {
            m_object.clear();
            addFault(QString::fromUtf8("отчет длиннее %1 страниц; остальное не выведено").arg(MaxPages));
            throw TooManyPages{};
        }
        if (!m_out.pages.empty()) finishPage(false);
        Page page;
        page.width = m_t.page.pageWidth();
        page.height = m_t.page.pageHeight();
        m_out.pages.push_back(std::move(page));
        m_pageNo = int(m_out.pages.size());
        m_y = m_t.page.marginTop;
        resetAccs(Scope::Page, nullptr);
        // The body stops above the footer as this page lays it out, grown texts and all.
        m_footerReserve = m_pageFooter ? std::max(m_pageFooter->height, layBand(*m_pageFooter).height) : 0;
        m_reprinting = true;
        m_headerOnPage = m_pageHeader && (m_pageNo > 1 || m_pageHeader->printOnFirstPage);
        if (m_headerOnPage) {
            const size_t first = m_out.pages.back().items.size();
            emitBand(layBand(*m_pageHeader));
            m_headerItems = {first, m_out.pages.back().items.size()};
            m_headerHeight = m_y - m_t.page.marginTop;
        }
        if (m_block && m_pageNo > 1) {
            if (m_block->header && m_block->header->reprintOnNewPage) emitBand(layBand(*m_block->header));
            for (size_t g = 0; g < m_openGroups && g < m_block->groupHeaders.size(); ++g)
                if (m_block->groupHeaders[g]->reprintOnNewPage) emitBand(layBand(*m_block->groupHeaders[g]));
            if (m_inDetail && m_block->detailHeader && m_block->detailHeader->reprintOnNewPage)
                emitBand(layBand(*m_block->detailHeader));
        }
        m_reprinting = false;
        m_bodyStart = m_y;
    }

    void finishPage(bool last) {
        if (last && m_pageHeader && !m_pageHeader->printOnLastPage) dropPageHeader();
        if (!m_pageFooter || (last && !m_pageFooter->printOnLastPage) ||
            (m_pageNo == 1 && !m_pageFooter->printOnFirstPage))
            return;
        const LaidBand lb = layBand(*m_pageFooter);
        // At the page bottom; a footer grown past the space kept for it goes into the bottom margin
        // rather than over the body.
        m_y = std::max(m_y, m_t.page.marginTop + m_t.page.contentHeight() -
                                std::max(lb.height, m_pageFooter->height));
        emitBand(lb);
    }

    // Takes the page header off the last page and moves the body up into its place.
    void dropPageHeader() {
        if (!m_headerOnPage) return;
        auto& items = m_out.pages.back().items;
        const auto [first, end] = m_headerItems;
        items.erase(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(end));
        for (size_t i = first; i < items.size(); ++i)
            items[i].rect.translate(0, -m_headerHeight);
        m_y -= m_headerHeight;
        m_headerOnPage = false;
    }

    // Places a band at the current position: on this page when it fits, else split at a line
    // boundary (when the band allows it or could never fit a page) or moved to the next page.
    void placeBand(const Band& band, bool record = true, double keepWithNext = 0) {
        if (!isDataBand(band) && !passesFilter(band)) return;
        LaidBand lb = layBand(band);
        if (record && !m_reprinting) recordBand(lb);
        if (band.startNewPage && !pageIsFresh()) newPage();
        const double needed = lb.height + (band.keepTogether ? keepWithNext : 0);
        if (needed > bodyBottom() - m_y + Eps && !pageIsFresh() && (!band.allowSplit || band.keepTogether))
            newPage();
        for (int guard = 0; guard < 10000; ++guard) {
            const double available = bodyBottom() - m_y;
            if (lb.height <= available + Eps) {
                emitBand(lb);
                return;
            }
            const bool tooTallForAnyPage = lb.height > bodyBottom() - m_bodyStart + Eps;
            LaidBand first, rest;
            if ((band.allowSplit || tooTallForAnyPage) && splitBand(lb, available, &first, &rest)) {
                emitBand(first);
                newPage();
                lb = std::move(rest);
                continue;
            }
            if (pageIsFresh()) {
                // Not one line fits even a fresh page: print it as it is rather than loop.
                emitBand(lb);
                return;
            }
            newPage();
        }
    }

    void emitBand(const LaidBand& lb) {
        Page& page = m_out.pages.back();
        const double left = m_t.page.marginLeft;
        for (const LaidItem& it : lb.items) {
            const ReportObject& o = *it.obj;
            Primitive p;
            p.kind = o.kind;
            p.rect = QRectF(left + it.x, m_y + it.y, it.w, it.h);
            p.lineWidth = o.lineWidth;
            p.color = o.color;
            p.fill = o.fill;
            p.frame = o.frame;
            if (o.kind == ObjectKind::Text) {
                p.lines = it.lines;
                p.font = it.font;
                p.align = o.align;
                p.padding = PadX;
            } else if (o.kind == ObjectKind::Image) {
                p.image = image(o);
            }
            page.items.push_back(std::move(p));
        }
        m_y += lb.height;
    }

    void recordBand(const LaidBand& lb) {
        const BandType type = lb.band->type;
        if (type == BandType::PageHeader || type == BandType::PageFooter) return;
        RenderedBand rb;
        rb.type = type;
        rb.name = lb.band->name;
        rb.height = lb.height;
        for (const LaidItem& it : lb.items)
            if (it.obj->kind == ObjectKind::Text)
                rb.cells.push_back({it.x, it.y, it.w, it.text, it.value, it.obj->align, it.obj->bold,
                                    it.obj->frame, it.obj->format});
        m_out.bands.push_back(std::move(rb));
    }

    QImage image(const ReportObject& o) {
        auto it = m_images.find(&o);
        if (it == m_images.end()) it = m_images.insert(&o, QImage::fromData(o.image));
        return *it;
    }

    const Template& m_t;
    // A bracket holding exactly a dictionary variable's name is that variable ("[Н/Р]").
    const KnownName m_known = [this](const QString& name) { return m_t.variable(name) != nullptr; };
    DataSets& m_data;
    ReportCallbacks* m_callbacks;
    QDateTime m_now;
    TextMeasure m_measure;
    PreparedReport m_out;

    const Band* m_pageHeader = nullptr;
    const Band* m_pageFooter = nullptr;
    std::deque<Block> m_blocks;
    std::vector<BodyItem> m_body;

    std::vector<Accumulator> m_accs;
    std::map<const ExprNode*, size_t> m_accByNode;
    std::map<QString, Expression> m_expressions;
    std::map<const QString*, Expression> m_bandExpressions;
    std::map<const ReportObject*, ParsedText> m_texts;
    QSet<QString> m_evaluating;
    QSet<QString> m_faultSet;
    QSet<QString> m_missingSets;
    QHash<const ReportObject*, QImage> m_images;

    std::vector<DataSet*> m_activeSets;
    const Block* m_block = nullptr;
    size_t m_openGroups = 0;
    bool m_inDetail = false;
    bool m_reprinting = false;
    QString m_object;
    int m_pageNo = 0;
    int m_lineNo = 0;
    double m_y = 0;
    double m_bodyStart = 0;
    double m_footerReserve = 0;
    bool m_headerOnPage = false;
    std::pair<size_t, size_t> m_headerItems; // the page header's items on the current page
    double m_headerHeight = 0;
};

} // namespace

PreparedReport prepareReport(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                             const QDateTime& now) {
    return Preparer(t, data, callbacks, now).run();
}

Value evaluateExpression(const Template& t, DataSets& data, ReportCallbacks* callbacks,
                         const QString& expression, std::vector<Fault>* faults) {
    return Preparer(t, data, callbacks, QDateTime::currentDateTime()).evaluateOne(expression, faults);
}

} // namespace zarbin::printing

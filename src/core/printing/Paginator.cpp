/*
 * Lays a template's bands out onto the pages of a PreparedReport. run walks the band plan's body:
 * free bands are placed directly, and each data block runs row by row with its group headers and
 * footers, detail rows and header and footer. layBand lays a band out: it evaluates expressions,
 * breaks lines and stretches. placeBand then decides whether the band fits, splits or moves to a
 * new page, and emitBand turns its items into primitives at the current y. newPage finishes the
 * previous page, reserves room for the footer, prints the page header and reprints open headings.
 * m_block, m_openGroups and m_inDetail carry that state from runBlock to newPage.
 */
#include "core/printing/Paginator.h"

#include "core/base/Text.h"
#include "core/printing/PrintingTexts.h"

#include <algorithm>
#include <cmath>

namespace zarbin::printing {

namespace {

constexpr double PadX = CellPaddingX;
constexpr double PadY = CellPaddingY;
constexpr double Eps = LayoutEpsilon;
// Reaching this cap records a fault and unwinds through TooManyPages. The pages made so far stay
// in the report.
constexpr size_t MaxPages = 20000;

// Thrown only by newPage and caught only in run; it carries nothing because the fault is already
// recorded.
struct TooManyPages {};

// Group values are equal when both type and text agree, so a number and a text that read the same
// still differ.
bool sameValue(const Value& a, const Value& b) {
    return a.type() == b.type() && a.toText() == b.toText();
}

// Data bands skip the band filter in placeBand, because their rows come from rowsOf.
bool isDataBand(const Band& band) {
    return band.type == BandType::MasterData || band.type == BandType::DetailData;
}

} // namespace

Paginator::Paginator(const Template& t, const BandPlan& plan, EvaluationContext& context,
                     Aggregates& aggregates, PreparedReport* out)
    : m_t(t), m_plan(plan), m_context(context), m_aggregates(aggregates), m_out(out) {
}

// newPage comes first, so there is always a current page. A free band keeps together with the
// first height of the next body item. The final finishPage(true) applies the last-page rules.
// After TooManyPages, run returns without finishing the last page.
void Paginator::run() {
    try {
        newPage();
        const std::vector<BodyItem>& body = m_plan.body();
        for (size_t i = 0; i < body.size(); ++i) {
            const BodyItem& item = body[i];
            if (item.freeBand)
                placeBand(*item.freeBand, true, i + 1 < body.size() ? m_plan.firstHeight(body[i + 1]) : 0);
            else
                runBlock(m_plan.block(item.block));
        }
        finishPage(true);
    } catch (const TooManyPages&) {
    }
}

// One row of a data band: its values for the running totals are taken before it is placed and
// added after, so that a row moved to the next page counts there.
void Paginator::placeRow(const Band& dataBand) {
    // newPage resets the page totals, so adding after placeBand puts a row pushed to a new page
    // into that page's totals.
    const Aggregates::Pending pending = m_aggregates.rowValues(
        dataBand, [&](const ExprNode& node) { return m_context.rowValue(node, dataBand); });
    placeBand(dataBand);
    m_aggregates.add(pending);
}

// A block with no rows places nothing, not even its header or footer. m_block is set only while
// the block runs, so newPage reprints its headings only then. The current row is saved and
// restored, and the header sees the first row.
void Paginator::runBlock(const Block& block) {
    DataSet* set = m_context.dataSetOf(*block.data);
    const std::vector<int> rows = m_context.rowsOf(*block.data, set);
    if (rows.empty()) return;
    m_block = &block;
    m_context.enterDataSet(set);
    m_aggregates.reset(AggregateScope::Band, block.data);
    const int saved = set->current();
    set->setCurrent(rows.front());
    if (block.header) placeBand(*block.header, true, BandPlan::firstHeight(block));
    const size_t levels = block.groupHeaders.size();
    std::vector<Value> groupValues(levels);
    m_openGroups = 0;
    int lineNo = 0;
    int previous = -1;
    for (int row : rows) {
        set->setCurrent(row);
        // Which group level changes first on this row.
        size_t changed = levels;
        // For example, with region then city as levels, a new city in the same region gives
        // changed = 1 and a new region gives 0. The first row gives 0 because previous is -1.
        std::vector<Value> values(levels);
        for (size_t g = 0; g < levels; ++g) {
            values[g] = m_context.groupValue(*block.groupHeaders[g]);
            if (changed == levels && (previous < 0 || !sameValue(values[g], groupValues[g]))) changed = g;
        }
        if (changed < levels) {
            // Footers are placed with the previous row current, so they show the values of the
            // group that closes.
            if (previous >= 0) {
                set->setCurrent(previous);
                closeGroups(block, changed);
                set->setCurrent(row);
            }
            for (size_t g = changed; g < levels; ++g) {
                groupValues[g] = values[g];
                m_aggregates.reset(AggregateScope::Group, block.data, int(g));
                // Only the outer groups are open while this heading is placed: a page break it
                // causes reprints theirs, and this one is placed on the new page once.
                m_openGroups = g;
                // Each group header keeps together with one data row's height.
                placeBand(*block.groupHeaders[g], true, block.data->height);
                m_openGroups = g + 1;
            }
        }
        m_context.setLine(++lineNo);
        placeRow(*block.data);
        if (block.detailData) runDetail(block);
        // runDetail numbers its own rows from 1, so the master line number is set again after it.
        m_context.setLine(lineNo);
        previous = row;
    }
    // Closing down to 0 places the footer of every open group, with the last row still current.
    closeGroups(block, 0);
    if (block.footer) placeBand(*block.footer);
    set->setCurrent(saved);
    m_context.leaveDataSet();
    m_block = nullptr;
}

// level counts down from m_openGroups - 1 to downTo. Footers are stored innermost first, so with
// three levels, level 2 takes footer 0 and level 0 takes footer 2. A level without a footer is
// skipped.
void Paginator::closeGroups(const Block& block, size_t downTo) {
    const size_t levels = block.groupHeaders.size();
    // Footers close inner groups first; footer i belongs to the header levels-1-i.
    for (size_t level = m_openGroups; level-- > downTo;) {
        const size_t footer = levels - 1 - level;
        if (footer < block.groupFooters.size()) placeBand(*block.groupFooters[footer]);
    }
    m_openGroups = downTo;
}

// Rows with no data place nothing. m_inDetail makes newPage reprint the detail header on breaks
// inside these rows. The detail header keeps together with one detail row's height.
void Paginator::runDetail(const Block& block) {
    DataSet* set = m_context.dataSetOf(*block.detailData);
    const std::vector<int> rows = m_context.rowsOf(*block.detailData, set);
    if (rows.empty()) return;
    m_context.enterDataSet(set);
    m_aggregates.reset(AggregateScope::Band, block.detailData);
    const int saved = set->current();
    set->setCurrent(rows.front());
    m_inDetail = true;
    if (block.detailHeader) placeBand(*block.detailHeader, true, block.detailData->height);
    int lineNo = 0;
    for (int row : rows) {
        set->setCurrent(row);
        m_context.setLine(++lineNo);
        placeRow(*block.detailData);
    }
    if (block.detailFooter) placeBand(*block.detailFooter);
    m_inDetail = false;
    set->setCurrent(saved);
    m_context.leaveDataSet();
}

// Each item starts from its object's design position and size. Text objects are then evaluated,
// fitted, broken into lines and measured. grow holds how far each stretchable text exceeds its
// box; it is filled and used only when the band stretches.
LaidBand Paginator::layBand(const Band& band) {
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
                                  : u(texts::ObjectOfBand)
                                        .arg(band.name.isEmpty() ? bandTypeName(band.type) : band.name)
                                        .arg(i + 1);
        it.text = m_context.evaluateText(o, label, &it.value);
        FontSpec font{o.fontFamily, o.fontSize, o.bold, o.italic, o.underline};
        // The width inside both horizontal paddings, never below 1.
        const double width = std::max(1.0, o.w - 2 * PadX);
        // A number too wide for its cell is set a little smaller rather than broken between digits.
        if (it.value.typeId() == QMetaType::Double && !it.text.contains('\n')) {
            // Shrinks in half-point steps down to 70% of the size: 10 tries 9.5, 9.0 and so on,
            // and stops at 7.0 even if the text is still too wide.
            const double smallest = font.size * 0.7;
            while (font.size > smallest && m_measure.textWidth(it.text, font) > width)
                font.size = std::max(smallest, font.size - 0.5);
        }
        it.font = font;
        it.lines = m_measure.breakLines(it.text, font, width, o.wordWrap, o.align == HAlign::Justify,
                                        &it.textHeight);
        it.lineHeight = m_measure.lineHeight(font);
        // The excess of the text height plus both vertical paddings over the box height, never
        // negative.
        if (band.stretch && o.stretch) grow[i] = std::max(0.0, it.textHeight + 2 * PadY - o.h);
    }
    if (band.stretch) stretchBand(band, lb, grow);
    alignTextLines(lb);
    return lb;
}

// x and width from the object's expressions, kept within the page's content width.
void Paginator::placeByExpressions(const Band& band, size_t index, LaidItem* it) {
    // The object name goes into the context so faults name it. An empty, non-numeric or infinite
    // result, or an evaluation error (recorded as a fault), keeps the design value.
    const ReportObject& o = *it->obj;
    m_context.setObject(o.name.isEmpty() ? u(texts::ObjectOfBand).arg(band.name).arg(index + 1) : o.name);
    auto number = [&](const QString& text, double fallback) {
        if (text.trimmed().isEmpty()) return fallback;
        try {
            bool ok = false;
            const double v = double(m_context.expression(text).evaluate(m_context).toNumber(&ok));
            return ok && std::isfinite(v) ? v : fallback;
        } catch (const EvalError& err) {
            m_context.addFault(err.message);
            return fallback;
        }
    };
    const double limit = m_t.page.contentWidth();
    // x is clamped to 0 through the content width, and w to what remains: content 180, x 170 and w
    // 30 give w 10.
    it->x = std::clamp(number(o.xExpression, o.x), 0.0, limit);
    it->w = std::clamp(number(o.wExpression, o.w), 0.0, limit - it->x);
}

// The body ends at the content bottom minus the footer reserve that newPage computed for this
// page.
double Paginator::bodyBottom() const {
    return m_t.page.marginTop + m_t.page.contentHeight() - m_footerReserve;
}

// A page is fresh while only the page header and reprinted headings are on it, within Eps.
bool Paginator::pageIsFresh() const {
    return m_y <= m_bodyStart + Eps;
}

// The limit is checked before the previous page is finished. The new page number reaches the
// context before any band of this page is laid out, so the header and footer laid out here see it.
void Paginator::newPage() {
    if (m_out->pages.size() >= MaxPages) {
        m_context.setObject(QString());
        m_context.addFault(u(texts::TooManyPages).arg(MaxPages));
        throw TooManyPages{};
    }
    if (!m_out->pages.empty()) finishPage(false);
    Page page;
    page.width = m_t.page.pageWidth();
    page.height = m_t.page.pageHeight();
    m_out->pages.push_back(std::move(page));
    m_pageNo = int(m_out->pages.size());
    m_context.setPage(m_pageNo);
    m_y = m_t.page.marginTop;
    m_aggregates.reset(AggregateScope::Page, nullptr);
    // The body stops above the footer as this page lays it out, grown texts and all.
    m_footerReserve =
        m_plan.pageFooter() ? std::max(m_plan.pageFooter()->height, layBand(*m_plan.pageFooter()).height) : 0;
    // m_reprinting keeps the header and reprinted headings out of the recorded bands.
    // m_headerItems marks the header's primitives for dropPageHeader.
    m_reprinting = true;
    m_headerOnPage = m_plan.pageHeader() && (m_pageNo > 1 || m_plan.pageHeader()->printOnFirstPage);
    if (m_headerOnPage) {
        const size_t first = m_out->pages.back().items.size();
        emitBand(layBand(*m_plan.pageHeader()));
        m_headerItems = {first, m_out->pages.back().items.size()};
        m_headerHeight = m_y - m_t.page.marginTop;
    }
    // Headings are reprinted only on later pages of a running block, and only for groups currently
    // open, outer ones first.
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

void Paginator::finishPage(bool last) {
    // A footer is skipped on the first or last page when its flags say so; a one-page report needs
    // both flags set to get one.
    if (last && m_plan.pageHeader() && !m_plan.pageHeader()->printOnLastPage) dropPageHeader();
    if (!m_plan.pageFooter() || (last && !m_plan.pageFooter()->printOnLastPage) ||
        (m_pageNo == 1 && !m_plan.pageFooter()->printOnFirstPage))
        return;
    const LaidBand lb = layBand(*m_plan.pageFooter());
    // At the page bottom; a footer grown past the space kept for it goes into the bottom margin
    // rather than over the body.
    m_y = std::max(m_y, m_t.page.marginTop + m_t.page.contentHeight() -
                            std::max(lb.height, m_plan.pageFooter()->height));
    emitBand(lb);
}

// Takes the page header off the last page and moves the body up into its place.
void Paginator::dropPageHeader() {
    // The header's range is at the start of the page, since newPage emits it first; every later
    // item moves up by its height.
    if (!m_headerOnPage) return;
    auto& items = m_out->pages.back().items;
    const auto [first, end] = m_headerItems;
    items.erase(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(end));
    for (size_t i = first; i < items.size(); ++i)
        items[i].rect.translate(0, -m_headerHeight);
    m_y -= m_headerHeight;
    m_headerOnPage = false;
}

// Places a band at the current position: on this page when it fits, else split at a line
// boundary (when the band allows it or could never fit a page) or moved to the next page.
void Paginator::placeBand(const Band& band, bool record, double keepWithNext) {
    // Non-data bands that fail the filter are skipped and not recorded. Recording happens before
    // any break, so the record is made even when the band moves. A keepTogether band needs its
    // height plus keepWithNext: a 10 high header with a 6 high first row needs 16 and moves on if
    // only 12 remain.
    if (!isDataBand(band) && !m_context.passesFilter(band)) return;
    LaidBand lb = layBand(band);
    RenderedBand* recorded = record && !m_reprinting ? recordBand(lb) : nullptr;
    if (band.startNewPage && !pageIsFresh()) newPage();
    const double needed = lb.height + (band.keepTogether ? keepWithNext : 0);
    if (needed > bodyBottom() - m_y + Eps && !pageIsFresh() && (!band.allowSplit || band.keepTogether))
        newPage();
    // Each round emits the whole band, emits a first part and breaks the page, emits the band as
    // it is on a fresh page, or breaks the page.
    for (int guard = 0; guard < 10000; ++guard) {
        const double available = bodyBottom() - m_y;
        if (recorded) recorded->page = m_pageNo - 1; // until a first part of it is placed
        if (lb.height <= available + Eps) {
            emitBand(lb);
            return;
        }
        // A band taller than a whole body is split even when it does not allow splitting.
        const bool tooTallForAnyPage = lb.height > bodyBottom() - m_bodyStart + Eps;
        LaidBand first, rest;
        if ((band.allowSplit || tooTallForAnyPage) && splitBand(lb, available, &first, &rest)) {
            emitBand(first);
            // The record keeps the page of the first part, because the rest no longer updates it.
            recorded = nullptr;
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

// Items are placed at the left margin plus their x, and at the current y plus their y. m_y then
// advances by the band's laid height, not by its items' extents.
void Paginator::emitBand(const LaidBand& lb) {
    Page& page = m_out->pages.back();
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

// Page headers and footers are never recorded, and only text items become cells. The returned
// pointer lets placeBand correct the page while the band moves.
RenderedBand* Paginator::recordBand(const LaidBand& lb) {
    const Band& band = *lb.band;
    if (band.type == BandType::PageHeader || band.type == BandType::PageFooter) return nullptr;
    RenderedBand rb;
    rb.type = band.type;
    rb.name = band.name;
    rb.height = lb.height;
    rb.page = m_pageNo - 1;
    rb.newPage = band.startNewPage;
    rb.keepWithNext = band.keepTogether;
    rb.reprinted = band.reprintOnNewPage;
    for (const LaidItem& it : lb.items)
        if (it.obj->kind == ObjectKind::Text)
            rb.cells.push_back({it.x, it.y, it.w, it.h, it.text, it.value, it.obj->align, it.obj->valign,
                                it.font, it.obj->frame, it.obj->fill, it.obj->format});
    m_out->bands.push_back(std::move(rb));
    return &m_out->bands.back();
}

// Each object's image bytes are decoded once and cached by the object's address. A failed decode
// caches a null image, which paintPage skips.
QImage Paginator::image(const ReportObject& o) {
    auto it = m_images.find(&o);
    if (it == m_images.end()) it = m_images.insert(&o, QImage::fromData(o.image));
    return *it;
}

} // namespace zarbin::printing

/*
 * Shows a report template as a scrollable, zoomable page on which its objects can be edited. The
 * bands are stacked down the page, and each has a caption strip above it. rebuild lays out the
 * strips from the template and turns the objects into a one-page scene of primitives, while
 * m_sceneRefs maps each primitive back to its band and object. paintDesign draws the page, the
 * grid, the band strips, placeholder outlines, the scene and the selection. A mouse press starts a
 * move, resize or rubber-band drag; during the drag, edits go to the copy m_dragTemplate, and only
 * the release commits one undoable change to the document. Positions are kept in millimetres and
 * converted to and from viewport pixels by toView and toDesign.
 */
#include "ui/printing/DesignerCanvas.h"

#include "core/base/Text.h"
#include "core/printing/BandLayout.h"
#include "core/printing/PageRenderer.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerRuler.h"
#include "ui/printing/DesignerTexts.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zarbin::designer {

namespace T = printing::designer_texts;
using printing::ObjectKind;

namespace {

constexpr int Gutter = 24;        // pixels of grey around the page
constexpr double HeaderMm = 4.5;  // the strip above each band that carries its name
constexpr double SnapMm = 0.5;    // mouse moves land on this step unless Alt is held
constexpr double HandleMm = 1.6;  // the resize handle's size
constexpr double LineHitMm = 1.2; // how near a line a click still picks it
constexpr double EdgeReachPx = 5; // how near another object's edge a dragged edge snaps to it

// The caption reads "name — type: source: condition", and each part is left out when it is empty;
// an unnamed band with data source "Orders" shows "type: Orders".
QString bandCaption(const Band& b) {
    const int type = int(b.type);
    QString caption = b.name.isEmpty() ? QString() : b.name + QStringLiteral(" — ");
    caption += u(T::BandTypeNames[type]);
    if (!b.dataSource.isEmpty()) caption += QStringLiteral(": ") + b.dataSource;
    if (!b.condition.isEmpty()) caption += QStringLiteral(": ") + b.condition;
    return caption;
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerDocument& doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_top(new DesignerRuler(Qt::Horizontal, this)),
      m_left(new DesignerRuler(Qt::Vertical, this)) {
    setObjectName("designCanvas");
    // The top and left margins of the viewport are left free for the two rulers.
    setViewportMargins(DesignerRuler::Thickness, DesignerRuler::Thickness, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers moves with no button held, which keeps the cursor shape and
    // pointerMoved up to date.
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    printing::ensureReportFonts();
    connect(&m_doc, &DesignerDocument::templateChanged, this, &DesignerCanvas::rebuild);
    connect(&m_doc, &DesignerDocument::selectionChanged, this, [this] {
        // What the band list or the check list chose comes into view.
        if (!m_doc.selection().empty())
            ensureVisible(objectRect(m_doc.selection().front()));
        else if (m_doc.currentBand() >= 0 && m_doc.currentBand() < int(m_strips.size())) {
            // With nothing selected, the current band's caption strip and up to 20 mm of its area
            // are scrolled into view.
            const Strip& s = m_strips[m_doc.currentBand()];
            ensureVisible(QRectF(m_doc.tpl().page.marginLeft, s.header, 1,
                                 s.top - s.header + std::min(s.height, 20.0)));
        }
        viewport()->update();
    });
    rebuild();
}

DesignerCanvas::~DesignerCanvas() = default;

double DesignerCanvas::pixelsPerMm() const {
    // Logical pixels per millimetre: at 96 dpi this is 96 / 25.4, about 3.78.
    return logicalDpiX() / 25.4;
}

void DesignerCanvas::setZoom(double zoom) {
    // The zoom is clamped to 50%–400%, and zoomChanged fires only when the value really changes.
    zoom = std::clamp(zoom, 0.5, 4.0);
    if (zoom == m_zoom) return;
    m_zoom = zoom;
    updateScrollBars();
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void DesignerCanvas::zoomAround(double zoom, const QPointF& at) {
    // Keeps the design point under `at` in place: the point is taken in millimetres before the
    // zoom, then the view scrolls by however far that point moved in pixels. If it moved 40 px
    // right, the horizontal scroll value grows by 40.
    const QPointF mm = toDesign(at);
    setZoom(zoom);
    const QPointF moved = toView(mm) - at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(moved.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(moved.y())));
}

const std::vector<int>& DesignerCanvas::zoomSteps() {
    static const std::vector<int> steps{50, 75, 100, 125, 150, 200, 300, 400};
    return steps;
}

// Moves to the next preset step, with 0.5% of slack so the current step is not returned again. For
// 1.0, up gives 1.25 and down gives 0.75; for 1.1, up gives 1.25 and down gives 1.0. Past either
// end, the result stays at 4.0 or 0.5.
double DesignerCanvas::nextZoomStep(double zoom, int direction) {
    const double percent = zoom * 100;
    const std::vector<int>& steps = zoomSteps();
    if (direction > 0) {
        for (int s : steps)
            if (s > percent + 0.5) return s / 100.0;
        return steps.back() / 100.0;
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < percent - 0.5) return *it / 100.0;
    return steps.front() / 100.0;
}

void DesignerCanvas::fitWidth() {
    const double page = m_doc.tpl().page.pageWidth() * pixelsPerMm();
    // The zoom that makes the page, at logicalDpi millimetres, fill the viewport width less both
    // gutters; setZoom still clamps the result.
    if (page > 0) setZoom((viewport()->width() - 2 * Gutter) / page);
}

void DesignerCanvas::ensureVisible(const QRectF& mm) {
    // Does nothing while a drag or a press is being handled, so selection changes made by the
    // mouse do not scroll the page under the pointer; a null rect (an object that is not found) is
    // ignored too.
    if (m_drag != Drag::None || m_pressing || mm.isNull()) return;
    const QRectF px(toView(mm.topLeft()), toView(mm.bottomRight()));
    const QRectF view = viewport()->rect();
    constexpr double Margin = 12;
    QScrollBar* v = verticalScrollBar();
    // Above the view, the view scrolls so the top sits Margin pixels inside; below it, the view
    // scrolls just enough to show the bottom plus Margin, but never so far that the top leaves the
    // view. The horizontal axis follows the same rule.
    if (px.top() < view.top())
        v->setValue(v->value() + int(px.top() - Margin));
    else if (px.bottom() > view.bottom())
        v->setValue(v->value() + int(std::min(px.bottom() - view.bottom() + Margin, px.top() - Margin)));
    QScrollBar* h = horizontalScrollBar();
    if (px.left() < view.left())
        h->setValue(h->value() + int(px.left() - Margin));
    else if (px.right() > view.right())
        h->setValue(h->value() + int(std::min(px.right() - view.right() + Margin, px.left() - Margin)));
}

void DesignerCanvas::rebuild() {
    // The strips stay as the template has them while dragging, so that an object dragged down
    // reaches the next band instead of stretching its own.
    layoutStrips(m_doc.tpl());
    // Unlike the strips, the primitives show the drag in progress.
    buildPrimitives(m_drag == Drag::None ? m_doc.tpl() : m_dragTemplate);
    updateScrollBars();
    viewport()->update();
}

void DesignerCanvas::layoutStrips(const Template& t) {
    m_strips.clear();
    // Each band takes a HeaderMm caption strip and then its area. With marginTop 10 and band
    // heights 20 and 30, the headers start at 10 and 34.5, the areas at 14.5 and 39, and y ends at
    // 69.
    double y = t.page.marginTop;
    for (int i = 0; i < int(t.bands.size()); ++i) {
        const Band& b = t.bands[i];
        // A band is as tall as its objects need, so that nothing hangs below its strip.
        double height = b.height;
        for (const ReportObject& o : b.objects)
            height = std::max(height, o.y + std::max(0.0, o.h));
        m_strips.push_back({i, y, y + HeaderMm, height});
        y += HeaderMm + height;
    }
    // The design is at least one page tall and grows when the bands and the bottom margin need
    // more.
    m_designHeight = std::max(t.page.pageHeight(), y + t.page.marginBottom);
}

QImage DesignerCanvas::imageOf(const ReportObject& o) {
    if (o.image.isEmpty()) return {};
    // Decoded images are keyed by the address of the image bytes, so template copies that share
    // the same QByteArray data hit the same entry.
    const void* key = o.image.constData();
    auto it = m_images.find(key);
    if (it != m_images.end()) return *it;
    // Past 64 entries the whole cache is emptied instead of evicting single entries.
    if (m_images.size() > 64) m_images.clear();
    QImage image;
    image.loadFromData(o.image);
    m_images.insert(key, image);
    return image;
}

void DesignerCanvas::buildPrimitives(const Template& t) {
    // The design is drawn as a single page, as wide as the paper and m_designHeight tall.
    // m_sceneRefs gets one entry per item in the same order, so index i of each names the same
    // object.
    m_scene.pages.assign(1, printing::Page{t.page.pageWidth(), m_designHeight, {}});
    m_sceneRefs.clear();
    std::vector<printing::Primitive>& items = m_scene.pages.front().items;
    const double left = t.page.marginLeft;
    for (const Strip& s : m_strips) {
        const Band& band = t.bands[s.band];
        for (int i = 0; i < int(band.objects.size()); ++i) {
            const ReportObject& o = band.objects[i];
            printing::Primitive p;
            p.kind = o.kind;
            // Object positions are relative to the left margin and to their band's top.
            p.rect = QRectF(left + o.x, s.top + o.y, o.w, o.h);
            p.lineWidth = o.lineWidth;
            p.color = o.color;
            p.fill = o.fill;
            p.frame = o.frame;
            if (o.kind == ObjectKind::Text) {
                // The text as written, placeholders and all, laid out as the report lays it out.
                p.font = {o.fontFamily, o.fontSize, o.bold, o.italic, o.underline};
                p.align = o.align;
                p.padding = printing::CellPaddingX;
                double textHeight = 0;
                p.lines =
                    m_measure.breakLines(o.text, p.font, std::max(1.0, o.w - 2 * printing::CellPaddingX),
                                         o.wordWrap, o.align == printing::HAlign::Justify, &textHeight);
                // Only what fits in the object's box shows: raw expressions are longer than their values.
                const double lineHeight = m_measure.lineHeight(p.font);
                const double room = std::max(lineHeight, o.h - printing::CellPaddingY);
                // Lines are dropped from the end while the last one overruns the box, but one line
                // is always kept, since room is never less than one line height.
                while (p.lines.size() > 1 && p.lines.back().y + lineHeight > room + 0.01)
                    p.lines.pop_back();
                textHeight = std::min(textHeight, p.lines.empty() ? 0.0 : p.lines.back().y + lineHeight);
                const double width = o.w - 2 * printing::CellPaddingX;
                for (printing::TextLine& line : p.lines)
                    if (m_measure.textWidth(line.text, p.font) > width) {
                        while (line.text.size() > 1 && m_measure.textWidth(line.text + u'…', p.font) > width)
                            line.text.chop(std::max<qsizetype>(1, line.text.size() / 8));
                        line.text += u'…';
                        line.justify = false;
                    }
                // Top alignment keeps the padding, centre splits the free height, and bottom
                // leaves the padding below. A 20 mm box with 8 mm of text centred starts the text
                // at 6; text taller than the box starts at 0.
                double offset = printing::CellPaddingY;
                if (o.valign == printing::VAlign::Center)
                    offset = std::max(0.0, (o.h - textHeight) / 2);
                else if (o.valign == printing::VAlign::Bottom)
                    offset = std::max(0.0, o.h - printing::CellPaddingY - textHeight);
                for (printing::TextLine& line : p.lines)
                    line.y += offset;
            } else if (o.kind == ObjectKind::Image) {
                p.image = imageOf(o);
            }
            items.push_back(std::move(p));
            m_sceneRefs.push_back({s.band, i});
        }
    }
}

void DesignerCanvas::updateScrollBars() {
    const Template& t = m_doc.tpl();
    // The scroll range is the scaled page plus a gutter on each side, less the viewport; it is 0
    // when the page fits.
    const int w = int(std::ceil(t.page.pageWidth() * scale())) + 2 * Gutter;
    const int h = int(std::ceil(m_designHeight * scale())) + 2 * Gutter;
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    paintRulers();
}

void DesignerCanvas::paintRulers() {
    // Places the rulers in the viewport margins and gives them the page origin and scale, so their
    // marks line up with the page.
    const QRect vp = viewport()->geometry();
    m_top->setGeometry(vp.left(), vp.top() - DesignerRuler::Thickness, vp.width(), DesignerRuler::Thickness);
    m_left->setGeometry(vp.left() - DesignerRuler::Thickness, vp.top(), DesignerRuler::Thickness,
                        vp.height());
    const QPointF origin = toView({0, 0});
    m_top->setGeometryOfPage(origin.x(), scale(), m_doc.tpl().page.pageWidth());
    m_left->setGeometryOfPage(origin.y(), scale(), m_designHeight);
}

QPointF DesignerCanvas::toView(const QPointF& mm) const {
    // Millimetres to viewport pixels: gutter plus mm times scale, minus the scroll value; toDesign
    // is its exact inverse.
    return {Gutter + mm.x() * scale() - horizontalScrollBar()->value(),
            Gutter + mm.y() * scale() - verticalScrollBar()->value()};
}

QPointF DesignerCanvas::toDesign(const QPointF& px) const {
    return {(px.x() + horizontalScrollBar()->value() - Gutter) / scale(),
            (px.y() + verticalScrollBar()->value() - Gutter) / scale()};
}

QRectF DesignerCanvas::objectRect(const ObjectRef& ref) const {
    // During a drag the copy is read, so outlines and handles follow the dragged object.
    // normalized turns negative widths and heights, as lines may have, into a proper rect.
    const Template& t = m_drag == Drag::None ? m_doc.tpl() : m_dragTemplate;
    const ReportObject* o = designer::objectAt(t, ref);
    // A missing object, or a band without a strip, gives a null rect.
    if (!o || ref.band >= int(m_strips.size())) return {};
    return QRectF(t.page.marginLeft + o->x, m_strips[ref.band].top + o->y, o->w, o->h).normalized();
}

std::optional<ObjectRef> DesignerCanvas::objectAt(const QPointF& mm) const {
    // The last painted is the topmost.
    for (auto it = m_sceneRefs.rbegin(); it != m_sceneRefs.rend(); ++it) {
        const QRectF r = objectRect(*it);
        const ReportObject* o = designer::objectAt(m_doc.tpl(), *it);
        // Lines get LineHitMm of slack on every side, since a straight line's rect has no width or
        // no height.
        const double grow = (o && o->kind == ObjectKind::Line) ? LineHitMm : 0;
        if (r.adjusted(-grow, -grow, grow, grow).contains(mm)) return *it;
    }
    return std::nullopt;
}

int DesignerCanvas::bandAt(const QPointF& mm) const {
    // A band owns its caption strip and its area, and the bottom edge belongs to the next band;
    // above the first band or below the last, the result is -1.
    for (const Strip& s : m_strips)
        if (mm.y() >= s.header && mm.y() < s.top + s.height) return s.band;
    return -1;
}

std::vector<std::pair<QPointF, DesignerCanvas::Handle>> DesignerCanvas::handlesOf(const QRectF& rect,
                                                                                  const ObjectRef& ref) {
    const double cx = rect.center().x(), cy = rect.center().y();
    // A zero-height rect, such as a horizontal line, gets only left and right handles, and a
    // zero-width rect gets only top and bottom ones.
    if (rect.height() == 0)
        return {{QPointF(rect.left(), cy), {ref, EdgeLeft}}, {QPointF(rect.right(), cy), {ref, EdgeRight}}};
    if (rect.width() == 0)
        return {{QPointF(cx, rect.top()), {ref, EdgeTop}}, {QPointF(cx, rect.bottom()), {ref, EdgeBottom}}};
    // Corners first: where an object is small they win over the middles.
    return {{rect.bottomRight(), {ref, EdgeRight | EdgeBottom}},
            {rect.topLeft(), {ref, EdgeLeft | EdgeTop}},
            {rect.topRight(), {ref, EdgeRight | EdgeTop}},
            {rect.bottomLeft(), {ref, EdgeLeft | EdgeBottom}},
            {QPointF(rect.right(), cy), {ref, EdgeRight}},
            {QPointF(rect.left(), cy), {ref, EdgeLeft}},
            {QPointF(cx, rect.bottom()), {ref, EdgeBottom}},
            {QPointF(cx, rect.top()), {ref, EdgeTop}}};
}

std::optional<DesignerCanvas::Handle> DesignerCanvas::handleAt(const QPointF& mm) const {
    // The first handle within HandleMm of the point wins, in selection order and then in the order
    // handlesOf gives.
    for (const ObjectRef& r : m_doc.selection())
        for (const auto& [at, handle] : handlesOf(objectRect(r), r))
            if (QRectF(at - QPointF(HandleMm, HandleMm), QSizeF(2 * HandleMm, 2 * HandleMm)).contains(mm))
                return handle;
    return std::nullopt;
}

QPointF DesignerCanvas::snapped(const QPointF& delta, Qt::KeyboardModifiers mods) const {
    // Alt turns off all snapping, so the delta comes back raw.
    if (mods & Qt::AltModifier) return delta;
    const Template& t = m_doc.tpl();
    const ReportObject* o = designer::objectAt(t, m_anchor);
    // Without edge snapping or an anchor object, the delta is rounded to SnapMm steps, so 3.26 mm
    // becomes 3.5.
    if (!m_snapToGrid || !o)
        return {std::round(delta.x() / SnapMm) * SnapMm, std::round(delta.y() / SnapMm) * SnapMm};
    // The edges of the other objects: left and right ones of every band (the bands share their
    // left edge), top and bottom ones of the object's own band.
    const Selection& sel = m_doc.selection();
    std::vector<double> xs, ys;
    for (int b = 0; b < int(t.bands.size()); ++b)
        for (int i = 0; i < int(t.bands[b].objects.size()); ++i) {
            // The selected objects and the anchor are skipped because they move along with the
            // drag.
            if (std::find(sel.begin(), sel.end(), ObjectRef{b, i}) != sel.end() ||
                ObjectRef{b, i} == m_anchor)
                continue;
            const ReportObject& other = t.bands[b].objects[i];
            xs.insert(xs.end(), {other.x, other.x + other.w});
            if (b == m_anchor.band) ys.insert(ys.end(), {other.y, other.y + other.h});
        }
    // Converting EdgeReachPx at the current scale keeps the snapping reach at 5 screen pixels at
    // any zoom.
    const double reach = EdgeReachPx / scale();
    // The offset that puts one of the moving edges on another object's edge within reach, else
    // the first moving edge on the grid.
    const auto land = [reach](const std::vector<double>& moving, double d, const std::vector<double>& edges) {
        // Takes the nearest pair of moving edge and other edge within reach. With a 1 mm reach, a
        // left edge at 10 dragged by 4.8 lands next to an edge at 15 (distance 0.2), so the offset
        // becomes 5.
        double best = 0, bestDistance = reach;
        bool found = false;
        for (double edge : moving)
            for (double other : edges)
                if (const double distance = std::abs(edge + d - other); distance < bestDistance) {
                    best = other - edge;
                    bestDistance = distance;
                    found = true;
                }
        if (found) return best;
        // Without a near edge, the first moving edge (left or top when moving) goes to the grid.
        return std::round((moving.front() + d) / GridMm) * GridMm - moving.front();
    };
    // The edges that move: all four for a move (the left and top ones go to the grid), the
    // dragged ones for a resize.
    const int edges =
        m_drag == Drag::Resize ? m_resizing.edges : (EdgeLeft | EdgeTop | EdgeRight | EdgeBottom);
    std::vector<double> movingX, movingY;
    if (edges & EdgeLeft) movingX.push_back(o->x);
    if (edges & EdgeRight) movingX.push_back(o->x + o->w);
    if (edges & EdgeTop) movingY.push_back(o->y);
    if (edges & EdgeBottom) movingY.push_back(o->y + o->h);
    // An axis with no moving edges, such as the vertical axis while only the right edge is
    // resized, keeps the raw delta.
    return {movingX.empty() ? delta.x() : land(movingX, delta.x(), xs),
            movingY.empty() ? delta.y() : land(movingY, delta.y(), ys)};
}

void DesignerCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    paintDesign(p, event->rect());
}

void DesignerCanvas::paintDesign(QPainter& p, const QRect& clip) {
    const Template& t = m_drag == Drag::None ? m_doc.tpl() : m_dragTemplate;
    // The clip area is filled grey, then the page is drawn with a shadow 3 px down and right.
    p.fillRect(clip, QColor(0x9a, 0x9e, 0xa4));
    const double s = scale();
    const QPointF origin = toView({0, 0});
    const QRectF page(origin, QSizeF(t.page.pageWidth() * s, m_designHeight * s));
    p.fillRect(page.translated(3, 3), QColor(0x6a, 0x6e, 0x74));
    p.fillRect(page, Qt::white);

    // The grid inside each band, counted from the band's top as its objects are: what snaps to
    // the grid lands on round millimetres. Every second line is stronger.
    const QRectF content(
        toView({t.page.marginLeft, t.page.marginTop}),
        QSizeF(t.page.contentWidth() * s, (m_designHeight - t.page.marginTop - t.page.marginBottom) * s));
    const QColor minor(0xf0, 0xf2, 0xf6), major(0xe0, 0xe5, 0xee);
    for (const Strip& strip : m_strips) {
        const QRectF area(toView({t.page.marginLeft, strip.top}),
                          QSizeF(t.page.contentWidth() * s, strip.height * s));
        // Even-numbered lines (i = 0, 2, …) take the major colour; the 0.01 slack still draws a
        // line that falls exactly on the right or bottom edge.
        for (int i = 0; i * GridMm <= t.page.contentWidth() + 0.01; ++i) {
            p.setPen(i % 2 ? minor : major);
            const double x = area.left() + i * GridMm * s;
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
        for (int i = 0; i * GridMm <= strip.height + 0.01; ++i) {
            p.setPen(i % 2 ? minor : major);
            const double y = area.top() + i * GridMm * s;
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
    }
    p.setPen(QPen(QColor(0x9d, 0xb4, 0xd6), 1, Qt::DashLine));
    p.drawRect(content);

    // The bands: the name strip, then the band's own area, its bottom edge dashed.
    QFont captionFont = font();
    // The caption font follows the zoom within 6–12 pt: 7.5 pt at 100% and 12 pt at 200%.
    captionFont.setPointSizeF(std::clamp(7.5 * m_zoom, 6.0, 12.0));
    p.setFont(captionFont);
    for (const Strip& strip : m_strips) {
        const bool current = strip.band == m_doc.currentBand();
        const QRectF header(toView({t.page.marginLeft, strip.header}),
                            QSizeF(t.page.contentWidth() * s, HeaderMm * s));
        p.fillRect(header, current ? QColor(0xb4, 0xc8, 0xe8) : QColor(0xdf, 0xe6, 0xf0));
        p.setPen(QColor(0x33, 0x44, 0x60));
        p.drawText(
            header.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(captionFont)
                .elidedText(bandCaption(t.bands[strip.band]), Qt::ElideRight, int(header.width()) - 8));
        const QRectF area(toView({t.page.marginLeft, strip.top}),
                          QSizeF(t.page.contentWidth() * s, strip.height * s));
        if (current) p.fillRect(area, QColor(0xf3, 0xf7, 0xfd));
        p.setPen(QPen(QColor(0x9d, 0xb4, 0xd6), 1, Qt::DashLine));
        p.drawLine(area.bottomLeft(), area.bottomRight());
        // The band's own height when its objects reach lower.
        if (strip.height > t.bands[strip.band].height + 0.01) {
            const double y = area.top() + t.bands[strip.band].height * s;
            p.setPen(QPen(QColor(0xd0, 0x80, 0x80), 1, Qt::DotLine));
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
    }
    // Placeholder outlines are drawn before the scene, so real content such as a frame or fill
    // paints over them.
    for (int i = 0; i < int(m_sceneRefs.size()); ++i) {
        const ReportObject* o = designer::objectAt(t, m_sceneRefs[i]);
        if (!o) continue;
        // Texts without a frame and empty pictures show their place with a light outline.
        if ((o->kind == ObjectKind::Text && o->frame != printing::FrameAll) ||
            (o->kind == ObjectKind::Image && o->image.isEmpty())) {
            const QRectF r = objectRect(m_sceneRefs[i]);
            const QRectF px(toView(r.topLeft()), QSizeF(r.width() * s, r.height() * s));
            p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1, Qt::DotLine));
            p.drawRect(px);
            if (o->kind == ObjectKind::Image) {
                p.drawLine(px.topLeft(), px.bottomRight());
                p.drawLine(px.topRight(), px.bottomLeft());
            }
        }
    }
    p.save();
    // The painter is moved to the page origin and scaled by the zoom alone; paintPage is given the
    // logical DPI.
    p.translate(origin);
    p.scale(m_zoom, m_zoom);
    printing::paintPage(p, m_scene, 0, logicalDpiX());
    p.restore();

    // The selection: an outline, and the resize handles.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const ObjectRef& r : m_doc.selection()) {
        const QRectF rect = objectRect(r);
        const QRectF px(toView(rect.topLeft()),
                        QSizeF(std::max(1.0, rect.width() * s), std::max(1.0, rect.height() * s)));
        p.setPen(QPen(QColor(0x1e, 0x64, 0xd2), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(px.adjusted(-1, -1, 1, 1));
        constexpr double hs = 7;
        p.setBrush(Qt::white);
        for (const auto& handle : handlesOf(rect, r))
            p.drawRect(QRectF(toView(handle.first) - QPointF(hs / 2, hs / 2), QSizeF(hs, hs)));
        p.setBrush(Qt::NoBrush);
    }
    if (m_drag == Drag::Rubber) {
        // Dragging up or to the left gives a negative size, so the rect is normalized first.
        const QRectF r = m_rubber.normalized();
        p.setPen(QPen(QColor(0x1e, 0x64, 0xd2), 1, Qt::DashLine));
        p.setBrush(QColor(0x1e, 0x64, 0xd2, 30));
        p.drawRect(QRectF(toView(r.topLeft()), QSizeF(r.width() * s, r.height() * s)));
    }
}

QImage DesignerCanvas::renderImage() {
    QImage image(viewport()->size(), QImage::Format_RGB32);
    // Stores the widget's DPI in the image: 96 dpi is 96 / 0.0254, about 3780 dots per metre.
    const int dotsPerMeter = qRound(logicalDpiX() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter p(&image);
    paintDesign(p, image.rect());
    return image;
}

void DesignerCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DesignerCanvas::scrollContentsBy(int, int) {
    // Everything is drawn from the scroll values, so scrolling only needs to move the ruler marks
    // and repaint.
    paintRulers();
    viewport()->update();
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() != Qt::LeftButton) return;
    const QPointF mm = toDesign(event->position());
    // m_pressing stays true until this handler returns, so the selection changes made here do not
    // make ensureVisible scroll.
    const QScopedValueRollback pressing(m_pressing, true);
    m_pressMm = mm;
    m_dragDelta = {};
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Handles come before objects, but Shift skips them so that a shift-click only toggles the
    // selection. Resizing works on a copy of the template.
    if (auto handle = handleAt(mm); handle && !shift) {
        m_drag = Drag::Resize;
        m_resizing = *handle;
        m_anchor = handle->ref;
        m_dragTemplate = m_doc.tpl();
        return;
    }
    if (auto hit = objectAt(mm)) {
        Selection sel = m_doc.selection();
        const bool selected = std::find(sel.begin(), sel.end(), *hit) != sel.end();
        // Shift toggles the object in or out of the selection without starting a drag.
        if (shift) {
            if (selected)
                std::erase(sel, *hit);
            else
                sel.push_back(*hit);
            m_doc.setSelection(sel);
            return;
        }
        // Pressing an object that is already selected keeps the whole selection, so all of it
        // moves.
        if (!selected) m_doc.setSelection({*hit});
        m_drag = Drag::Move;
        m_anchor = *hit;
        m_dragTemplate = m_doc.tpl();
        return;
    }
    // A plain press on empty space clears the selection and makes the band under the point current
    // (-1 outside all bands); with Shift, the rubber band adds to the selection.
    if (!shift) {
        m_doc.setSelection({});
        m_doc.setCurrentBand(bandAt(mm));
    }
    m_drag = Drag::Rubber;
    m_rubber = QRectF(mm, mm);
    viewport()->update();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF mm = toDesign(event->position());
    emit pointerMoved(mm);
    if (m_drag == Drag::None) {
        const std::optional<Handle> handle = handleAt(mm);
        // With no drag, the cursor shows a handle's direction, or a move cursor over an object.
        Qt::CursorShape shape = objectAt(mm) ? Qt::SizeAllCursor : Qt::ArrowCursor;
        if (handle) {
            const int e = handle->edges;
            const bool horizontal = e & (EdgeLeft | EdgeRight), vertical = e & (EdgeTop | EdgeBottom);
            // Top-left and bottom-right corners get the "\" diagonal cursor, and the other two
            // corners get "/".
            if (horizontal && vertical)
                shape =
                    ((e & EdgeLeft) == 0) == ((e & EdgeTop) == 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
            else
                shape = horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
        }
        viewport()->setCursor(shape);
        return;
    }
    if (m_drag == Drag::Rubber) {
        m_rubber.setBottomRight(mm);
        viewport()->update();
        return;
    }
    // Each move applies the total delta since the press to a fresh copy of the document's
    // template, so snapping and rounding do not add up from one move to the next.
    m_dragDelta = snapped(mm - m_pressMm, event->modifiers());
    m_dragTemplate = m_doc.tpl();
    if (m_drag == Drag::Move)
        moveObjects(m_dragTemplate, m_doc.selection(), m_dragDelta.x(), m_dragDelta.y());
    else
        resizeEdges(m_dragTemplate, m_resizing.ref, m_resizing.edges, m_dragDelta.x(), m_dragDelta.y());
    rebuild();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QScopedValueRollback pressing(m_pressing, true);
    // The drag is ended before anything is committed, so rebuild and objectRect read the document
    // again.
    const Drag drag = std::exchange(m_drag, Drag::None);
    const QPointF delta = m_dragDelta;
    m_dragDelta = {};
    if (drag == Drag::Rubber) {
        const QRectF r = m_rubber.normalized();
        Selection sel = (event->modifiers() & Qt::ShiftModifier) ? m_doc.selection() : Selection{};
        // A rubber band under 0.5 mm in both directions counts as a click and adds nothing.
        // Objects are picked when they only touch the band, not only when they lie fully inside
        // it.
        if (r.width() > 0.5 || r.height() > 0.5)
            for (const ObjectRef& ref : m_sceneRefs)
                if (r.intersects(objectRect(ref))) sel.push_back(ref);
        m_doc.setSelection(sel);
        viewport()->update();
        return;
    }
    // A press with no movement commits nothing; rebuild redraws from the document.
    if (drag == Drag::None || delta.isNull()) {
        rebuild();
        return;
    }
    if (drag == Drag::Resize) {
        const Handle h = m_resizing;
        // The final delta becomes one undoable change to the document.
        m_doc.change(u(T::UndoResize),
                     [&](Template& t) { resizeEdges(t, h.ref, h.edges, delta.x(), delta.y()); });
        return;
    }
    // One object dropped over another band moves into that band.
    const Selection sel = m_doc.selection();
    // Only a single object whose dropped top-left lands in another band changes band.
    if (sel.size() == 1) {
        const QRectF before = objectRect(sel.front());
        const QPointF topLeft = before.topLeft() + delta;
        const int target = bandAt(topLeft);
        if (target >= 0 && target != sel.front().band) {
            // The new y is taken from the target band's top, never less than 0, and snaps to
            // GridMm unless snapping is off or Alt is held.
            double y = std::max(0.0, topLeft.y() - m_strips[target].top);
            if (m_snapToGrid && !(event->modifiers() & Qt::AltModifier)) y = std::round(y / GridMm) * GridMm;
            // The index equals the target band's object count, one past its last object, and it is
            // passed to change.
            const ObjectRef moved{target, int(m_doc.tpl().bands[target].objects.size())};
            m_doc.change(u(T::UndoMove),
                         [&](Template& t) {
                             // moveObjects applies only the horizontal delta; moveToBand sets the
                             // vertical place in the new band.
                             moveObjects(t, sel, delta.x(), 0);
                             moveToBand(t, sel.front(), target, y);
                         },
                         {moved});
            return;
        }
    }
    m_doc.change(u(T::UndoMove), [&](Template& t) { moveObjects(t, sel, delta.x(), delta.y()); });
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF mm = toDesign(event->position());
    if (auto hit = objectAt(mm)) {
        m_doc.setSelection({*hit});
        // A double-click on a text object asks for its text to be edited; other kinds only become
        // the selection.
        if (designer::objectAt(m_doc.tpl(), *hit)->kind == ObjectKind::Text) emit editTextRequested();
    }
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event) {
    const Selection sel = m_doc.selection();
    double dx = 0, dy = 0;
    // Arrow keys move by 1 mm, or 0.1 mm with Ctrl. Escape clears the selection, and other keys go
    // to the base class.
    const double step = (event->modifiers() & Qt::ControlModifier) ? 0.1 : 1.0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Escape:
        m_doc.setSelection({});
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected, arrow keys do nothing rather than scrolling.
    if (sel.empty()) return;
    // Shift resizes instead of moving. The merge keys are passed to change so that repeated
    // presses can merge.
    if (event->modifiers() & Qt::ShiftModifier)
        m_doc.change(
            u(T::UndoResize), [&](Template& t) { resizeObjects(t, sel, dx, dy); }, MergeResizeKeys);
    else
        m_doc.change(
            u(T::UndoMove), [&](Template& t) { moveObjects(t, sel, dx, dy); }, MergeMoveKeys);
}

void DesignerCanvas::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms to the next preset step around the pointer, and a purely horizontal
        // wheel does nothing. Without Ctrl, the wheel scrolls.
        if (event->angleDelta().y() != 0)
            zoomAround(nextZoomStep(m_zoom, event->angleDelta().y() > 0 ? 1 : -1), event->position());
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry text are accepted.
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent* event) {
    const QPointF mm = toDesign(event->position());
    // A drop is allowed over a band or an object; in the gutter or margins it is refused.
    if (bandAt(mm) >= 0 || objectAt(mm))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent* event) {
    const QPointF mm = toDesign(event->position());
    // The dropped text and its position in millimetres are emitted, and the receiver decides what
    // to create.
    emit dropped(event->mimeData()->text(), mm);
    event->acceptProposedAction();
}

} // namespace zarbin::designer

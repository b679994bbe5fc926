/*
 * Lays out a band after its text has been measured. stretchBand pushes objects down below ones
 * that grew and keeps shared bottom edges together; alignTextLines places text lines vertically
 * within their items; splitBand cuts a laid band into the part that fits and the rest. Items of a
 * LaidBand match band.objects by index, which stretchBand relies on, and alignTextLines reads item
 * heights, so it comes after stretching.
 */
#include "core/printing/BandLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zarbin::printing {

namespace {
constexpr double PadY = CellPaddingY;
constexpr double Eps = LayoutEpsilon;
} // namespace

void stretchBand(const Band& band, LaidBand& lb, const std::vector<double>& grow) {
    const size_t n = lb.items.size();
    // Items drawn with a negative width still give a proper left and right edge.
    auto left = [&](size_t i) { return std::min(lb.items[i].x, lb.items[i].x + lb.items[i].w); };
    auto right = [&](size_t i) { return std::max(lb.items[i].x, lb.items[i].x + lb.items[i].w); };
    const auto& objects = band.objects;

    // Whatever lies below a grown object moves down by its growth, so nothing overlaps. An object
    // that grows moves everything below it, beside it or not, so the band's rows stay rows.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // Objects are handled from the top down, so each object's shift is final before any object
    // below reads it; the stable sort keeps equal tops in template order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return objects[a].y < objects[b].y; });
    std::vector<double> shift(n, 0);
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        const ReportObject& b = objects[i];
        for (size_t oj = 0; oj < oi; ++oj) {
            const size_t j = order[oj];
            const ReportObject& a = objects[j];
            // A flat rule at the same top as b does not count as above it, so it never pushes b
            // down.
            const bool sameRuleLine = a.kind == ObjectKind::Line && a.h == 0 && a.y == b.y;
            const bool below = a.y + std::max(0.0, a.h) <= b.y + Eps && !sameRuleLine;
            const bool overlapX = left(j) < right(i) - Eps && left(i) < right(j) - Eps;
            // A cell at y 0 grows by 12: a cell at y 20 under it gets shift 12, and so does any
            // lower object, overlapping or not, because the grown cell's growth is positive.
            if (below && (overlapX || grow[j] > 0)) shift[i] = std::max(shift[i], shift[j] + grow[j]);
        }
    }
    double height = band.height;
    for (size_t i = 0; i < n; ++i) {
        LaidItem& it = lb.items[i];
        it.y += shift[i];
        it.h += grow[i];
        // A negative height (a line drawn upward) never lowers the band height.
        height = std::max(height, it.y + std::max(0.0, it.h));
    }

    // Cells that ended on one line still end on one line (the band's bottom among them): the rows
    // of a table stay even when one cell of a row grows.
    std::map<long, double> bottoms;
    // Bottoms are bucketed in twentieths, so 30.01 and 30.02 both give key 600 and count as one
    // edge.
    auto key = [](double bottom) { return std::lround(bottom * 20); };
    // Objects that ended at the band's bottom share its bucket, so they reach down to the band's
    // new height.
    bottoms[key(band.height)] = height;
    for (size_t i = 0; i < n; ++i) {
        double& b = bottoms[key(objects[i].y + objects[i].h)];
        b = std::max(b, lb.items[i].y + lb.items[i].h);
    }
    for (size_t i = 0; i < n; ++i) {
        const ReportObject& o = objects[i];
        LaidItem& it = lb.items[i];
        // Only text, rectangles and vertical lines stretch to the common bottom; other kinds keep
        // their height.
        if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Rect ||
            (o.kind == ObjectKind::Line && o.w == 0))
            it.h = std::max(it.h, bottoms[key(o.y + o.h)] - it.y);
        height = std::max(height, it.y + it.h);
    }
    lb.height = height;
}

void alignTextLines(LaidBand& lb) {
    for (LaidItem& it : lb.items) {
        if (it.obj->kind != ObjectKind::Text) continue;
        // Top alignment keeps the padding above; centring ignores the padding; bottom alignment
        // keeps it below; offsets never go negative.
        double offset = PadY;
        if (it.obj->valign == VAlign::Center)
            offset = std::max(0.0, (it.h - it.textHeight) / 2);
        else if (it.obj->valign == VAlign::Bottom)
            offset = std::max(0.0, it.h - PadY - it.textHeight);
        for (TextLine& line : it.lines)
            line.y += offset;
    }
}

bool splitBand(const LaidBand& lb, double cut, LaidBand* first, LaidBand* rest) {
    // Raising the cut to one line's top can make it cross a line of another item, so passes repeat
    // until nothing moves, at most 20 times.
    for (int pass = 0; pass < 20; ++pass) {
        bool changed = false;
        for (const LaidItem& it : lb.items) {
            if (it.obj->kind != ObjectKind::Text || it.y >= cut - Eps || it.y + it.h <= cut + Eps) continue;
            for (const TextLine& line : it.lines) {
                const double top = it.y + line.y, bottom = top + it.lineHeight;
                if (top < cut - Eps && bottom > cut + Eps) {
                    cut = top;
                    changed = true;
                    break;
                }
            }
        }
        if (!changed) break;
    }
    // A cut at or near the top leaves nothing for the first part, so the band is not split and
    // false is returned.
    if (cut <= Eps) return false;
    *first = LaidBand{lb.band, cut, {}};
    *rest = LaidBand{lb.band, lb.height - cut, {}};
    for (const LaidItem& it : lb.items) {
        const bool isLine = it.obj->kind == ObjectKind::Line;
        const double top = std::min(it.y, it.y + it.h), bottom = std::max(it.y, it.y + it.h);
        // A flat rule lying on the cut, and not at the band's top, goes with the rest rather than
        // the first part.
        if (bottom <= cut + Eps && !(isLine && it.h == 0 && it.y >= cut - Eps && it.y > 0)) {
            first->items.push_back(it);
            continue;
        }
        if (top >= cut - Eps) {
            LaidItem moved = it;
            moved.y -= cut;
            rest->items.push_back(moved);
            continue;
        }
        // Crosses the cut: the part above stays, the part below continues on the next page.
        LaidItem upper = it, lower = it;
        // An item at y 10, height 30, cut at 25 gives an upper part 15 high and a lower part at y
        // 0, 15 high, whose lines move up by 15.
        upper.h = cut - it.y;
        lower.y = 0;
        lower.h = it.y + it.h - cut;
        upper.lines.clear();
        lower.lines.clear();
        for (const TextLine& line : it.lines) {
            if (it.y + line.y < cut - Eps)
                upper.lines.push_back(line);
            else
                lower.lines.push_back({line.text, line.y - (cut - it.y), line.justify});
        }
        first->items.push_back(upper);
        rest->items.push_back(lower);
    }
    return true;
}

} // namespace zarbin::printing

/*
 * Edits a Template in place: moving, resizing, deleting, pasting and aligning objects, adding and
 * reordering bands, and editing the variable list, where a category heading is a name that starts
 * with a blank. Objects are addressed by ObjectRef, and each object edit checks the ref with
 * isValid first, so a ref that no longer fits the template is skipped. Clipboard data is a
 * one-band template written and read by the template XML functions. TemplateChange keeps whole
 * templates and selections from before and after an edit; undo and redo hand them back to
 * DesignerDocument::restore.
 */
#include "ui/printing/DesignerCommands.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/printing/TemplateXml.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerTexts.h"

#include <algorithm>

namespace zarbin::designer {

namespace T = printing::designer_texts;
using printing::ObjectKind;

namespace {

// The smallest width or height, in millimetres, that a text or shape keeps; resizeEdges also keeps
// dragged edges at least this far from their opposite edge.
constexpr double MinSize = 1.0;

bool isLine(const ReportObject& o) {
    return o.kind == ObjectKind::Line;
}

// The objects of the selection from the last to the first, so that erasing keeps the others' places.
Selection descending(Selection sel) {
    std::sort(sel.begin(), sel.end(), std::greater<>());
    // std::unique drops only adjacent equal refs, which the sort has put together; a repeated ref
    // would otherwise erase a second, unrelated object.
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    return sel;
}

} // namespace

// A ref taken before a deletion or a band removal can fail this check; every edit below then skips
// it.
bool isValid(const Template& t, const ObjectRef& ref) {
    return ref.band >= 0 && ref.band < int(t.bands.size()) && ref.object >= 0 &&
           ref.object < int(t.bands[ref.band].objects.size());
}

ReportObject* objectAt(Template& t, const ObjectRef& ref) {
    return isValid(t, ref) ? &t.bands[ref.band].objects[ref.object] : nullptr;
}

const ReportObject* objectAt(const Template& t, const ObjectRef& ref) {
    return isValid(t, ref) ? &t.bands[ref.band].objects[ref.object] : nullptr;
}

void moveObjects(Template& t, const Selection& sel, double dx, double dy) {
    for (const ObjectRef& r : sel)
        if (ReportObject* o = objectAt(t, r)) {
            // A line may run up or left from its start: its other end must stay inside too.
            const double minX = isLine(*o) ? std::max(0.0, -o->w) : 0.0;
            const double minY = isLine(*o) ? std::max(0.0, -o->h) : 0.0;
            // Example: a line with w = -20 at x = 30 gets minX = 20, so dx = -15 stops it at x =
            // 20 and its far end at 0.
            o->x = std::max(minX, o->x + dx);
            o->y = std::max(minY, o->y + dy);
        }
}

void resizeObjects(Template& t, const Selection& sel, double dw, double dh) {
    for (const ObjectRef& r : sel)
        if (ReportObject* o = objectAt(t, r)) {
            if (isLine(*o)) {
                // A horizontal line grows in length only, a vertical one in height only.
                if (o->h == 0)
                    o->w = std::max(MinSize, o->w + dw);
                else if (o->w == 0)
                    o->h = std::max(MinSize, o->h + dh);
                else {
                    // A slanted line takes both deltas unclamped: its direction lives in the signs
                    // of w and h, so no minimum applies.
                    o->w += dw;
                    o->h += dh;
                }
                // Skips the 1 mm minimum below, which would give a horizontal line (h = 0) a
                // height.
                continue;
            }
            // Example: a 30 x 15 mm rectangle with dw = -40 ends 1 mm wide.
            o->w = std::max(MinSize, o->w + dw);
            o->h = std::max(MinSize, o->h + dh);
        }
}

void resizeEdges(Template& t, const ObjectRef& ref, int edges, double dx, double dy) {
    ReportObject* o = objectAt(t, ref);
    if (!o) return;
    if (isLine(*o) && o->w != 0 && o->h != 0) {
        // A slanted line: the dragged end follows the pointer.
        const double left = o->x + ((edges & EdgeLeft) ? dx : 0);
        const double top = o->y + ((edges & EdgeTop) ? dy : 0);
        // Example: EdgeLeft with x = 10, w = 20, dx = 5 gives left = 15 and w = 20 + 10 - 15 = 15,
        // so the right end stays at 30.
        o->w += o->x - left + ((edges & EdgeRight) ? dx : 0);
        o->h += o->y - top + ((edges & EdgeBottom) ? dy : 0);
        o->x = left;
        o->y = top;
        return;
    }
    // A corner handle on a horizontal line must not give it height, so only its left and right
    // flags are kept; the next line does the same for a vertical line.
    if (isLine(*o) && o->h == 0) edges &= EdgeLeft | EdgeRight;
    if (isLine(*o) && o->w == 0) edges &= EdgeTop | EdgeBottom;
    double left = o->x, top = o->y, right = o->x + o->w, bottom = o->y + o->h;
    // The upper bound is kept at 0 or more so that std::clamp's bounds stay ordered when the right
    // edge lies within 1 mm of the corner.
    if (edges & EdgeLeft) left = std::clamp(left + dx, 0.0, std::max(0.0, right - MinSize));
    // The right and bottom edges are bounded only by their opposite edge, never by the band's
    // size.
    if (edges & EdgeRight) right = std::max(left + MinSize, right + dx);
    if (edges & EdgeTop) top = std::clamp(top + dy, 0.0, std::max(0.0, bottom - MinSize));
    if (edges & EdgeBottom) bottom = std::max(top + MinSize, bottom + dy);
    o->x = left;
    o->w = right - left;
    o->y = top;
    o->h = bottom - top;
}

void setGeometry(Template& t, const ObjectRef& ref, const QRectF& rect) {
    if (ReportObject* o = objectAt(t, ref)) {
        o->x = std::max(0.0, rect.x());
        o->y = std::max(0.0, rect.y());
        // Lines take width and height as given, zero or negative included; other objects keep at
        // least MinSize.
        o->w = isLine(*o) ? rect.width() : std::max(MinSize, rect.width());
        o->h = isLine(*o) ? rect.height() : std::max(MinSize, rect.height());
    }
}

ObjectRef moveToBand(Template& t, const ObjectRef& ref, int band, double y) {
    // An invalid ref or band leaves the template as it is and hands back the same ref.
    if (!isValid(t, ref) || band < 0 || band >= int(t.bands.size())) return ref;
    ReportObject o = t.bands[ref.band].objects[ref.object];
    o.y = std::max(0.0, y);
    // Within the same band the object is replaced in place, so its index and every other ref stay
    // valid.
    if (band == ref.band) {
        t.bands[band].objects[ref.object] = std::move(o);
        return ref;
    }
    // Erasing shifts the later objects of the old band down by one, so refs held to them become
    // stale; the moved object becomes the last of the new band.
    t.bands[ref.band].objects.erase(t.bands[ref.band].objects.begin() + ref.object);
    t.bands[band].objects.push_back(std::move(o));
    return {band, int(t.bands[band].objects.size()) - 1};
}

void deleteObjects(Template& t, const Selection& sel) {
    // The descending order lets each erase leave the indices still to come unchanged.
    for (const ObjectRef& r : descending(sel))
        if (isValid(t, r)) t.bands[r.band].objects.erase(t.bands[r.band].objects.begin() + r.object);
}

Selection pasteObjects(Template& t, int band, const std::vector<ReportObject>& objects) {
    Selection placed;
    // For an invalid band nothing is added and the selection comes back empty.
    if (band < 0 || band >= int(t.bands.size())) return placed;
    for (const ReportObject& o : objects) {
        t.bands[band].objects.push_back(o);
        placed.push_back({band, int(t.bands[band].objects.size()) - 1});
    }
    return placed;
}

std::vector<ReportObject> copyObjects(const Template& t, const Selection& sel) {
    std::vector<ReportObject> out;
    // The selection's order is kept and invalid refs are skipped, so the result can be shorter
    // than the selection.
    for (const ObjectRef& r : sel)
        if (const ReportObject* o = objectAt(t, r)) out.push_back(*o);
    return out;
}

void alignObjects(Template& t, const Selection& sel, AlignEdge edge) {
    const ReportObject* first = sel.empty() ? nullptr : objectAt(t, sel.front());
    if (!first) return;
    // The first object's values are copied before the loop, so every object, the first included,
    // takes the same values.
    const ReportObject model = *first;
    for (const ObjectRef& r : sel)
        if (ReportObject* o = objectAt(t, r)) switch (edge) {
            case AlignEdge::Left:
                o->x = model.x;
                break;
            case AlignEdge::Top:
                o->y = model.y;
                break;
            case AlignEdge::Width:
                o->w = model.w;
                break;
            }
}

ReportObject newObject(ObjectKind kind) {
    ReportObject o;
    o.kind = kind;
    switch (kind) {
    case ObjectKind::Text:
        o.w = 40;
        o.h = 5;
        o.text = u(T::AddText);
        break;
    case ObjectKind::Line:
        o.w = 40;
        // Height 0 makes the new line horizontal: resizeObjects and resizeEdges then change only
        // its length.
        o.h = 0;
        break;
    case ObjectKind::Rect:
    case ObjectKind::Image:
        o.w = 30;
        o.h = 15;
        break;
    }
    return o;
}

void addBand(Template& t, int index, printing::BandType type, const QString& name) {
    Band b;
    b.type = type;
    b.name = name;
    b.height = 10;
    // An index past the end appends the band; a negative one puts it first.
    index = std::clamp(index, 0, int(t.bands.size()));
    t.bands.insert(t.bands.begin() + index, std::move(b));
}

void removeBand(Template& t, int index) {
    if (index >= 0 && index < int(t.bands.size())) t.bands.erase(t.bands.begin() + index);
}

bool moveBand(Template& t, int from, int to) {
    const int n = int(t.bands.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return false;
    // The band is erased before it is inserted, so `to` counts in the shortened list: moving 0 to
    // 2 in [A, B, C] gives [B, C, A].
    Band b = std::move(t.bands[from]);
    t.bands.erase(t.bands.begin() + from);
    t.bands.insert(t.bands.begin() + to, std::move(b));
    return true;
}

QString freeBandName(const Template& t) {
    // Tries 1, 2, 3, ... and returns the first name no band has, so the loop always ends; with 1
    // and 2 taken it returns the name for 3. The comparison is case sensitive.
    for (int i = 1;; ++i) {
        const QString name = u(T::NewBandName).arg(i);
        if (std::none_of(t.bands.begin(), t.bands.end(), [&](const Band& b) { return b.name == name; }))
            return name;
    }
}

int variableIndex(const Template& t, const QString& name) {
    // Category names are compared with their leading blank, so " A" and "A" count as different
    // names.
    for (int i = 0; i < int(t.variables.size()); ++i)
        if (t.variables[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void addCategory(Template& t, const QString& name) {
    // The blank is added only when missing; an existing heading (ignoring case) leaves the list
    // unchanged, and a new one goes to the end.
    const QString heading = name.startsWith(' ') ? name : ' ' + name;
    if (variableIndex(t, heading) < 0) t.variables.push_back({heading, QString(), false});
}

void addVariable(Template& t, const QString& category, const QString& name, const QString& value) {
    printing::Variable v{name, value, false};
    // A blank category puts the variable at the end of the list, after the last category's
    // variables.
    if (category.trimmed().isEmpty()) {
        t.variables.push_back(std::move(v));
        return;
    }
    const QString heading = ' ' + category.trimmed();
    int at = variableIndex(t, heading);
    if (at < 0) {
        t.variables.push_back({heading, QString(), false});
        t.variables.push_back(std::move(v));
        return;
    }
    // From just after the heading, walks to the next heading or the end: in [" A", x, " B", y] a
    // variable for A is inserted at index 2.
    ++at;
    while (at < int(t.variables.size()) && !t.variables[at].isCategory())
        ++at;
    t.variables.insert(t.variables.begin() + at, std::move(v));
}

void renameVariable(Template& t, int index, const QString& name) {
    if (index < 0 || index >= int(t.variables.size())) return;
    printing::Variable& v = t.variables[index];
    // A category keeps its leading blank, a variable never gains one.
    v.name = v.isCategory() ? ' ' + name.trimmed() : name.trimmed();
}

void setVariableValue(Template& t, int index, const QString& value) {
    // Category headings hold no value, so a value given for one is ignored.
    if (index >= 0 && index < int(t.variables.size()) && !t.variables[index].isCategory())
        t.variables[index].value = value;
}

void removeVariable(Template& t, int index) {
    if (index < 0 || index >= int(t.variables.size())) return;
    // A heading takes its following variables with it: removing index 0 from [" A", x, y, " B"]
    // leaves [" B"].
    int end = index + 1;
    if (t.variables[index].isCategory())
        while (end < int(t.variables.size()) && !t.variables[end].isCategory())
            ++end;
    t.variables.erase(t.variables.begin() + index, t.variables.begin() + end);
}

QByteArray objectsToXml(const std::vector<ReportObject>& objects) {
    Template t;
    t.bands.push_back(Band{});
    t.bands.front().objects = objects;
    return printing::writeTemplate(t);
}

std::vector<ReportObject> objectsFromXml(const QByteArray& xml) {
    try {
        Template t = printing::readTemplate(xml);
        // An Error while reading and an empty template both give no objects; only the first band
        // is read.
        if (t.bands.empty()) return {};
        return t.bands.front().objects;
    } catch (const Error&) {
        return {};
    }
}

TemplateChange::TemplateChange(DesignerDocument* doc, Template before, Template after, Selection selBefore,
                               Selection selAfter, const QString& text, int mergeId)
    : QUndoCommand(text), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)),
      m_selBefore(std::move(selBefore)), m_selAfter(std::move(selAfter)), m_mergeId(mergeId) {
}

void TemplateChange::undo() {
    m_doc->restore(m_before, m_selBefore);
}

void TemplateChange::redo() {
    m_doc->restore(m_after, m_selAfter);
}

bool TemplateChange::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const TemplateChange*>(other);
    // QUndoStack offers merging only between commands with equal ids other than -1. The second
    // change must also start from the selection the first one left, so repeated edits of the same
    // selection fold into one step while m_before still undoes to before the first.
    if (next->m_mergeId != m_mergeId || next->m_selBefore != m_selAfter) return false;
    m_after = next->m_after;
    m_selAfter = next->m_selAfter;
    return true;
}

} // namespace zarbin::designer

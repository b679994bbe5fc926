#pragma once

#include "core/printing/Template.h"

#include <QRectF>
#include <QString>
#include <QUndoCommand>

#include <functional>
#include <vector>

namespace zarbin::designer {

using printing::Band;
using printing::ReportObject;
using printing::Template;

// An object of the template by its place: the band's index and the object's index in that band.
struct ObjectRef {
    int band = -1;
    int object = -1;
    bool operator==(const ObjectRef&) const = default;
    auto operator<=>(const ObjectRef&) const = default;
};
using Selection = std::vector<ObjectRef>;

bool isValid(const Template& t, const ObjectRef& ref);
ReportObject* objectAt(Template& t, const ObjectRef& ref);
const ReportObject* objectAt(const Template& t, const ObjectRef& ref);

// The edits of a template, each a plain function so that the undo stack, the tests and the
// benchmark run the same code. Sizes in millimetres.

// Moves the objects; none goes left of or above its band's corner.
void moveObjects(Template& t, const Selection& sel, double dx, double dy);
// Grows or shrinks the objects from their bottom right corner; texts and shapes keep 1 mm at least.
void resizeObjects(Template& t, const Selection& sel, double dw, double dh);
// The edges a resize handle drags.
enum Edge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };
// Moves the given edges of one object by dx, dy while the opposite edges stay: no edge passes the
// band's corner or comes nearer than 1 mm to its opposite edge; a straight line keeps its direction.
void resizeEdges(Template& t, const ObjectRef& ref, int edges, double dx, double dy);
void setGeometry(Template& t, const ObjectRef& ref, const QRectF& rect);
// Moves one object into another band at `y` within it; returns its new place.
ObjectRef moveToBand(Template& t, const ObjectRef& ref, int band, double y);
void deleteObjects(Template& t, const Selection& sel);
// Appends copies of the objects to the band; returns their places.
Selection pasteObjects(Template& t, int band, const std::vector<ReportObject>& objects);
std::vector<ReportObject> copyObjects(const Template& t, const Selection& sel);
// Lines the objects up with the first one: left edges, top edges, or widths.
enum class AlignEdge { Left, Top, Width };
void alignObjects(Template& t, const Selection& sel, AlignEdge edge);

// A new object of the kind, placed at the band's top left with a size that suits it.
ReportObject newObject(printing::ObjectKind kind);

// Bands: the new band goes to `index` (clamped); removing and reordering keep the objects with
// their band.
void addBand(Template& t, int index, printing::BandType type, const QString& name);
void removeBand(Template& t, int index);
// Moves the band from `from` to `to`; false when either is out of range.
bool moveBand(Template& t, int from, int to);
// A band name not used yet: "Полоса1", "Полоса2", ...
QString freeBandName(const Template& t);

// The dictionary: variables in order, a category heading being a name that starts with a blank.
// A new variable goes to the end of its category (a new category at the end of the list).
void addVariable(Template& t, const QString& category, const QString& name, const QString& value);
void addCategory(Template& t, const QString& name);
// Renames the variable (or category) at `index`.
void renameVariable(Template& t, int index, const QString& name);
void setVariableValue(Template& t, int index, const QString& value);
// Removes the variable at `index`; a category heading goes with its variables.
void removeVariable(Template& t, int index);
// The index of the variable named so (not case sensitive); -1 for none.
int variableIndex(const Template& t, const QString& name);

// Serialises objects for the clipboard as a template with one band, and reads them back.
QByteArray objectsToXml(const std::vector<ReportObject>& objects);
std::vector<ReportObject> objectsFromXml(const QByteArray& xml);

class DesignerDocument;

// One change of the template on the undo stack: the template and the selection before and after.
// Whole templates are kept: their texts and pictures are shared, so a step costs little, and
// undoing restores the template exactly as it was.
class TemplateChange : public QUndoCommand {
public:
    TemplateChange(DesignerDocument* doc, Template before, Template after, Selection selBefore,
                   Selection selAfter, const QString& text, int mergeId);
    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignerDocument* m_doc;
    Template m_before, m_after;
    Selection m_selBefore, m_selAfter;
    int m_mergeId;
};

} // namespace zarbin::designer

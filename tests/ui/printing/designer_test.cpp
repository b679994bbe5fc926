/*
 * Tests the report template designer over the demo firm. The fixture opens a designer on the
 * lowest entry of a report kind, and each test drives its canvas, property editor, dictionary and
 * band list through synthesized mouse, key and wheel events or direct calls. Results are checked
 * on the DesignerDocument's template, its undo stack and the Rep column of the reports table, with
 * templates compared by their written bytes. The fixture's kodRep is set by open and read by
 * stored, so stored refers to the entry opened last. Prompts are scripted: answers, inputs and
 * file names are queued before the call that asks for them.
 */
#include "core/base/AppContext.h"
#include "core/base/Prompts.h"
#include "core/base/RunValues.h"
#include "core/base/Settings.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/printing/ReportHost.h"
#include "core/printing/SampleContext.h"
#include "core/printing/TemplateXml.h"
#include "support/AppFixture.h"
#include "support/CaseTrace.h"
#include "support/TempDir.h"
#include "ui/printing/DesignerBandList.h"
#include "ui/printing/DesignerCanvas.h"
#include "ui/printing/DesignerDictionary.h"
#include "ui/printing/DesignerProperties.h"
#include "ui/printing/DesignerWindow.h"
#include "ui/printing/PreviewProbe.h"
#include "ui/printing/ReportMenu.h"
#include "ui/printing/TfmRepConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zarbin;
using namespace zarbin::designer;
using printing::Template;

namespace {

// The bytes of a template: two templates are the same when they write the same.
QByteArray bytes(const Template& t) {
    // Comparing written bytes catches a difference in any field that writeTemplate stores, without
    // a field-by-field comparison.
    return printing::writeTemplate(t);
}

// The demo firm with its default print forms; the designer open on one of them.
class DesignerTest : public ::testing::Test, public test::DemoAppFixture {
protected:
    // Opens on the smallest KodREP of the kind and remembers it in kodRep. With no entry of that
    // kind the query gives null, which is read as 0.
    std::unique_ptr<TfmDesigner> open(int kind) {
        kodRep = db->scalar("select min(KodREP) from reports where TipREP=?", {kind}).toLongLong();
        std::unique_ptr<TfmDesigner> w(openDesigner(context, kodRep, printing::sampleContext(*db, kind)));
        // Delete-on-close is turned off so that closing the window leaves ownership with the
        // unique_ptr rather than deleting the window under it.
        if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Most cases place by the half millimetre; the grid's own case turns snapping back on.
        if (w) w->findChild<QAction*>("actSnapToGrid")->setChecked(false);
        return w;
    }
    // Reads and parses the stored Rep of the entry opened last; after a save it shows what the
    // designer wrote.
    Template stored() {
        return printing::readTemplate(
            db->scalar("select Rep from reports where KodREP=?", {kodRep}).toByteArray());
    }
    // The first text object of the first band that has one.
    static ObjectRef firstText(const Template& t) {
        // Scans bands in order, then the objects within each band, so the first text is the
        // lowest-indexed one. With none it returns a default ObjectRef, whose band the tests treat
        // as negative.
        for (int b = 0; b < int(t.bands.size()); ++b)
            for (int i = 0; i < int(t.bands[b].objects.size()); ++i)
                if (t.bands[b].objects[i].kind == printing::ObjectKind::Text) return {b, i};
        return {};
    }
    // The designer a command opened, taken from the open windows so the test owns it.
    static std::unique_ptr<TfmDesigner> takeOpenDesigner() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfmDesigner*>(w)) {
                d->setAttribute(Qt::WA_DeleteOnClose, false);
                return std::unique_ptr<TfmDesigner>(d);
            }
        return nullptr;
    }
    // The event's button is always LeftButton, and the buttons state tells press and move (left
    // held) from release (none held). The global position is mapped from the target, so it matches
    // the local point.
    static void mouse(QWidget* target, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    // Zero until open runs.
    qint64 kodRep = 0;
};

TEST_F(DesignerTest, UndoAndRedoOfMovesResizesAndPropertiesRestoreTheTemplateExactly) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    const QByteArray original = bytes(doc.tpl());
    const ObjectRef ref = firstText(doc.tpl());
    const printing::ReportObject before = *objectAt(doc.tpl(), ref);

    // A mouse drag is one step, landing on the half-millimetre grid.
    DesignerCanvas* canvas = w->canvas();
    // Mouse events are sent to the canvas's viewport; toView turns design millimetres into
    // viewport pixels.
    QWidget* vp = canvas->viewport();
    const QPointF centre = canvas->objectRect(ref).center();
    const QPointF from = canvas->toView(centre);
    // With snapping off, a drag of (10.2, 4.9) mm is expected to land at +10 and +5: the offsets
    // are rounded to the half millimetre.
    const QPointF to = canvas->toView(centre + QPointF(10.2, 4.9));
    mouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Pressing on the object selects it alone before the drag starts.
    ASSERT_EQ(doc.selection(), Selection{ref});
    mouse(vp, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(vp, QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_DOUBLE_EQ(objectAt(doc.tpl(), ref)->x, before.x + 10);
    EXPECT_DOUBLE_EQ(objectAt(doc.tpl(), ref)->y, before.y + 5);
    // Press, move and release make a single undo step.
    EXPECT_EQ(doc.undoStack().count(), 1);

    // Held arrow keys make one step; Shift+arrows resize.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    // Each Right press moves 1 mm, and the three presses merge into one step (x is +10 +3 = +13).
    // Shift+Down grows the height by 1 as a separate step, giving 3 steps in all.
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(objectAt(doc.tpl(), ref)->x, before.x + 13);
    EXPECT_DOUBLE_EQ(objectAt(doc.tpl(), ref)->h, before.h + 1);
    EXPECT_EQ(doc.undoStack().count(), 3);

    // Properties: typing is one step, a tick another.
    QPlainTextEdit* text = w->properties()->textEdit();
    // Selecting all and inserting twice replaces the text. The two inserts merge into one step and
    // the bold tick adds another, five with the three above.
    text->selectAll();
    text->insertPlainText(u("Итого: "));
    text->insertPlainText(u("[ИтогоЗатратыПоСмете]"));
    EXPECT_EQ(objectAt(doc.tpl(), ref)->text, u("Итого: [ИтогоЗатратыПоСмете]"));
    QCheckBox* bold = nullptr;
    for (QCheckBox* box : w->properties()->findChildren<QCheckBox*>())
        if (box->text() == u("Жирный")) bold = box;
    ASSERT_TRUE(bold);
    // Clicking flips the bold flag whatever it was, so the check is only that it now differs.
    bold->click();
    EXPECT_NE(objectAt(doc.tpl(), ref)->bold, before.bold);
    EXPECT_EQ(doc.undoStack().count(), 5);
    EXPECT_TRUE(doc.isModified());

    const QByteArray changed = bytes(doc.tpl());
    // Undoing every step must give back the original bytes and clear the modified flag. The
    // property editor follows the document back to the old text.
    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    EXPECT_EQ(bytes(doc.tpl()), original);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(text->toPlainText(), before.text);
    // Redoing every step reproduces the changed template byte for byte.
    while (doc.undoStack().canRedo())
        doc.undoStack().redo();
    EXPECT_EQ(bytes(doc.tpl()), changed);
}

TEST_F(DesignerTest, EveryCornerAndEdgeResizesWhileTheOppositeSidesStay) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    DesignerCanvas* canvas = w->canvas();
    const ObjectRef ref = firstText(doc.tpl());
    // Room on every side, so that no edge meets the band's corner.
    doc.change("place", [&](Template& t) { setGeometry(t, ref, QRectF(20, 3, 40, 10)); });
    doc.setSelection({ref});
    const QByteArray placed = bytes(doc.tpl());
    struct Case {
        QPointF (*handle)(const QRectF&);
        QRectF expected; // after a drag by (3, 2)
    };
    // Each handle is dragged by (3, 2). A corner moves both its edges: bottom right gives right 63
    // and bottom 15, so 43 by 12, and top left gives (23, 5) with 37 by 8. A side handle moves
    // only its own edge: right-middle takes the width to 43 and ignores the vertical 2 mm.
    const Case cases[] = {
        {[](const QRectF& r) { return r.bottomRight(); }, {20, 3, 43, 12}},
        {[](const QRectF& r) { return r.topLeft(); }, {23, 5, 37, 8}},
        {[](const QRectF& r) { return r.topRight(); }, {20, 5, 43, 8}},
        {[](const QRectF& r) { return r.bottomLeft(); }, {23, 3, 37, 12}},
        {[](const QRectF& r) { return QPointF(r.right(), r.center().y()); }, {20, 3, 43, 10}},
        {[](const QRectF& r) { return QPointF(r.left(), r.center().y()); }, {23, 3, 37, 10}},
        {[](const QRectF& r) { return QPointF(r.center().x(), r.bottom()); }, {20, 3, 40, 12}},
        {[](const QRectF& r) { return QPointF(r.center().x(), r.top()); }, {20, 5, 40, 8}},
    };
    // The handle point is taken from the object's current rect each time, which is why every case
    // must start from the placed geometry.
    for (const Case& c : cases) {
        SCOPED_TRACE(zarbin::test::rowOf(cases, c));
        const QPointF at = c.handle(canvas->objectRect(ref));
        mouse(canvas->viewport(), QEvent::MouseButtonPress, canvas->toView(at), Qt::LeftButton);
        mouse(canvas->viewport(), QEvent::MouseMove, canvas->toView(at + QPointF(3, 2)), Qt::LeftButton);
        mouse(canvas->viewport(), QEvent::MouseButtonRelease, canvas->toView(at + QPointF(3, 2)),
              Qt::NoButton);
        const printing::ReportObject& o = *objectAt(doc.tpl(), ref);
        EXPECT_EQ(QRectF(o.x, o.y, o.w, o.h), c.expected) << c.expected.x() << " " << c.expected.y();
        // Undo must restore the placed bytes exactly. Redo and undo again then check the redo of a
        // resize and leave the template placed for the next case.
        doc.undoStack().undo();
        ASSERT_EQ(bytes(doc.tpl()), placed);
        doc.undoStack().redo();
        doc.undoStack().undo();
    }
}

TEST_F(DesignerTest, AnEdgeStopsAtTheBandsCornerAndAMillimetreFromItsOppositeEdge) {
    Template t;
    t.bands.push_back({});
    t.bands[0].objects.push_back(newObject(printing::ObjectKind::Text));
    const ObjectRef ref{0, 0};
    // Works on a bare template with no window, calling resizeEdges directly.
    setGeometry(t, ref, QRectF(2, 2, 10, 5));
    // Left and top pulled 5 mm outward from (2, 2) stop at the band's corner at 0. The far edges
    // stay at 12 and 7, giving 12 by 7.
    resizeEdges(t, ref, EdgeLeft | EdgeTop, -5, -5);
    const ReportObject* o = objectAt(t, ref);
    EXPECT_EQ(QRectF(o->x, o->y, o->w, o->h), QRectF(0, 0, 12, 7));
    // The left edge pushed 30 right stops 1 mm before the right edge at 12, so x is 11 with width
    // 1. The bottom pulled 30 up stops 1 mm below the top at 0, so the height is 1.
    resizeEdges(t, ref, EdgeLeft | EdgeBottom, 30, -30);
    EXPECT_EQ(QRectF(o->x, o->y, o->w, o->h), QRectF(11, 0, 1, 1));
    // A horizontal line has ends, no height to drag.
    t.bands[0].objects.push_back(newObject(printing::ObjectKind::Line));
    const ObjectRef line{0, 1};
    // For a line of zero height the top edge is ignored (y stays 4, height 0), and the left end
    // moves by 2, giving x 7 and width 18.
    setGeometry(t, line, QRectF(5, 4, 20, 0));
    resizeEdges(t, line, EdgeLeft | EdgeTop, 2, 3);
    o = objectAt(t, line);
    EXPECT_EQ(QRectF(o->x, o->y, o->w, o->h), QRectF(7, 4, 18, 0));
}

TEST_F(DesignerTest, SnappingPutsTheDraggedEdgesOnTheGridAndAltPlacesFreely) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    DesignerCanvas* canvas = w->canvas();
    QAction* snap = w->findChild<QAction*>("actSnapToGrid");
    ASSERT_TRUE(snap);
    // The checkable action drives the canvas's snapToGrid flag.
    snap->setChecked(true);
    EXPECT_TRUE(canvas->snapToGrid());
    // One band with one text, so that no other object's edge is near.
    const ObjectRef ref{0, 0};
    // A single band 60 mm high holds only this text, off the grid at (20.3, 3.1), so the grid is
    // the only snap target.
    doc.change("place", [&](Template& t) {
        t.bands.resize(1);
        t.bands[0].height = 60;
        t.bands[0].objects = {newObject(printing::ObjectKind::Text)};
        setGeometry(t, ref, QRectF(20.3, 3.1, 40.2, 10));
    });
    doc.setSelection({ref});
    // Unlike the mouse helper, this drag carries keyboard modifiers on all three events, so Alt is
    // seen on press, move and release.
    const auto drag = [&](const QPointF& at, const QPointF& by, Qt::KeyboardModifiers mods) {
        QWidget* vp = canvas->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, canvas->toView(at), vp->mapToGlobal(canvas->toView(at)),
                          Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(vp, &press);
        const QPointF to = canvas->toView(at + by);
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(vp, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, vp->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            mods);
        QApplication::sendEvent(vp, &release);
    };
    const auto geometry = [&] {
        const ReportObject& o = *objectAt(doc.tpl(), ref);
        return QRectF(o.x, o.y, o.w, o.h);
    };
    // A move puts the top left corner on the nearest grid crossing.
    drag(canvas->objectRect(ref).center(), {4.1, 1.3}, Qt::NoModifier);
    EXPECT_EQ(geometry(), QRectF(25, 5, 40.2, 10));
    // A resize from the right edge puts that edge on the grid, the left stays.
    drag(QPointF(canvas->objectRect(ref).right(), canvas->objectRect(ref).center().y()), {1.9, 0},
         Qt::NoModifier);
    // The right edge at 65.2 plus 1.9 is 67.1 and snaps to 67.5, so with x at 25 the width becomes
    // 42.5.
    EXPECT_EQ(geometry(), QRectF(25, 5, 42.5, 10));
    // Alt places freely; without snapping the half millimetre counts.
    drag(canvas->objectRect(ref).center(), {0.33, 0}, Qt::AltModifier);
    // With Alt the 0.33 mm move is kept exactly.
    EXPECT_DOUBLE_EQ(geometry().x(), 25.33);
    snap->setChecked(false);
    drag(canvas->objectRect(ref).center(), {1.1, 0}, Qt::NoModifier);
    // With snapping off, the 1.1 mm move is rounded to 1.0, so x goes from 25.33 to 26.33. The
    // half millimetre applies to the offset: rounding the absolute 26.43 would have given 26.5.
    EXPECT_DOUBLE_EQ(geometry().x(), 26.33);
    // The place change and four drags make five steps; undoing the last returns x to 25.33.
    EXPECT_EQ(doc.undoStack().count(), 5);
    doc.undoStack().undo();
    EXPECT_DOUBLE_EQ(geometry().x(), 25.33);
}

TEST_F(DesignerTest, SnappingPrefersAnotherObjectsEdgeNearbyToTheGrid) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    DesignerCanvas* canvas = w->canvas();
    w->findChild<QAction*>("actSnapToGrid")->setChecked(true);
    canvas->setZoom(2.0); // a few pixels are under a millimetre
    const ObjectRef moving{0, 0}, other{0, 1}, below{1, 0};
    // Band 0 holds the moving text and another at (40.7, 20.3). Band 1 holds one at (70, 2), whose
    // top would be within reach of the moving text's top.
    doc.change("place", [&](Template& t) {
        t.bands.resize(2);
        t.bands[0].height = 40;
        t.bands[0].objects = {newObject(printing::ObjectKind::Text), newObject(printing::ObjectKind::Text)};
        t.bands[1].objects = {newObject(printing::ObjectKind::Text)};
        setGeometry(t, moving, QRectF(10, 2, 20, 5));
        setGeometry(t, other, QRectF(40.7, 20.3, 10, 5));
        setGeometry(t, below, QRectF(70, 2, 10, 5));
    });
    doc.setSelection({moving});
    // Each drag starts at the moving object's current centre and returns its top-left corner after
    // the release; the undo between cases puts it back at (10, 2).
    const auto dragBy = [&](const QPointF& by) {
        const QPointF at = canvas->objectRect(moving).center();
        mouse(canvas->viewport(), QEvent::MouseButtonPress, canvas->toView(at), Qt::LeftButton);
        mouse(canvas->viewport(), QEvent::MouseMove, canvas->toView(at + by), Qt::LeftButton);
        mouse(canvas->viewport(), QEvent::MouseButtonRelease, canvas->toView(at + by), Qt::NoButton);
        const ReportObject& o = *objectAt(doc.tpl(), moving);
        return QPointF(o.x, o.y);
    };
    // The left edge meets the other's left edge, the top edge the other's top edge: both nearer
    // than the grid would put them.
    EXPECT_EQ(dragBy({30.2, 18.2}), QPointF(40.7, 20.3));
    // From (10, 2) the offset (30.2, 18.2) gives (40.2, 20.2), within reach of the other object's
    // (40.7, 20.3).
    doc.undoStack().undo();
    // The right edge meets the other's left edge; the top, far from any, goes to the grid.
    EXPECT_EQ(dragBy({10.5, 0}), QPointF(20.7, 2.5));
    // Next, (10.5, 0) puts the right edge at 40.5, which snaps to 40.7, so x is 20.7; the top at 2
    // has no neighbour and goes to the grid at 2.5. In the last case, x 70.3 meets band 1's left
    // edge at 70, while the top at 2.2 ignores band 1's top and snaps to 2.5.
    doc.undoStack().undo();
    // Objects of every band count for left and right edges, only the band's own for tops (the
    // other band's top at 2 would have been in reach).
    EXPECT_EQ(dragBy({60.3, 0.2}), QPointF(70, 2.5));
}

TEST_F(DesignerTest, CtrlWheelZoomsByStepsAroundThePointerAndTheToolbarStepsToo) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    w->resize(1100, 800);
    w->show();
    DesignerCanvas* canvas = w->canvas();
    // Starting from 1.0 makes the first wheel step land on 1.25.
    canvas->setZoom(1.0);
    QWidget* vp = canvas->viewport();
    const QPointF at(vp->width() * 0.7, vp->height() * 0.6);
    // The design point under the pointer is recorded so the test can check that the zoom keeps it
    // there.
    const QPointF under = canvas->toDesign(at);
    // An angle delta of 120 is one standard wheel notch; with Ctrl held it is one zoom step up
    // rather than a scroll.
    QWheelEvent wheel(at, vp->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.25);
    const QPointF now = canvas->toView(under);
    // Zooming around the pointer keeps the recorded point within a pixel of where it was.
    EXPECT_NEAR(now.x(), at.x(), 1.0);
    EXPECT_NEAR(now.y(), at.y(), 1.0);
    auto* box = w->findChild<QComboBox*>("cbZoom");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText(), "125 %");

    // The toolbar walks the same sequence: 1.25 to 1.5, then two steps down to 1.0.
    w->findChild<QAction*>("actZoomIn")->trigger();
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.5);
    w->findChild<QAction*>("actZoomOut")->trigger();
    w->findChild<QAction*>("actZoomOut")->trigger();
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.0);
    // Between steps the next one is taken; the ends hold.
    EXPECT_DOUBLE_EQ(DesignerCanvas::nextZoomStep(1.1, 1), 1.25);
    // From 1.1, which lies between the 1.0 and 1.25 steps, up gives 1.25 and down gives 1.0. At
    // the ends, 4.0 and 0.5 come back unchanged.
    EXPECT_DOUBLE_EQ(DesignerCanvas::nextZoomStep(1.1, -1), 1.0);
    EXPECT_DOUBLE_EQ(DesignerCanvas::nextZoomStep(4.0, 1), 4.0);
    EXPECT_DOUBLE_EQ(DesignerCanvas::nextZoomStep(0.5, -1), 0.5);
    // Zooming is no change of the template.
    EXPECT_EQ(w->document().undoStack().count(), 0);
}

TEST_F(DesignerTest, EveryFunctionInTheDictionarySaysWhatItDoes) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    // The dictionary tree is found among the designer's children; its top-level "Функции" item
    // holds the functions.
    QTreeWidget* tree = w->findChild<designer::DesignerDictionary*>()->tree();
    QTreeWidgetItem* functions = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == u("Функции")) functions = tree->topLevelItem(i);
    ASSERT_TRUE(functions);
    // There must be at least 20 functions. Each one's tooltip must be longer than its
    // second-column text and the same on both columns.
    ASSERT_GE(functions->childCount(), 20);
    for (int i = 0; i < functions->childCount(); ++i) {
        const QTreeWidgetItem* f = functions->child(i);
        EXPECT_GT(f->toolTip(0).size(), f->text(1).size()) << f->text(0).toStdString();
        EXPECT_EQ(f->toolTip(1), f->toolTip(0));
    }
}

TEST_F(DesignerTest, AnObjectDraggedOverAnotherBandMovesIntoIt) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    DesignerCanvas* canvas = w->canvas();
    const QByteArray original = bytes(doc.tpl());
    const ObjectRef ref = firstText(doc.tpl());
    const printing::ReportObject object = *objectAt(doc.tpl(), ref);
    // The target is the band after the object's own, so the template must have a band there.
    const int target = ref.band + 1;
    const size_t inTarget = doc.tpl().bands[target].objects.size();

    const QRectF rect = canvas->objectRect(ref);
    // The offset takes the object's top-left corner to 2 mm below the target strip's top and keeps
    // its left.
    const QPointF delta = QPointF(rect.left(), canvas->strips()[target].top + 2) - rect.topLeft();
    mouse(canvas->viewport(), QEvent::MouseButtonPress, canvas->toView(rect.center()), Qt::LeftButton);
    mouse(canvas->viewport(), QEvent::MouseMove, canvas->toView(rect.center() + delta), Qt::LeftButton);
    mouse(canvas->viewport(), QEvent::MouseButtonRelease, canvas->toView(rect.center() + delta),
          Qt::NoButton);

    // The object is appended as the last object of the target band and selected there. Its text is
    // kept, and its y is now relative to the new band: 2 mm.
    ASSERT_EQ(doc.tpl().bands[target].objects.size(), inTarget + 1);
    const ObjectRef moved{target, int(inTarget)};
    EXPECT_EQ(doc.selection(), Selection{moved});
    EXPECT_EQ(objectAt(doc.tpl(), moved)->text, object.text);
    EXPECT_NEAR(objectAt(doc.tpl(), moved)->y, 2, 1e-9);
    // A move across bands is one step: undo gives back the original bytes.
    doc.undoStack().undo();
    EXPECT_EQ(bytes(doc.tpl()), original);
}

TEST_F(DesignerTest, SaveWritesTheTemplateIntoRepAndIntoAFileAsItIsRead) {
    auto w = open(printing::KindAkt);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    const ObjectRef ref = firstText(doc.tpl());
    doc.setSelection({ref});
    // A Left press and an inserted placeholder leave the template modified before the save.
    QTest::keyClick(w->canvas(), Qt::Key_Left);
    w->insertText(u("[!Телефон]"));
    // save writes into the entry's Rep, clears the modified flag and drops the asterisk from the
    // title.
    ASSERT_TRUE(w->save());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(bytes(stored()), bytes(doc.tpl()));
    // Bands are compared as values as well as through the bytes.
    EXPECT_EQ(stored().bands, doc.tpl().bands);
    EXPECT_FALSE(w->windowTitle().endsWith('*'));

    // Into a file (".frf" added), and the file opened in another designer reads the same.
    test::TempDir dir;
    // The file name is queued before saveAsFile asks for it; ".frf" is appended because the name
    // has none.
    prompts.fileNext(dir.file("копия"));
    ASSERT_TRUE(w->saveAsFile());
    const QString file = dir.file("копия.frf");
    ASSERT_TRUE(QFile::exists(file));
    // A second designer opens on the estimate entry, which also resets kodRep to that entry.
    auto other = open(printing::KindSmeta);
    const QByteArray estimate = bytes(other->document().tpl());
    prompts.fileNext(file);
    // Loading the file replaces the template with one whose bytes equal the act template just
    // saved.
    other->openFile();
    EXPECT_EQ(bytes(other->document().tpl()), bytes(doc.tpl()));
    // Opening a file is a change of the entry's template, not yet saved, and undone like any other.
    EXPECT_TRUE(other->document().isModified());
    // A single undo returns the estimate template, so loading a file is one step.
    other->document().undoStack().undo();
    EXPECT_EQ(bytes(other->document().tpl()), estimate);

    // A file that is no template leaves the designer as it was, with the reason.
    QFile junk(dir.file("junk.frf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a report");
    junk.close();
    const QByteArray kept = bytes(other->document().tpl());
    prompts.fileNext(junk.fileName());
    // Opening through the action shows one error message and leaves the template bytes unchanged.
    other->action("actOpen")->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, MessageKind::Error);
    EXPECT_EQ(bytes(other->document().tpl()), kept);
}

TEST_F(DesignerTest, ClosingWithUnsavedChangesAsks) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    w->show();
    w->document().setSelection({firstText(w->document().tpl())});
    // Deleting the first text marks the document modified, so closing asks.
    w->deleteSelection();
    const Template changed = w->document().tpl();

    // Cancel keeps the window open and close returns false; Yes then saves and closes.
    prompts.answerNext(Answer::Cancel);
    EXPECT_FALSE(w->close());
    prompts.answerNext(Answer::Yes);
    EXPECT_TRUE(w->close());
    // The stored Rep now equals the template after the deletion, and the question was asked twice.
    EXPECT_EQ(bytes(stored()), bytes(changed));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, u("Шаблон был изменен. Сохранить изменения?"));
}

TEST_F(DesignerTest, BandsAreAddedRemovedAndReorderedWithTheirObjects) {
    // The price template must have at least two bands; the old second band is kept by value so it
    // can be found again.
    auto w = open(printing::KindPrice);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    DesignerBandList* bands = w->bandList();
    const QByteArray original = bytes(doc.tpl());
    const int count = int(doc.tpl().bands.size());
    ASSERT_GE(count, 2);
    const Band second = doc.tpl().bands[1];

    // A new band goes after the chosen one and is chosen.
    doc.setCurrentBand(0);
    // With band 0 current, the new Summary band is inserted at index 1, named "Полоса1", made
    // current and shown in the list.
    bands->addBand(int(printing::BandType::Summary));
    ASSERT_EQ(int(doc.tpl().bands.size()), count + 1);
    EXPECT_EQ(doc.tpl().bands[1].type, printing::BandType::Summary);
    EXPECT_EQ(doc.tpl().bands[1].name, u("Полоса1"));
    EXPECT_EQ(doc.currentBand(), 1);
    EXPECT_EQ(bands->list()->count(), count + 1);

    // Down past the old second band, and back up.
    bands->moveBand(1);
    // Moving the new band down swaps it with the old second band. That band returns to index 1,
    // and the Summary band goes to 2 and stays current.
    EXPECT_EQ(doc.tpl().bands[1], second);
    EXPECT_EQ(doc.tpl().bands[2].type, printing::BandType::Summary);
    EXPECT_EQ(doc.currentBand(), 2);

    // Removing a band with objects asks; No keeps it.
    doc.setCurrentBand(1);
    // The old second band has objects, so removing it asks. No leaves it in place; Yes removes it
    // and the Summary band moves up to 1.
    prompts.answerNext(Answer::No);
    bands->removeBand();
    EXPECT_EQ(doc.tpl().bands[1], second);
    prompts.answerNext(Answer::Yes);
    bands->removeBand();
    EXPECT_EQ(int(doc.tpl().bands.size()), count);
    EXPECT_EQ(doc.tpl().bands[1].type, printing::BandType::Summary);
    // The empty band goes without a question.
    bands->removeBand();
    // The Summary band has no objects, so it goes without a question, making two questions in all.
    EXPECT_EQ(int(doc.tpl().bands.size()), count - 1);
    EXPECT_EQ(prompts.asked().size(), 2u);

    // Undoing every step brings back the original bytes.
    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    EXPECT_EQ(bytes(doc.tpl()), original);
}

TEST_F(DesignerTest, ContractVariableIsAddedToItsCategoryAndInsertedIntoAText) {
    auto w = open(printing::KindDogovor);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    DesignerDictionary* dictionary = w->dictionary();
    QTreeWidget* tree = dictionary->tree();
    // Variables already in the "Договор" category, to compare the list against after each change.
    const QStringList before = doc.tpl().variablesOfCategory(u("Договор"));

    // On the " Договор" heading (made when the template has none), "Добавить переменную".
    if (variableIndex(doc.tpl(), u(" Договор")) < 0) {
        // A category is made, named by the queued input, only when the template has no " Договор"
        // heading.
        prompts.inputNext(u("Договор"));
        dictionary->addCategory();
    }
    const auto items = tree->findItems(u("Договор"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    // The heading item is made current so the new variable goes into its category. Name and value
    // are queued as two inputs, the value as a quoted string.
    tree->setCurrentItem(items.front());
    prompts.inputNext(u("Гарантийный срок"));
    prompts.inputNext(u("'12 месяцев'"));
    dictionary->addVariable();
    // The new variable is appended after the existing ones.
    EXPECT_EQ(doc.tpl().variablesOfCategory(u("Договор")), QStringList(before) << u("Гарантийный срок"));

    // A name already there is refused (the tree was rebuilt with the new variable).
    tree->setCurrentItem(tree->findItems(u("Договор"), Qt::MatchExactly | Qt::MatchRecursive).front());
    // The same name in different case is refused with a message that names it.
    prompts.inputNext(u("гарантийный срок"));
    dictionary->addVariable();
    EXPECT_EQ(prompts.asked().back().text, u("Переменная \"гарантийный срок\" уже есть в словаре."));

    // Renamed, and a variable of its own removed: each one step.
    auto chooseVariable = [&](const QString& name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        tree->setCurrentItem(found.front());
    };
    // Renaming is one step, and undo brings back the old name.
    chooseVariable(u("Гарантийный срок"));
    prompts.inputNext(u("Срок гарантии"));
    dictionary->renameVariable();
    EXPECT_EQ(doc.tpl().variablesOfCategory(u("Договор")), QStringList(before) << u("Срок гарантии"));
    doc.undoStack().undo();
    EXPECT_EQ(doc.tpl().variablesOfCategory(u("Договор")), QStringList(before) << u("Гарантийный срок"));
    // A throwaway variable with value 1 is added, then chosen in the tree and removed.
    prompts.inputNext(u("Временная"));
    prompts.inputNext(u("1"));
    dictionary->addVariable();
    chooseVariable(u("Временная"));
    dictionary->removeVariable();
    EXPECT_EQ(variableIndex(doc.tpl(), u("Временная")), -1);

    // Double click on the variable puts its placeholder at the cursor of the selected text.
    const ObjectRef ref = firstText(doc.tpl());
    doc.setSelection({ref});
    // The cursor goes to the end of the property text, so the placeholder is appended there.
    w->properties()->textEdit()->moveCursor(QTextCursor::End);
    const QString text = objectAt(doc.tpl(), ref)->text;
    const auto variable = tree->findItems(u("Гарантийный срок"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(variable.size(), 1);
    // Emitting the double-click signal for the variable's item inserts "[Гарантийный срок]" at the
    // cursor.
    emit tree->itemDoubleClicked(variable.front(), 0);
    EXPECT_EQ(objectAt(doc.tpl(), ref)->text, text + u("[Гарантийный срок]"));

    // With nothing selected it becomes a new text of the chosen band.
    doc.setCurrentBand(0);
    const size_t objects = doc.tpl().bands[0].objects.size();
    // This time the placeholder becomes a new text, appended to band 0 and selected.
    emit tree->itemDoubleClicked(variable.front(), 0);
    ASSERT_EQ(doc.tpl().bands[0].objects.size(), objects + 1);
    EXPECT_EQ(doc.tpl().bands[0].objects.back().text, u("[Гарантийный срок]"));
    EXPECT_EQ(doc.selection(), (Selection{{0, int(objects)}}));

    // Dragged onto a text it is appended; onto an empty place of a band it is a new text there.
    DesignerCanvas* canvas = w->canvas();
    // A drop at a text object's centre appends the placeholder to that text.
    emit canvas->dropped(u("[СуммаДоговора]"), canvas->objectRect(ref).center());
    EXPECT_EQ(objectAt(doc.tpl(), ref)->text, text + u("[Гарантийный срок][СуммаДоговора]"));
    doc.setCurrentBand(0);
    // A fresh Summary band is added at index 1, so its strip is empty. The drop point is in page
    // coordinates, 20 mm into the content and 0.5 mm into the strip, and the new text gets x 20
    // and y 0.5 relative to the band.
    w->bandList()->addBand(int(printing::BandType::Summary));
    const DesignerCanvas::Strip strip = canvas->strips()[1];
    const QPointF empty(doc.tpl().page.marginLeft + 20, strip.top + 0.5);
    emit canvas->dropped(u("[PAGE#]"), empty);
    const Band& band = doc.tpl().bands[1];
    ASSERT_EQ(band.objects.size(), 1u);
    EXPECT_EQ(band.objects.back().text, u("[PAGE#]"));
    EXPECT_NEAR(band.objects.back().x, 20, 1e-9);
    EXPECT_NEAR(band.objects.back().y, 0.5, 1e-9);

    // Saving stores the category's variables as the document has them.
    ASSERT_TRUE(w->save());
    EXPECT_EQ(stored().variablesOfCategory(u("Договор")), doc.tpl().variablesOfCategory(u("Договор")));
}

TEST_F(DesignerTest, CheckListsTheFaultsAndSelectsTheObjectThatHoldsEach) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    // One name the engine does not know (in a band that prints), one expression that does not parse.
    const ObjectRef unknown = firstText(doc.tpl());
    // The broken text is the first text of the last band; the loop stops once broken.band is set.
    ObjectRef broken;
    const Band& last = doc.tpl().bands.back();
    for (int i = 0; i < int(last.objects.size()) && broken.band < 0; ++i)
        if (last.objects[i].kind == printing::ObjectKind::Text) broken = {int(doc.tpl().bands.size()) - 1, i};
    ASSERT_GE(broken.band, 0);
    // And a text that runs 5 mm into the right margin, where a printer may cut it.
    const ObjectRef wide{0, int(doc.tpl().bands[0].objects.size())};
    // All three faults are made in one change, so a single undo mends them all.
    doc.change("", [&](Template& t) {
        objectAt(t, unknown)->text = "[НетТакойПеременной]";
        objectAt(t, broken)->text = "[1 +]";
        pasteObjects(t, 0, {newObject(printing::ObjectKind::Text)});
        // Starting 15 mm before the content width with a width of 20 mm, the text runs 5 mm past
        // it.
        setGeometry(t, wide, QRectF(t.page.contentWidth() - 15, 0, 20, 5));
    });
    w->checkTemplate();
    QListWidget* list = w->faultList();
    // There is one fault per case. Selecting a row selects the object it names, which is matched
    // here by the row's text.
    ASSERT_EQ(list->count(), 3);
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        const QString text = list->item(row)->text();
        const ObjectRef expected = text.contains("1 +")                   ? broken
                                   : text.contains(u("правое поле на 5")) ? wide
                                                                          : unknown;
        EXPECT_EQ(doc.selection(), Selection{expected}) << text.toStdString();
    }

    // Mended, the list says so.
    doc.undoStack().undo();
    // After the undo the check reports a single no-errors line.
    w->checkTemplate();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), u("Ошибок в шаблоне не найдено."));
}

TEST_F(DesignerTest, CopyPasteAndDeleteAreStepsOfTheirOwn) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    DesignerDocument& doc = w->document();
    const ObjectRef ref = firstText(doc.tpl());
    const printing::ReportObject original = *objectAt(doc.tpl(), ref);
    const size_t count = doc.tpl().bands[ref.band].objects.size();
    doc.setSelection({ref});
    // The copy is appended at the end of the same band, selected and shifted 2 mm right. With x
    // and y reset, it equals the original.
    w->copySelection();
    w->paste();
    ASSERT_EQ(doc.tpl().bands[ref.band].objects.size(), count + 1);
    printing::ReportObject copy = doc.tpl().bands[ref.band].objects.back();
    EXPECT_EQ(doc.selection(), (Selection{{ref.band, int(count)}}));
    EXPECT_DOUBLE_EQ(copy.x, original.x + 2);
    copy.x = original.x;
    copy.y = original.y;
    EXPECT_EQ(copy, original);
    // Deleting the copy empties the selection; undo brings the copy back and selects it again.
    w->deleteSelection();
    EXPECT_EQ(doc.tpl().bands[ref.band].objects.size(), count);
    EXPECT_TRUE(doc.selection().empty());
    doc.undoStack().undo();
    EXPECT_EQ(doc.selection(), (Selection{{ref.band, int(count)}}));
}

TEST_F(DesignerTest, OpensFromThePrintFormsAndFromThePreview) {
    // "Дизайнер очёта" in the print forms: the chosen entry, previewed over the latest act.
    const qint64 act = db->scalar("select min(KodREP) from reports where TipREP=2").toLongLong();
    {
        // The scope ends the print forms window and its designer before the preview part.
        TfmRepConfig window(context);
        window.selectKind(printing::KindAkt);
        // refreshReports is given the entry to select, and the designer button is enabled for it.
        window.refreshReports(act);
        ASSERT_TRUE(window.bbtDisigner->isEnabled());
        window.bbtDisigner->click();
        auto designer = takeOpenDesigner();
        ASSERT_TRUE(designer);
        EXPECT_EQ(designer->source().kodRep, act);
        EXPECT_EQ(designer->source().where.place, printing::PrintContext::Place::Acts);
        // The designer's source shows the act entry over the act with the largest KodAKT.
        EXPECT_EQ(designer->source().where.kodAkt, db->scalar("select max(KodAKT) from akt").toLongLong());
    }
    // The preview's button opens the designer on the entry it shows.
    const qint64 price = db->scalar("select min(KodREP) from reports where TipREP=3").toLongLong();
    // The price entry is run for the catalogue place, which opens a preview window that
    // takeOpenPreview takes over.
    runReport(context, price, {printing::PrintContext::Place::Catalogue});
    auto preview = test::takeOpenPreview();
    ASSERT_TRUE(preview);
    auto* button = preview->findChild<QPushButton*>("btDesigner");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden());
    button->click();
    auto designer = takeOpenDesigner();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->source().kodRep, price);
    // Neither path asks a question.
    EXPECT_TRUE(prompts.asked().empty());
}

// Every default document: a text moved and a variable added, saved, and printed with the change.
TEST_F(DesignerTest, EveryDefaultDocumentIsChangedSavedAndPrintedWithTheChange) {
    // The kinds from KindSmeta to KindGrafik are taken as consecutive numbers, and each case
    // traces its kind.
    for (int kind = printing::KindSmeta; kind <= printing::KindGrafik; ++kind) {
        SCOPED_TRACE(kind);
        auto w = open(kind);
        ASSERT_TRUE(w);
        DesignerDocument& doc = w->document();
        const ObjectRef ref = firstText(doc.tpl());
        ASSERT_GE(ref.band, 0);
        doc.setSelection({ref});
        // Five Right presses move the first text 5 mm; the moved geometry is what the print must
        // show.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(w->canvas(), Qt::Key_Right);
        const printing::ReportObject moved = *objectAt(doc.tpl(), ref);
        // The variable is added wherever the dictionary's current item is, with a quoted string
        // value.
        prompts.inputNext(u("Проверено"));
        prompts.inputNext(u("'да'"));
        w->dictionary()->addVariable();
        ASSERT_TRUE(w->save());
        ASSERT_TRUE(stored().variable(u("Проверено")));

        // The saved entry (kodRep) is prepared for print at the designer's source place, with no
        // faults.
        const auto printed = printing::preparePrint(*db, prompts, kodRep, w->source().where);
        ASSERT_TRUE(printed);
        EXPECT_TRUE(printed->report.faults.empty());
        bool found = false;
        // Some printed primitive must start at the left margin plus the object's x and have the
        // object's width, since page coordinates include the margin.
        for (const printing::Page& page : printed->report.pages)
            for (const printing::Primitive& p : page.items)
                found = found || (std::abs(p.rect.left() - (doc.tpl().page.marginLeft + moved.x)) < 1e-6 &&
                                  std::abs(p.rect.width() - moved.w) < 1e-6);
        EXPECT_TRUE(found);
    }
}

TEST_F(DesignerTest, PreviewShowsTheUnsavedTemplateOverTheData) {
    auto w = open(printing::KindSmeta);
    ASSERT_TRUE(w);
    const ObjectRef ref = firstText(w->document().tpl());
    // The text is changed in the document only and is not saved.
    w->document().change("", [&](Template& t) { objectAt(t, ref)->text = u("Проверка дизайна"); });
    // prepareDesign lays out the in-memory template over the source's data, so the first page
    // shows the unsaved text.
    const printing::PreparedReport report = prepareDesign(*db, w->document().tpl(), w->source());
    ASSERT_FALSE(report.pages.empty());
    bool found = false;
    for (const printing::Primitive& p : report.pages.front().items)
        for (const printing::TextLine& line : p.lines)
            found = found || line.text == u("Проверка дизайна");
    EXPECT_TRUE(found);
    EXPECT_TRUE(report.faults.empty());
}

} // namespace

#pragma once

#include "core/printing/PreparedReport.h"
#include "core/printing/TextMeasure.h"
#include "ui/printing/DesignerCommands.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <optional>

namespace zarbin::designer {

class DesignerDocument;
class DesignerRuler;

// The page of the template in millimetres: rulers, a grid, the bands as strips under their names
// and the objects painted by the report's own page painter. Objects are selected by click, rubber
// band or Shift+click, moved and resized with the mouse or the arrow keys (Shift: resize).
class DesignerCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DesignerCanvas(DesignerDocument& doc, QWidget* parent = nullptr);
    ~DesignerCanvas() override;

    // Screen pixels per millimetre at 100 %.
    double pixelsPerMm() const;
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Changes the zoom keeping the design point under the viewport point `at` where it is.
    void zoomAround(double zoom, const QPointF& at);
    // The zoom steps of the toolbar and the wheel, and the next one up or down from `zoom`.
    static const std::vector<int>& zoomSteps();
    static double nextZoomStep(double zoom, int direction);
    // Mouse moves and resizes put the dragged edges on another object's edge when one is within a
    // few pixels, else on the grid; without snapping on half millimetres.
    void setSnapToGrid(bool on) { m_snapToGrid = on; }
    bool snapToGrid() const { return m_snapToGrid; }
    static constexpr double GridMm = 2.5;
    // The zoom at which the page's width fills the view.
    void fitWidth();

    // Where each band's strip starts on the design page (mm from the page's top edge).
    struct Strip {
        int band = -1;
        double header = 0; // top of the band's name strip
        double top = 0;    // top of the band's area, where its objects' y counts from
        double height = 0;
    };
    const std::vector<Strip>& strips() const { return m_strips; }
    double designHeight() const { return m_designHeight; }

    // The object's rectangle on the design page (mm).
    QRectF objectRect(const ObjectRef& ref) const;
    // The viewport point of a design point and back.
    QPointF toView(const QPointF& mm) const;
    QPointF toDesign(const QPointF& px) const;
    // The topmost object under a design point; the band whose strip holds it.
    std::optional<ObjectRef> objectAt(const QPointF& mm) const;
    int bandAt(const QPointF& mm) const;

    // Scrolls so that the design rectangle (mm) is in view.
    void ensureVisible(const QRectF& mm);

    // Paints the design page as the screen shows it, for screenshots and the benchmark.
    QImage renderImage();

signals:
    // A text object was double-clicked: the property panel takes the focus on its text.
    void editTextRequested();
    // Something was dropped from the dictionary onto a text or an empty place of a band.
    void dropped(const QString& insertion, const QPointF& mm);
    // The pointer's place on the page (mm from the sheet's top left corner).
    void pointerMoved(const QPointF& mm);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Rubber };

    void rebuild();
    void layoutStrips(const Template& t);
    void buildPrimitives(const Template& t);
    void updateScrollBars();
    void paintDesign(QPainter& p, const QRect& clip);
    void paintRulers();
    double scale() const { return pixelsPerMm() * m_zoom; }
    // A resize handle of a selected object: a corner drags two edges, the middle of an edge one
    // (designer::Edge flags). A straight line has handles at its two ends only.
    struct Handle {
        ObjectRef ref;
        int edges = 0;
    };
    std::optional<Handle> handleAt(const QPointF& mm) const;
    static std::vector<std::pair<QPointF, Handle>> handlesOf(const QRectF& rect, const ObjectRef& ref);
    // The drag's offset as it lands: when snapping, the dragged object's moving edges on another
    // object's edge nearby or on the grid (its position within its band counts); half millimetres
    // otherwise; Alt places freely.
    QPointF snapped(const QPointF& delta, Qt::KeyboardModifiers mods) const;
    QImage imageOf(const ReportObject& o);

    DesignerDocument& m_doc;
    DesignerRuler* m_top;
    DesignerRuler* m_left;
    double m_zoom = 1.0;
    std::vector<Strip> m_strips;
    double m_designHeight = 297;
    printing::PreparedReport m_scene; // one page: the objects as the report paints them
    std::vector<ObjectRef> m_sceneRefs;
    printing::TextMeasure m_measure;
    QHash<const void*, QImage> m_images;

    Drag m_drag = Drag::None;
    bool m_pressing = false; // a click chooses what is already in view: no scrolling then
    QPointF m_pressMm;
    QPointF m_dragDelta;
    Handle m_resizing;
    ObjectRef m_anchor; // the object the pointer took: its edges land on the grid
    bool m_snapToGrid = true;
    QRectF m_rubber;
    Template m_dragTemplate; // the template as the drag shows it
};

} // namespace zarbin::designer

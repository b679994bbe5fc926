#pragma once

#include <cstddef>
#include <vector>

class QAbstractItemView;
class QHeaderView;

namespace zarbin {

class GridModel;

// The widths of a grid's columns: as the window set them or the user dragged them ("base"
// widths), and as shown, stretched to fill the grid while together they are narrower than it.
class GridColumnWidths {
public:
    GridColumnWidths(QHeaderView* header, GridModel* model, QAbstractItemView* view)
        : m_header(header), m_model(model), m_view(view) {}

    // Takes the widths the model's columns were made with.
    void reset();
    // Lays the shown columns out: base widths, stretched when fitting and there is room.
    void apply();
    void setFitToWidth(bool fit);
    bool fitToWidth() const { return m_fit; }
    int width(int column) const { return m_base[std::size_t(column)]; }
    void setWidth(int column, int width);
    // A section was resized (by the user, or by laying out): remembers the user's width in the
    // terms of the unstretched layout, so that fitting does not make it jump. True when it was
    // the user's width.
    bool sectionResized(int logical, int newSize);

private:
    QHeaderView* m_header;
    GridModel* m_model;
    QAbstractItemView* m_view;
    std::vector<int> m_base;
    bool m_fit = false;
    bool m_adjusting = false; // laying out: the resizes are ours, not the user's
};

} // namespace zarbin

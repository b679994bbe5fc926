/*
 * Keeps a grid's base column widths, indexed by logical column, and lays them onto the header.
 * reset copies them from the model's columns, so it must run after the columns change. apply
 * scales them up to the viewport width when fitting, and sectionResized turns a user's drag back
 * into an unscaled base width. m_adjusting marks the resizes made here so that sectionResized
 * ignores them.
 */
#include "ui/common/GridColumnWidths.h"

#include "ui/common/GridModel.h"

#include <QAbstractItemView>
#include <QHeaderView>

#include <cmath>

namespace zarbin {

void GridColumnWidths::reset() {
    m_base.clear();
    for (const GridColumn& c : m_model->columns())
        m_base.push_back(c.width);
}

void GridColumnWidths::setFitToWidth(bool fit) {
    m_fit = fit;
    apply();
}

void GridColumnWidths::apply() {
    // resizeSection triggers sectionResized, which may call apply again. This guard stops that
    // recursion.
    if (m_adjusting) return;
    m_adjusting = true;
    const auto& cols = m_model->columns();
    long total = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (!m_header->isSectionHidden(int(i))) total += m_base[i];
    const int avail = m_view->viewport()->width();
    // Stretching happens only when fitting is on and the shown base widths sum to less than the
    // viewport.
    const bool stretch = m_fit && total > 0 && total < avail;
    int used = 0;
    int lastShown = -1;
    // Finds the last shown column in the user's visual order; it takes the rounding remainder.
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(logical)) lastShown = logical;
    }
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(logical)) continue;
        int w = m_base[size_t(logical)];
        if (stretch) {
            // With bases 100 and 50 and a viewport of 450, the first column gets
            // floor(100*450/150)=300 and the last gets 450-300=150, so no gap is left.
            w = logical == lastShown ? avail - used : int(std::floor(double(w) * avail / total));
            used += w;
        }
        // Every shown column is at least 4 pixels wide and at least its minWidth.
        m_header->resizeSection(logical, std::max({w, 4, cols[size_t(logical)].minWidth}));
    }
    m_adjusting = false;
}

void GridColumnWidths::setWidth(int column, int width) {
    m_base[size_t(column)] = width;
    // The model's column is updated too, so columns() reports the new width.
    m_model->column(column).width = width;
    if (m_header->isSectionHidden(column)) {
        // A hidden section keeps no size of its own: it takes this one when shown again.
        m_adjusting = true;
        m_header->setSectionHidden(column, false);
        m_header->resizeSection(column, width);
        m_header->setSectionHidden(column, true);
        m_adjusting = false;
    }
    apply();
}

bool GridColumnWidths::sectionResized(int logical, int newSize) {
    // Hiding a column "resizes" it to nothing: that is no width of the user's.
    if (m_adjusting || size_t(logical) >= m_base.size() || newSize <= 0 || m_header->isSectionHidden(logical))
        return false;
    long shownOthers = 0;
    long baseOthers = 0;
    for (size_t i = 0; i < m_base.size(); ++i)
        if (!m_header->isSectionHidden(int(i)) && int(i) != logical) {
            shownOthers += m_header->sectionSize(int(i));
            baseOthers += m_base[i];
        }
    // Undoes the stretch. If the other shown columns are 300 pixels against 200 base, the scale is
    // 1.5 and a drag to 150 stores a base of 100.
    const double scale =
        m_fit && baseOthers > 0 && shownOthers > baseOthers ? double(shownOthers) / double(baseOthers) : 1.0;
    const int minWidth = m_model->columns()[size_t(logical)].minWidth;
    m_base[size_t(logical)] = std::max({1, int(std::lround(newSize / scale)), minWidth});
    m_model->column(logical).width = m_base[size_t(logical)];
    // When fitting, the layout is redone around the new base. A drag below minWidth is pushed back
    // up.
    if (m_fit || newSize < minWidth) apply();
    return true;
}

} // namespace zarbin

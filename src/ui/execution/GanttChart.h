#pragma once

#include "core/execution/GanttLayout.h"
#include "core/execution/GanttPainter.h"

#include <QWidget>

#include <vector>

namespace zarbin {

// The schedule's stages as a Gantt chart: a day scale on top, one bar per stage from its start to
// its end labelled with its performer, weekends shaded, today marked, stages without dates named
// as such. The current stage is highlighted, as in the grid beside it.
class GanttChart : public QWidget {
    Q_OBJECT
public:
    explicit GanttChart(QWidget* parent = nullptr);

    void setStages(const std::vector<GanttStage>& stages, const QDate& today);
    void setCurrentRow(int row);
    // Lines the rows up with a grid beside it: the height of its title and of one row.
    void alignRows(int headerHeight, int rowHeight);
    int currentRow() const { return m_current; }
    const GanttLayout& layout() const { return m_layout; }
    // The rectangle of a row's band in the widget.
    QRect rowRect(int row) const;

    QSize sizeHint() const override;

signals:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The shared chart painter, in the window's palette and font.
    GanttPainter painter() const;

    GanttLayout m_layout;
    GanttScale m_scale;
    int m_current = -1;
    int m_headerHeight = 0;
    std::vector<GanttStage> m_stages;
    QDate m_today;
};

} // namespace zarbin

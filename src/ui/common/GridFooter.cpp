/*
 * Works out and draws the footer rows under a grid, one cell per column. setRows stores the rows
 * and marks the cached texts stale through invalidate. compute rebuilds every cell text only when
 * text() is asked for after a change, matching each footer cell to a model column by field name.
 * drawCell calls text() for each cell, so the first paint after a change does the computing.
 * paintEvent draws each footer row in two passes: first the scrolling columns at their header
 * positions, then the frozen columns at fixed x over a cleared band, so nothing that scrolled
 * under them shows through.
 */
#include "ui/common/GridFooter.h"

#include "core/base/Money.h"
#include "ui/common/GridModel.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace zarbin {

namespace {
// The text a Money column shows when summing it throws MoneyRangeError.
const char* const OutOfRangeSum = "####";
} // namespace

GridFooter::GridFooter(QHeaderView* header, const GridModel* model, QWidget* parent)
    : QWidget(parent), m_header(header), m_model(model) {
    // The font is set before any sizing, because lineHeight and sizeHint depend on its metrics.
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Height is fixed at sizeHint, one line per footer row, while the layout decides the width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GridFooter::setRows(std::vector<FooterRow> rows) {
    m_rows = std::move(rows);
    invalidate();
    // The row count changes the height in sizeHint, so the layout is asked to lay the footer out
    // again.
    updateGeometry();
}

void GridFooter::invalidate() {
    m_dirty = true;
    update();
}

int GridFooter::lineHeight() const {
    // Font height plus 8 pixels of padding: a 15-pixel font gives 23-pixel lines.
    return fontMetrics().height() + 8;
}

QSize GridFooter::sizeHint() const {
    // At least one line even with no rows: three rows of 23 pixels give 69, none gives 23. The
    // width of 100 is only nominal.
    return {100, lineHeight() * int(std::max<size_t>(m_rows.size(), 1))};
}

QString GridFooter::text(int footerRow, int column) const {
    // Negative columns and footer rows outside m_rows give an empty text without computing
    // anything.
    if (column < 0 || footerRow < 0 || size_t(footerRow) >= m_rows.size()) return {};
    compute();
    return m_texts[size_t(footerRow)][size_t(column)];
}

void GridFooter::compute() const {
    // m_texts and m_dirty are mutable, so const callers such as text() can refill the cache.
    if (!m_dirty) return;
    m_dirty = false;
    const auto& columns = m_model->columns();
    const auto& rows = m_model->rows();
    // Every cell starts empty, so a column with no footer cell reads as an empty text.
    m_texts.assign(m_rows.size(), std::vector<QString>(columns.size()));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (const FooterCell& cell : m_rows[r].cells) {
            int c = -1;
            // Field names match case-insensitively, and with duplicate names the last column wins.
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i].field.compare(cell.field, Qt::CaseInsensitive) == 0) c = int(i);
            // A footer cell whose field names no column is dropped.
            if (c < 0) continue;
            QString text;
            switch (cell.kind) {
            case FooterKind::Text:
                text = cell.text;
                break;
            case FooterKind::Count:
                // Count is the number of data rows in the model, whatever column it stands under;
                // group rows are not counted.
                text = QLocale().toString(qlonglong(rows.size()));
                break;
            case FooterKind::Sum: {
                const GridColumn& col = columns[size_t(c)];
                if (col.format == GridFormat::Money) {
                    try {
                        Money sum;
                        for (const GridRow& row : rows)
                            sum += Money::fromReal(row.values[size_t(c)].toDouble());
                        text = m_model->formatValue(c, QVariant(sum.toDouble()));
                    } catch (const MoneyRangeError&) {
                        text = OutOfRangeSum; // the sum leaves what money holds: shown as a spreadsheet does
                    }
                } else {
                    // Other formats add up in long double. An Integer column then truncates toward
                    // zero through qlonglong, so 2.5 + 3 shows 5.
                    long double sum = 0;
                    for (const GridRow& row : rows)
                        sum += row.values[size_t(c)].toDouble();
                    QVariant v =
                        col.format == GridFormat::Integer ? QVariant(qlonglong(sum)) : QVariant(double(sum));
                    text = m_model->formatValue(c, v);
                }
                break;
            }
            }
            // Stored under the column's logical index, which is the index text() and drawCell are
            // asked with.
            m_texts[r][size_t(c)] = text;
        }
    }
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole widget is filled first, so rows and cells without text show the button colour.
    p.fillRect(rect(), palette().color(QPalette::Button));
    const int h = lineHeight();
    // Frozen columns stand still at the left; the others scroll with the grid beside them.
    int frozenWidth = 0;
    // Shown frozen columns are laid out side by side in visual order from offset, each at the
    // running width. When isFrozen is unset, no column is frozen.
    std::vector<std::pair<int, int>> frozenCells; // logical, x
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(logical) || !isFrozen || !isFrozen(logical)) continue;
        frozenCells.push_back({logical, offset + frozenWidth});
        frozenWidth += m_header->sectionSize(logical);
    }
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int y = int(r) * h;
        // First pass: the scrolling columns are clipped to the right of the frozen band, so a
        // column scrolled left does not show under it.
        p.setClipRect(QRect(offset + frozenWidth, 0, width() - offset - frozenWidth, height()));
        for (int logical = 0; logical < m_header->count(); ++logical)
            if (!m_header->isSectionHidden(logical))
                drawCell(p, int(r), logical, offset + m_header->sectionViewportPosition(logical), y);
        if (frozenWidth > 0) {
            // Second pass: the band is cleared and the frozen cells are drawn at fixed x. The
            // extra pixel keeps the right border of the last frozen cell inside the clip.
            p.setClipRect(QRect(offset, 0, frozenWidth + 1, height()));
            p.fillRect(QRect(offset, y, frozenWidth, h), palette().color(QPalette::Button));
            for (const auto& [logical, x] : frozenCells)
                drawCell(p, int(r), logical, x, y);
        }
        p.setClipping(false);
        p.setPen(palette().color(QPalette::Mid));
        // A line at the top of each footer row separates it from the grid or from the footer row
        // above.
        p.drawLine(0, y, width(), y);
    }
}

void GridFooter::drawCell(QPainter& p, int footerRow, int logical, int x, int y) {
    const int h = lineHeight();
    const QRect cell(x, y, m_header->sectionSize(logical), h);
    p.setPen(palette().color(QPalette::Mid));
    // The right border is drawn even for empty cells, so the column lines carry on through the
    // footer.
    p.drawLine(cell.topRight(), cell.bottomRight());
    const QString text = this->text(footerRow, logical);
    if (text.isEmpty()) return;
    Qt::Alignment align = m_model->alignmentOf(logical);
    // Centred columns are drawn left-aligned in the footer, keeping their vertical flags.
    if (align & Qt::AlignHCenter) align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    p.setPen(palette().color(QPalette::ButtonText));
    const QRect textRect = cell.adjusted(4, 0, -4, 0);
    // Captions such as "Итого:" may run on into the cells to their right.
    const bool caption = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    // A text without digits counts as a caption. A left-aligned caption gets a rectangle reaching
    // the widget's right edge, so only the clip stops it. Other texts stay in their cell and are
    // elided from the left, which keeps their last digits visible.
    if (caption && (align & Qt::AlignLeft))
        p.drawText(QRect(textRect.left(), y, width(), h), Qt::AlignLeft | Qt::AlignVCenter, text);
    else
        p.drawText(textRect, int(align | Qt::AlignVCenter),
                   fontMetrics().elidedText(text, Qt::ElideLeft, textRect.width()));
}

} // namespace zarbin

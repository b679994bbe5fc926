/*
 * Draws a horizontal header whose titles may have two levels, split at the first '|'. splitTitle
 * gives the two parts, and hasTwoLevels checks the shown columns. sizeHint doubles the line height
 * when any shown column has two levels, unless a height forced by another header overrides it.
 * paintSection draws a one-level title over the whole section. For a two-level title it draws the
 * lower part in the section's bottom half, and the upper part across the run of neighbouring shown
 * sections with the same upper title. That upper part is clipped to this section, so each section
 * paints only its own slice of the shared cell.
 */
#include "ui/common/GridHeader.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionHeader>

namespace zarbin {

std::pair<QString, QString> splitTitle(const QString& title) {
    // Only the first bar splits: "A|B|C" gives upper "A" and lower "B|C".
    const int bar = title.indexOf('|');
    if (bar < 0) return {QString(), title};
    return {title.left(bar), title.mid(bar + 1)};
}

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(true);
    // Sections can be dragged to new places, but clicking them does nothing.
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setMinimumSectionSize(12);
    setStretchLastSection(false);
}

QString GridHeader::titleOf(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
                   : QString();
}

bool GridHeader::hasTwoLevels() const {
    if (!model()) return false;
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i) && titleOf(i).contains('|')) return true;
    return false;
}

int GridHeader::lineHeight() const {
    return fontMetrics().height() + 8;
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // A height forced through setForcedHeight wins over the level count, so two headers can line
    // up.
    if (m_forcedHeight > 0) {
        size.setHeight(m_forcedHeight);
        return size;
    }
    const int lines = hasTwoLevels() ? 2 : 1;
    // Each level is at least 22 pixels high: a 15-pixel font gives 23 per line, 46 for two levels.
    size.setHeight(std::max(lineHeight(), 22) * lines);
    return size;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    const auto [upper, lower] = splitTitle(titleOf(logicalIndex));
    const QIcon icon =
        qvariant_cast<QIcon>(model()->headerData(logicalIndex, Qt::Horizontal, Qt::DecorationRole));

    auto drawCell = [&](const QRect& cell, const QRect& clip, const QString& text, bool withIcon) {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = cell;
        opt.section = logicalIndex;
        // Text is elided to the cell's width less 6 pixels, never below zero.
        opt.text = fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, cell.width() - 6));
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.iconAlignment = Qt::AlignCenter;
        if (withIcon && !icon.isNull()) opt.icon = icon;
        painter->save();
        // The clip keeps a wide upper cell from painting outside the part this section owns.
        painter->setClipRect(clip);
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    };

    // A one-level title in a two-level header is drawn over the full height, icon included.
    if (!hasTwoLevels() || upper.isEmpty()) {
        drawCell(rect, rect, lower, true);
        return;
    }

    // The upper cell covers the run of shown neighbours that share the same upper title.
    const int half = rect.height() / 2;
    // Starting at this section's visual index, the run grows left and right over shown sections
    // with the same upper part, stepping over hidden ones.
    int first = visualIndex(logicalIndex);
    int last = first;
    auto upperAt = [&](int visual) { return splitTitle(titleOf(this->logicalIndex(visual))).first; };
    for (int v = first - 1; v >= 0; --v) {
        const int l = this->logicalIndex(v);
        if (isSectionHidden(l)) continue;
        if (upperAt(v) != upper) break;
        first = v;
    }
    for (int v = last + 1; v < count(); ++v) {
        const int l = this->logicalIndex(v);
        if (isSectionHidden(l)) continue;
        if (upperAt(v) != upper) break;
        last = v;
    }
    // The upper cell spans from the run's first to its last section in viewport coordinates, so
    // its text is centred over the whole run. Each section draws it clipped to its own top half;
    // the icon goes only in the lower cell.
    const int left = sectionViewportPosition(this->logicalIndex(first));
    const int right =
        sectionViewportPosition(this->logicalIndex(last)) + sectionSize(this->logicalIndex(last));
    const QRect upperCell(left, rect.top(), right - left, half);
    drawCell(upperCell, QRect(rect.left(), rect.top(), rect.width(), half), upper, false);
    const QRect lowerCell(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    drawCell(lowerCell, lowerCell, lower, true);
}

} // namespace zarbin

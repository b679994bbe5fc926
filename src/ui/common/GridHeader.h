#pragma once

#include <QHeaderView>

namespace zarbin {

// Column titles on one or two levels: a title "Upper|Lower" shows Lower under Upper, and
// neighbouring columns with the same Upper share one cell above them.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent = nullptr);

    bool hasTwoLevels() const;
    QSize sizeHint() const override;
    // A header that must line up with another one takes its height (0: its own).
    void setForcedHeight(int height) {
        m_forcedHeight = height;
        updateGeometry();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString titleOf(int logicalIndex) const;
    int lineHeight() const;

    int m_forcedHeight = 0;
};

// The upper and lower part of a title ("" upper for a one-level title).
std::pair<QString, QString> splitTitle(const QString& title);

} // namespace zarbin

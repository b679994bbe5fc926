#pragma once

#include <QWidget>

namespace zarbin::designer {

// A ruler in millimetres beside the design page: a tick each millimetre, a longer one each five,
// the number each ten. The page's zero stands at `origin` pixels, `scale` pixels to a millimetre.
class DesignerRuler : public QWidget {
public:
    DesignerRuler(Qt::Orientation orientation, QWidget* parent);

    void setGeometryOfPage(double origin, double scale, double lengthMm);
    static constexpr int Thickness = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    double m_origin = 0;
    double m_scale = 1;
    double m_length = 0;
};

} // namespace zarbin::designer

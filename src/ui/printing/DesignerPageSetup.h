#pragma once

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;

namespace zarbin::designer {

class DesignerDocument;

// The sheet: its size, orientation and margins, each change one undoable step.
class DesignerPageSetup : public QWidget {
public:
    explicit DesignerPageSetup(DesignerDocument& doc, QWidget* parent = nullptr);

private:
    void refresh();

    DesignerDocument& m_doc;
    QDoubleSpinBox *m_width, *m_height, *m_left, *m_top, *m_right, *m_bottom;
    QCheckBox* m_landscape;
};

} // namespace zarbin::designer

#pragma once

#include <QWidget>

class QListWidget;
class QToolButton;

namespace zarbin {
class Prompts;
}

namespace zarbin::designer {

class DesignerDocument;

// The bands in print order: choosing one selects it on the page; add (by kind, after the chosen
// band), remove (asking when it holds objects) and move up or down, each one undoable step.
class DesignerBandList : public QWidget {
    Q_OBJECT
public:
    DesignerBandList(DesignerDocument& doc, Prompts& prompts, QWidget* parent = nullptr);

    void addBand(int type);
    void removeBand();
    void moveBand(int step);
    QListWidget* list() const { return m_list; }

private:
    void refresh();

    DesignerDocument& m_doc;
    Prompts& m_prompts;
    QListWidget* m_list;
    QToolButton *m_add, *m_remove, *m_up, *m_down;
};

} // namespace zarbin::designer

#pragma once

#include "ui/printing/DesignerCommands.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace zarbin::designer {

// The template being designed, its undo stack and what is selected: objects, or else one band.
// Every change goes through change() and so onto the undo stack.
class DesignerDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignerDocument(Template t, QObject* parent = nullptr);

    const Template& tpl() const { return m_template; }
    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }
    // Replaces the template (a file opened): a fresh start with an empty undo stack.
    void reset(Template t);

    const Selection& selection() const { return m_selection; }
    void setSelection(Selection sel);
    // The band the selection lies in, or the band chosen in the band list; -1 for none.
    int currentBand() const { return m_band; }
    void setCurrentBand(int band);

    // Applies `edit` to a copy of the template and pushes it as one undoable step with `text`,
    // leaving `after` selected (the current selection when not given). Nothing happens when the
    // edit changes nothing. Steps with the same non-negative merge id and selection merge, so
    // that holding an arrow key makes one step.
    void change(const QString& text, const std::function<void(Template&)>& edit, int mergeId = -1);
    void change(const QString& text, const std::function<void(Template&)>& edit, const Selection& after,
                int mergeId = -1);

    // Called by the undo commands.
    void restore(const Template& t, const Selection& sel);

signals:
    void templateChanged();
    void selectionChanged();

private:
    Template m_template;
    QUndoStack m_undo;
    Selection m_selection;
    int m_band = -1;
};

// Ids of the steps that merge.
enum MergeId { MergeMoveKeys = 1, MergeResizeKeys = 2 };

} // namespace zarbin::designer

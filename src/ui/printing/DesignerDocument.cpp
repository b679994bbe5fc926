/*
 * Keeps the template, its undo stack, the selection and the current band together, and emits
 * templateChanged and selectionChanged so views can reload. Edits go through change(), which
 * applies them to a copy and pushes a TemplateChange. The undo commands call restore() to put a
 * template and a selection back. reset() clears the undo history before it swaps in a new
 * template, so an opened file starts with nothing to undo.
 */
#include "ui/printing/DesignerDocument.h"

#include <algorithm>

namespace zarbin::designer {

DesignerDocument::DesignerDocument(Template t, QObject* parent) : QObject(parent), m_template(std::move(t)) {
    // Keeps at most 500 steps; older ones drop off the bottom of the stack.
    m_undo.setUndoLimit(500);
}

void DesignerDocument::reset(Template t) {
    m_undo.clear();
    m_template = std::move(t);
    m_selection.clear();
    m_band = m_template.bands.empty() ? -1 : 0;
    emit templateChanged();
    emit selectionChanged();
}

void DesignerDocument::setSelection(Selection sel) {
    // Refs that do not resolve in the current template are dropped, then sorting and std::unique
    // remove duplicates, so the same object never appears twice.
    std::erase_if(sel, [this](const ObjectRef& r) { return !isValid(m_template, r); });
    std::sort(sel.begin(), sel.end());
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    // An unchanged selection whose band already matches emits nothing. An empty new selection,
    // while objects were selected, still clears them and leaves m_band as it was.
    if (sel == m_selection && (sel.empty() || sel.front().band == m_band)) return;
    m_selection = std::move(sel);
    if (!m_selection.empty()) m_band = m_selection.front().band;
    emit selectionChanged();
}

void DesignerDocument::setCurrentBand(int band) {
    // Clamps only from above, so with no bands any request becomes -1.
    if (band >= int(m_template.bands.size())) band = int(m_template.bands.size()) - 1;
    if (band == m_band && m_selection.empty()) return;
    m_band = band;
    m_selection.clear();
    emit selectionChanged();
}

void DesignerDocument::change(const QString& text, const std::function<void(Template&)>& edit, int mergeId) {
    change(text, edit, m_selection, mergeId);
}

void DesignerDocument::change(const QString& text, const std::function<void(Template&)>& edit,
                              const Selection& after, int mergeId) {
    Template next = m_template;
    edit(next);
    // An edit that leaves bands, variables and page equal pushes no step, whatever else it
    // touched.
    if (next.bands == m_template.bands && next.variables == m_template.variables &&
        next.page == m_template.page)
        return;
    m_undo.push(new TemplateChange(this, m_template, std::move(next), m_selection, after, text, mergeId));
}

void DesignerDocument::restore(const Template& t, const Selection& sel) {
    m_template = t;
    m_selection.clear();
    for (const ObjectRef& r : sel)
        if (isValid(m_template, r)) m_selection.push_back(r);
    // Refs that no longer resolve in the restored template are dropped. With none left, the band
    // stays unless it now lies past the last band.
    if (!m_selection.empty())
        m_band = m_selection.front().band;
    else if (m_band >= int(m_template.bands.size()))
        m_band = int(m_template.bands.size()) - 1;
    emit templateChanged();
    emit selectionChanged();
}

} // namespace zarbin::designer

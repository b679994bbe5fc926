/*
 * Shows the page size, orientation and margins in a form and turns each user change into one
 * undoable step on the document. Every field writes straight to the template's page settings
 * through change(). refresh() reloads all fields whenever the template changes, as after an undo
 * or a reset.
 */
#include "ui/printing/DesignerPageSetup.h"

#include "core/base/Text.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerTexts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>

namespace zarbin::designer {

namespace T = printing::designer_texts;
using printing::PageSettings;

DesignerPageSetup::DesignerPageSetup(DesignerDocument& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    setObjectName("designPage");
    auto* form = new QFormLayout(this);
    // Builds one spin box bound to a PageSettings member through a member pointer, so each row
    // needs only its label, field and range.
    auto box = [&](QDoubleSpinBox*& spin, const char* label, double PageSettings::*field, double min,
                   double max) {
        spin = new QDoubleSpinBox(this);
        spin->setRange(min, max);
        spin->setDecimals(1);
        // With keyboard tracking off, typing 210 emits one value when editing ends, not 2, 21 and
        // 210 as three separate steps.
        spin->setKeyboardTracking(false);
        form->addRow(u(label), spin);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field](double v) {
            // change() runs the edit before it returns, so capturing v by reference is enough. A
            // value equal to the current one pushes no step.
            m_doc.change(u(T::UndoProperty), [&](printing::Template& t) { t.page.*field = v; });
        });
    };
    // Width and height accept 50 to 1000; the four margins below accept 0 to 100.
    box(m_width, T::PropPageWidth, &PageSettings::width, 50, 1000);
    box(m_height, T::PropPageHeight, &PageSettings::height, 50, 1000);
    m_landscape = new QCheckBox(u(T::PropLandscape), this);
    form->addRow(m_landscape);
    connect(m_landscape, &QCheckBox::toggled, this, [this](bool on) {
        m_doc.change(u(T::UndoProperty), [&](printing::Template& t) { t.page.landscape = on; });
    });
    box(m_left, T::PropMarginLeft, &PageSettings::marginLeft, 0, 100);
    box(m_top, T::PropMarginTop, &PageSettings::marginTop, 0, 100);
    box(m_right, T::PropMarginRight, &PageSettings::marginRight, 0, 100);
    box(m_bottom, T::PropMarginBottom, &PageSettings::marginBottom, 0, 100);
    connect(&m_doc, &DesignerDocument::templateChanged, this, &DesignerPageSetup::refresh);
    refresh();
}

// Runs at construction and on every templateChanged, so the form follows undo and redo too.
void DesignerPageSetup::refresh() {
    const PageSettings& p = m_doc.tpl().page;
    const std::pair<QDoubleSpinBox*, double> values[] = {
        {m_width, p.width},   {m_height, p.height},     {m_left, p.marginLeft},
        {m_top, p.marginTop}, {m_right, p.marginRight}, {m_bottom, p.marginBottom}};
    for (const auto& [spin, value] : values) {
        // Blocked so that loading a value does not call change() and push the loaded value back as
        // a new step.
        const QSignalBlocker block(spin);
        spin->setValue(value);
    }
    const QSignalBlocker block(m_landscape);
    m_landscape->setChecked(p.landscape);
}

} // namespace zarbin::designer

/*
 * A side panel that lists the template's bands and has tool buttons to add a band of any type,
 * remove the chosen band, or move it up or down. Each edit is one call to DesignerDocument::change
 * with the band undo text, followed by setting the document's current band. The list never keeps
 * its own copy of the bands. It relabels its rows from the document whenever the template or the
 * selection changes. Choosing a row sets the document's current band, and that change comes back
 * to the list through refresh.
 */
#include "ui/printing/DesignerBandList.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "ui/common/Icons.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerTexts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarbin::designer {

namespace T = printing::designer_texts;

namespace {

// The button is a child of parent, so the widget tree owns it; the icon name and the hint text are
// looked up through appIcon and u.
QToolButton* toolButton(QWidget* parent, const char* icon, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setIcon(appIcon(icon));
    b->setToolTip(u(hint));
    b->setAutoRaise(true);
    return b;
}

} // namespace

DesignerBandList::DesignerBandList(DesignerDocument& doc, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_prompts(prompts) {
    setObjectName("designBands");
    m_list = new QListWidget(this);
    m_add = toolButton(this, "add", T::AddBand);
    m_remove = toolButton(this, "delete", T::RemoveBand);
    m_up = toolButton(this, "up", T::BandUp);
    m_down = toolButton(this, "down", T::BandDown);
    auto* menu = new QMenu(this);
    // The menu entry's index is the band type passed to addBand, and refresh uses the same index
    // to name a band, so BandTypeNames is indexed by the numeric BandType.
    for (int type = 0; type < int(std::size(T::BandTypeNames)); ++type)
        menu->addAction(u(T::BandTypeNames[type]), this, [this, type] { addBand(type); });
    m_add->setMenu(menu);
    m_add->setPopupMode(QToolButton::InstantPopup);
    connect(m_remove, &QToolButton::clicked, this, &DesignerBandList::removeBand);
    connect(m_up, &QToolButton::clicked, this, [this] { moveBand(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { moveBand(1); });
    // Rows of -1 (an empty list) and the row that is already current are not passed on, so refresh
    // setting the row cannot set the band again.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_doc.currentBand()) m_doc.setCurrentBand(row);
    });
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {m_add, m_remove, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);
    connect(&m_doc, &DesignerDocument::templateChanged, this, &DesignerBandList::refresh);
    connect(&m_doc, &DesignerDocument::selectionChanged, this, &DesignerBandList::refresh);
    refresh();
}

void DesignerBandList::refresh() {
    // Blocks the list's signals so that setCurrentRow below does not call setCurrentBand.
    const QSignalBlocker block(m_list);
    const auto& bands = m_doc.tpl().bands;
    // Rows are rebuilt only when the count differs; otherwise the existing items are only
    // relabelled.
    if (m_list->count() != int(bands.size())) {
        m_list->clear();
        for (size_t i = 0; i < bands.size(); ++i)
            m_list->addItem(QString());
    }
    for (int i = 0; i < int(bands.size()); ++i) {
        const QString type = u(T::BandTypeNames[int(bands[i].type)]);
        // An unnamed band shows only its type; a band named "Totals" shows "Totals (type)".
        m_list->item(i)->setText(bands[i].name.isEmpty() ? type
                                                         : QString("%1 (%2)").arg(bands[i].name, type));
    }
    // A current band of -1 leaves no row chosen and disables remove, up and down.
    const int band = m_doc.currentBand();
    m_list->setCurrentRow(band);
    m_remove->setEnabled(band >= 0);
    m_up->setEnabled(band > 0);
    m_down->setEnabled(band >= 0 && band + 1 < int(bands.size()));
}

void DesignerBandList::addBand(int type) {
    // For example, with band 2 chosen the new band goes in at index 3.
    const int at = m_doc.currentBand() + 1; // after the chosen band; first when none is
    m_doc.change(u(T::UndoBand),
                 [&](Template& t) { designer::addBand(t, at, printing::BandType(type), freeBandName(t)); },
                 {});
    // The new band becomes current only after change has inserted it, so the index exists.
    m_doc.setCurrentBand(at);
}

void DesignerBandList::removeBand() {
    const int band = m_doc.currentBand();
    if (band < 0 || band >= int(m_doc.tpl().bands.size())) return;
    const Band& b = m_doc.tpl().bands[band];
    // Only a band that holds objects asks first, naming the band by its name or, if it has none,
    // by its type; an empty band goes at once.
    if (!b.objects.empty() &&
        !m_prompts.confirm(
            u(T::RemoveBandQuestion).arg(b.name.isEmpty() ? u(T::BandTypeNames[int(b.type)]) : b.name)))
        return;
    m_doc.change(u(T::UndoBand), [&](Template& t) { designer::removeBand(t, band); }, {});
    // The same index stays chosen, or the new last band if the last one went: removing band 4 of 5
    // leaves band 3 current, and removing the only band leaves -1.
    m_doc.setCurrentBand(std::min(band, int(m_doc.tpl().bands.size()) - 1));
}

void DesignerBandList::moveBand(int step) {
    const int band = m_doc.currentBand();
    const int to = band + step;
    // The top band cannot move up and the bottom band cannot move down, which matches the enabled
    // state of the buttons.
    if (band < 0 || to < 0 || to >= int(m_doc.tpl().bands.size())) return;
    m_doc.change(u(T::UndoBand), [&](Template& t) { designer::moveBand(t, band, to); }, {});
    // The moved band stays chosen at its new index.
    m_doc.setCurrentBand(to);
}

} // namespace zarbin::designer

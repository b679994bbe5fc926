/*
 * Builds the selection panel's search bar, shows and hides it, and moves the panel onto the item a
 * search finds. Opening the bar loads m_search from the database and closing it closes m_search.
 * find() loads m_search itself if the bar was never opened. Typed text is forced to lower case,
 * and any change to the text rewinds m_search. A hit is passed to positionOnItem, which either
 * switches kinds and reloads the items or just locates the item.
 */
#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "ui/catalogues/KindsTreeWidget.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/estimates/EstimateWindowTexts.h"
#include "ui/estimates/SelectionPanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

// The selection panel's search bar: a text searched for in the catalogue's search list, read once
// when the bar opens, from the user's place in that list forwards or backwards.
namespace zarbin {

namespace t = estimate_window_texts::podbor;

QWidget* SelectionPanel::buildSearchBar() {
    m_searchBar = new QWidget(this);
    m_searchText = new QLineEdit(m_searchBar);
    m_searchText->setClearButtonEnabled(true);
    m_searchText->setPlaceholderText(u(t::FindNext));
    m_searchText->installEventFilter(this);
    connect(m_searchText, &QLineEdit::textEdited, this, &SelectionPanel::searchTextEdited);
    // textChanged fires both for user typing and for the setText in searchTextEdited, so every
    // change of the text rewinds m_search.
    connect(m_searchText, &QLineEdit::textChanged, this, [this] { m_search.rewind(); });
    auto* previous = panelButton(m_searchBar, "up", t::FindPrevious);
    auto* next = panelButton(m_searchBar, "down", t::FindNext);
    // Both buttons run their search inside runCommand with the context's prompts.
    connect(previous, &QToolButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { findPrevious(); }); });
    connect(next, &QToolButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { findNext(); }); });

    auto* row = new QHBoxLayout(m_searchBar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    row->addWidget(m_searchText, 1);
    row->addWidget(previous);
    row->addWidget(next);
    m_searchBar->setVisible(false);
    return m_searchBar;
}

// --- search ------------------------------------------------------------------------------------

bool SelectionPanel::isSearchShown() const {
    // Uses isHidden rather than isVisible, so the answer follows the bar's own flag even while the
    // panel itself is not on screen.
    return !m_searchBar->isHidden();
}

void SelectionPanel::toggleSearch() {
    const bool show = !isSearchShown();
    m_searchBar->setVisible(show);
    sbtSearch->setChecked(show);
    if (show) {
        // The list is read here, once per opening, so catalogue changes made while the bar is open
        // are not searched.
        m_search.load(m_context.db);
        m_searchText->setFocus();
    } else {
        m_search.close();
    }
}

void SelectionPanel::searchTextEdited(const QString& text) {
    // What is typed is searched for in lower case, and shown so.
    const QString lower = text.toLower();
    // Typing "Beton" with the cursor at 5 becomes "beton" with the cursor back at 5, because
    // setText alone would move the cursor to the end.
    if (lower == text) return;
    const int cursor = m_searchText->cursorPosition();
    m_searchText->setText(lower);
    m_searchText->setCursorPosition(cursor);
}

void SelectionPanel::findNext() {
    find(true);
}

void SelectionPanel::findPrevious() {
    find(false);
}

void SelectionPanel::find(bool forward) {
    const QString text = m_searchText->text().toLower();
    // Text made only of spaces counts as empty, but other text is searched untrimmed, so " ab"
    // keeps its leading space.
    if (text.trimmed().isEmpty()) {
        m_context.prompts.warning(u(t::NoSearchText));
        return;
    }
    if (!m_search.isOpen()) m_search.load(m_context.db);
    const std::optional<RabSearchList::Entry> found = forward ? m_search.next(text) : m_search.previous(text);
    if (!found) {
        m_context.prompts.information(u(t::NoMatch));
        return;
    }
    positionOnItem(found->kodRab, found->kodVR);
}

void SelectionPanel::positionOnItem(qint64 kodRab, qint64 kodVR) {
    // In kind mode, locate runs only when the wanted kind is already current. If the kind differs
    // or the item is not in the loaded list, the tree moves to the kind, expands it and reloads
    // its items, positioned on kodRab.
    if (m_byKind) {
        if (m_kinds->currentKind() != kodVR || !m_items->locate(kodRab)) {
            m_kinds->positionOn(kodVR);
            if (QTreeWidgetItem* kind = m_kinds->kindItem(kodVR)) kind->setExpanded(true);
            loadItems(kodRab);
        }
    } else {
        // In the flat list the result of locate is ignored, so a miss leaves the current row where
        // it was.
        m_items->locate(kodRab);
    }
}

} // namespace zarbin

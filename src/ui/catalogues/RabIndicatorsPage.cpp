/*
 * Shows and edits the indicator values of one catalogue item inside its card. Each toolbar button,
 * menu action and row activation runs its command through runCommand. Each command writes to the
 * database through the item-indicator functions and then calls refresh with the key of the row to
 * select, which reloads the whole grid. Adding needs the item to have a key, so addIndicator and
 * addGroup first call stored.
 */
#include "ui/catalogues/RabIndicatorsPage.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/ItemCard.h"
#include "core/catalogues/ItemIndicators.h"
#include "core/db/Columns.h"
#include "core/lists/Refs.h"
#include "ui/catalogues/RabWindowTexts.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"
#include "ui/common/TfmRefs.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarbin {

RabIndicatorsPage::RabIndicatorsPage(const AppContext& context, ItemCard& card, QWidget* parent)
    : QWidget(parent), m_context(context), m_card(card) {
    namespace t = texts::rab;
    m_grid = new DataGrid(this);
    // The key column is hidden but set as the key field, so recordKey and keyOf return
    // indicator-row keys; the name column stays frozen while scrolling.
    m_grid->setColumns({
        {.field = col::rabpok::KodRPOK, .visible = false},
        {.field = col::pokaz::NamePOK, .title = u(t::IndicatorColumn), .width = 132},
        {.field = col::rabpok::ValuePOK, .title = u(t::ValueColumn), .width = 240},
    });
    m_grid->setKeyField(col::rabpok::KodRPOK);
    m_grid->setFrozenColumns(1);
    connect(m_grid, &DataGrid::rowActivated, this,
            [this] { runCommand(m_context.prompts, [this] { editValue(); }); });

    auto* buttons = new QVBoxLayout;
    // A null command leaves the button without a click handler; the add button opens its menu
    // instead.
    auto button = [&](const char* icon, const char* hint, std::function<void()> command) {
        auto* b = new QToolButton(this);
        b->setIcon(appIcon(QString::fromLatin1(icon)));
        b->setToolTip(u(hint));
        if (command)
            connect(b, &QToolButton::clicked, this,
                    [this, command = std::move(command)] { runCommand(m_context.prompts, command); });
        buttons->addWidget(b);
        return b;
    };
    m_addMenu = new QMenu(this);
    connect(m_addMenu->addAction(u(t::AddIndicator)), &QAction::triggered, this,
            [this] { runCommand(m_context.prompts, [this] { addIndicator(); }); });
    connect(m_addMenu->addAction(u(t::AddGroup)), &QAction::triggered, this,
            [this] { runCommand(m_context.prompts, [this] { addGroup(); }); });
    sbtAddPOK = button("add", t::Add, nullptr);
    sbtAddPOK->setMenu(m_addMenu);
    // InstantPopup makes a click open the menu at once.
    sbtAddPOK->setPopupMode(QToolButton::InstantPopup);
    sbtEditPOK = button("edit", t::Edit, [this] { editValue(); });
    sbtDelPOK = button("delete", t::Delete, [this] { deleteIndicator(); });
    sbtMovePokUp = button("up", t::MoveIndicatorUp, [this] { move(true); });
    sbtMovePokDown = button("down", t::MoveIndicatorDown, [this] { move(false); });
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    refresh(0);
}

void RabIndicatorsPage::refresh(qint64 key) {
    std::vector<GridRow> rows;
    // A card without a key yet has no stored indicators, so the grid is emptied; key picks the row
    // selected after rereading.
    if (m_card.key() > 0)
        for (const ItemIndicatorRow& r : loadItemIndicators(m_context.db, m_card.key()))
            rows.push_back({.values = {r.key, r.namePok, r.value}});
    m_grid->reread(std::move(rows), key);
}

bool RabIndicatorsPage::stored() {
    return m_card.ensureStored(m_context.prompts);
}

void RabIndicatorsPage::addIndicator() {
    if (!stored()) return;
    RefsSource source;
    source.table = QStringLiteral("pokaz");
    source.select = unusedIndicatorsQuery(m_card.key());
    source.shown = {{QString(col::pokaz::NamePOK), u(texts::NamePrompt), 0}};
    RefsDataset indicators(m_context.db, source);
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    const qint64 indicator =
        ShowRefs(u(texts::IndicatorsPickCaption), indicators, 0, QString(), QStringLiteral("R"), extras);
    // A pick result of 0 or less writes nothing; otherwise the new row's key from addItemIndicator
    // becomes the selected row.
    if (indicator > 0) refresh(addItemIndicator(m_context.db, m_card.key(), indicator));
}

void RabIndicatorsPage::addGroup() {
    if (!stored()) return;
    RefsDataset groups(m_context.db, refs::indicatorGroups());
    RefsExtras extras;
    extras.parent = this;
    extras.prompts = &m_context.prompts;
    const qint64 group =
        ShowRefs(u(texts::GroupsPickCaption), groups, 0, QString(), QStringLiteral("R"), extras);
    // The key returned by attachIndicatorGroup is the row selected after refreshing, and a
    // cancelled pick writes nothing.
    if (group > 0) refresh(attachIndicatorGroup(m_context.db, m_card.key(), group));
}

void RabIndicatorsPage::editValue() {
    const qint64 key = m_grid->recordKey();
    // The grid is refreshed only when the edit function reports a change, and the same row stays
    // selected.
    if (key > 0 && editItemIndicatorValue(m_context.db, m_context.prompts, key)) refresh(key);
}

void RabIndicatorsPage::deleteIndicator() {
    const int row = m_grid->recordRow();
    if (row < 0) return;
    // The neighbour is taken before deleting, while the row still exists, so the selection moves
    // to it afterwards; with no neighbour the key is 0.
    const int neighbour = m_grid->neighbourRow(row);
    const qint64 next = neighbour >= 0 ? m_grid->keyOf(neighbour) : 0;
    if (deleteItemIndicator(m_context.db, m_context.prompts, m_grid->keyOf(row))) refresh(next);
}

void RabIndicatorsPage::move(bool up) {
    const qint64 key = m_grid->recordKey();
    // Refreshing on the moved row's own key keeps it selected at its new place.
    if (key > 0 &&
        moveItemIndicator(m_context.db, m_card.key(), key, up ? MoveDirection::Up : MoveDirection::Down))
        refresh(key);
}

} // namespace zarbin

/*
 * Lists the shown constants with their names and values, and lets the value column be edited in
 * place or through separate dialogs. reread keeps a copy of the rows in m_rows. current() searches
 * that copy by the grid's current key, and cellEdited writes an in-place edit both to the database
 * and to the copy. canClose commits any edit still open with m_closing set. In that case
 * cellEdited stores quietly and drops failures instead of using runCommand. Adding and opening a
 * constant go through openCard and TfmEditVAL, and editing a value goes through editConstantValue.
 */
#include "ui/catalogues/TfmValues.h"

#include "core/base/Error.h"
#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/lists/ListTexts.h"
#include "ui/catalogues/TfmEditVAL.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DataGrid.h"
#include "ui/common/Icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarbin {

namespace {
// The key field, the name column filled from displayName, and the editable value column.
const QString KeyField = QString(col::values::KOD);
const QString NameField = QStringLiteral("NameVALUE");
const QString ValueField = QString(col::values::VALUE);
} // namespace

TfmValues::TfmValues(const AppContext& context, QWidget* parent)
    : ModalWindow(parent, QStringLiteral("TfmValues"), &context.settings), m_context(context) {
    setWindowTitle(texts::values::WindowCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(557, 420);

    m_grid = new DataGrid(this);
    // The name column is read-only and painted in the palette's button colour. Of the visible
    // columns, only the value column can be edited.
    m_grid->setColumns({
        {.field = KeyField, .title = KeyField, .visible = false, .format = GridFormat::Integer},
        {.field = NameField,
         .title = QString::fromUtf8("Наименование"),
         .width = 260,
         .format = GridFormat::Text,
         .readOnly = true,
         .background = QApplication::palette().color(QPalette::Button)},
        {.field = ValueField,
         .title = QString::fromUtf8("Значение"),
         .width = 260,
         .format = GridFormat::Text},
    });
    m_grid->setKeyField(KeyField);
    m_grid->setFrozenColumns(1);
    m_grid->setEditable(true);
    m_grid->setFitToWidth(true);
    // cellEdited receives the row and the field name. rowActivated chooses between the card and
    // the value editor.
    connect(m_grid, &DataGrid::cellEdited, this, &TfmValues::cellEdited);
    connect(m_grid, &DataGrid::rowActivated, this, &TfmValues::rowActivated);

    // Makes a button with autoDefault off, so it does not become the dialog's default button.
    auto button = [this](const char* icon, const QString& text) {
        auto* b = new QPushButton(appIcon(QString::fromLatin1(icon)), text, this);
        b->setAutoDefault(false);
        return b;
    };
    btAdd = button("add", QString::fromUtf8(texts::Add));
    btEdit = button("edit", QString::fromUtf8("Именить"));
    btDel = button("delete", QString::fromUtf8(texts::Remove));
    btClose = button("close", QString::fromUtf8(texts::Close));
    connect(btAdd, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { btAddClick(); }); });
    connect(btEdit, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { btEditClick(); }); });
    connect(btDel, &QPushButton::clicked, this,
            [this] { runCommand(m_context.prompts, [this] { btDelClick(); }); });
    // Close rejects the dialog, which still passes through canClose to commit an open edit.
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btAdd);
    buttons->addWidget(btEdit);
    buttons->addWidget(btDel);
    buttons->addStretch(1);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    reread();
    m_grid->setFocus();
}

void TfmValues::reread(qint64 key) {
    // A key of 0 or below keeps the row the grid currently stands on.
    if (key <= 0) key = m_grid->currentKey();
    // m_rows is replaced on every reread, so a pointer from current() is valid only until the next
    // reread.
    m_rows = listShownConstants(m_context.db);
    std::vector<GridRow> rows;
    rows.reserve(m_rows.size());
    for (const ConstantRow& c : m_rows)
        rows.push_back({{c.kod, c.displayName(), c.value}});
    m_grid->reread(std::move(rows), key);
}

const ConstantRow* TfmValues::current() const {
    // A linear search of m_rows by the grid's current key. It returns nullptr when no row matches.
    const qint64 key = m_grid->currentKey();
    for (const ConstantRow& c : m_rows)
        if (c.kod == key) return &c;
    return nullptr;
}

void TfmValues::cellEdited(int row, const QString& field) {
    // Field names are compared case-insensitively. Edits to any other field are ignored.
    if (field.compare(ValueField, Qt::CaseInsensitive) != 0) return;
    const qint64 kod = m_grid->keyOf(row);
    const QString value = m_grid->value(row, ValueField).toString();
    // The cached row is updated only after storeConstantValue returns, so m_rows changes only when
    // the write did not throw.
    auto store = [&] {
        storeConstantValue(m_context.db, kod, value);
        for (ConstantRow& c : m_rows)
            if (c.kod == kod) c.value = value;
    };
    // In normal use, a failed write is handled through runCommand and the prompts.
    if (!m_closing) {
        runCommand(m_context.prompts, store);
        return;
    }
    // Closing: a value that cannot be written is dropped without a word.
    try {
        store();
    } catch (const Error&) {
    }
}

void TfmValues::rowActivated(int) {
    // Activating the name cell opens the constant's card. Any other cell edits its value.
    if (m_grid->currentField().compare(NameField, Qt::CaseInsensitive) == 0)
        openCard(false);
    else
        btEditClick();
}

void TfmValues::btAddClick() {
    openCard(true);
    m_grid->setFocus();
}

void TfmValues::btEditClick() {
    const ConstantRow* c = current();
    if (!c) return;
    // c points into m_rows, and c->kod is read as the argument before reread replaces m_rows.
    if (editConstantValue(m_context.db, m_context.prompts, *c)) reread(c->kod);
    m_grid->setFocus();
}

void TfmValues::btDelClick() {
    const ConstantRow* c = current();
    if (!c) return;
    const int row = m_grid->currentRow();
    // The current row is saved before deleting, so the neighbour's key can be found for reread.
    if (deleteConstant(m_context.db, m_context.prompts, *c)) reread(m_grid->keyOf(m_grid->neighbourRow(row)));
    m_grid->setFocus();
}

void TfmValues::openCard(bool isNew) {
    // A new constant needs no current row. For an existing one, a missing row or a refusal from
    // mayOpenConstantCard stops here.
    const ConstantRow* c = isNew ? nullptr : current();
    if (!isNew && !c) return;
    if (c && !mayOpenConstantCard(m_context.prompts, *c)) return;
    ConstantRow fresh;
    fresh.tip = 1; // a new constant holds a value
    // runModal gets the current row, or the fresh one with tip 1. A key above 0 is the record to
    // stand on.
    const qint64 key = runModal<TfmEditVAL>(m_context, c ? *c : fresh, isNew, this);
    if (key > 0) reread(key);
}

bool TfmValues::canClose(int) {
    // A value still being typed is written; one that cannot be written is dropped.
    m_closing = true;
    // m_closing is set only around commitEdit, so cellEdited takes the quiet path just for the
    // edit committed here.
    m_grid->commitEdit();
    m_closing = false;
    // Closing is never refused, whatever happened to the committed value.
    return true;
}

void ShowValues(const AppContext& context) {
    // activeWindowForDialogs supplies the parent, and exec blocks until the window closes.
    TfmValues window(context, activeWindowForDialogs());
    window.exec();
}

} // namespace zarbin

#pragma once

#include "core/base/Money.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace zarbin {

class Database;
class Prompts;

// The work/material card without its window (EditRab): one item being added, copied or edited,
// with the additional units written provisionally while it is open.
class ItemCard {
public:
    enum Mode { New = 0, Edit = 1, Copy = 2 };
    enum class Close { Saved, Cancelled, StayOpen };

    // Mode 0: a new item in kind `code` (kind 1 when code <= 0). Mode 1: item `code`. Mode 2: a new
    // item copied from `code` (name, type, unit, kind, code, price, VAT rate, price-list flag).
    // Nothing when the item to edit or copy is not found.
    static std::unique_ptr<ItemCard> open(Database& db, int mode, qint64 code);

    QString caption() const;
    // The new-item flag: set for mode 0 until the item is written.
    bool isNewItem() const { return m_newItem; }
    qint64 key() const { return m_key; } // 0 until the item is written

    QVariant value(const QString& column) const { return m_values.value(column); }
    void setValue(const QString& column, const QVariant& value) { m_values[column] = value; }
    // A price field ("Pay", "BPay") as typed: either decimal separator; an empty field is 0. A text
    // that is not a number is refused with a warning and the stored value stays.
    bool setPriceText(const QString& column, const QString& text, Prompts& prompts);
    Money pay() const;
    Money bpay() const;
    // Differs from the row as stored; a copy counts as changed from the start.
    bool isModified() const;

    // "Записать": refuses an empty name (warning, the card stays open); otherwise saves.
    bool accept(Prompts& prompts);
    // Any other close: an edited or copied item with changes asks whether to save.
    Close closeOtherwise(Prompts& prompts);
    // Writes the item and gives the provisional additional units its key; one transaction.
    qint64 save();
    // Discards the item's unsaved fields and removes the provisional additional units.
    void cancel();
    // What EditRab returns: the item's key once saved, or once written for its indicators.
    qint64 result() const { return m_result; }

    // "Доп. ед. измерения" needs a main unit and a price (a warning names what is missing).
    bool canEditAdditionalUnits(Prompts& prompts) const;

    // The indicators page needs a stored item: a new one is written first when the user agrees
    // and its name is not empty. True when the item has a key.
    bool ensureStored(Prompts& prompts);

private:
    ItemCard(Database& db, int mode) : m_db(db), m_mode(mode), m_newItem(mode == New) {}
    void writeItem();

    Database& m_db;
    int m_mode;
    bool m_newItem;
    qint64 m_key = 0;
    qint64 m_result = 0;
    QVariantMap m_values; // the columns of rab, without the key
    QVariantMap m_stored; // as last written (empty for an unwritten item)
};

// EditRab with a caller that decides through `runCard` how the card closes (the window, or a
// test): the card is opened, handed over, then saved or cancelled by what runCard returned.
// Returns the saved item's key, or 0.
template <typename RunCard> qint64 EditRab(Database& db, int mode, qint64 code, RunCard&& runCard) {
    auto card = ItemCard::open(db, mode, code);
    if (!card) return 0;
    if (runCard(*card))
        card->save();
    else
        card->cancel();
    return card->result();
}

} // namespace zarbin

/*
 * Item card for a rab row, without its window. m_values holds the edits and m_stored the last
 * written state, and isModified compares the two. A card opens for editing, copying or a new item.
 * save writes the item and attaches provisional additional units in one transaction, while cancel
 * removes those units and restores the stored values. ensureStored lets a new item be written
 * early so its indicators can be entered, and it clears m_newItem so closing later asks about
 * unsaved changes.
 */
#include "core/catalogues/ItemCard.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "core/catalogues/AdditionalUnits.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/catalogues/NumberFields.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"

namespace zarbin {

namespace {

// Columns carried into a copy; the key, BPay and everything else start empty, and Arh is reset.
const char* const copiedColumns[] = {"NameRAB", "TipRAB", "KodEI",  "KodVR",
                                     "Nomer",   "Pay",    "KodNDS", "ShowInPrice"};

QVariantMap withoutKey(QVariantMap row) {
    row.remove("KodRAB");
    return row;
}

// Invalid, null and empty-string values all count as equal to each other, but not to any filled
// value; other values compare as numbers when both convert, otherwise as text.
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool emptyA = !a.isValid() || a.isNull() || a.toString().isEmpty();
    const bool emptyB = !b.isValid() || b.isNull() || b.toString().isEmpty();
    if (emptyA || emptyB) return emptyA == emptyB;
    // A flag stored as 1 and set as true, or a price stored as 100 and typed as 100.0, is the same.
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    if (numberA && numberB) return x == y;
    return a.toString() == b.toString();
}

} // namespace

// A new item takes KodVR from code when it is positive, else 1.
std::unique_ptr<ItemCard> ItemCard::open(Database& db, int mode, qint64 code) {
    std::unique_ptr<ItemCard> card(new ItemCard(db, mode));
    if (mode == Edit) {
        const QVariantMap stored = readRow(db, "rab", code);
        if (stored.isEmpty()) return nullptr;
        card->m_key = code;
        card->m_values = card->m_stored = withoutKey(stored);
    } else if (mode == Copy) {
        const QVariantMap source = readRow(db, "rab", code);
        if (source.isEmpty()) return nullptr;
        for (const char* column : copiedColumns)
            card->m_values[column] = source.value(column);
        card->m_values["Arh"] = false;
    } else {
        card->m_values = {{"KodVR", code > 0 ? code : 1}, {"Arh", false}, {"ShowInPrice", false}};
    }
    return card;
}

QString ItemCard::caption() const {
    return u(m_mode == Edit ? texts::EditItemCaption : texts::AddItemCaption);
}

// On bad text the user is warned and the column keeps its old value; on success the price is
// stored as a double.
bool ItemCard::setPriceText(const QString& column, const QString& text, Prompts& prompts) {
    const auto price = parsePriceField(text);
    if (!price) {
        prompts.warning(notANumberWarning(text));
        return false;
    }
    m_values[column] = price->toDouble();
    return true;
}

Money ItemCard::pay() const {
    return Money::fromReal(m_values.value("Pay").toDouble());
}

Money ItemCard::bpay() const {
    return Money::fromReal(m_values.value("BPay").toDouble());
}

// A card not yet written counts as modified when it is a copy or holds any value; a written one is
// compared key by key, so columns only in m_stored are not checked.
bool ItemCard::isModified() const {
    if (m_key == 0) return m_mode == Copy || !m_values.isEmpty();
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        if (!sameValue(it.value(), m_stored.value(it.key()))) return true;
    return false;
}

bool ItemCard::accept(Prompts& prompts) {
    if (m_values.value("NameRAB").toString().trimmed().isEmpty()) {
        prompts.warning(u(texts::EmptyItemName));
        return false;
    }
    save();
    return true;
}

// Only a card that is not new offers to save its changes; a refused save (empty name) keeps the
// card open. Every other path cancels.
ItemCard::Close ItemCard::closeOtherwise(Prompts& prompts) {
    if (!m_newItem && isModified() && prompts.confirm(u(texts::UnsavedChanges)))
        return accept(prompts) ? Close::Saved : Close::StayOpen;
    cancel();
    return Close::Cancelled;
}

void ItemCard::writeItem() {
    if (m_key == 0)
        m_key = insertRow(m_db, "rab", m_values);
    else
        updateRow(m_db, "rab", m_key, m_values);
    // Keeps isModified false right after a write.
    m_stored = m_values;
}

qint64 ItemCard::save() {
    Transaction tx(m_db);
    writeItem();
    attachProvisionalUnits(m_db, m_key);
    tx.commit();
    m_result = m_key;
    return m_key;
}

void ItemCard::cancel() {
    removeProvisionalUnits(m_db);
    m_values = m_stored;
    // An item written for its indicators stays; the caller shows it.
    m_result = m_key > 0 && m_mode != Edit ? m_key : 0;
}

bool ItemCard::canEditAdditionalUnits(Prompts& prompts) const {
    if (m_values.value("KodEI").toLongLong() == 0) {
        prompts.warning(u(texts::NoMainUnit));
        return false;
    }
    if (pay().isZero()) {
        prompts.warning(u(texts::NoUnitPrice));
        return false;
    }
    return true;
}

// Writes the item alone, without a transaction or attaching provisional units; those are attached
// by save.
bool ItemCard::ensureStored(Prompts& prompts) {
    if (m_key > 0) return true;
    if (!prompts.confirm(u(texts::SaveItemForIndicators))) return false;
    if (m_values.value("NameRAB").toString().trimmed().isEmpty()) {
        prompts.warning(u(texts::EmptyItemName));
        return false;
    }
    writeItem();
    m_newItem = false;
    return true;
}

} // namespace zarbin

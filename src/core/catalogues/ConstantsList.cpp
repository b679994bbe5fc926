/*
 * Holds the constants window's rules over the values table, with questions and warnings sent
 * through Prompts. A built-in constant (TIP 0) may have its value changed, but it cannot be
 * deleted or opened on its card. The card's checks run before addConstant or updateConstant.
 */
#include "core/catalogues/ConstantsList.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/LibSQL.h"
#include "core/db/Rows.h"
#include "core/db/SqlFlags.h"

namespace zarbin {

QString ConstantRow::displayName() const {
    // A description made only of spaces counts as blank.
    return description.trimmed().isEmpty() ? name : description;
}

QStringList constantNames(Database& db) {
    QStringList names;
    // values is quoted because it is an SQL keyword.
    Statement st = db.prepare("select NAME from \"values\" order by NAME");
    while (st.next())
        if (const QString name = st.text(0).trimmed(); !name.isEmpty()) names << name;
    return names;
}

std::vector<ConstantRow> listShownConstants(Database& db) {
    // Hidden constants are left out through sql::flagOff on HIDE, and rows come in key order.
    Statement st = db.prepare("select V.KOD, V.NAME, V.VALUE, V.DISKR, V.TIP from \"values\" V "
                              "where " +
                              sql::flagOff("V.HIDE") + " order by V.KOD");
    const int kod = st.column(col::values::KOD), name = st.column(col::values::NAME),
              value = st.column(col::values::VALUE), diskr = st.column(col::values::DISKR),
              tip = st.column(col::values::TIP);
    std::vector<ConstantRow> rows;
    while (st.next())
        rows.push_back({st.integer(kod), st.text(name), st.text(value), st.text(diskr), st.read<int>(tip)});
    return rows;
}

bool deleteConstant(Database& db, Prompts& prompts, const ConstantRow& constant) {
    if (constant.builtIn()) {
        prompts.warning(texts::values::CannotDelete);
        return false;
    }
    // The question names the constant by its description in quotes, even when that description is
    // blank.
    const QString question = texts::values::DeleteQuestionPrefix + '"' + constant.description + '"';
    // Any answer other than Yes leaves the row in place.
    if (prompts.message(MessageKind::Warning, question, Buttons::YesNo) != Answer::Yes) return false;
    SQLDelete(db, "\"values\"", {"KOD=?", {constant.kod}});
    return true;
}

bool editConstantValue(Database& db, Prompts& prompts, const ConstantRow& constant) {
    const std::optional<QString> value =
        prompts.input(texts::values::InputCaption, texts::values::InputPrompt, constant.value);
    // When no value is returned, nothing is written.
    if (!value) return false;
    storeConstantValue(db, constant.kod, *value);
    return true;
}

void storeConstantValue(Database& db, qint64 kod, const QString& value) {
    updateRow(db, "values", kod, {{"VALUE", value}});
}

bool mayOpenConstantCard(Prompts& prompts, const ConstantRow& constant) {
    if (!constant.builtIn()) return true;
    prompts.warning(texts::values::CannotChange);
    return false;
}

// The name is checked before the description, so when both are blank only the name warning shows.
ConstantCardField checkConstantCard(Prompts& prompts, const QString& name, const QString& description) {
    if (name.trimmed().isEmpty()) {
        prompts.warning(texts::values::NoName);
        return ConstantCardField::Name;
    }
    if (description.trimmed().isEmpty()) {
        prompts.warning(texts::values::NoDescription);
        return ConstantCardField::Description;
    }
    return ConstantCardField::None;
}

qint64 addConstant(Database& db, const QString& name, const QString& description) {
    // TIP 1 makes a new constant an ordinary value, never a built-in one.
    return insertRow(db, "values", {{"NAME", name}, {"DISKR", description}, {"TIP", 1}, {"HIDE", false}});
}

void updateConstant(Database& db, qint64 kod, const QString& name, const QString& description) {
    updateRow(db, "values", kod, {{"NAME", name}, {"DISKR", description}});
}

} // namespace zarbin

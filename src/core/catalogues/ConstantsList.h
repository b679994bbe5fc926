#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zarbin {

class Database;
class Prompts;

// The constants window over `values`: the rules it follows, without a screen.
struct ConstantRow {
    qint64 kod = 0;
    QString name;
    QString value;
    QString description;
    int tip = 0; // 0 built-in, 1 "Значение", 2 "Вычисляемый"

    // What the list shows as the constant's name: its description, or its name when that is blank.
    QString displayName() const;
    bool builtIn() const { return tip == 0; }
};

// The constants the window lists: every one the program does not keep for itself (an empty
// `HIDE` counts as false, so constants that reports created are listed for the user to fill in).
std::vector<ConstantRow> listShownConstants(Database& db);

// The names of every constant, by name, blank names left out: what report expressions may name.
QStringList constantNames(Database& db);

// "Удалить": a built-in constant is refused with a warning; any other is deleted after the
// question. True when the row was deleted.
bool deleteConstant(Database& db, Prompts& prompts, const ConstantRow& constant);

// "Именить": the value asked in an input dialog and stored as typed, built-in constants too.
// True when a value was stored.
bool editConstantValue(Database& db, Prompts& prompts, const ConstantRow& constant);
// A value typed into the list's "Значение" column.
void storeConstantValue(Database& db, qint64 kod, const QString& value);

// The card opens for a built-in constant only to say that it cannot be changed: false then.
bool mayOpenConstantCard(Prompts& prompts, const ConstantRow& constant);

// The card's checks on OK, in order: a name, then a description. Warns and names the field that
// takes the focus, or returns Field::None when the card may close.
enum class ConstantCardField { None, Name, Description };
ConstantCardField checkConstantCard(Prompts& prompts, const QString& name, const QString& description);

// The card's writes: a new constant gets `TIP` 1 and `HIDE` false; an existing one keeps them.
qint64 addConstant(Database& db, const QString& name, const QString& description);
void updateConstant(Database& db, qint64 kod, const QString& name, const QString& description);

} // namespace zarbin

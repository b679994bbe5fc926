#pragma once

#include "core/db/LibSQL.h"
#include "core/lists/LauncherModes.h"

#include <QString>

#include <optional>

namespace zarbin {

class Database;
class Prompts;

enum class KontrKind { Organisation = 1, Person = 2 };

// What the contractors window lists: all, organisations or persons, with or without the archive.
struct KontrFilter {
    enum class Kind { All, Organisations, Persons };
    Kind kind = Kind::All;
    bool archive = false; // the archive view: archived contractors are listed too

    // The record filter as the window applies it ("VidKONTR=1 and Arh=False"; empty for all).
    QString recordFilter() const;
    // The same as an SQL condition over `kontr`; an empty archive flag counts as not archived.
    Condition condition() const;
    // The texts of the status bar's first two panels.
    QString filterText() const;
    QString archiveText() const;
};

// "Всего записей: N", the last panel of every catalogue window.
QString rowCountText(qint64 rows);
qint64 countKontr(Database& db, const KontrFilter& filter);

// How the card shows a contractor of a kind: which fields and pages, and the four labels that
// name what a field means for an organisation or a person. With no kind chosen the organisation
// fields and both pages are hidden and the labels stay as they were (`labels` is empty).
struct KontrCardLayout {
    struct Labels {
        QString fullName;
        QString address1;
        QString address2;
        QString fax;
    };
    bool organisationFields = false; // ИНН, КПП, ОКПО
    bool bankPage = false;
    bool passportPage = false;
    std::optional<Labels> labels;
};
KontrCardLayout kontrCardLayout(std::optional<KontrKind> kind);

// The card's check on OK: the short name must not be blank. Warns and returns false otherwise.
bool checkKontrName(Prompts& prompts, const QString& name);

// Deleting a contractor archives it first, after a question; deleting an archived contractor
// removes it for good, after a question, and only while no estimate or schedule row names it (the
// warning says how many do). Restoring clears the archive flag. True when the table changed.
bool DeleteKontr(Database& db, Prompts& prompts, DeleteMode mode, qint64 kodKontr);

} // namespace zarbin

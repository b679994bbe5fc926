/*
 * Turns the contractors window's filter into SQL and status texts, picks the card's layout by
 * kind, and runs the archive-then-remove deletion. KontrFilter's kind and archive flags feed both
 * recordFilter and condition. DeleteKontr reads the row first, then branches on its Arh flag and
 * on the requested mode.
 */
#include "core/catalogues/Contractors.h"

#include "core/base/Prompts.h"
#include "core/catalogues/CatalogueTexts.h"
#include "core/db/Columns.h"
#include "core/db/Database.h"
#include "core/db/SqlFlags.h"

namespace zarbin {

namespace {

QString kindTerm(KontrFilter::Kind kind) {
    switch (kind) {
    case KontrFilter::Kind::Organisations:
        return "VidKONTR=1";
    case KontrFilter::Kind::Persons:
        return "VidKONTR=2";
    case KontrFilter::Kind::All:
        break;
    }
    // All adds no term, so callers get an empty string.
    return {};
}

} // namespace

QString KontrFilter::recordFilter() const {
    const QString kindPart = kindTerm(kind);
    if (archive) return kindPart;
    // Organisations without the archive view gives "VidKONTR=1 and Arh=False"; All with the
    // archive view gives an empty filter.
    return kindPart.isEmpty() ? QString("Arh=False") : kindPart + " and Arh=False";
}

Condition KontrFilter::condition() const {
    QStringList terms;
    if (kind != Kind::All) terms << kindTerm(kind);
    // Uses sql::flagOff here instead of the literal Arh=False that recordFilter writes.
    if (!archive) terms << sql::flagOff("Arh");
    // All with the archive view gives no terms, and so an empty condition.
    return Condition(terms.join(" and "));
}

QString KontrFilter::filterText() const {
    switch (kind) {
    case Kind::Organisations:
        return texts::kontr::FilterOrganisations;
    case Kind::Persons:
        return texts::kontr::FilterPersons;
    case Kind::All:
        break;
    }
    return texts::kontr::FilterOff;
}

QString KontrFilter::archiveText() const {
    return texts::kontr::ArchiveViewPrefix +
           (archive ? texts::kontr::ArchiveViewOn : texts::kontr::ArchiveViewOff);
}

QString rowCountText(qint64 rows) {
    // For 42 rows this gives "Всего записей: 42".
    return texts::CountCaption + QString::number(rows);
}

qint64 countKontr(Database& db, const KontrFilter& filter) {
    return SQLCount(db, "kontr", filter.condition());
}

KontrCardLayout kontrCardLayout(std::optional<KontrKind> kind) {
    KontrCardLayout layout;
    if (!kind) return layout;
    if (*kind == KontrKind::Organisation) {
        layout.organisationFields = true;
        layout.bankPage = true;
        layout.labels =
            KontrCardLayout::Labels{texts::kontr::OrganisationFullName, texts::kontr::OrganisationAddress1,
                                    texts::kontr::OrganisationAddress2, texts::kontr::OrganisationFax};
    } else {
        layout.passportPage = true;
        layout.labels = KontrCardLayout::Labels{texts::kontr::PersonFullName, texts::kontr::PersonAddress1,
                                                texts::kontr::PersonAddress2, texts::kontr::PersonFax};
    }
    return layout;
}

bool checkKontrName(Prompts& prompts, const QString& name) {
    if (!name.trimmed().isEmpty()) return true;
    prompts.warning(texts::kontr::NoName);
    return false;
}

bool DeleteKontr(Database& db, Prompts& prompts, DeleteMode mode, qint64 kodKontr) {
    Statement row = db.prepare("select NameKONTR, Arh from kontr where KodKONTR=?");
    row.bind(1, kodKontr);
    // An unknown key changes nothing.
    if (!row.next()) return false;
    const QString name = row.text(row.column(col::kontr::NameKONTR));
    const bool archived = row.boolean(row.column(col::kontr::Arh));

    if (mode == DeleteMode::Restore) {
        // Restoring a contractor that is not archived changes nothing.
        if (!archived) return false;
        db.exec("update kontr set Arh=0 where KodKONTR=?", {kodKontr});
        return true;
    }
    if (!archived) {
        if (!prompts.confirm(texts::kontr::ArchiveQuestion.arg(name))) return false;
        db.exec("update kontr set Arh=1 where KodKONTR=?", {kodKontr});
        return true;
    }
    // Only an already archived contractor reaches the final removal, and only when both of these
    // counts are 0.
    const qint64 estimates = SQLCount(db, "smeta", {"KodKONTR=?", {kodKontr}});
    const qint64 scheduleRows = SQLCount(db, "grafrab", {"KodKONTR=?", {kodKontr}});
    if (estimates > 0 || scheduleRows > 0) {
        prompts.warning(texts::kontr::StillUsed.arg(name).arg(estimates).arg(scheduleRows));
        return false;
    }
    if (!prompts.confirm(texts::kontr::RemoveQuestion.arg(name))) return false;
    SQLDelete(db, "kontr", {"KodKONTR=?", {kodKontr}});
    return true;
}

} // namespace zarbin

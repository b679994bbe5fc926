#pragma once

#include "core/lists/OrderedList.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace zarbin {

class Database;
class Prompts;

// Kinds of additional calculations (`doprash.TipDR`) and follow-up operators (`KodOper`).
namespace DopRaschKind {
// The kind list of the dialog, keys 1 to 10.
QStringList names();
// The operator list, keys 0 to 4.
QStringList operatorNames();
bool isPercentage(int tipDR);   // 1, 3, 5, 7, 9
bool hasBaseSet(int tipDR);     // 3, 4, 5, 6, 9, 10
bool hasKindOfWorks(int tipDR); // 7, 8
bool hasFollowUp(int tipDR);    // every kind but 2
} // namespace DopRaschKind

// The column "Способ рассчета": the kind's text with the percentage, then the operator with its
// operand, numbers written in the locale's general format. Empty for an unknown kind.
QString SpRasch(const QVariantMap& doprash);
// The icon column: 0 not counted, 1 counted as a surcharge, 2 counted as a deduction.
int SumKod(const QVariantMap& doprash);
// The name of the report variable made one word: "сумма по смете" -> "СуммаПоСмете".
QString normaliseNameInREP(const QString& text);

// Texts of the additional-calculation commands.
namespace DopRaschText {
QString emptyDescription();
QString saveChangesQuestion();
QString deleteQuestion(const QString& nameDR);
} // namespace DopRaschText

// One candidate of a base set as the dialog's check list shows it.
struct BaseCandidate {
    qint64 key = 0;
    QString name;
    bool checked = false;
};

// The additional-calculation dialog's data (`EditDopRasch`) for the estimate `kodSmeta` (0 while it
// is new). The row is held unsaved; its base set is written at once, as the user checks members,
// under the calculation's key (0 while the calculation is new).
class DopRaschEdit {
public:
    // Mode 0: a new calculation with its defaults. Mode 1: the stored one `kodDR`; nothing when
    // there is no such row.
    static std::optional<DopRaschEdit> open(Database& db, qint64 kodSmeta, int mode, qint64 kodDR);

    bool isNew() const { return m_isNew; }
    qint64 kodDR() const { return m_kodDR; }
    const QVariantMap& row() const { return m_row; }
    QVariant value(const QString& column) const { return m_row.value(column); }
    void setValue(const QString& column, const QVariant& value) { m_row[column] = value; }
    bool changed() const { return m_row != m_stored; }

    // Shows another kind: when it differs from the kind shown so far the base set is emptied at once.
    // Returns the candidates of the new kind's base list (empty for kinds without one).
    std::vector<BaseCandidate> setKind(int tipDR);
    // The base list of the kind shown, with the members checked.
    std::vector<BaseCandidate> baseCandidates();
    // Checking or unchecking a candidate is written immediately.
    void setBaseMember(qint64 key, bool checked);
    // Leaving the report-variable edit.
    void normaliseReportName();

    // "Записать": refuses an empty description (false, with its warning); otherwise writes the row,
    // binds the new calculation's base set and returns true.
    bool save(Prompts& prompts);
    // "Отменить": drops the row's changes and the base rows of a calculation never saved.
    void cancel();

    // Closing the dialog: with "Записать" as `save`; otherwise a stored calculation with changes
    // asks whether to save them ("Yes" saves as "Записать" would), and anything else cancels.
    enum class CloseResult { Saved, Cancelled, StayOpen };
    CloseResult close(Prompts& prompts, bool ok);

private:
    DopRaschEdit(Database& db, qint64 kodSmeta) : m_db(&db), m_kodSmeta(kodSmeta) {}

    Database* m_db;
    qint64 m_kodSmeta;
    qint64 m_kodDR = 0;
    bool m_isNew = true;
    QVariantMap m_row;
    QVariantMap m_stored;
};

// The additional calculations of the estimate `kodSmeta` with the provisional ones (KodSMETA 0 or
// empty, those of the estimate open in the editor), every column, by position and name.
std::vector<QVariantMap> loadDopRaschList(Database& db, qint64 kodSmeta);

// "Удалить" on the list of additional calculations: asks, then removes the calculation with its base
// set and takes it out of the base sets of other calculations (kinds 9 and 10). True when removed;
// the editor then recalculates.
bool deleteDopRasch(Database& db, Prompts& prompts, qint64 kodDR);

// "Переместить строку по списку вверх/вниз" on the list of the estimate `kodSmeta`'s calculations:
// exchanges the position of `kodDR` with its neighbour as the list shows them (`shown`, the keys in
// order). Positions that do not tell the rows apart (equal or empty, as older data may hold) are
// first renumbered in the order shown, so that the move is never lost; one transaction. False when
// there is no neighbour that way.
bool moveDopRasch(Database& db, qint64 kodSmeta, const std::vector<qint64>& shown, qint64 kodDR,
                  MoveDirection direction);

} // namespace zarbin

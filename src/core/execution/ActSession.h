#pragma once

#include "core/base/Money.h"
#include "core/execution/ActLines.h"
#include "core/execution/ActRemainders.h"
#include "core/execution/ActTotals.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarbin {

class Database;
class Prompts;

// What a new act takes from the run: the year its number counts in and its date.
struct NewActContext {
    QDate startDate = QDate::currentDate();
    QDate today = QDate::currentDate();
};

// One act open in its editor (`EditAkt`). The act row is held here unsaved; its lines are written
// as they change, new ones as provisional lines (`KodAKT` 0) of the act's estimate. `save` gives
// them the act's key, `cancel` deletes them. Only one act is edited on a data folder at a time.
class ActSession {
public:
    enum Mode { New = 0, Existing = 1 };

    // Mode 0, `code` an estimate: a new act numbered in the start date's year, dated today and filled
    // with everything of the estimate not yet done; when nothing is left, says so and returns nothing
    // (and writes nothing). Mode 1, `code` an act: the stored act. Nothing when the act or its
    // estimate is missing. Opening also works out the remainder of the estimate's additional
    // calculations, warning when other acts already exceed it.
    static std::unique_ptr<ActSession> open(Database& db, Prompts& prompts, int mode, qint64 code,
                                            const NewActContext& context = {});
    ~ActSession();

    bool isNew() const { return m_isNew; }
    qint64 kodAkt() const { return m_kodAkt; }
    qint64 kodSmeta() const { return intOf("KodSMETA"); }
    // The act row as edited, and the estimate row it is drawn against.
    const QVariantMap& act() const { return m_act; }
    const QVariantMap& estimate() const { return m_smeta; }
    void setValue(const QString& column, const QVariant& value) { m_act[column] = value; }
    bool actChanged() const { return m_act != m_stored; }

    // Caption "Добавить акт" / "Исправить акт", and " к смете № 3 от 16.03.2026".
    QString caption() const;
    QString estimateLabel() const;

    // The lines as the grid shows them, the not-done list, and the totals.
    std::vector<ActLine> lines();
    std::vector<NotDoneLine> notDone();
    ActEditorTotals totals(const QLocale& locale = QLocale());

    // The remainder of the estimate's additional calculations not yet taken by other acts.
    Money dopRaschRemainder() const { return m_dopRaschRemainder; }
    // `FillDopRasch` (F5): the act's `ProchRash` takes the remainder; the totals become stale.
    void FillDopRasch();
    // Typing into "Доп. расчеты": refused with a message naming the remainder when above it.
    bool setProchRash(Money value);

    // "Рассчитать".
    void CalcAkt();
    bool totalsStale() const { return m_totalsStale; }
    // The window became active again: what it shows is current.
    void activated() { m_totalsStale = false; }

    // "Добавить": offers the not-done list through `choose` (which returns the chosen `KodSR`, or 0)
    // and adds the chosen remainder, summing into the act's line for that estimate line when there is
    // one; recalculates. Returns the line's key, or 0 when nothing was added.
    using ChooseLine = std::function<qint64(const std::vector<NotDoneLine>&)>;
    qint64 addLine(const ChooseLine& choose);
    qint64 addRemainder(qint64 kodSR);

    // The line dialog: the line, the largest quantity it may take (its current quantity and what is
    // left of its estimate line), and writing it. A quantity above the maximum is refused with a
    // message; a positive quantity costs it at its unit price. Recalculates. False when refused.
    std::optional<ActLine> line(qint64 kodAR);
    double maxCount(qint64 kodAR);
    bool postLine(qint64 kodAR, double count, Money pay);
    // "Удалить": asks, removes the line, recalculates.
    bool deleteLine(qint64 kodAR);

    // Closing the editor, as the estimate editor does: with "Записать" stale totals are offered for
    // recalculation (Cancel keeps the editor open); otherwise a changed stored act asks to be saved.
    enum class CloseAction { Save, Discard, StayOpen };
    CloseAction closeQuery(bool ok);
    // "Записать": a new act never calculated is calculated first; then the act row is written and
    // the provisional lines of its estimate take its key, in one transaction. Returns the key.
    qint64 save();
    // Any other close: the provisional lines of this act's estimate are removed; the act row's
    // fields return to their stored values.
    void cancel();

private:
    ActSession(Database& db, Prompts& prompts) : m_db(db), m_prompts(prompts) {}
    qint64 intOf(const QString& column) const { return m_act.value(column).toLongLong(); }
    void computeDopRaschRemainder();
    std::optional<ActLine> ownLineFor(qint64 kodSR);

    Database& m_db;
    Prompts& m_prompts;
    bool m_isNew = true;
    bool m_calculated = false;
    bool m_totalsStale = false;
    qint64 m_kodAkt = 0;
    QVariantMap m_act;
    QVariantMap m_stored;
    QVariantMap m_smeta;
    Money m_dopRaschRemainder;
};

} // namespace zarbin

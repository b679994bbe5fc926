#pragma once

#include <QDate>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace zarbin {

class Database;
class Prompts;
class DopRaschEdit;

// Texts of the estimate editor's commands on lines.
namespace SessionText {
QString deleteLineQuestion(const QString& nameRAB);
QString lineHasActs(const QString& nameRAB);
QString recalculateQuestion();
QString saveChangesQuestion();
} // namespace SessionText

// What a new estimate takes from the run: the year of its number, its date and the screen the
// editor is centred on.
struct NewEstimateContext {
    QDate startDate = QDate::currentDate();
    QDate today = QDate::currentDate();
    QSize screen = QSize(1280, 1024);
};

// One estimate open in the editor (`EditSmeta`). The estimate row is held here unsaved; lines,
// additional calculations, their base sets, sections, characteristics and schedule rows are written
// as they are made, new ones as provisional rows (KodSMETA 0). `save` gives them the estimate's key,
// `cancel` deletes them. Only one session is open on a data folder at a time.
// While a stored estimate is open its key is remembered beside the data folder's lock
// (OpenEstimateMark), from `open` until `save` or `cancel`: a run killed meanwhile leaves the mark,
// and the next start sets the estimate right (`recoverInterruptedEstimate` of core/app).
class EstimateSession {
public:
    enum Mode { New = 0, Existing = 1 };

    // Mode 0: a new estimate with its defaults and the next number of the start date's year.
    // Mode 1: the stored estimate `kodSmeta`; nothing when there is no such estimate.
    static std::unique_ptr<EstimateSession> open(Database& db, Prompts& prompts, int mode, qint64 kodSmeta,
                                                 const NewEstimateContext& context = {});
    ~EstimateSession();

    bool isNew() const { return m_isNew; }
    // The estimate's key; 0 while it is new.
    qint64 kodSmeta() const { return m_kodSmeta; }
    Database& database() { return m_db; }

    // The estimate row as edited.
    const QVariantMap& header() const { return m_header; }
    QVariant value(const QString& column) const { return m_header.value(column); }
    void setValue(const QString& column, const QVariant& value) { m_header[column] = value; }
    // Has the row been changed since it was opened or saved?
    bool headerChanged() const { return m_header != m_stored; }
    // Are there lines, sections, additional calculations or characteristics not yet saved?
    bool hasProvisionalRows();

    // Set when something the calculation depends on changed without a recalculation.
    bool calculationDataChanged() const { return m_calculationDataChanged; }
    void setCalculationDataChanged(bool changed) { m_calculationDataChanged = changed; }

    // "Рассчитать".
    bool CalcSmeta();

    // Closing the editor, with "Записать" (`ok`) or otherwise. With "Записать", a pending
    // recalculation is offered first (Cancel keeps the editor open; Yes has `save` recalculate).
    // Otherwise a stored, not archived estimate with changes or provisional rows asks whether to
    // save them. The caller then saves, cancels or keeps the window open as returned.
    enum class CloseAction { Save, Discard, StayOpen };
    CloseAction closeQuery(bool ok);

    // "Записать": writes the estimate row and gives every provisional row of the six child tables
    // the estimate's key, in one transaction, together with the recalculation the closing question
    // asked for. Returns the key. On failure nothing is written and the row is as before.
    qint64 save();
    // Recalculates and saves in one transaction (the tool's "recalc"). False, with nothing written,
    // when the estimate is archived or locked (the latter with its message).
    bool recalculateAndSave();
    // "Закрыть" without saving: deletes the provisional rows and discards the row's changes. When
    // rows of the stored estimate were written meanwhile (a calculation with the edited settings, a
    // line changed or removed, an additional calculation removed), the estimate is recalculated with its
    // stored settings in the same transaction, so that its stored lines add up to its stored totals. On
    // failure nothing is changed, the mark stays and the error is thrown.
    void cancel();
    // Have rows of the stored estimate been written since it was opened (or saved)?
    bool storedRowsChanged() const { return m_storedRowsChanged; }

    // Lines. A line being edited is a map of its columns, as the line dialog holds it.
    // Field handler of `Count`: the cost follows the quantity.
    void qrSmetRabCountChange(QVariantMap& line);
    // Field handler of `KodRAB`: unit and price of the catalogue item, unless the price is manual.
    void qrSmetRabKodRABChange(QVariantMap& line);
    // A new provisional line for the catalogue item `kodRab` in section `kodRazd`, not yet written.
    QVariantMap newLine(qint64 kodRab, qint64 kodRazd);
    // Writes a line (a new one is inserted as provisional) and returns its key.
    qint64 postLine(QVariantMap& line);
    // "Удалить": asks, refuses a line that acts were drawn against, removes the line and takes it out
    // of the base sets of additional calculations. True when removed; the editor then recalculates.
    bool deleteLine(qint64 kodSR);

    // `EditDopRasch`: the dialog's data for a new (mode 0) or stored (mode 1) additional calculation.
    std::optional<DopRaschEdit> editDopRasch(int mode, qint64 kodDR);
    bool deleteDopRasch(qint64 kodDR);

private:
    EstimateSession(Database& db, Prompts& prompts) : m_db(db), m_prompts(prompts) {}
    // Writes the row (after recalculating, when asked); nothing when `onlyCalculated` and the
    // estimate could not be calculated.
    std::optional<qint64> store(bool recalculate, bool onlyCalculated);
    // Called before rows of the stored estimate are written: the mark says so first, so that a run
    // killed while they are written is set right at the next start.
    void storedRowsWillChange();
    // The session is over: its mark goes.
    void unregister();

    Database& m_db;
    Prompts& m_prompts;
    bool m_isNew = true;
    qint64 m_kodSmeta = 0;
    QVariantMap m_header;
    QVariantMap m_stored;
    bool m_calculationDataChanged = false;
    bool m_recalculateOnSave = false;
    bool m_storedRowsChanged = false;
    bool m_markSaysChanged = false;
    // The data folder whose mark names this estimate; empty when there is none.
    QString m_markedFolder;
};

// Recalculates the stored estimate `kodSmeta` with its stored settings and writes its lines,
// additional calculations and totals in one transaction (inside the caller's, when there is one):
// what setting an estimate right after an abandoned editor session takes. An archived or locked
// estimate is left as it is (its calculation never ran in the editor).
enum class StoredRecalculation { Recalculated, NotFound, LeftAlone };
StoredRecalculation recalculateStoredEstimate(Database& db, Prompts& prompts, qint64 kodSmeta);

// The number a new estimate gets: 1 + the largest number among the year's estimates not archived.
qint64 nextEstimateNumber(Database& db, int year);

} // namespace zarbin

#pragma once

#include "core/lists/OrderedList.h" // MoveDirection

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace zarbin {

class Database;
class Prompts;

// One stage of an estimate's work schedule as the schedule list shows it.
struct ScheduleRow {
    qint64 kodGrafRab = 0;
    qint64 kodSmeta = 0; // 0 while provisional
    qint64 nomer = 0;
    QString name;
    std::optional<double> cnt;
    QString nameEI;
    double pay = 0;
    QDate dtNachRab;   // null when not given
    QDate dtOkonchRab; // null when not given
    qint64 kodKontr = 0;
    QString primech;
    QString obiem;         // "Объем"
    QString ispolnitRabot; // "Исполнитель работ"
};

// "Объем": the quantity, a blank and the unit; empty when either is missing.
QString scheduleVolume(const std::optional<double>& cnt, const QString& nameEI);
// "Исполнитель работ": the contractor's short name, or the own organisation's name without one.
QString schedulePerformer(qint64 kodKontr, const QString& nameKontr, const QString& orgName);

// The schedule of estimate `kodSmeta` with its provisional rows, in `Nomer` order. `orgName` is the
// own organisation's name, read at start-up.
std::vector<ScheduleRow> scheduleRows(Database& db, qint64 kodSmeta, const QString& orgName);

// One schedule row open in its editor (`EditGrafRab`). Nothing is written until `save`.
class ScheduleRowEdit {
public:
    enum Mode { New = 0, Existing = 1 };

    // Mode 0: a new row of estimate `code` (0: provisional) numbered after the largest number of that
    // schedule and its provisional rows. Mode 1: the stored row `code`; nothing when it is missing.
    static std::optional<ScheduleRowEdit> open(Database& db, int mode, qint64 code);

    bool isNew() const { return m_isNew; }
    // "Добавить этап работ" / "Исправить этап работ".
    QString caption() const;
    const QVariantMap& row() const { return m_row; }
    QVariant value(const QString& column) const { return m_row.value(column); }
    void setValue(const QString& column, const QVariant& value) { m_row[column] = value; }
    bool changed() const { return m_row != m_stored; }

    // Closing the row editor. With "Записать" a blank name is refused (StayOpen); otherwise a changed
    // stored row asks to be saved, and Yes closes as with "Записать".
    enum class CloseAction { Save, Discard, StayOpen };
    CloseAction closeQuery(Prompts& prompts, bool ok);
    // Writes the row; returns its key.
    qint64 save(Database& db);

private:
    bool m_isNew = true;
    QVariantMap m_row;
    QVariantMap m_stored;
};

// Moves a row one place up or down the list by exchanging `Nomer` with its neighbour. False on the
// first (last) row.
bool moveScheduleRow(Database& db, qint64 kodSmeta, qint64 kodGrafRab, MoveDirection direction);

// "Удалить": asks, then removes the row; estimate lines that pointed to it lose the reference, in
// the same transaction. True when removed.
bool deleteScheduleRow(Database& db, Prompts& prompts, qint64 kodGrafRab);

} // namespace zarbin

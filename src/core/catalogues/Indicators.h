#pragma once

#include "core/db/LibSQL.h"
#include "core/lists/OrderedList.h"

#include <QString>

#include <memory>
#include <vector>

namespace zarbin {

class Database;
class Prompts;

// Sorts of indicators (pokaz.VidPOK).
inline constexpr int IndicatorOfWorks = 1;
inline constexpr int ContractCharacteristic = 2;

struct NamedRow {
    qint64 key = 0;
    QString name;
};

// The indicators of one sort by name, the groups by name, and a group's members by position with
// their indicators' names.
std::vector<NamedRow> loadIndicators(Database& db, int vidPok);
std::vector<NamedRow> loadIndicatorGroups(Database& db);
struct GroupMemberRow {
    qint64 key = 0; // KodPIG
    qint64 kodPok = 0;
    QString namePok;
    qint64 sortNom = 0;
};
std::vector<GroupMemberRow> loadGroupMembers(Database& db, qint64 kodGrpok);

// The indicator card (EditPok) without its window.
class IndicatorCard {
public:
    struct GroupLine {
        qint64 kodGrpok = 0;
        QString name;
        bool checked = false;
    };

    // Mode 0: a new indicator of sort `code` (1 when code <= 0). Mode 1: indicator `code`.
    // Nothing when the indicator is not found.
    static std::unique_ptr<IndicatorCard> open(Database& db, int mode, qint64 code);

    QString caption() const;
    bool isNewIndicator() const { return m_key == 0; }
    qint64 key() const { return m_key; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // The check list: every group by name, checked when the indicator belongs to it.
    std::vector<GroupLine> groupLines() const;
    // A click on a group's check mark: joins or leaves the group at once. A new indicator is
    // written first when the user agrees and its name is not empty. False when nothing changed.
    bool toggleGroup(Prompts& prompts, qint64 kodGrpok);

    // OK: writes the indicator and returns its key.
    qint64 save();
    // Otherwise: the key of an indicator written for its groups (it stays), or 0.
    qint64 cancel() const { return m_key; }

private:
    IndicatorCard(Database& db) : m_db(db) {}
    void write();

    Database& m_db;
    qint64 m_key = 0;
    int m_vidPok = IndicatorOfWorks;
    QString m_name;
};

// DeletePok (mode 1): refused with a warning naming where the indicator is used (item values or
// estimate characteristics); otherwise asked, then removed with its group memberships in one
// transaction. True when removed.
bool DeletePok(Database& db, Prompts& prompts, int mode, qint64 code);

// Groups of the indicators window.
qint64 addIndicatorGroup(Database& db, Prompts& prompts);
bool renameIndicatorGroup(Database& db, Prompts& prompts, qint64 kodGrpok);
// Asked first; removes the group and its memberships (the indicators stay). One transaction.
bool deleteIndicatorGroup(Database& db, Prompts& prompts, qint64 kodGrpok);

// Members of a group. The picker offers indicators of works not in the group yet.
SqlText indicatorsOutsideGroupQuery(qint64 kodGrpok);
qint64 addGroupMember(Database& db, qint64 kodGrpok, qint64 kodPok);
void replaceGroupMember(Database& db, qint64 kodPig, qint64 kodPok);
bool deleteGroupMember(Database& db, Prompts& prompts, qint64 kodPig);
bool moveGroupMember(Database& db, qint64 kodGrpok, qint64 kodPig, MoveDirection direction);

} // namespace zarbin

/*
 * Checks that the drop-down lists for units, contractors and VAT rates follow one rule. Each list
 * holds the entries not archived, plus the archived entry whose key is passed as the record's
 * current value. For units and contractors, the test also checks the name lookup by key. Each
 * table is emptied and refilled with one active, one archived and one unflagged row.
 */
#include "core/base/Text.h"
#include "core/catalogues/PickLists.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarbin;

namespace {

// Keeps only the display names, in list order.
QStringList names(const std::vector<PickEntry>& entries) {
    QStringList out;
    for (const PickEntry& entry : entries)
        out << entry.name;
    return out;
}

// Every reference's drop-down follows one rule: the entries that are not archived (an empty flag is not
// archived), and the archived one only when the record already points to it.
TEST(PickLists, ActiveEntriesAndTheArchivedOneTheRecordHolds) {
    test::ScratchDatabase db;
    struct Reference {
        const char* table;
        const char* nameColumn;
        std::function<std::vector<PickEntry>(Database&, qint64)> list;
        std::function<QString(Database&, qint64)> nameOf;
    };
    const std::vector<Reference> references = {
        {"edizm", "NameEI", unitPickList, unitName},
        {"kontr", "NameKONTR", contractorPickList, contractorName},
        {"nds", "NameNDS", vatRatePickList, nullptr},
    };
    for (const Reference& ref : references) {
        SCOPED_TRACE(ref.table);
        // Only this iteration's table is emptied, so the unit rows are still there for the final
        // check after the loop.
        db->exec(QStringLiteral("delete from %1").arg(ref.table));
        insertRow(*db, ref.table, {{ref.nameColumn, u("Б-действующий")}, {"Arh", false}});
        const qint64 archived = insertRow(*db, ref.table, {{ref.nameColumn, u("В-архивный")}, {"Arh", true}});
        insertRow(*db, ref.table, {{ref.nameColumn, u("А-без флага")}});

        // Key 0 stands for a record holding no value, so only the two unarchived entries appear.
        const QStringList active = names(ref.list(*db, 0));
        EXPECT_EQ(active.size(), 2);
        EXPECT_TRUE(active.contains(u("А-без флага")));
        EXPECT_FALSE(active.contains(u("В-архивный")));
        EXPECT_TRUE(names(ref.list(*db, archived)).contains(u("В-архивный")));
        if (ref.nameOf) {
            EXPECT_EQ(ref.nameOf(*db, archived), u("В-архивный"));
            // Key 0 has no row and gives an empty name.
            EXPECT_EQ(ref.nameOf(*db, 0), QString());
        }
    }
    // With its default argument the unit list is sorted by name, so the entry starting with А
    // precedes the one starting with Б.
    EXPECT_EQ(names(unitPickList(*db)), QStringList({u("А-без флага"), u("Б-действующий")})); // by name
}

} // namespace

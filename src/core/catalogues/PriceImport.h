#pragma once

#include "core/catalogues/PriceColumns.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarbin {

class Database;

struct PriceImportOptions {
    enum class Match { CodeThenName, Name };
    enum class OnMatch { UpdatePrices, UpdateAll, Skip };

    qint64 kodVR = 0;                    // the kind that receives the items
    std::optional<PriceColumns> columns; // nothing: from the detected header row
    Match match = Match::CodeThenName;
    OnMatch onMatch = OnMatch::UpdatePrices;
    std::optional<qint64> kodNDS; // the VAT rate of new items; nothing: the rate of "СтавкаНДС"
    bool dryRun = false;
};

struct PriceImportReport {
    struct RowNote {
        int line = 0;
        QString text;
    };
    int added = 0;
    int updated = 0;
    std::vector<RowNote> skipped; // every skipped row with its reason
    std::vector<RowNote> notes;   // rows taken with a change the user should know of
    QStringList newUnits;         // units created (or that a dry run would create)
    QStringList newTypes;
    QStringList columns; // which columns were used for what (describeColumns)
    int headerLine = 0;  // 0: no header row
    bool dryRun = false;
};

// Imports the rows into the catalogue in one transaction; a dry run computes the same report
// and writes nothing. Matching looks only at current (not archived) items of the kind. Throws
// Error for a kind that does not exist, a price list without a header when no columns are given,
// or columns without a name or price.
PriceImportReport importPriceList(Database& db, const std::vector<SourceRow>& rows,
                                  const PriceImportOptions& options);

// The VAT rate whose value equals the constant "СтавкаНДС"; 0 when none does.
qint64 defaultVatRate(Database& db);

// "Добавлено N, обновлено M, пропущено K": items added and updated, rows skipped. A row that names
// an item an earlier row already took, or whose code and name point at different items, is
// skipped with its reason.
QString priceImportSummary(const PriceImportReport& report);
// The summary, the columns used, then the skipped rows and notes, one a line ("Строка 7: нет наименования").
QStringList priceImportReportLines(const PriceImportReport& report);

} // namespace zarbin

#pragma once

#include "core/base/Money.h"
#include "core/catalogues/PriceListReader.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarbin {

class Database;

// Which column of the price list (from 0) holds each field; -1: none.
struct PriceColumns {
    int code = -1; // → rab.Nomer
    int name = -1;
    int unit = -1;
    int price = -1;
    int basePrice = -1;
    int type = -1; // the work type by name
};

// The columns a header row names, or nothing when the row names no name column.
std::optional<PriceColumns> columnsFromHeader(const QStringList& cells);
// The first row among the first ones that reads as a header; -1 when there is none.
int detectHeaderRow(const std::vector<SourceRow>& rows);
// "code=1,name=2,unit=3,price=4,bprice=5,type=6" (columns from 1); nothing when malformed.
std::optional<PriceColumns> parseColumnMap(const QString& text);

// A price as suppliers write it: "1 234,50", "1234.5", "1 234,50 р.", "1.234,50", with ordinary,
// non-breaking or thin spaces. Nothing when it is not a number.
std::optional<Money> parsePriceText(const QString& text);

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
    int headerLine = 0; // 0: no header row
    bool dryRun = false;
};

// Imports the rows into the catalogue in one transaction; a dry run computes the same report
// and writes nothing. Matching looks only at current (not archived) items of the kind. Throws
// Error for a kind that does not exist, a price list without a header when no columns are given,
// or columns without a name or price.
PriceImportReport importPriceList(Database& db, const std::vector<SourceRow>& rows,
                                  const PriceImportOptions& options);

// "Добавлено N, обновлено M, пропущено K".
QString priceImportSummary(const PriceImportReport& report);
// The summary, then the skipped rows and notes, one a line ("Строка 7: нет наименования").
QStringList priceImportReportLines(const PriceImportReport& report);

} // namespace zarbin

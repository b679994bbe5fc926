#pragma once

#include "core/base/Money.h"
#include "core/catalogues/PriceListReader.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarbin {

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

} // namespace zarbin

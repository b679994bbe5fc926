#pragma once

#include "core/catalogues/PriceSheet.h"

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
    int type = -1;                // the work type by name
    std::vector<int> otherPrices; // further price columns a header names, not taken
};

// The columns a header row names, or nothing when the row names no name column. Of several price
// columns the one without VAT is taken, otherwise the first.
std::optional<PriceColumns> columnsFromHeader(const QStringList& cells);
// The first row among the first ones that reads as a header; -1 when there is none.
int detectHeaderRow(const std::vector<SourceRow>& rows);
// "code=1,name=2,unit=3,price=4,bprice=5,type=6" (columns from 1); nothing when malformed.
std::optional<PriceColumns> parseColumnMap(const QString& text);
// What each column is used for, with the header's words when there is one: "Наименование: колонка
// 2 «Номенклатура»; цена: колонка 5 «Цена без НДС»", and a line on price columns left unused.
QStringList describeColumns(const PriceColumns& columns, const QStringList& header);

} // namespace zarbin
